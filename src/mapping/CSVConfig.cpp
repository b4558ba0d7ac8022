/*
 * Turns a delimited file's reference line into a list of unique column names and looks up cells by
 * those names. It also keeps the member lists that let code walk a TCSVConfig's column fields
 * without naming each one. BuildColumnNames splits the line at StartLine and puts FieldN names
 * where there is no header or a cell is empty. It then widens the list from the next line and
 * makes the names unique. GetColumnValue and TColumnIndex map a configured name to its cell.
 */
#include "mapping/CSVConfig.h"

#include "services/RegionalSettings.h"
#include "source/LineSplitter.h"
#include "transactions/DateHelper.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace {

QString generatedName(qsizetype position1Based)
{
    // Positions are 1-based: the first column is "Field1".
    return u"Field"_s + QString::number(position1Based);
}

// Names compare for uniqueness trimmed and with ASCII letters upper-cased
// only, so accented duplicates in different case stay distinct.
QString uniquenessKey(const QString &name)
{
    // Leading and trailing blanks are ignored too, so "Date " duplicates "Date".
    QString key = name.trimmed();
    for (QChar &c : key)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return key;
}

// Every later name equal (by key) to an earlier one gets its own 0-based
// position appended. Renamed names take part in later comparisons, so the
// positions are grouped by their current key and each group is settled when
// its first member is reached: linear in the number of names.
void makeNamesUnique(QStringList &names)
{
    // Example: ["A", "a", "A1"] forms the groups A:{0,1} and A1:{2}. Settling A renames position 1
    // to "a1", which joins A1's group. Settling that group at i = 1 then renames position 2 to
    // "A12".
    QHash<QString, QList<qsizetype>> positionsByKey;
    for (qsizetype i = 0; i < names.size(); ++i)
        positionsByKey[uniquenessKey(names[i])].append(i);

    for (qsizetype i = 0; i < names.size(); ++i) {
        // take() removes the group, so a key met again later finds nothing and no position is
        // renamed twice.
        const QList<qsizetype> group = positionsByKey.take(uniquenessKey(names[i]));
        for (qsizetype c : group) {
            // Members at or before i keep their names, and i itself is one of them.
            if (c <= i)
                continue;
            // Appends the 0-based position, not a counter: a third "Date" becomes "Date2".
            names[c] += QString::number(c);
            positionsByKey[uniquenessKey(names[c])].append(c);
        }
    }
}

void nameHeaderCells(QStringList &names, bool hasHeader)
{
    // Without a header every cell is replaced; with a header only empty cells are.
    for (qsizetype p = 0; p < names.size(); ++p)
        if (!hasHeader || names[p].isEmpty())
            names[p] = generatedName(p + 1);
}

// A data row wider than the reference line adds generated names.
void widenToNextLine(const QStringList &lines, qsizetype referenceIndex, QStringList &names,
                     QChar separator)
{
    QStringList cells;
    // Only the line right after the reference line is read, so wider rows further down get no
    // names.
    SplitDelimitedLine(lines[referenceIndex + 1], cells, separator);
    while (names.size() < cells.size())
        names.append(generatedName(names.size() + 1));
}

qsizetype indexOfName(const QString &columnName, const QStringList &names)
{
    // Case-insensitive, and the first match wins. The cost is linear in the number of names.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(columnName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString cellAt(const QStringList &cells, qsizetype position)
{
    // Values are trimmed, and a row shorter than the names gives an empty value.
    return position < cells.size() ? cells[position].trimmed() : QString();
}

} // namespace

const QList<QString TCSVConfig::*> &ColumnFieldMembers()
{
    // Every column-name field of TCSVConfig in a fixed order. A field missing from this list is
    // skipped by any code that walks it.
    static const QList<QString TCSVConfig::*> members = {
        &TCSVConfig::DateField,
        &TCSVConfig::MemoField,
        &TCSVConfig::CheckField,
        &TCSVConfig::AmountField,
        &TCSVConfig::AmountInField,
        &TCSVConfig::AmountOutField,
        &TCSVConfig::ReferenceField,
        &TCSVConfig::Reference2Field,
        &TCSVConfig::AccountField,
        &TCSVConfig::AccountIDField,
        &TCSVConfig::AccountTypeField,
        &TCSVConfig::AddressField,
        &TCSVConfig::CategoryField,
        &TCSVConfig::TagField,
        &TCSVConfig::ClassField,
        &TCSVConfig::IIFTypeField,
        &TCSVConfig::Memo2Field,
        &TCSVConfig::ClearedField,
        &TCSVConfig::ReimbursedField,
        &TCSVConfig::InvestmentActionField,
        &TCSVConfig::SecurityNameField,
        &TCSVConfig::PriceField,
        &TCSVConfig::QuantityField,
        &TCSVConfig::CommissionField,
        &TCSVConfig::AmountTransferredField,
        &TCSVConfig::CurrencyField,
        &TCSVConfig::BankIDField,
        &TCSVConfig::ColumnTypeField,
        &TCSVConfig::Split1Field,
        &TCSVConfig::Split2Field,
        &TCSVConfig::Split3Field,
        &TCSVConfig::Split4Field,
        &TCSVConfig::Split5Field,
        &TCSVConfig::Split6Field,
        &TCSVConfig::Split7Field,
        &TCSVConfig::Split8Field,
        &TCSVConfig::BalanceField,
        &TCSVConfig::NameField,
        &TCSVConfig::NameTypeField,
        &TCSVConfig::EntryField,
        &TCSVConfig::AdjustmentField,
        &TCSVConfig::BillableField,
        &TCSVConfig::DescriptionField,
        &TCSVConfig::NotesField,
        &TCSVConfig::ParentAccountNameField,
        &TCSVConfig::ParentAccountIDField,
        &TCSVConfig::ParentAccountTypeField,
        &TCSVConfig::ParentClassField,
        &TCSVConfig::InvItemFIeld,
        &TCSVConfig::TickerField,
        &TCSVConfig::CreditAccountField,
        &TCSVConfig::Memo3Field,
        &TCSVConfig::Memo4Field,
        &TCSVConfig::Memo5Field,
        &TCSVConfig::Memo6Field,
        &TCSVConfig::Memo7Field,
        &TCSVConfig::Memo8Field,
    };
    return members;
}

const std::array<QString TCSVConfig::*, 8> &MemoFieldMembers()
{
    // In memo order: the first memo field, then 2 through 8.
    static constexpr std::array<QString TCSVConfig::*, 8> members = {
        &TCSVConfig::MemoField,  &TCSVConfig::Memo2Field, &TCSVConfig::Memo3Field, &TCSVConfig::Memo4Field,
        &TCSVConfig::Memo5Field, &TCSVConfig::Memo6Field, &TCSVConfig::Memo7Field, &TCSVConfig::Memo8Field,
    };
    return members;
}

QStringList MemoColumns(const TCSVConfig &conf)
{
    QStringList columns;
    // Empty fields are skipped, so the result has no gaps.
    for (QString TCSVConfig::*member : MemoFieldMembers())
        if (!(conf.*member).isEmpty())
            columns << conf.*member;
    return columns;
}

bool SetMemoColumns(TCSVConfig &conf, const QStringList &columns)
{
    const auto &members = MemoFieldMembers();
    // Fills the slots in order and clears the rest. Columns beyond the eighth are dropped, which
    // the false result reports.
    for (size_t i = 0; i < members.size(); ++i)
        conf.*members[i] = qsizetype(i) < columns.size() ? columns[qsizetype(i)] : QString();
    return columns.size() <= qsizetype(members.size());
}

void ClearCSVConfig(TCSVConfig &conf)
{
    conf = TCSVConfig(); // header on, start line 1, not ready, every text empty
    conf.CFieldSeparator = RegionalSettings().ListSeparator;
    conf.CDateFormat = TDateHelper::GetCurrentDateFormat();
}

void ResetColumnMapping(const TCSVConfig &source, TCSVConfig &conf)
{
    // source may be conf itself.
    const int startLine = source.StartLine;
    // These values are read into locals before ClearCSVConfig, because when source is conf the
    // clear would wipe them.
    const QChar separator = source.CFieldSeparator;
    const bool hasHeader = source.CHasHeader;
    const QString dateFormat = source.CDateFormat;
    ClearCSVConfig(conf);
    conf.StartLine = startLine;
    conf.CFieldSeparator = separator;
    conf.CHasHeader = hasHeader;
    conf.CDateFormat = dateFormat;
}

bool BuildColumnNames(const QStringList &lines, QStringList &names, const TCSVConfig &conf)
{
    names.clear();
    const qsizetype start = conf.StartLine;
    // StartLine is 1-based, and 0 or below uses the first line. A start beyond the last line fails
    // and leaves names empty.
    if (lines.isEmpty() || (lines.size() < start && start > 0))
        return false;

    const qsizetype referenceIndex = start > 0 ? start - 1 : 0;
    SplitDelimitedLine(lines[referenceIndex], names, conf.CFieldSeparator);
    nameHeaderCells(names, conf.CHasHeader);
    if (lines.size() > start + 1)
        widenToNextLine(lines, referenceIndex, names, conf.CFieldSeparator);
    // Names are made unique last, so the names added by widening also take part.
    makeNamesUnique(names);
    return true;
}

QString GetColumnValue(const QString &columnName, const QStringList &names, const QStringList &cells)
{
    QString value;
    // The value is empty both when the name is absent and when the row lacks that cell;
    // TryGetColumnValue tells the two cases apart.
    TryGetColumnValue(columnName, names, cells, value);
    return value;
}

bool TryGetColumnValue(const QString &columnName, const QStringList &names, const QStringList &cells,
                       QString &value)
{
    const qsizetype position = indexOfName(columnName, names);
    value = position >= 0 ? cellAt(cells, position) : QString();
    return position >= 0;
}

TColumnIndex::TColumnIndex(const QStringList &names)
{
    FPositions.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Keys are case-folded and the first column with a key wins, as in indexOfName, but each
        // lookup is a single hash probe.
        const QString key = names[i].toCaseFolded();
        if (!FPositions.contains(key))
            FPositions.insert(key, int(i));
    }
}

int TColumnIndex::indexOf(const QString &columnName) const
{
    return FPositions.value(columnName.toCaseFolded(), -1);
}

QString TColumnIndex::value(const QString &columnName, const QStringList &cells) const
{
    QString result;
    tryValue(columnName, cells, result);
    return result;
}

bool TColumnIndex::tryValue(const QString &columnName, const QStringList &cells, QString &value) const
{
    const int position = indexOf(columnName);
    value = position >= 0 ? cellAt(cells, position) : QString();
    return position >= 0;
}
