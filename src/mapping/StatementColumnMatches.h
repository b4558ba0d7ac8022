#pragma once

#include <QString>
#include <QStringList>

struct TCSVConfig;
class TDetectionTrace;

// Multilingual column-name keyword lists: one text of comma-separated entries
// in double quotes each, matched by TMatchHelper.

extern const QString DateMatches;
extern const QString DateStartMatches;
extern const QString DateContainMatches;
extern const QString DateExtraMatches;
extern const QString AmountMatches;
extern const QString CurrencyCodeMatches;
extern const QString DebitMatches;
extern const QString CreditMatches;
extern const QString DescriptionMatches;
extern const QString CheckMatches;
extern const QString NotCheckMatches;
extern const QString BalanceMatches;
extern const QString IgnoredColumnMatches;
// DebitMatches, CreditMatches, AmountMatches, BalanceMatches joined.
extern const QString NotDateMatches;
// The date a bank credits interest from: the date column only where no
// other date column exists.
extern const QString ValueDateMatches;
// Whole names of the date a bank books a row on: such a column stays the
// date though it is empty on pending rows.
extern const QString BookingDateMatches;
// NotDateMatches and ValueDateMatches joined.
extern const QString NotDateNorValueDateMatches;
// The date, extra date, amount, debit, credit, description, check and
// balance lists joined: scores candidate header rows.
extern const QString HeaderRowMatches;

// The lists of the remaining fields of header matching; the amount column
// takes AmountMatches, then CurrencyCodeMatches.
extern const QString AmountFieldMatches;
extern const QString MemoMatches;
extern const QString CurrencyMatches;
extern const QString AccountMatches;
extern const QString ClassMatches;
extern const QString IIFTypeMatches;
extern const QString AccountTypeMatches;
extern const QString NameTypeMatches;
extern const QString NameMatches;
extern const QString EntryMatches;
extern const QString EntryNumberMatches;
extern const QString JournalAccountMatches;
extern const QString JournalAccountIDMatches;
extern const QString JournalAccountTypeMatches;
extern const QString JournalNameMatches;
extern const QString JournalNameTypeMatches;
extern const QString JournalMemoMatches;
extern const QString AccountNumberBesideMatches;
extern const QString AccountTypeBesideMatches;
extern const QString DebitAccountMatches;
extern const QString CreditAccountMatches;
extern const QString AdjustmentMatches;
extern const QString BillableMatches;
extern const QString AccountIDMatches;
extern const QString ParentAccountIDMatches;
extern const QString ParentAccountNameMatches;
extern const QString ParentClassMatches;
extern const QString AddressMatches;
extern const QString BankIDMatches;
extern const QString ClearedMatches;
extern const QString ReferenceMatches;
extern const QString ReimbursedMatches;
extern const QString InvestmentActionMatches;
extern const QString PriceMatches;
extern const QString SecurityNameMatches;
extern const QString QuantityMatches;
extern const QString CommissionMatches;
extern const QString AmountTransferredMatches;
extern const QString InvItemMatches;
extern const QString TickerMatches;
extern const QString DirectionMatches;
// A count of units or shares is never the amount, whatever amount word its
// name holds ("量" in "数量").
extern const QString NotAmountMatches;
// Whole names of a net amount (after fees) and a gross one (before them).
extern const QString NetAmountMatches;
extern const QString GrossAmountMatches;

// Assigns the header cells of lines to the fields of conf, keeping its
// layout (start line, separator, header flag, date format). With a trace,
// says why each field took its column and which candidates lost.
void MatchHeaderColumns(const QStringList &lines, TCSVConfig &conf, TDetectionTrace *trace = nullptr);
