#include "mapping/JournalHeaderColumns.h"

#include "mapping/EntryGrouping.h"

#include <algorithm>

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

// Of several columns named like an entry number, the one that groups the
// lines into balanced entries. Rows with two accounts balance by themselves,
// so there any candidate would do and the found one stays.
void ChooseBalancedEntry(const QStringList &names, const QStringList &excluded, const QList<QStringList> &rows,
                         TFoundColumns &found)
{
    if (MemberFound(&TCSVConfig::CreditAccountField, found))
        return;
    const QList<qsizetype> candidates = entryCandidates(names, excluded, found);
    if (candidates.size() < 2)
        return;
    const TMoneyColumns money{found[kAmountIndex], found[kAmountInIndex], found[kAmountOutIndex]};
    const qsizetype chosen = BalancedEntryColumn(rows, candidates, found[0], money);
    const auto &fields = HeaderFields();
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].Member == &TCSVConfig::EntryField && found[f] >= 0)
            found[f] = int(chosen);
}

