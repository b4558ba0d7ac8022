#include "mapping/StatementColumnMatches.h"

#include "mapping/CSVConfig.h"
#include "mapping/ColumnEvidence.h"
#include "mapping/EntryGrouping.h"
#include "mapping/DetectionTrace.h"
#include "mapping/MatchHelper.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct TMatchPass
{
    bool HasToBeExact;
    bool HastoStartWith;
    int Index; // 0, 1, 2: which date keyword list
    TMatchFit LeastFit;
};

// Keywords filling a whole name or word are tried in every pass before any
// keyword inside a longer word ("TRANS" in "Transfer ID" must not take the
// date from "Sale Date"); the ignored columns are set aside once per kind.
constexpr std::array kPasses = {
    TMatchPass{true, true, 0, TMatchFit::WholeHeader}, // exact
    TMatchPass{false, true, 1, TMatchFit::WholeWord},  // starting text
    TMatchPass{false, false, 2, TMatchFit::WholeWord}, // contained text
    TMatchPass{false, true, 1, TMatchFit::InsideWord},
    TMatchPass{false, false, 2, TMatchFit::InsideWord},
};

// JournalOnly fields are matched whole, after the passes, and only when an
// entry column was found; AccountPair fields are claimed before the passes,
// both or neither.
enum class TFieldRule { Plain, Date, AmountWhenNoMoneyColumn, ExactOnly, JournalOnly, AccountPair };

struct THeaderField
{
    QString TCSVConfig::*Member;
    const QString *Keywords;
    const QString *Negative;
    TFieldRule Rule;
};

// Tried in this order in every pass: a column taken by an earlier field is
// excluded from all later fields and passes. A member listed twice takes
// the column of whichever entry matches first.
const std::vector<THeaderField> &headerFields()
{
    static const std::vector<THeaderField> fields = {
        {&TCSVConfig::DateField, nullptr, &NotDateMatches, TFieldRule::Date},
        {&TCSVConfig::AmountInField, &CreditMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AmountOutField, &DebitMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AmountField, &AmountFieldMatches, nullptr, TFieldRule::AmountWhenNoMoneyColumn},
        {&TCSVConfig::ColumnTypeField, &DirectionMatches, nullptr, TFieldRule::ExactOnly},
        {&TCSVConfig::CheckField, &CheckMatches, &NotCheckMatches, TFieldRule::Plain},
        {&TCSVConfig::MemoField, &MemoMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::BalanceField, &BalanceMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::CurrencyField, &CurrencyMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AccountField, &AccountMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ClassField, &ClassMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::IIFTypeField, &IIFTypeMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AccountTypeField, &AccountTypeMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::NameTypeField, &NameTypeMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::NameField, &NameMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::EntryField, &EntryNumberMatches, nullptr, TFieldRule::ExactOnly},
        {&TCSVConfig::EntryField, &EntryMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AdjustmentField, &AdjustmentMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::BillableField, &BillableMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AccountIDField, &AccountIDMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ParentAccountIDField, &ParentAccountIDMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ParentAccountNameField, &ParentAccountNameMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ParentClassField, &ParentClassMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AddressField, &AddressMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::BankIDField, &BankIDMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ClearedField, &ClearedMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ReferenceField, &ReferenceMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::ReimbursedField, &ReimbursedMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::InvestmentActionField, &InvestmentActionMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::PriceField, &PriceMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::SecurityNameField, &SecurityNameMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::QuantityField, &QuantityMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::CommissionField, &CommissionMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AmountTransferredField, &AmountTransferredMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::InvItemFIeld, &InvItemMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::TickerField, &TickerMatches, nullptr, TFieldRule::Plain},
        {&TCSVConfig::AccountField, &DebitAccountMatches, nullptr, TFieldRule::AccountPair},
        {&TCSVConfig::CreditAccountField, &CreditAccountMatches, nullptr, TFieldRule::AccountPair},
        {&TCSVConfig::AccountField, &JournalAccountMatches, nullptr, TFieldRule::JournalOnly},
        {&TCSVConfig::AccountIDField, &JournalAccountIDMatches, nullptr, TFieldRule::JournalOnly},
        {&TCSVConfig::AccountTypeField, &JournalAccountTypeMatches, nullptr, TFieldRule::JournalOnly},
        {&TCSVConfig::NameField, &JournalNameMatches, nullptr, TFieldRule::JournalOnly},
        {&TCSVConfig::NameTypeField, &JournalNameTypeMatches, nullptr, TFieldRule::JournalOnly},
        {&TCSVConfig::MemoField, &JournalMemoMatches, nullptr, TFieldRule::JournalOnly},
    };
    return fields;
}

// Position of the column found for each field of headerFields(), or -1.
using TFoundColumns = std::vector<int>;

const QString &dateKeywords(const TMatchPass &pass)
{
    static const std::array<const QString *, 3> lists = {&DateMatches, &DateStartMatches, &DateContainMatches};
    return *lists[pass.Index];
}

// Positions of the money fields in headerFields().
constexpr size_t kAmountInIndex = 1;
constexpr size_t kAmountOutIndex = 2;
constexpr size_t kAmountIndex = 3;

// The fields whose columns must hold values of a kind, by position in
// headerFields().
struct TEvidenceField
{
    size_t Field;
    TValueKind Kind;
};

constexpr std::array kEvidenceFields = {
    TEvidenceField{0, TValueKind::Date},
    TEvidenceField{kAmountInIndex, TValueKind::Money},
    TEvidenceField{kAmountOutIndex, TValueKind::Money},
    TEvidenceField{kAmountIndex, TValueKind::Money},
};

bool memberFound(QString TCSVConfig::*member, const TFoundColumns &found)
{
    const auto &fields = headerFields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].Member == member && found[f] >= 0)
            return true;
    return false;
}

bool fieldMayMatch(const THeaderField &field, const TFoundColumns &found, const TMatchPass &pass)
{
    if (memberFound(field.Member, found))
        return false;
    if (field.Rule == TFieldRule::ExactOnly)
        return pass.HasToBeExact;
    if (field.Rule == TFieldRule::JournalOnly || field.Rule == TFieldRule::AccountPair)
        return false;
    return field.Rule != TFieldRule::AmountWhenNoMoneyColumn
           || (found[kAmountInIndex] < 0 && found[kAmountOutIndex] < 0);
}

// How each field found its column in the last round of passes, kept only
// when detection is explained.
struct TFieldMatch
{
    int Pass = -1;
    TColumnMatch Best;
    QList<TColumnMatch> Others; // the other columns its keywords matched in that pass
};
using TFieldMatches = std::vector<TFieldMatch>;

// A keyword that fills a whole name or word beats one inside a longer word
// ("WERT" in "Wertstellung"); among equals the leftmost column wins.
void runPass(const TMatchPass &pass, const QStringList &names, QStringList &excluded, TFoundColumns &found,
             bool valueDates, TFieldMatches *explained)
{
    // An ignored column only goes on the exclude list, so no field can take it.
    if (pass.LeastFit != TMatchFit::InsideWord)
        TMatchHelper::MatchList(names, IgnoredColumnMatches, pass.HasToBeExact, pass.HastoStartWith, QString(),
                                &excluded, QString(), false, false);

    const auto &fields = headerFields();
    for (size_t f = 0; f < fields.size(); ++f) {
        const THeaderField &field = fields[f];
        if (found[f] >= 0 || !fieldMayMatch(field, found, pass))
            continue;
        const QString &keywords = field.Rule == TFieldRule::Date ? dateKeywords(pass) : *field.Keywords;
        QString negative = field.Negative ? *field.Negative : QString();
        if (field.Rule == TFieldRule::Date && !valueDates)
            negative = NotDateNorValueDateMatches;
        const QList<TColumnMatch> matches = TMatchHelper::MatchColumns(names, keywords, pass.HasToBeExact,
                                                                       pass.HastoStartWith, excluded, negative);
        const TColumnMatch best = TMatchHelper::BestMatch(matches);
        if (best.Column < 0 || best.Fit < pass.LeastFit)
            continue;
        found[f] = best.Column;
        excluded.append(names[best.Column].toUpper());
        if (explained) {
            TFieldMatch &match = (*explained)[f];
            match = TFieldMatch{pass.Index, best, {}};
            for (const TColumnMatch &other : matches)
                if (other.Column != best.Column)
                    match.Others.append(other);
        }
    }
}

// The named columns of a journal-line file, once its entry column is known.
void runJournalRound(const QStringList &names, QStringList &excluded, TFoundColumns &found)
{
    if (!memberFound(&TCSVConfig::EntryField, found))
        return;
    const auto &fields = headerFields();
    for (size_t f = 0; f < fields.size(); ++f) {
        if (fields[f].Rule != TFieldRule::JournalOnly || memberFound(fields[f].Member, found))
            continue;
        found[f] = TMatchHelper::MatchList(names, *fields[f].Keywords, true, true, QString(), &excluded, QString(),
                                           false, false);
    }
}

// Whether some column is named like an entry number, by the entry lists
// and passes of headerFields().
bool namesAnEntry(const QStringList &names, const QStringList &excluded)
{
    const auto &fields = headerFields();
    for (const TMatchPass &pass : kPasses)
        for (const THeaderField &field : fields) {
            const bool passOpen = field.Rule != TFieldRule::ExactOnly || pass.HasToBeExact;
            if (field.Member != &TCSVConfig::EntryField || !passOpen)
                continue;
            QStringList scratch = excluded;
            if (TMatchHelper::MatchList(names, *field.Keywords, pass.HasToBeExact, pass.HastoStartWith, QString(),
                                        &scratch, QString(), false, true) >= 0)
                return true;
        }
    return false;
}

// A debit account and a credit account column, claimed before any other
// field can read "débit" or "Soll" in their names as money columns. Only a
// journal with entry numbers books so: a bank's transfer list names its
// payer's and payee's accounts alike.
void claimAccountPair(const QStringList &names, QStringList &excluded, TFoundColumns &found)
{
    if (!namesAnEntry(names, excluded))
        return;
    const auto &fields = headerFields();
    std::vector<size_t> pair;
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].Rule == TFieldRule::AccountPair)
            pair.push_back(f);
    std::vector<int> columns;
    for (size_t f : pair)
        columns.push_back(TMatchHelper::MatchList(names, *fields[f].Keywords, true, true, QString(), &excluded,
                                                  QString(), false, true));
    if (std::find(columns.begin(), columns.end(), -1) != columns.end())
        return;
    for (size_t i = 0; i < pair.size(); ++i) {
        found[pair[i]] = columns[i];
        excluded.append(names[columns[i]].toUpper());
    }
}

// Columns that match the entry lists besides the one found, in pass order,
// the found one first.
QList<qsizetype> entryCandidates(const QStringList &names, const QStringList &excluded, const TFoundColumns &found)
{
    QList<qsizetype> candidates;
    const auto &fields = headerFields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].Member == &TCSVConfig::EntryField && found[f] >= 0)
            candidates.append(found[f]);
    if (candidates.isEmpty())
        return candidates;
    QStringList scratch = excluded;
    for (const TMatchPass &pass : kPasses) {
        for (size_t f = 0; f < fields.size(); ++f) {
            const bool passOpen = fields[f].Rule != TFieldRule::ExactOnly || pass.HasToBeExact;
            if (fields[f].Member != &TCSVConfig::EntryField || !passOpen)
                continue;
            for (;;) {
                const int column = TMatchHelper::MatchList(names, *fields[f].Keywords, pass.HasToBeExact,
                                                           pass.HastoStartWith, QString(), &scratch, QString(),
                                                           false, false);
                if (column < 0)
                    break;
                candidates.append(column);
            }
        }
    }
    return candidates;
}

// Of several columns named like an entry number, the one that groups the
// lines into balanced entries. Rows with two accounts balance by themselves,
// so there any candidate would do and the found one stays.
void chooseBalancedEntry(const QStringList &names, const QStringList &excluded, const QList<QStringList> &rows,
                         TFoundColumns &found)
{
    if (memberFound(&TCSVConfig::CreditAccountField, found))
        return;
    const QList<qsizetype> candidates = entryCandidates(names, excluded, found);
    if (candidates.size() < 2)
        return;
    const TMoneyColumns money{found[kAmountIndex], found[kAmountInIndex], found[kAmountOutIndex]};
    const qsizetype chosen = BalancedEntryColumn(rows, candidates, found[0], money);
    const auto &fields = headerFields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].Member == &TCSVConfig::EntryField && found[f] >= 0)
            found[f] = int(chosen);
}

// A single money-in or money-out column without an amount column holds
// signed amounts, unless its cells show only unsigned values: then it keeps
// its direction (its partner column is empty in every row).
void foldLoneMoneyColumn(TFoundColumns &found, const QList<QStringList> &rows, const QStringList &names,
                         TDetectionTrace *trace)
{
    int &in = found[kAmountInIndex];
    int &out = found[kAmountOutIndex];
    int &amount = found[kAmountIndex];
    if (amount >= 0 || (in >= 0) == (out >= 0) || HoldsOnlyUnsignedValues(rows, in >= 0 ? in : out))
        return;
    amount = in >= 0 ? in : out;
    if (trace) {
        trace->Chose(&TCSVConfig::AmountField, names[amount],
                     QStringLiteral("the only money column, and its cells carry signs: read as signed amounts"));
        trace->PassedOver(in >= 0 ? &TCSVConfig::AmountInField : &TCSVConfig::AmountOutField, names[amount],
                          QStringLiteral("the only money column, so it holds the signed amount"));
    }
    in = -1;
    out = -1;
}

// The first field of kEvidenceFields whose column holds no values of the
// field's kind, or nullptr.
const TEvidenceField *firstUnprovenField(const QList<QStringList> &rows, const TFoundColumns &found)
{
    for (const TEvidenceField &field : kEvidenceFields) {
        const int column = found[field.Field];
        if (column >= 0 && !HoldsValuesOf(rows, column, field.Kind))
            return &field;
    }
    return nullptr;
}

bool kindFound(TValueKind kind, const TFoundColumns &found)
{
    return std::any_of(kEvidenceFields.begin(), kEvidenceFields.end(), [&](const TEvidenceField &field) {
        return field.Kind == kind && found[field.Field] >= 0;
    });
}

QString kindText(TValueKind kind)
{
    return kind == TValueKind::Date ? QStringLiteral("dates") : QStringLiteral("amounts");
}

// Where no other column can take a field, a named column that holds
// something (even unreadable values) is still better than none.
void restoreUnrivalled(const QList<QStringList> &rows, const QHash<size_t, int> &firstRejected,
                       TFoundColumns &found, const QStringList &names, TDetectionTrace *trace)
{
    for (auto it = firstRejected.begin(); it != firstRejected.end(); ++it) {
        const TEvidenceField &field = *std::find_if(kEvidenceFields.begin(), kEvidenceFields.end(),
                                                    [&](const TEvidenceField &f) { return f.Field == it.key(); });
        const bool taken = std::find(found.begin(), found.end(), it.value()) != found.end();
        if (taken || kindFound(field.Kind, found) || !HoldsAnyValue(rows, it.value()))
            continue;
        found[it.key()] = it.value();
        if (trace)
            trace->Chose(headerFields()[it.key()].Member, names[it.value()],
                         QStringLiteral("named for it; no other column holds ") + kindText(field.Kind));
    }
}

QString fitText(TMatchFit fit)
{
    switch (fit) {
    case TMatchFit::WholeHeader: return QStringLiteral("the whole name");
    case TMatchFit::WholeWord: return QStringLiteral("a whole word");
    case TMatchFit::InsideWord: return QStringLiteral("inside a longer word");
    case TMatchFit::None: break;
    }
    return QString();
}

QString keywordText(const TColumnMatch &match)
{
    return QStringLiteral("keyword \"") + match.Keyword + QStringLiteral("\" is ") + fitText(match.Fit);
}

QString passText(int pass)
{
    static const std::array<const char *, 3> texts = {" (exact pass)", " (starting-text pass)",
                                                      " (contained-text pass)"};
    return QString::fromLatin1(texts[size_t(pass)]);
}

void explainKeywords(const QStringList &names, const TFoundColumns &found, const TFieldMatches &matches,
                     TDetectionTrace &trace)
{
    const auto &fields = headerFields();
    for (size_t f = 0; f < fields.size(); ++f) {
        const TFieldMatch &match = matches[f];
        if (found[f] < 0 || match.Best.Column != found[f])
            continue;
        trace.Chose(fields[f].Member, names[found[f]], keywordText(match.Best) + passText(match.Pass));
        for (const TColumnMatch &other : match.Others)
            trace.PassedOver(fields[f].Member, names[other.Column],
                             keywordText(other) + (other.Fit < match.Best.Fit
                                                       ? QStringLiteral(", a weaker fit")
                                                       : QStringLiteral(", further right")));
    }
}

} // namespace

void MatchHeaderColumns(const QStringList &lines, TCSVConfig &conf, TDetectionTrace *trace)
{
    ResetColumnMapping(conf, conf);
    if (lines.isEmpty())
        return;
    QStringList names;
    BuildColumnNames(lines, names, conf);

    const QList<QStringList> rows = EvidenceRows(lines, conf.StartLine, conf.CFieldSeparator, names.size());
    QStringList rejected;
    QHash<size_t, int> firstRejected;
    TFoundColumns found;
    TFieldMatches matches;
    TFieldMatches *explained = trace ? &matches : nullptr;
    // A column whose cells do not bear out its name is passed over and the
    // names are matched again, so the next candidate can take the field.
    QStringList excluded;
    for (;;) {
        excluded = rejected;
        found.assign(headerFields().size(), -1);
        claimAccountPair(names, excluded, found);
        matches.assign(trace ? headerFields().size() : 0, TFieldMatch{});
        for (const TMatchPass &pass : kPasses)
            runPass(pass, names, excluded, found, false, explained);
        if (found[0] < 0)
            for (const TMatchPass &pass : kPasses)
                runPass(pass, names, excluded, found, true, explained);
        runJournalRound(names, excluded, found);
        const TEvidenceField *failing = firstUnprovenField(rows, found);
        if (!failing)
            break;
        const int column = found[failing->Field];
        firstRejected.insert(failing->Field, column);
        rejected.append(names[column].toUpper());
        if (trace)
            trace->PassedOver(headerFields()[failing->Field].Member, names[column],
                              QStringLiteral("named for it, but its cells hold no ") + kindText(failing->Kind));
    }
    if (trace)
        explainKeywords(names, found, matches, *trace);
    restoreUnrivalled(rows, firstRejected, found, names, trace);
    foldLoneMoneyColumn(found, rows, names, trace);
    chooseBalancedEntry(names, excluded, rows, found);

    const auto &fields = headerFields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (found[f] >= 0)
            conf.*fields[f].Member = names[found[f]];
}
