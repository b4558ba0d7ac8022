#include "mapping/JournalHeaderColumns.h"

#include "mapping/ColumnEvidence.h"
#include "mapping/DetectionTrace.h"
#include "mapping/EntryGrouping.h"
#include "mapping/StatementColumnMatches.h"

#include <QSet>

#include <algorithm>

namespace {

// The first field of HeaderFields() that writes member.
size_t fieldOf(QString TCSVConfig::*member)
{
    const auto &fields = HeaderFields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].Member == member)
            return f;
    return fields.size();
}

int columnOf(QString TCSVConfig::*member, const TFoundColumns &found)
{
    const auto &fields = HeaderFields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].Member == member && found[f] >= 0)
            return found[f];
    return -1;
}

// Gives column to member (through its first field), taking it from
// whichever field held it and the member's other fields their columns.
void giveColumn(int column, QString TCSVConfig::*member, TFoundColumns &found)
{
    const auto &fields = HeaderFields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (found[f] == column || fields[f].Member == member)
            found[f] = -1;
    found[fieldOf(member)] = column;
}

// "Account, Number, Type": in a journal-line file bare names right beside
// the account column (either side, in a run) are that account's number and
// type, not a check number and not nothing.
void claimAccountNeighbours(const QStringList &names, QStringList &excluded, TFoundColumns &found)
{
    const int account = columnOf(&TCSVConfig::AccountField, found);
    if (account < 0)
        return;
    struct TNeighbour
    {
        QString TCSVConfig::*Member;
        const QString *Keywords;
    };
    const TNeighbour neighbours[] = {{&TCSVConfig::AccountIDField, &AccountNumberBesideMatches},
                                     {&TCSVConfig::AccountTypeField, &AccountTypeBesideMatches}};
    for (const int step : {1, -1}) {
        for (int column = account + step; column >= 0 && column < names.size(); column += step) {
            const TNeighbour *named = nullptr;
            for (const TNeighbour &neighbour : neighbours)
                if (!MemberFound(neighbour.Member, found)
                    && TMatchHelper::Match(names[column], *neighbour.Keywords, true, true))
                    named = &neighbour;
            if (!named)
                break;
            giveColumn(column, named->Member, found);
            excluded.append(names[column].toUpper());
        }
    }
}

} // namespace

void ExplainAccountNeighbours(const QStringList &names, const TFoundColumns &found, TDetectionTrace &trace)
{
    const int account = columnOf(&TCSVConfig::AccountField, found);
    const struct
    {
        QString TCSVConfig::*Member;
        const QString *Keywords;
        const char *What;
    } neighbours[] = {{&TCSVConfig::AccountIDField, &AccountNumberBesideMatches, "number"},
                      {&TCSVConfig::AccountTypeField, &AccountTypeBesideMatches, "type"}};
    for (const auto &neighbour : neighbours) {
        const int column = columnOf(neighbour.Member, found);
        if (account >= 0 && column >= 0 && TMatchHelper::Match(names[column], *neighbour.Keywords, true, true))
            trace.Chose(neighbour.Member, names[column],
                        QStringLiteral("a bare name beside the account column \"") + names[account]
                            + QStringLiteral("\" of journal lines: that account's ") + QLatin1String(neighbour.What));
    }
}

void RunJournalRound(const QStringList &names, QStringList &excluded, TFoundColumns &found)
{
    if (!MemberFound(&TCSVConfig::EntryField, found))
        return;
    const auto &fields = HeaderFields();
    for (size_t f = 0; f < fields.size(); ++f) {
        if (fields[f].Rule != TFieldRule::JournalOnly || MemberFound(fields[f].Member, found))
            continue;
        found[f] = TMatchHelper::MatchList(names, *fields[f].Keywords, true, true, QString(), &excluded, QString(),
                                           false, false);
    }
    claimAccountNeighbours(names, excluded, found);
}

namespace {

// Whether some column is named like an entry number, by the entry lists
// and passes of HeaderFields().
bool namesAnEntry(const QStringList &names, const QStringList &excluded)
{
    const auto &fields = HeaderFields();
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

} // namespace

// A debit account and a credit account column, claimed before any other
// field can read "débit" or "Soll" in their names as money columns. Only a
// journal with entry numbers books so: a bank's transfer list names its
// payer's and payee's accounts alike.
void ClaimAccountPair(const QStringList &names, QStringList &excluded, TFoundColumns &found)
{
    if (!namesAnEntry(names, excluded))
        return;
    const auto &fields = HeaderFields();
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

namespace {

// Columns that match the entry lists besides the one found, in pass order,
// the found one first.
QList<qsizetype> entryCandidates(const QStringList &names, const QStringList &excluded, const TFoundColumns &found)
{
    QList<qsizetype> candidates;
    const auto &fields = HeaderFields();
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

} // namespace

namespace {

// A per-line id: a value in every row, none repeated.
bool isLineId(const QList<QStringList> &rows, qsizetype column)
{
    QSet<QString> seen;
    for (const QStringList &cells : rows) {
        const QString cell = EvidenceCell(cells, column);
        if (cell.isEmpty() || seen.contains(cell))
            return false;
        seen.insert(cell);
    }
    return seen.size() > 1;
}

bool repeatsValues(const QList<QStringList> &rows, qsizetype column)
{
    QSet<QString> seen;
    for (const QStringList &cells : rows) {
        const QString cell = EvidenceCell(cells, column);
        if (cell.isEmpty())
            continue;
        if (seen.contains(cell))
            return true;
        seen.insert(cell);
    }
    return false;
}

// Columns that may group lines though no entry list names them: free ones,
// and those taken only as a check number or reference ("DocNumber").
QList<qsizetype> unnamedGroupings(const QStringList &names, const QList<qsizetype> &named, const TFoundColumns &found)
{
    const int check = columnOf(&TCSVConfig::CheckField, found);
    const int reference = columnOf(&TCSVConfig::ReferenceField, found);
    QList<qsizetype> columns;
    for (qsizetype c = 0; c < names.size(); ++c) {
        const bool taken = std::find(found.begin(), found.end(), int(c)) != found.end();
        if (!named.contains(c) && (!taken || c == check || c == reference))
            columns.append(c);
    }
    return columns;
}

struct TEntryChoice
{
    qsizetype Column = -1;
    QString Why;
};

// In a journal-line file: the first named column whose groups balance,
// else the first other column with repeated values whose groups balance,
// else the first named one that is no line id.
TEntryChoice journalEntry(const QStringList &names, const QList<qsizetype> &named, const QList<QStringList> &rows,
                          const TFoundColumns &found, const TMoneyColumns &money)
{
    for (const qsizetype column : named)
        if (!isLineId(rows, column) && GroupsBalance(rows, column, found[0], money))
            return {column, column == named.first() ? QString()
                                                    : QStringLiteral("named for it, and its groups of lines balance")};
    for (const qsizetype column : unnamedGroupings(names, named, found))
        if (repeatsValues(rows, column) && GroupsBalance(rows, column, found[0], money))
            return {column, QStringLiteral("content: its groups of lines (by date) balance")};
    for (const qsizetype column : named)
        if (!isLineId(rows, column))
            return {column, QString()};
    return {};
}

void explainLineIds(const QStringList &names, const QList<qsizetype> &named, const QList<QStringList> &rows,
                    TDetectionTrace &trace)
{
    for (const qsizetype column : named)
        if (isLineId(rows, column))
            trace.PassedOver(&TCSVConfig::EntryField, names[column],
                             QStringLiteral("a line id: its value differs on every line"));
}

} // namespace

// Of the columns named like an entry number, the one that groups the lines
// into balanced entries. Rows with two accounts balance by themselves, so
// there any candidate would do and the found one stays. In a journal-line
// file (lines name their account) a per-line id is never the entry, and a
// column named otherwise whose groups balance is.
void ChooseBalancedEntry(const QStringList &names, const QStringList &excluded, const QList<QStringList> &rows,
                         TFoundColumns &found, TDetectionTrace *trace)
{
    if (MemberFound(&TCSVConfig::CreditAccountField, found))
        return;
    const QList<qsizetype> candidates = entryCandidates(names, excluded, found);
    const TMoneyColumns money{found[kAmountIndex], found[kAmountInIndex], found[kAmountOutIndex]};
    const bool journalLines = columnOf(&TCSVConfig::AccountField, found) >= 0
                              && (money.Amount >= 0 || money.In >= 0 || money.Out >= 0) && !rows.isEmpty();
    if (!journalLines) {
        if (candidates.size() > 1)
            giveColumn(int(BalancedEntryColumn(rows, candidates, found[0], money)), &TCSVConfig::EntryField, found);
        return;
    }
    const TEntryChoice choice = journalEntry(names, candidates, rows, found, money);
    if (trace)
        explainLineIds(names, candidates, rows, *trace);
    if (choice.Column < 0) {
        for (size_t f = 0; f < found.size(); ++f)
            if (HeaderFields()[f].Member == &TCSVConfig::EntryField)
                found[f] = -1;
        return;
    }
    giveColumn(int(choice.Column), &TCSVConfig::EntryField, found);
    if (trace && !choice.Why.isEmpty())
        trace->Chose(&TCSVConfig::EntryField, names[choice.Column], choice.Why);
}
