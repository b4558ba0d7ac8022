/*
 * Splits and joins "name:type" offset texts and finds which mapping rule names a row's offset
 * account. It falls back through the chosen offset account and then the income or expense
 * defaults. ResolveOffsetAccount reads a row's MappedCategory back through SplitOffsetAccount, so
 * a type appended by JoinOffsetAccount is recognized there.
 */
#include "app/OffsetAccounts.h"

#include "app/StatementJournal.h"
#include "journal/QBJParser.h"
#include "transactions/ParsedTransaction.h"
#include "transactions/TextCleanup.h"

using namespace Qt::StringLiterals;

TAccountAndType SplitOffsetAccount(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Requiring colon > 0 keeps a leading colon from splitting the text. When NormalizeAccountType
    // gives nothing for the tail, the whole trimmed text stays the name.
    const qsizetype colon = trimmed.lastIndexOf(u':');
    if (colon > 0) {
        const QString type = NormalizeAccountType(trimmed.mid(colon + 1).trimmed(), QString());
        if (!type.isEmpty())
            return {trimmed.left(colon).trimmed(), type};
    }
    return {trimmed, QString()};
}

QString JoinOffsetAccount(const QString &name, const QString &type)
{
    const QString trimmed = name.trimmed();
    const QString word = NormalizeAccountType(type.trimmed(), QString());
    // The type is dropped when it is not recognized or when the name is empty.
    return word.isEmpty() || trimmed.isEmpty() ? trimmed : trimmed + u':' + word;
}

namespace {

QString patternOf(const QStringList &rules, int rule)
{
    const QString &line = rules.at(rule);
    // The text before the first '='; with no '=', indexOf gives -1 and left returns the whole
    // line.
    return line.left(line.indexOf(u'=')).trimmed();
}

} // namespace

QString MappedOffsetText(const TParsedTransaction &t, const QStringList &payeeRules, const QStringList &categoryRules,
                         TOffsetOrigin *origin)
{
    TOffsetOrigin found;
    QString value = t.RawJustCategory();
    if (!value.isEmpty())
        found.Source = TOffsetSource::Category;
    // Later matches overwrite earlier ones, so a category rule beats a payee rule, which beats the
    // raw category. A Text of 0 marks a match on the payee; any other value marks one on the memo.
    const TMappingRuleMatch byPayee = FindMappingRule(t.Payee(), payeeRules, t.Memo());
    if (byPayee.Rule >= 0) {
        value = byPayee.Value;
        found = {byPayee.Text == 0 ? TOffsetSource::PayeeRule : TOffsetSource::MemoRule, byPayee.Rule,
                 patternOf(payeeRules, byPayee.Rule)};
    }
    const TMappingRuleMatch byCategory = FindMappingRule(t.RawJustCategory(), categoryRules);
    if (byCategory.Rule >= 0) {
        value = byCategory.Value;
        found = {TOffsetSource::CategoryRule, byCategory.Rule, patternOf(categoryRules, byCategory.Rule)};
    }
    if (origin)
        *origin = found;
    return value;
}

TAccountAndType ResolveOffsetAccount(const TParsedTransaction &t, const TStatementChoices &choices)
{
    const TAccountAndType mapped = SplitOffsetAccount(t.MappedCategory());
    if (!mapped.Name.isEmpty())
        return mapped;
    if (!choices.OffsetAccountName.isEmpty())
        return {choices.OffsetAccountName, StatementAccountTypeWord(choices.OffsetAccountType)};
    // Only a positive amount takes the income default; zero and negative amounts take the expense
    // default.
    return {t.Amount() > 0 ? DefaultIncomeOffsetName() : DefaultExpenseOffsetName(), QString()};
}
