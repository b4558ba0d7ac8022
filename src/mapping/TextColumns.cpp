#include "mapping/TextColumns.h"

#include "mapping/CSVConfig.h"
#include "mapping/CSVDetection.h"
#include "mapping/ColumnEvidence.h"
#include "mapping/DetectionTrace.h"
#include "mapping/MatchHelper.h"
#include "mapping/TextColumnWords.h"
#include "transactions/AmountHelper.h"
#include "transactions/DateHelper.h"
#include "transactions/TransactionRowParser.h"

#include <QSet>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Columns of fields that read a text of their own, which the memo may
// carry as well: an investment action is often a whole sentence.
constexpr std::array kSharedTextFields = {&TCSVConfig::InvestmentActionField};

// A kind of cells holds for a column when this share of its filled cells
// has it, so a stray total or note does not decide.
constexpr int kMostPercent = 90;

// The first rows tell a column's kind; reading dates in more of them would
// make detection dearer without changing its answer. Dates and numbers, the
// costly kinds to read, are judged on fewer cells still.
constexpr qsizetype kTextEvidenceRows = 50;
constexpr int kValueEvidenceCells = 12;

bool most(int matching, int filled)
{
    return filled > 0 && matching * 100 >= filled * kMostPercent;
}

// No letters to read: digits, masks and signs ("1234 **** 5678", "/"), or
// one token with a digit or an "@" (references, IBANs, e-mails, times).
bool isIdentifier(const QString &cell)
{
    bool letter = false;
    bool digitOrAt = false;
    bool blank = false;
    for (const QChar c : cell) {
        letter = letter || c.isLetter();
        digitOrAt = digitOrAt || c.isDigit() || c == u'@';
        blank = blank || c.isSpace();
    }
    return !letter || (!blank && digitOrAt);
}

// A code of a few Latin letters or digits ("EUR", "DV", "GT").
bool isCode(const QString &cell)
{
    return cell.size() <= 3 && std::all_of(cell.begin(), cell.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isDirection(const QString &cell)
{
    return IsDebitTypeText(cell) || IsCreditTypeText(cell);
}

} // namespace

TTextContent TextContentOf(const QList<QStringList> &rows, qsizetype column)
{
    int filled = 0, valued = 0, dates = 0, numbers = 0, identifiers = 0, codes = 0, directions = 0;
    QSet<QString> distinct;
    for (const QStringList &cells : rows) {
        const QString cell = EvidenceCell(cells, column);
        if (cell.isEmpty())
            continue;
        ++filled;
        if (distinct.size() < 2)
            distinct.insert(cell);
        // Dates and numbers need a digit; reading a date is the costly part.
        if (valued < kValueEvidenceCells) {
            ++valued;
            const bool digit = std::any_of(cell.begin(), cell.end(), [](QChar c) { return c.isDigit(); });
            if (digit && TDateHelper::IsDate(cell))
                ++dates;
            else if (digit && IsAmount(CleanAmountText(cell)))
                ++numbers;
        }
        if (isIdentifier(cell))
            ++identifiers;
        if (isCode(cell))
            ++codes;
        if (isDirection(cell))
            ++directions;
    }
    if (filled == 0)
        return TTextContent::Empty;
    if (dates * 2 > valued)
        return TTextContent::Dates;
    if (numbers * 2 > valued)
        return TTextContent::Numbers;
    if (most(directions, filled))
        return TTextContent::Directions;
    if (most(identifiers, filled))
        return TTextContent::Identifiers;
    if (most(codes, filled))
        return TTextContent::Codes;
    if (distinct.size() == 1 && filled >= 3)
        return TTextContent::Constant;
    return TTextContent::Text;
}

namespace {

QString contentText(TTextContent content)
{
    switch (content) {
    case TTextContent::Text: return u"its cells hold text that varies from row to row"_s;
    case TTextContent::Constant: return u"it holds the same text in every row"_s;
    case TTextContent::Empty: return u"it is empty in every row"_s;
    case TTextContent::Dates: return u"its cells hold dates"_s;
    case TTextContent::Numbers: return u"its cells hold numbers"_s;
    case TTextContent::Identifiers: return u"its cells hold references, account or card numbers, no words"_s;
    case TTextContent::Codes: return u"its cells hold short codes"_s;
    case TTextContent::Directions: return u"its cells hold debit/credit words"_s;
    }
    return {};
}

enum class TTextRole { None, Payee, Memo, Other };

// How well a name fits a role: a keyword as the whole name, as a whole word,
// or a stem inside a longer word.
enum TFitRank { NoFit = 0, StemFit = 1, WordFit = 2, WholeFit = 3 };

struct TNameFit
{
    TFitRank Rank = NoFit;
    QString Keyword;
};

TNameFit fitOf(const QString &name, const QString &words, const QString &stems)
{
    TNameFit fit;
    const QStringList one = {name};
    const TColumnMatch word = TMatchHelper::BestMatch(TMatchHelper::MatchColumns(one, words, false, false, {}, {}));
    if (word.Fit == TMatchFit::WholeHeader)
        return {WholeFit, word.Keyword};
    if (word.Fit == TMatchFit::WholeWord)
        fit = {WordFit, word.Keyword};
    if (fit.Rank == NoFit) {
        const TColumnMatch stem = TMatchHelper::BestMatch(TMatchHelper::MatchColumns(one, stems, false, false, {}, {}));
        if (stem.Fit != TMatchFit::None)
            fit = {StemFit, stem.Keyword};
    }
    return fit;
}

QString fitText(const TNameFit &fit)
{
    static const std::array<const char16_t *, 4> how = {u"", u"inside a longer word", u"a whole word",
                                                        u"the whole name"};
    return u"keyword \""_s + fit.Keyword + u"\" is "_s + QString::fromUtf16(how[fit.Rank]);
}

struct TNamedRole
{
    TTextRole Role = TTextRole::None;
    TNameFit Fit;
};

// A name naming the other party or a description decides, unless it names
// something else at least as well ("Nombre del banco", "Transaction ID").
TNamedRole roleByName(const QString &name)
{
    using namespace TextColumnWords;
    const TNameFit payee = fitOf(name, PayeeWords, PayeeStems);
    const TNameFit memo = fitOf(name, MemoWords, MemoStems);
    const TNameFit other = fitOf(name, OtherWords, OtherStems);
    const TNameFit &best = payee.Rank > memo.Rank ? payee : memo;
    if (other.Rank != NoFit && other.Rank >= best.Rank && best.Rank != WholeFit)
        return {TTextRole::Other, other};
    if (best.Rank == NoFit)
        return {};
    return {payee.Rank > memo.Rank ? TTextRole::Payee : TTextRole::Memo, best};
}

// A name decides only over columns that hold words ("Partner account
// number" names the partner, yet holds account numbers).
bool namedColumnReadable(TTextContent content)
{
    return content == TTextContent::Text || content == TTextContent::Constant;
}

struct TCandidate
{
    qsizetype Column;
    QString Why;
    bool Constant;
    bool MatchedByHeader = false; // its reason stands in the trace as the memo's
};

qsizetype firstDataLine(const TCSVConfig &conf)
{
    const qsizetype first = conf.StartLine > 1 ? conf.StartLine - 1 : 0;
    return first + (conf.CHasHeader ? 1 : 0);
}

QList<QStringList> textEvidenceRows(const QStringList &lines, const TCSVConfig &conf, qsizetype columnCount)
{
    const qsizetype first = firstDataLine(conf);
    return EvidenceRows(lines.mid(0, first + kTextEvidenceRows), first, conf.CFieldSeparator, columnCount);
}

// Folded names of the columns any field reads, except the memo columns and
// the text fields the memo may share.
QSet<QString> columnsOfOtherFields(const TCSVConfig &conf)
{
    TCSVConfig others = conf;
    SetMemoColumns(others, {});
    for (QString TCSVConfig::*member : kSharedTextFields)
        others.*member = QString();
    QStringList used;
    UsedColumnNames(others, used);
    QSet<QString> folded;
    for (const QString &name : used)
        folded.insert(name.toCaseFolded());
    return folded;
}

// "Description 2" continues "Description 1" when both are memo columns:
// the row parser joins the whole series from the first.
bool continuesAnother(const QString &name, const QSet<QString> &memoNames)
{
    qsizetype digits = 0;
    while (digits < name.size() && name.at(name.size() - 1 - digits).isDigit())
        ++digits;
    if (digits == 0 || digits == name.size() || name.startsWith(u"Field"_s))
        return false;
    const int number = name.right(digits).toInt();
    return number >= 2 && memoNames.contains(QString(name.left(name.size() - digits) + u'1').toCaseFolded());
}

class TTextColumnMatching
{
public:
    TTextColumnMatching(const QStringList &lines, TCSVConfig &conf, TDetectionTrace *trace)
        : FConf(conf), FTrace(trace)
    {
        BuildColumnNames(lines, FNames, conf);
        FRows = textEvidenceRows(lines, conf, FNames.size());
    }

    void run()
    {
        const QSet<QString> taken = columnsOfOtherFields(FConf);
        QSet<QString> mappedMemo;
        for (const QString &memo : MemoColumns(FConf))
            mappedMemo.insert(memo.toCaseFolded());
        QSet<QString> shared;
        for (QString TCSVConfig::*member : kSharedTextFields)
            if (!(FConf.*member).isEmpty())
                shared.insert((FConf.*member).toCaseFolded());
        for (qsizetype p = 0; p < FNames.size(); ++p) {
            const QString folded = FNames[p].toCaseFolded();
            if (shared.contains(folded))
                considerShared(p);
            else if (!taken.contains(folded))
                consider(p, mappedMemo.contains(folded));
        }
        writeMemoColumns();
    }

private:
    void consider(qsizetype p, bool mappedAsMemo)
    {
        const TTextContent content = TextContentOf(FRows, p);
        // Header matching named it the memo already, and said why.
        if (mappedAsMemo) {
            if (namedColumnReadable(content))
                FMemo.append({p, u"named for it by the header keywords"_s, content == TTextContent::Constant, true});
            else
                leave(p, contentText(content));
            return;
        }
        const TNamedRole named = FConf.CHasHeader ? roleByName(FNames[p]) : TNamedRole{};
        switch (named.Role) {
        case TTextRole::Payee:
            if (!namedColumnReadable(content))
                leave(p, fitText(named.Fit) + u", but "_s + contentText(content));
            else if (FConf.NameField.isEmpty())
                takePayee(p, fitText(named.Fit));
            else
                addMemo(p, fitText(named.Fit) + u"; the payee comes from \""_s + FConf.NameField + u"\""_s,
                        content == TTextContent::Constant);
            return;
        case TTextRole::Memo:
            if (namedColumnReadable(content))
                addMemo(p, fitText(named.Fit), content == TTextContent::Constant);
            else
                leave(p, fitText(named.Fit) + u", but "_s + contentText(content));
            return;
        case TTextRole::Other:
            leave(p, u"named for something else: "_s + fitText(named.Fit));
            return;
        case TTextRole::None:
            break;
        }
        if (content == TTextContent::Text)
            addMemo(p, u"content: "_s + contentText(content), false);
        else
            leave(p, contentText(content));
    }

    void considerShared(qsizetype p)
    {
        if (TextContentOf(FRows, p) == TTextContent::Text)
            addMemo(p, u"content: its cells hold text that varies from row to row (read as the action too)"_s, false);
    }

    void takePayee(qsizetype p, const QString &why)
    {
        FConf.NameField = FNames[p];
        if (FTrace)
            FTrace->Chose(&TCSVConfig::NameField, FNames[p], why);
    }

    void addMemo(qsizetype p, const QString &why, bool constant) { FMemo.append({p, why, constant, false}); }

    void leave(qsizetype p, const QString &why)
    {
        if (FTrace)
            FTrace->PassedOver(&TCSVConfig::MemoField, FNames[p], why);
    }

    // Constant columns add nothing beside varying ones; a series continues
    // from its first column; the rest go to the memo members in column order.
    void writeMemoColumns()
    {
        const bool anyVarying = std::any_of(FMemo.begin(), FMemo.end(), [](const TCandidate &c) { return !c.Constant; });
        QSet<QString> memoNames;
        for (const TCandidate &c : std::as_const(FMemo))
            memoNames.insert(FNames[c.Column].toCaseFolded());
        QList<TCandidate> kept;
        for (const TCandidate &c : std::as_const(FMemo)) {
            if (c.Constant && anyVarying)
                leave(c.Column, contentText(TTextContent::Constant));
            else if (continuesAnother(FNames[c.Column], memoNames))
                leave(c.Column, u"it continues the memo column before it in its series"_s);
            else
                kept.append(c);
        }
        const auto &members = MemoFieldMembers();
        QStringList columns;
        for (qsizetype i = 0; i < kept.size(); ++i) {
            const TCandidate &c = kept[i];
            if (i >= qsizetype(members.size())) {
                leave(c.Column, u"the memo takes eight columns at most"_s);
                continue;
            }
            columns << FNames[c.Column];
            const bool explained = c.MatchedByHeader && members[size_t(i)] == &TCSVConfig::MemoField;
            if (FTrace && !explained)
                FTrace->Chose(members[size_t(i)], FNames[c.Column], c.Why);
        }
        SetMemoColumns(FConf, columns);
    }

    TCSVConfig &FConf;
    TDetectionTrace *FTrace;
    QStringList FNames;
    QList<QStringList> FRows;
    QList<TCandidate> FMemo; // in column order
};

} // namespace

void MatchTextColumns(const QStringList &lines, TCSVConfig &conf, TDetectionTrace *trace)
{
    if (lines.isEmpty())
        return;
    TTextColumnMatching(lines, conf, trace).run();
}

QStringList UnreadTextColumns(const QStringList &lines, const TCSVConfig &conf)
{
    if (lines.isEmpty() || !MemoColumns(conf).isEmpty() || !conf.NameField.isEmpty())
        return {};
    QStringList names;
    BuildColumnNames(lines, names, conf);
    const QList<QStringList> rows = textEvidenceRows(lines, conf, names.size());
    QStringList used;
    UsedColumnNames(conf, used);
    QSet<QString> taken;
    for (const QString &name : std::as_const(used))
        taken.insert(name.toCaseFolded());
    QStringList unread;
    for (qsizetype p = 0; p < names.size(); ++p)
        if (!taken.contains(names[p].toCaseFolded()) && TextContentOf(rows, p) == TTextContent::Text)
            unread << names[p];
    return unread;
}
