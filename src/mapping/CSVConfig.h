#pragma once

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// How to read one source: which column (by name) feeds which transaction
// field, the field separator, whether a header row exists and where the rows
// start. A value record: copies are independent. An empty column field means
// the transaction field is not read from any column.
struct TCSVConfig
{
    QString CDateFormat; // not stored in profiles
    QString DateField;
    QString MemoField;
    QString CheckField;
    QString AmountField;
    QString AmountInField;
    QString AmountOutField;
    QString ReferenceField;
    QString Reference2Field;
    QString AccountField;
    QString AccountIDField;
    QString AccountTypeField;
    QString AddressField;
    QString CategoryField;
    QString TagField;
    QString ClassField;
    QString IIFTypeField;
    QString Memo2Field;
    QString ClearedField;
    QString ReimbursedField;
    QString InvestmentActionField;
    QString SecurityNameField;
    QString PriceField;
    QString QuantityField;
    QString CommissionField;
    QString AmountTransferredField;
    QString CurrencyField;
    QString BankIDField;
    QString ColumnTypeField; // debit/credit indicator (DR, CR, ...)
    bool CHasHeader = true;
    QChar CFieldSeparator = u',';
    int StartLine = 1; // 1-based header (or first) line; 0 = "Parse as is"
    bool ReadyWithoutReview = false; // not stored in profiles
    QString Split1Field;
    QString Split2Field;
    QString Split3Field;
    QString Split4Field;
    QString Split5Field;
    QString Split6Field;
    QString Split7Field;
    QString Split8Field;
    QString BalanceField;
    QString NameField;
    QString NameTypeField;
    QString EntryField;
    QString AdjustmentField;
    QString BillableField;
    QString DescriptionField;
    QString NotesField;
    // Output values are carried from a profile and written back. The
    // output account (name, number, type) is the statement account of a
    // statement conversion, with its offset account and the name type of
    // payees; the OFX type and the currency are not interpreted.
    QString OutputAccountQIFType;
    QString OutputAccountOFXType;
    QString OutputAccountName;
    QString OutputAccountID;
    QString OutputCurrency;
    QString OutputOffsetAccountName;
    QString OutputOffsetAccountType;
    QString OutputNameType;
    QString ParentAccountNameField;
    QString ParentAccountIDField;
    QString ParentAccountTypeField;
    QString ParentClassField;
    QString InvItemFIeld;
    QString TickerField;
    // With a credit account column, each row books two lines: AccountField
    // is then the debit account and this the credit account.
    QString CreditAccountField;
    // More description columns: MemoField, Memo2Field and these all reach
    // the memo, joined in column order.
    QString Memo3Field;
    QString Memo4Field;
    QString Memo5Field;
    QString Memo6Field;
    QString Memo7Field;
    QString Memo8Field;

    friend bool operator==(const TCSVConfig &, const TCSVConfig &) = default;
};

// Every member of TCSVConfig that holds a column name (splits included,
// output values excluded), in declaration order.
const QList<QString TCSVConfig::*> &ColumnFieldMembers();

// The members naming memo columns, first to last: MemoField, Memo2Field,
// Memo3Field ... Memo8Field.
const std::array<QString TCSVConfig::*, 8> &MemoFieldMembers();
// The memo columns the mapping names, in the order of its members.
QStringList MemoColumns(const TCSVConfig &conf);
// Fills the memo members with columns in order and empties the rest; false
// when there are more columns than members (the first ones are kept).
bool SetMemoColumns(TCSVConfig &conf, const QStringList &columns);

// Every column field and output value empty, header on, start line 1, the
// regional list separator and the current date format.
void ClearCSVConfig(TCSVConfig &conf);
// A clean mapping that keeps the layout (start line, separator, header flag,
// date format) of source.
void ResetColumnMapping(const TCSVConfig &source, TCSVConfig &conf);

// The profile key of a column field ("DATE", "IN"), empty for none.
QString ProfileKeyOf(QString TCSVConfig::*member);
// The .csvmap profile as KEY=value lines.
void CSVConfigFromStrings(const QStringList &list, TCSVConfig &conf);
void CSVConfigToStrings(const TCSVConfig &conf, QStringList &list);

// Profile files: written as UTF-8 with a byte-order mark and CR LF line ends
// through QSaveFile; read with byte-order-mark detection, otherwise ANSI.
// On failure the reason is left in error (and conf is left untouched by a
// failed load).
// The bytes of a profile file, as saved and as "--detect" prints them.
QByteArray ProfileFileBytes(const TCSVConfig &conf);
bool SaveProfileFile(const QString &path, const TCSVConfig &conf, QString &error);
bool LoadProfileFile(const QString &path, TCSVConfig &conf, QString &error);
// The lines of a profile file's bytes (byte-order mark, else ANSI).
QStringList DecodeProfileLines(const QByteArray &bytes);

// The column names of a source: header cells, or "Field" + position for
// sources without header and for empty header cells, made unique.
bool BuildColumnNames(const QStringList &lines, QStringList &names, const TCSVConfig &conf);

// The trimmed cell of the named column (case-insensitive), empty when the
// name is not among names.
QString GetColumnValue(const QString &columnName, const QStringList &names, const QStringList &cells);
bool TryGetColumnValue(const QString &columnName, const QStringList &names, const QStringList &cells,
                       QString &value);

// The same look-up through a hash, for callers that look up many columns in
// every row of a large source: build it once per name list.
class TColumnIndex
{
public:
    TColumnIndex() = default;
    explicit TColumnIndex(const QStringList &names);
    // Position of the first name equal to columnName (case-insensitive), or -1.
    int indexOf(const QString &columnName) const;
    QString value(const QString &columnName, const QStringList &cells) const;
    bool tryValue(const QString &columnName, const QStringList &cells, QString &value) const;

private:
    QHash<QString, int> FPositions;
};
