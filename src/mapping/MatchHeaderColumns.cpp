#include "mapping/StatementColumnMatches.h"

#include "mapping/CSVConfig.h"
#include "mapping/ColumnEvidence.h"
#include "mapping/DetectionTrace.h"
#include "mapping/HeaderFields.h"
#include "mapping/JournalHeaderColumns.h"
#include "mapping/MatchHelper.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace {

const QString &dateKeywords(const TMatchPass &pass)
{
    static const std::array<const QString *, 3> lists = {&DateMatches, &DateStartMatches, &DateContainMatches};
    return *lists[pass.Index];
}

// The fields whose columns must hold values of a kind, by position in
// HeaderFields().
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

bool fieldMayMatch(const THeaderField &field, const TFoundColumns &found, const TMatchPass &pass)
{
    if (MemberFound(field.Member, found))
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

    const auto &fields = HeaderFields();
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
            trace->Chose(HeaderFields()[it.key()].Member, names[it.value()],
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
    const auto &fields = HeaderFields();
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

// A quantity named with an amount word ("Menge", "数量") was never the amount.
void explainQuantity(const QStringList &names, const TFoundColumns &found, TDetectionTrace &trace)
{
    const auto &fields = HeaderFields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].Member == &TCSVConfig::QuantityField && found[f] >= 0
            && TMatchHelper::Match(names[found[f]], AmountFieldMatches, false, false))
            trace.PassedOver(&TCSVConfig::AmountField, names[found[f]],
                             QStringLiteral("a quantity, never the amount"));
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
        found.assign(HeaderFields().size(), -1);
        ClaimAccountPair(names, excluded, found);
        matches.assign(trace ? HeaderFields().size() : 0, TFieldMatch{});
        for (const TMatchPass &pass : kPasses)
            runPass(pass, names, excluded, found, false, explained);
        if (found[0] < 0)
            for (const TMatchPass &pass : kPasses)
                runPass(pass, names, excluded, found, true, explained);
        RunJournalRound(names, excluded, found);
        const TEvidenceField *failing = firstUnprovenField(rows, found);
        if (!failing)
            break;
        const int column = found[failing->Field];
        firstRejected.insert(failing->Field, column);
        rejected.append(names[column].toUpper());
        if (trace)
            trace->PassedOver(HeaderFields()[failing->Field].Member, names[column],
                              QStringLiteral("named for it, but its cells hold no ") + kindText(failing->Kind));
    }
    if (trace)
        explainKeywords(names, found, matches, *trace);
    restoreUnrivalled(rows, firstRejected, found, names, trace);
    foldLoneMoneyColumn(found, rows, names, trace);
    const bool entryNamed = MemberFound(&TCSVConfig::EntryField, found);
    ChooseBalancedEntry(names, excluded, rows, found, trace);
    // An entry column found by its groups makes the file a journal's too.
    if (!entryNamed)
        RunJournalRound(names, excluded, found);
    if (trace) {
        ExplainAccountNeighbours(names, found, *trace);
        explainQuantity(names, found, *trace);
    }

    const auto &fields = HeaderFields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (found[f] >= 0)
            conf.*fields[f].Member = names[found[f]];
}
