/*
 * Parses number format codes into sections of tokens. splitSections cuts a code at the semicolons
 * that are not quoted or bracketed. Each piece goes through withSystemFormats and then a
 * TSectionParser, which scans it character by character into tokens. The parser then settles
 * commas, decides which m runs mean minutes, and sets the section's summary flags. Cached keeps
 * parsed codes in a process-wide hash keyed by the full code text. Accepts tests a value against a
 * section's bracketed condition.
 */
#include "source/workbook/FormatCode.h"

#include "source/workbook/NumberFormatTables.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Cuts a code at the semicolons that are not inside quotes, brackets or
// after an escape.
QStringList splitSections(const QString &code)
{
    // Example: 0;"a;b" gives two sections, 0 and "a;b". An escape keeps both characters in the
    // section, so the section parser sees it again. An empty code gives one empty section.
    QStringList sections;
    QString current;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (!quoted && !bracket && c == u'\\' && i + 1 < code.size()) {
            current += c;
            current += code.at(++i);
            continue;
        }
        if (c == u'"' && !bracket)
            quoted = !quoted;
        else if (c == u'[' && !quoted)
            bracket = true;
        else if (c == u']' && !quoted)
            bracket = false;
        else if (c == u';' && !quoted && !bracket) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

QString withSystemFormats(const QString &section)
{
    // A tag anywhere in a section replaces the whole section. Long-date tags are checked before
    // time tags.
    for (QStringView tag : kSystemLongDateTags)
        if (section.contains(tag, Qt::CaseInsensitive))
            return kSystemLongDate.toString();
    for (QStringView tag : kSystemTimeTags)
        if (section.contains(tag, Qt::CaseInsensitive))
            return kSystemTime.toString();
    return section;
}

class TSectionParser
{
public:
    explicit TSectionParser(const QString &text) : FText(text) {}

    TFormatSection Parse()
    {
        // The order matters. FCommaIndexes holds token indexes from before any removal, so
        // resolveCommas runs first. resolveMinutes needs the final list, and summarise reads it
        // last. FPos is never reset, so each parser handles one section once.
        while (FPos < FText.size())
            parseOne();
        resolveCommas();
        resolveMinutes();
        summarise();
        return FSection;
    }

private:
    QChar peek(qsizetype offset = 0) const
    {
        return FPos + offset < FText.size() ? FText.at(FPos + offset) : QChar();
    }

    void addLiteral(const QString &text)
    {
        // Literal text joins the previous literal, except right after a comma. That keeps each
        // comma a separate token at the index stored in FCommaIndexes.
        const bool afterComma =
            !FCommaIndexes.isEmpty() && FCommaIndexes.last() == FSection.tokens.size() - 1;
        if (!FSection.tokens.isEmpty() && FSection.tokens.last().kind == TFormatTokenKind::Literal
            && !afterComma)
            FSection.tokens.last().text += text;
        else
            FSection.tokens.append({TFormatTokenKind::Literal, text});
    }

    void add(TFormatTokenKind kind, const QString &text = {}, bool elapsed = false)
    {
        FSection.tokens.append({kind, text, elapsed});
    }

    void parseOne()
    {
        const QChar c = peek();
        const QChar lower = c.toLower();
        if (c == u'"')
            return parseQuoted();
        if (c == u'\\') {
            addLiteral(QString(peek(1)));
            FPos += 2;
            return;
        }
        // Both branches consume the following character as well.
        if (c == u'_') { // padding to the width of the next character
            addLiteral(QStringLiteral(" "));
            FPos += 2;
            return;
        }
        if (c == u'*') { // fill: the column width is unknown, so nothing
            FPos += 2;
            return;
        }
        if (c == u'[')
            return parseBracket();
        if (c == u'0' || c == u'#' || c == u'?') {
            add(TFormatTokenKind::Digit, QString(c));
            ++FPos;
            return;
        }
        if (c == u'.')
            return parsePoint();
        if (c == u',') {
            add(TFormatTokenKind::Literal, QStringLiteral(","));
            FCommaIndexes.append(FSection.tokens.size() - 1);
            ++FPos;
            return;
        }
        if (c == u'%') {
            add(TFormatTokenKind::Percent, QStringLiteral("%"));
            ++FPos;
            return;
        }
        if (c == u'@') {
            add(TFormatTokenKind::TextValue);
            ++FPos;
            return;
        }
        // e+ or e- is an exponent only when a digit placeholder appears earlier in the section.
        // Otherwise e starts a date run below.
        if (lower == u'e' && (peek(1) == u'+' || peek(1) == u'-') && hasDigitBefore()) {
            add(TFormatTokenKind::Exponent, FText.mid(FPos, 2));
            FPos += 2;
            return;
        }
        // Example: in # ?/? the slash is a fraction bar, while in d/m it stays literal text.
        if (c == u'/' && hasDigitBefore() && isDigitPlaceholder(nextNonSpace())) {
            add(TFormatTokenKind::FractionBar);
            ++FPos;
            return;
        }
        // This is checked before the date letters so that the e of General does not start a date
        // run.
        if (FText.mid(FPos, 7).compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0) {
            add(TFormatTokenKind::General);
            FPos += 7;
            return;
        }
        if (FText.mid(FPos, 5).compare(QStringLiteral("AM/PM"), Qt::CaseInsensitive) == 0) {
            add(TFormatTokenKind::AmPm, FText.mid(FPos, 5));
            FPos += 5;
            return;
        }
        if (FText.mid(FPos, 3).compare(QStringLiteral("A/P"), Qt::CaseInsensitive) == 0) {
            add(TFormatTokenKind::AmPm, FText.mid(FPos, 3));
            FPos += 3;
            return;
        }
        if (lower == u'b' && (peek(1) == u'1' || peek(1) == u'2')) { // calendar switch
            FPos += 2;
            return;
        }
        if (lower == u'y' || lower == u'm' || lower == u'd' || lower == u'h' || lower == u's'
            || (lower == u'e' && !hasDigitBefore()))
            return parseDateRun(lower);
        addLiteral(QString(c));
        ++FPos;
    }

    void parseQuoted()
    {
        // An unterminated quote takes the rest of the text.
        const qsizetype end = FText.indexOf(u'"', FPos + 1);
        const qsizetype stop = end < 0 ? FText.size() : end;
        addLiteral(FText.mid(FPos + 1, stop - FPos - 1));
        FPos = stop + 1;
    }

    void parseBracket()
    {
        const qsizetype end = FText.indexOf(u']', FPos + 1);
        const qsizetype stop = end < 0 ? FText.size() : end;
        const QString inner = FText.mid(FPos + 1, stop - FPos - 1);
        FPos = stop + 1;
        if (inner.startsWith(u'$')) { // locale and currency: [$€-407] shows €
            const qsizetype dash = inner.indexOf(u'-');
            // Without a dash, everything after the $ is shown.
            addLiteral(inner.mid(1, dash < 0 ? -1 : dash - 1));
            return;
        }
        // Only a run of one letter counts as elapsed: [h], [mm] or [SS], stored lower-cased.
        static const QRegularExpression elapsed(QStringLiteral("^(h+|m+|s+)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (elapsed.match(inner).hasMatch()) {
            add(TFormatTokenKind::DatePart, inner.toLower(), true);
            return;
        }
        parseCondition(inner);
    }

    void parseCondition(const QString &inner)
    {
        // The alternation tests <= and >= and <> before < and >. Example: [>=1e3] gives
        // GreaterEqual 1000.
        static const QRegularExpression condition(QStringLiteral("^(<=|>=|<>|<|>|=)\\s*(-?[0-9.]+(?:[eE][-+]?[0-9]+)?)$"));
        const QRegularExpressionMatch match = condition.match(inner);
        if (!match.hasMatch())
            return; // colours and other tags change nothing in the text
        const QString op = match.captured(1);
        FSection.conditionValue = match.captured(2).toDouble();
        if (op == u"<")
            FSection.conditionOp = TConditionOp::Less;
        else if (op == u"<=")
            FSection.conditionOp = TConditionOp::LessEqual;
        else if (op == u">")
            FSection.conditionOp = TConditionOp::Greater;
        else if (op == u">=")
            FSection.conditionOp = TConditionOp::GreaterEqual;
        else if (op == u"=")
            FSection.conditionOp = TConditionOp::Equal;
        else
            FSection.conditionOp = TConditionOp::NotEqual;
    }

    void parsePoint()
    {
        // Example: ss.00 gives a SubSecond token "00". Literals between the seconds and the point
        // are allowed.
        if (lastDatePartIsSeconds() && peek(1) == u'0') {
            qsizetype end = FPos + 1;
            while (end < FText.size() && FText.at(end) == u'0')
                ++end;
            add(TFormatTokenKind::SubSecond, FText.mid(FPos + 1, end - FPos - 1));
            FPos = end;
            return;
        }
        add(TFormatTokenKind::DecimalPoint);
        ++FPos;
    }

    void parseDateRun(QChar letter)
    {
        qsizetype end = FPos;
        // The run is case-insensitive and stored lower-cased, so MMM becomes mmm. An e run becomes
        // yyyy.
        while (end < FText.size() && FText.at(end).toLower() == letter)
            ++end;
        QString code = FText.mid(FPos, end - FPos).toLower();
        if (letter == u'e')
            code = QStringLiteral("yyyy");
        add(TFormatTokenKind::DatePart, code);
        FPos = end;
    }

    bool lastDatePartIsSeconds() const
    {
        for (qsizetype i = FSection.tokens.size() - 1; i >= 0; --i) {
            const TFormatToken &t = FSection.tokens.at(i);
            if (t.kind == TFormatTokenKind::DatePart)
                return t.text.startsWith(u's');
            if (t.kind != TFormatTokenKind::Literal)
                return false;
        }
        return false;
    }

    bool hasDigitBefore() const
    {
        // Any earlier placeholder counts, not only an adjacent one.
        for (const TFormatToken &t : FSection.tokens)
            if (t.kind == TFormatTokenKind::Digit)
                return true;
        return false;
    }

    QChar nextNonSpace() const
    {
        qsizetype i = FPos + 1;
        while (i < FText.size() && FText.at(i) == u' ')
            ++i;
        return i < FText.size() ? FText.at(i) : QChar();
    }

    static bool isDigitPlaceholder(QChar c) { return c == u'0' || c == u'#' || c == u'?' || c.isDigit(); }

    bool isDigitAt(qsizetype index) const
    {
        return index >= 0 && index < FSection.tokens.size()
            && FSection.tokens.at(index).kind == TFormatTokenKind::Digit;
    }

    // A comma between digit placeholders groups thousands; commas right after
    // the last placeholder scale by 1000 each; any other comma is shown.
    void resolveCommas()
    {
        QVector<int> remove;
        // Example: #,##0 sets grouping. 0,, counts two scale commas, because each comma looks past
        // its neighbouring commas to the placeholder. A comma after a decimal point between
        // placeholders does not group. Every comma with a placeholder before it is removed, even
        // when it neither groups nor scales.
        for (int index : FCommaIndexes) {
            int next = index + 1;
            while (next < FSection.tokens.size() && FSection.tokens.at(next).kind == TFormatTokenKind::Literal
                   && FSection.tokens.at(next).text == u",")
                ++next;
            int previous = index - 1;
            while (previous >= 0 && FSection.tokens.at(previous).kind == TFormatTokenKind::Literal
                   && FSection.tokens.at(previous).text == u",")
                --previous;
            if (!isDigitAt(previous))
                continue;
            if (isDigitAt(next)) {
                if (!decimalPointBefore(index))
                    FSection.grouping = true;
            } else if (!digitAfter(next)) {
                ++FSection.scaleCommas;
            }
            remove.append(index);
        }
        // Removing from the back keeps the remaining indexes valid.
        for (qsizetype i = remove.size() - 1; i >= 0; --i)
            FSection.tokens.remove(remove.at(i));
    }

    bool decimalPointBefore(int index) const
    {
        for (int i = 0; i < index; ++i)
            if (FSection.tokens.at(i).kind == TFormatTokenKind::DecimalPoint)
                return true;
        return false;
    }

    bool digitAfter(int index) const
    {
        for (int i = index; i < FSection.tokens.size(); ++i) {
            const TFormatTokenKind kind = FSection.tokens.at(i).kind;
            if (kind == TFormatTokenKind::Digit)
                return true;
            if (kind == TFormatTokenKind::DecimalPoint)
                return false;
        }
        return false;
    }

    // "m" means minutes right after an hour or right before a second.
    void resolveMinutes()
    {
        // Only date parts are compared, so literals between them do not matter. Example: h:mm and
        // mm:ss become nn. mmm and elapsed [mm] stay as they are.
        QVector<int> dateParts;
        for (int i = 0; i < FSection.tokens.size(); ++i)
            if (FSection.tokens.at(i).kind == TFormatTokenKind::DatePart)
                dateParts.append(i);
        for (int k = 0; k < dateParts.size(); ++k) {
            TFormatToken &token = FSection.tokens[dateParts.at(k)];
            if (!token.text.startsWith(u'm') || token.elapsed || token.text.size() > 2)
                continue;
            const bool afterHour = k > 0 && FSection.tokens.at(dateParts.at(k - 1)).text.startsWith(u'h');
            const bool beforeSecond =
                k + 1 < dateParts.size() && FSection.tokens.at(dateParts.at(k + 1)).text.startsWith(u's');
            if (afterHour || beforeSecond)
                token.text = token.text == u"m" ? QStringLiteral("n") : QStringLiteral("nn");
        }
    }

    void summarise()
    {
        for (const TFormatToken &t : FSection.tokens) {
            switch (t.kind) {
            case TFormatTokenKind::Digit: FSection.hasDigits = true; break;
            case TFormatTokenKind::DatePart: FSection.isDate = true; break;
            case TFormatTokenKind::AmPm: FSection.hasAmPm = true; FSection.isDate = true; break;
            case TFormatTokenKind::SubSecond: FSection.subSecondDigits = int(t.text.size()); break;
            case TFormatTokenKind::Percent: ++FSection.percentCount; break;
            case TFormatTokenKind::Exponent: FSection.hasExponent = true; break;
            case TFormatTokenKind::FractionBar: FSection.hasFraction = true; break;
            case TFormatTokenKind::TextValue: FSection.hasText = true; break;
            default: break;
            }
        }
        // Any digit placeholder makes the section numeric, even if it has date letters.
        if (FSection.hasDigits)
            FSection.isDate = false;
    }

    QString FText;
    qsizetype FPos = 0;
    TFormatSection FSection;
    QVector<int> FCommaIndexes;
};

} // namespace

bool TFormatSection::Accepts(double value) const
{
    switch (conditionOp) {
    case TConditionOp::None: return true;
    case TConditionOp::Less: return value < conditionValue;
    case TConditionOp::LessEqual: return value <= conditionValue;
    case TConditionOp::Greater: return value > conditionValue;
    case TConditionOp::GreaterEqual: return value >= conditionValue;
    case TConditionOp::Equal: return value == conditionValue;
    case TConditionOp::NotEqual: return value != conditionValue;
    }
    // This is reached only for a value outside the enum.
    return true;
}

std::shared_ptr<const TFormatCode> TFormatCode::Parse(const QString &code)
{
    auto format = std::make_shared<TFormatCode>();
    const QStringList sections = splitSections(code);
    // Sections are parsed independently of each other.
    for (const QString &text : sections)
        format->sections.append(TSectionParser(withSystemFormats(text)).Parse());
    return format;
}

std::shared_ptr<const TFormatCode> TFormatCode::Cached(const QString &code)
{
    // Callers of a code share one parsed object. Clearing the cache does not free objects that
    // callers still hold through their shared_ptr.
    static QHash<QString, std::shared_ptr<const TFormatCode>> cache;
    auto it = cache.constFind(code);
    if (it != cache.constEnd())
        return it.value();
    // A workbook holds at most a few hundred codes; a hostile one could hold
    // many, so the cache is emptied rather than grown without bound.
    if (cache.size() > 4096)
        cache.clear();
    std::shared_ptr<const TFormatCode> parsed = Parse(code);
    cache.insert(code, parsed);
    return parsed;
}
