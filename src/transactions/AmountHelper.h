#pragma once

#include <QString>

// Money amounts written in many conventions: currency marks, signs before or
// after, parentheses, bank debit/credit suffixes, thousands separators and
// decimal commas. All read the regional decimal separator; none throws.

// Normalises signs, currency marks and bank suffixes (upper-cased result).
QString CleanAmountText(const QString &text);
// The same through every rule, without the shortcut for plain numbers that
// CleanAmountText takes; the two must always agree.
QString CleanAmountTextByAllRules(const QString &text);
// Strict mode refuses stray characters around the number; lenient mode skips
// them. On failure value is 0.
bool TryParseAmount(const QString &text, double &value, bool strict);
// The same through every rule, without the shortcut for amounts as most
// exports write them that TryParseAmount takes; the two must always agree.
bool TryParseAmountByAllRules(const QString &text, double &value, bool strict);
// Lenient TryParseAmount; 0 when the text is not an amount.
double AmountOrZero(const QString &text);
// False for an empty text, else strict TryParseAmount.
bool IsAmount(const QString &text);
// How an amount cell reads: nothing (blank, or only a dash, as spreadsheets
// show a zero), an amount (lenient TryParseAmount), or a text that is no
// amount and must not be taken for zero.
enum class TAmountCell { Empty, Amount, Unreadable };
TAmountCell ReadAmountCell(const QString &text, double &value);
// The debit or credit mark written after an amount ("12.00 CR", "45.20DR.")
// or before it ("CR 12.00").
enum class TAmountMark { None, Debit, Credit };
TAmountMark AmountBankMark(const QString &text);
// "49,37", "1.234,56 EUR": the last comma stands before exactly two final
// digits, so the text uses a decimal comma.
bool WrittenWithDecimalComma(const QString &text);
// A long identifier shown in exponent form (above 999999999999.99)?
bool IsExponentNumber(const QString &text);
