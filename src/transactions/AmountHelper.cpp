#include "transactions/AmountHelper.h"

#include "services/RegionalSettings.h"
#include "services/TextScan.h"
#include "transactions/AmountTables.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

QStringView view(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The hyphen, en dash, em dash and minus sign.
bool isDash(QChar c)
{
    return c == u'-' || c == u'\u2013' || c == u'\u2014' || c == u'\u2212';
}

// --- CleanAmountText steps -------------------------------------------------

void parenthesesToMinus(QString &s)
{
    if (!s.contains(u'(') || !s.contains(u')'))
        return;
    s.remove(s.indexOf(u')'), 1);
    s.remove(s.indexOf(u'('), 1);
    s.prepend(u'-');
}

void minusLookalikesToMinus(QString &s)
{
    for (const std::u16string_view lookalike : AmountMinusLookalikes)
        ReplaceAll(s, view(lookalike), u"-");
}

void dropCurrencyMarks(QString &s)
{
    for (const std::u16string_view mark : AmountDroppedMarks)
        RemoveAll(s, view(mark));
}

// "1,234.56 DR.": a closing dot after a debit or credit mark.
void dropDotAfterBankMark(QString &s)
{
    if (!s.endsWith(u'.'))
        return;
    const QStringView before = QStringView(s).chopped(1);
    for (const std::u16string_view mark : AmountTrailingBankMarks) {
        if (before.endsWith(view(mark)) && before.size() > qsizetype(mark.size())) {
            s.chop(1);
            return;
        }
    }
}

// "45.20DR" is written like "45.20 DR"; without this its R would be dropped
// and its D no longer end the text, leaving the debit positive.
bool endsWithUnspacedDebit(const QString &s)
{
    return s.size() > 2 && s.endsWith(u"DR") && isDigit(s.at(s.size() - 3));
}

// The debit or credit mark a text starts with, when a blank or the number
// follows it ("CR 100.00", "DR12.50"); empty when there is none.
QStringView leadingBankMark(QStringView s)
{
    for (const std::u16string_view mark : AmountTrailingBankMarks) {
        const qsizetype size = qsizetype(mark.size());
        if (s.size() > size && s.first(size).compare(view(mark), Qt::CaseInsensitive) == 0
            && (s.at(size) == u' ' || isDigit(s.at(size))))
            return s.first(size);
    }
    return {};
}

// "CR 100.00" is written like "100.00 CR": the mark moves behind the number.
void leadingBankMarkToEnd(QString &s)
{
    const QString mark = leadingBankMark(s).toString();
    if (!mark.isEmpty())
        s = s.mid(mark.size()).trimmed() + u' ' + mark;
}

// Debits ("DR", "DB", "OD", "D") and credits ("CR") both come out negative;
// a trailing "C" is dropped. The row parser fixes the overall sign.
void bankSuffixesToSigns(QString &s)
{
    leadingBankMarkToEnd(s);
    dropDotAfterBankMark(s);
    if (s.endsWith(u" DR"))
        ReplaceAll(s, u" DR", u"-");
    else if (endsWithUnspacedDebit(s))
        s.replace(s.size() - 2, 2, u"-"_qs);
    if (s.endsWith(u"OD"))
        ReplaceAll(s, u"OD", u"-");
    if (s.endsWith(u" D"))
        ReplaceAll(s, u" D", u"-");
    if (s.endsWith(u"D")) {
        s.chop(1);
        s.prepend(u'-');
    }
    if (s.endsWith(u"C"))
        s.chop(1);
    ReplaceFirst(s, u" CR", u"-");
    ReplaceFirst(s, u"CR ", u"-");
    if (s.endsWith(u"CR"))
        ReplaceFirst(s, u"CR", u"-");
    if (s.endsWith(u"DB"))
        ReplaceFirst(s, u"DB", u"-");
}

void dropLeftovers(QString &s)
{
    for (const std::u16string_view leftover : AmountDroppedLeftovers)
        RemoveAll(s, view(leftover));
}

// "1.234,56": a comma before two final digits is the decimal mark.
void decimalCommaBeforeTwoDigits(QString &s)
{
    if (s.size() < 3 || s.at(s.size() - 3) != u',')
        return;
    qsizetype comma = s.size() - 3;
    comma -= QStringView(s).first(comma).count(u'.');
    s.remove(u'.');
    s[comma] = u'.';
}

// --- TryParseAmount steps --------------------------------------------------

// "1.234.56": dots as thousands separators and as decimal mark at once.
bool hasTwoDotsBeforeDecimals(const QString &s)
{
    const qsizetype decimal = s.size() - 3;
    if (decimal < 0 || s.at(decimal) != u'.')
        return false;
    const qsizetype comma = s.indexOf(u',');
    if (comma >= 0 && comma >= decimal)
        return false;
    return s.indexOf(u'.') < decimal;
}

void trailingMinusToFront(QString &s)
{
    if (s.isEmpty() || s.size() >= AmountMaxTextLength || !s.endsWith(u'-'))
        return;
    s.chop(1);
    s.prepend(u'-');
}

void dropLeadingNoise(QString &s)
{
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c == u'+' || c == u',' || c == u'-' || c == u'.' || isDigit(c))
            break;
        ++i;
    }
    s.remove(0, i);
}

void dropTrailingNoise(QString &s, QChar decimal)
{
    qsizetype end = s.size();
    while (end > 0) {
        const QChar c = s.at(end - 1);
        if (c == u'-' || isDigit(c) || c == u'E' || c == u'e' || c == decimal)
            break;
        --end;
    }
    s.truncate(end);
}

// Thousands separators and decimal marks as the text itself shows them.
void resolveSeparators(QString &s)
{
    const qsizetype d = s.indexOf(u'.');
    const qsizetype c = s.indexOf(u',');
    const qsizetype b = s.indexOf(u' ');
    if (d >= 0 && c >= 0 && c < d) {
        s.remove(u',');
    } else if (d >= 0 && c >= 0 && d < c) {
        s.remove(u'.');
        s.replace(u',', u'.');
    } else if (b >= 0 && c >= 0 && b < c) {
        s.remove(u' ');
        s.replace(u',', u'.');
    } else if (c >= 0 && d < 0) {
        // A comma before exactly three characters stays a thousands separator.
        const qsizetype after = s.size() - c - 1;
        if (after == 1 || after == 2 || after == 4)
            s.replace(u',', u'.');
    }
}

void toRegionalDecimal(QString &s, QChar decimal)
{
    if (decimal != u' ')
        s.remove(u' ');
    if (decimal != u',')
        s.remove(u',');
    if (decimal != u'.') {
        const qsizetype dot = s.indexOf(u'.');
        if (dot >= 0)
            s[dot] = decimal;
    }
}

// Sign, digits, the decimal mark, digits and, when allowed, an exponent;
// surrounding blanks are fine. Nothing else, no thousands separators.
bool convertNumber(QStringView text, QChar decimal, bool allowExponent, double &number)
{
    number = 0;
    text = TrimBlanks(text);
    QVarLengthArray<char, 160> buffer(text.size() + 1);
    qsizetype n = 0;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            buffer[n++] = '-';
        ++i;
    }
    int mantissaDigits = 0;
    auto copyDigits = [&](int &count) {
        while (i < text.size() && isDigit(text[i])) {
            buffer[n++] = static_cast<char>(text[i].unicode());
            ++i;
            ++count;
        }
    };
    copyDigits(mantissaDigits);
    if (i < text.size() && text[i] == decimal) {
        buffer[n++] = '.';
        ++i;
        copyDigits(mantissaDigits);
    }
    if (mantissaDigits == 0)
        return false;
    if (allowExponent && i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        buffer[n++] = 'e';
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            buffer[n++] = static_cast<char>(text[i++].unicode());
        int exponentDigits = 0;
        copyDigits(exponentDigits);
        if (exponentDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    const char *begin = buffer.data();
    const auto [end, error] = std::from_chars(begin, begin + n, number);
    if (error != std::errc() || end != begin + n) {
        number = 0;
        return false;
    }
    return true;
}

// Digits, "." and "," with at most one sign anywhere: no blank, letter,
// parenthesis or mark for the other rules to act on, and no "--".
bool isPlainNumber(QStringView text)
{
    int signs = 0;
    for (const QChar c : text) {
        if (isDigit(c) || c == u'.' || c == u',')
            continue;
        if ((c != u'+' && c != u'-') || ++signs > 1)
            return false;
    }
    return true;
}

// Every rule of CleanAmountText but the last, the decimal comma, which
// takes the thousands separators out of sight.
QString marksCleanedByAllRules(const QString &text)
{
    QString s = TrimmedBlanks(text).toUpper();
    parenthesesToMinus(s);
    minusLookalikesToMinus(s);
    dropCurrencyMarks(s);
    bankSuffixesToSigns(s);
    dropLeftovers(s);
    return s;
}

QString cleanedMarks(const QString &text)
{
    if (!isPlainNumber(text))
        return marksCleanedByAllRules(text);
    // Of all those rules only the dropped "+" applies here.
    QString s = text;
    if (s.contains(u'+'))
        s.remove(u'+');
    return s;
}

// "#DIV/0!", "Err:502": a spreadsheet's word for a value it could not
// compute, whatever digits it holds.
bool isSpreadsheetError(const QString &text)
{
    const QStringView s = TrimBlanks(text);
    // Each starts with "#" or "E": most cells are ruled out by their first character.
    if (s.isEmpty() || (s.front() != u'#' && s.front().toUpper() != u'E'))
        return false;
    if (s.startsWith(view(SpreadsheetErrorPrefix), Qt::CaseInsensitive))
        return true;
    return std::any_of(std::begin(SpreadsheetErrorTexts), std::end(SpreadsheetErrorTexts),
                       [&](std::u16string_view error) { return s.compare(view(error), Qt::CaseInsensitive) == 0; });
}

// "--5" as written: no sign convention doubles the minus. (A minus inside
// parentheses, "(-5)", cancels out and stays an amount.)
bool hasDoubledMinus(const QString &text)
{
    return text.contains(u"--");
}

bool isGroupSeparator(QChar c)
{
    return c == u',' || c == u'.' || c == u' ';
}

// Where separator stands between two digits in s, and whether it is the
// last kind of separator that does (the decimal mark, when there is one).
struct TSeparatorUse
{
    QVarLengthArray<qsizetype, 8> between; // positions between two digits
    bool last = true;          // no other separator between digits after it
};

TSeparatorUse separatorUse(const QString &s, QChar separator)
{
    TSeparatorUse use;
    for (qsizetype i = 1; i + 1 < s.size(); ++i) {
        if (!isDigit(s.at(i - 1)) || !isDigit(s.at(i + 1)) || !isGroupSeparator(s.at(i)))
            continue;
        if (s.at(i) == separator)
            use.between.append(i);
        else if (!use.between.isEmpty())
            use.last = false;
    }
    return use;
}

qsizetype digitsFrom(const QString &s, qsizetype at)
{
    qsizetype end = at;
    while (end < s.size() && isDigit(s.at(end)))
        ++end;
    return end - at;
}

// "5,5,5", "12 34", "1.2.3,00": a separator that groups thousands is
// followed by three digits (two in Indian grouping, "1,23,456", but never in
// the last group). A separator that stands only once and last may be the
// decimal mark, and a blank always groups.
bool hasBadDigitGroups(const QString &s)
{
    for (const QChar separator : {QChar(u','), QChar(u'.'), QChar(u' ')}) {
        const TSeparatorUse use = separatorUse(s, separator);
        const bool groups = use.between.size() > 1 || !use.last || separator == u' ';
        if (use.between.isEmpty() || !groups)
            continue;
        for (qsizetype k = 0; k < use.between.size(); ++k) {
            const qsizetype digits = digitsFrom(s, use.between.at(k) + 1);
            const bool lastGroup = k + 1 == use.between.size();
            if (digits != 3 && (lastGroup || digits != 2))
                return true;
        }
    }
    return false;
}

// An amount as most exports write it: ASCII digits after an optional minus,
// thousands commas in groups of three only before a decimal point, and one
// or two decimals ("-5,216.21", "46.65", "1200"). Every rule of
// TryParseAmount leaves such a text as it is but for dropping the commas,
// whatever the regional decimal mark, so it is read as that number at once.
// Empty for any other text, and for a number too big to be an amount.
std::optional<double> writtenAmount(QStringView text)
{
    char buffer[40];
    const qsizetype size = text.size();
    if (size == 0 || size >= qsizetype(sizeof buffer))
        return std::nullopt;
    const auto digit = [&](qsizetype at) { return at < size && text[at] >= u'0' && text[at] <= u'9'; };
    qsizetype i = 0;
    qsizetype n = 0;
    const auto copyDigits = [&] {
        const qsizetype from = i;
        while (digit(i))
            buffer[n++] = char(text[i++].unicode());
        return i - from;
    };
    if (text[0] == u'-')
        buffer[n++] = char(text[i++].unicode());
    const qsizetype lead = copyDigits();
    if (lead == 0)
        return std::nullopt;
    bool grouped = false;
    while (i < size && text[i] == u',') {
        if (lead > 3 || !digit(i + 1) || !digit(i + 2) || !digit(i + 3) || digit(i + 4))
            return std::nullopt;
        ++i;
        copyDigits();
        grouped = true;
    }
    if (i < size) {
        if (text[i] != u'.')
            return std::nullopt;
        buffer[n++] = '.';
        ++i;
        const qsizetype decimals = copyDigits();
        if (decimals < 1 || decimals > 2 || i != size)
            return std::nullopt;
    } else if (grouped) {
        return std::nullopt; // "1,234": the regional mark decides
    }
    double number = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + n, number);
    if (error != std::errc() || end != buffer + n || std::fabs(number) > AmountMaxValue)
        return std::nullopt;
    return number;
}

} // namespace

QString CleanAmountText(const QString &text)
{
    QString s = cleanedMarks(text);
    decimalCommaBeforeTwoDigits(s);
    return s;
}

QString CleanAmountTextByAllRules(const QString &text)
{
    QString s = marksCleanedByAllRules(text);
    decimalCommaBeforeTwoDigits(s);
    return s;
}

TAmountMark AmountBankMark(const QString &text)
{
    QStringView s = QStringView(text).trimmed();
    if (s.endsWith(u'.'))
        s.chop(1);
    if (s.size() < 3)
        return TAmountMark::None;
    const QStringView leading = leadingBankMark(s);
    const QStringView mark = leading.isEmpty() ? s.last(2) : leading;
    if (mark.compare(u"CR", Qt::CaseInsensitive) == 0)
        return TAmountMark::Credit;
    if (mark.compare(u"DR", Qt::CaseInsensitive) == 0 || mark.compare(u"DB", Qt::CaseInsensitive) == 0)
        return TAmountMark::Debit;
    return TAmountMark::None;
}

bool TryParseAmount(const QString &text, double &value, bool strict)
{
    if (const std::optional<double> written = writtenAmount(text)) {
        value = *written;
        return true;
    }
    return TryParseAmountByAllRules(text, value, strict);
}

bool TryParseAmountByAllRules(const QString &text, double &value, bool strict)
{
    value = 0;
    if (text.size() > AmountMaxTextLength)
        return false;
    const QChar decimal = RegionalSettings().DecimalSeparator;
    const QString written = WithAsciiDigits(text);
    if (isSpreadsheetError(written) || hasDoubledMinus(written))
        return false;
    QString s = cleanedMarks(written);
    if (hasBadDigitGroups(s))
        return false;
    decimalCommaBeforeTwoDigits(s);
    if (hasTwoDotsBeforeDecimals(s))
        return false;
    trailingMinusToFront(s);
    if (!strict)
        dropLeadingNoise(s);
    s = TrimmedBlanks(s);
    resolveSeparators(s);
    toRegionalDecimal(s, decimal);
    if (!strict)
        dropTrailingNoise(s, decimal);
    if (s.isEmpty() || (s.size() == 1 && s.at(0) == decimal) || s.contains(u'E') || s.contains(u'e'))
        return false;
    double number = 0;
    if (!convertNumber(s, decimal, false, number) || std::fabs(number) > AmountMaxValue)
        return false;
    value = number;
    return true;
}

double AmountOrZero(const QString &text)
{
    double value = 0;
    return TryParseAmount(text, value, false) ? value : 0;
}

bool IsAmount(const QString &text)
{
    double value = 0;
    return !text.isEmpty() && TryParseAmount(text, value, true);
}

TAmountCell ReadAmountCell(const QString &text, double &value)
{
    value = 0;
    const QStringView s = TrimBlanks(text);
    if (std::all_of(s.begin(), s.end(), [](QChar c) { return isDash(c) || c == u' '; }))
        return TAmountCell::Empty;
    return TryParseAmount(text, value, false) ? TAmountCell::Amount : TAmountCell::Unreadable;
}

bool WrittenWithDecimalComma(const QString &text)
{
    const qsizetype comma = text.lastIndexOf(u',');
    if (comma < 1 || !isDigit(text.at(comma - 1)) || comma + 2 >= text.size())
        return false;
    const bool twoDigits = isDigit(text.at(comma + 1)) && isDigit(text.at(comma + 2));
    return twoDigits && (comma + 3 == text.size() || !isDigit(text.at(comma + 3)))
           && !QStringView(text).sliced(comma).contains(u'.');
}

bool IsExponentNumber(const QString &text)
{
    if (!text.toUpper().contains(u'E'))
        return false;
    double number = 0;
    return convertNumber(text, RegionalSettings().DecimalSeparator, true, number) && number > AmountMaxValue;
}
