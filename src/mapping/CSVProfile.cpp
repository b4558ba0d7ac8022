/*
 * Reads and writes mapping profiles: KEY=value lines, converted to and from TCSVConfig through one
 * table of keys. Each table entry names a key and either a string member, reached through a member
 * pointer, or one of three layout settings with its own conversion. Writing walks the table in
 * order and skips empty values. Reading clears the mapping, keeps the first line of each known key
 * and applies the table, with PAYEE as a fallback for NAME. Files are UTF-8 behind a byte-order
 * mark with CR LF line ends, saved through QSaveFile. Loading accepts at most 1 MiB and decodes by
 * byte-order mark, otherwise as ANSI.
 */
#include "mapping/CSVConfig.h"

#include "services/CodePage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Text keys map one string member directly; the other three kinds convert a bool, an int and a
// character.
enum class TKeyKind { Text, HasHeader, StartLine, FieldSeparator };

struct TProfileKey
{
    const char16_t *Key;
    TKeyKind Kind;
    // Null for the other kinds; readKey and writtenValue dereference it only in their Text case.
    QString TCSVConfig::*Member; // Text keys only
};

constexpr TProfileKey text(const char16_t *key, QString TCSVConfig::*member)
{
    return {key, TKeyKind::Text, member};
}

// The order in which a profile is written; files written by older versions
// read the same in any order.
constexpr std::array kProfileKeys = {
    text(u"DATE", &TCSVConfig::DateField),
    text(u"MEMO", &TCSVConfig::MemoField),
    text(u"CHECK", &TCSVConfig::CheckField),
    text(u"AMOUNT", &TCSVConfig::AmountField),
    text(u"IN", &TCSVConfig::AmountInField),
    text(u"OUT", &TCSVConfig::AmountOutField),
    text(u"NAME", &TCSVConfig::NameField),
    text(u"REFERENCE", &TCSVConfig::ReferenceField),
    text(u"REFERENCE2", &TCSVConfig::Reference2Field),
    text(u"ACCOUNT", &TCSVConfig::AccountField),
    text(u"ACCOUNTID", &TCSVConfig::AccountIDField),
    text(u"ACCOUNTTYPE", &TCSVConfig::AccountTypeField),
    text(u"ADDRESS", &TCSVConfig::AddressField),
    text(u"CATEGORY", &TCSVConfig::CategoryField),
    text(u"TAGS", &TCSVConfig::TagField),
    text(u"CLASS", &TCSVConfig::ClassField),
    text(u"IIFTYPE", &TCSVConfig::IIFTypeField),
    text(u"MEMO2", &TCSVConfig::Memo2Field),
    text(u"CLEAR", &TCSVConfig::ClearedField),
    text(u"REIMBURSE", &TCSVConfig::ReimbursedField),
    text(u"INVESTMENTACTION", &TCSVConfig::InvestmentActionField),
    text(u"SECURITYNAME", &TCSVConfig::SecurityNameField),
    text(u"PRICE", &TCSVConfig::PriceField),
    text(u"QUANTITY", &TCSVConfig::QuantityField),
    text(u"COMMISSION", &TCSVConfig::CommissionField),
    text(u"AMOUNTTRANSFERRED", &TCSVConfig::AmountTransferredField),
    text(u"CURRENCY", &TCSVConfig::CurrencyField),
    text(u"BANKID", &TCSVConfig::BankIDField),
    text(u"COLUMNTYPE", &TCSVConfig::ColumnTypeField),
    text(u"SPLIT1", &TCSVConfig::Split1Field),
    text(u"SPLIT2", &TCSVConfig::Split2Field),
    text(u"SPLIT3", &TCSVConfig::Split3Field),
    text(u"SPLIT4", &TCSVConfig::Split4Field),
    text(u"SPLIT5", &TCSVConfig::Split5Field),
    text(u"SPLIT6", &TCSVConfig::Split6Field),
    text(u"SPLIT7", &TCSVConfig::Split7Field),
    text(u"SPLIT8", &TCSVConfig::Split8Field),
    text(u"BALANCE", &TCSVConfig::BalanceField),
    TProfileKey{u"HASHEADER", TKeyKind::HasHeader, nullptr},
    TProfileKey{u"STARTLINE", TKeyKind::StartLine, nullptr},
    TProfileKey{u"FIELDSEPARATOR", TKeyKind::FieldSeparator, nullptr},
    text(u"OUTPUTACCOUNTQIFTYPE", &TCSVConfig::OutputAccountQIFType),
    text(u"OUTPUTACCOUNTOFXTYPE", &TCSVConfig::OutputAccountOFXType),
    text(u"OUTPUTACCOUNTNAME", &TCSVConfig::OutputAccountName),
    text(u"OUTPUTACCOUNTID", &TCSVConfig::OutputAccountID),
    text(u"OUTPUTOFFSETACCOUNTNAME", &TCSVConfig::OutputOffsetAccountName),
    text(u"OUTPUTOFFSETACCOUNTTYPE", &TCSVConfig::OutputOffsetAccountType),
    text(u"OUTPUTNAMETYPE", &TCSVConfig::OutputNameType),
    text(u"OUTPUTCURRENCY", &TCSVConfig::OutputCurrency),
    text(u"NAMETYPE", &TCSVConfig::NameTypeField),
    text(u"ENTRY", &TCSVConfig::EntryField),
    text(u"BILLABLE", &TCSVConfig::BillableField),
    text(u"DESCRIPTION", &TCSVConfig::DescriptionField),
    text(u"NOTES", &TCSVConfig::NotesField),
    text(u"ADJUSTMENT", &TCSVConfig::AdjustmentField),
    text(u"PARENTACCOUNTNAME", &TCSVConfig::ParentAccountNameField),
    text(u"PARENTACCOUNTID", &TCSVConfig::ParentAccountIDField),
    text(u"PARENTACCOUNTTYPE", &TCSVConfig::ParentAccountTypeField),
    text(u"PARENTCLASS", &TCSVConfig::ParentClassField),
    text(u"INVITEM", &TCSVConfig::InvItemFIeld),
    text(u"TICKER", &TCSVConfig::TickerField),
    text(u"CREDITACCOUNT", &TCSVConfig::CreditAccountField),
    text(u"MEMO3", &TCSVConfig::Memo3Field),
    text(u"MEMO4", &TCSVConfig::Memo4Field),
    text(u"MEMO5", &TCSVConfig::Memo5Field),
    text(u"MEMO6", &TCSVConfig::Memo6Field),
    text(u"MEMO7", &TCSVConfig::Memo7Field),
    text(u"MEMO8", &TCSVConfig::Memo8Field),
};

// Read but never written: PAYEE, the name column of profiles written before
// NAME existed.
constexpr auto kPayeeKey = u"PAYEE";

// Profiles are written in UTF-8 behind this mark, so any column name
// survives; files without a mark are read in the regional code page.
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// No real profile comes near this; anything larger is not a profile.
constexpr qint64 kMaxProfileBytes = 1024 * 1024;

} // namespace

// A linear search over the table, covering output values too: &TCSVConfig::AmountInField gives
// "IN". Members without a key, such as CDateFormat, give an empty string.
QString ProfileKeyOf(QString TCSVConfig::*member)
{
    for (const TProfileKey &key : kProfileKeys)
        if (key.Kind == TKeyKind::Text && key.Member == member)
            return QString::fromUtf16(key.Key);
    return QString();
}

namespace {

// The key must already be upper case, as the table keys are.
bool isProfileKey(const QString &upperKey)
{
    if (upperKey == QStringView(kPayeeKey))
        return true;
    for (const TProfileKey &key : kProfileKeys)
        if (upperKey == QStringView(key.Key))
            return true;
    return false;
}

// Known keys of a KEY=value list with their values; the first line of a
// key wins, keys compare case-insensitively, other lines are ignored.
QHash<QString, QString> profileValues(const QStringList &list)
{
    // The key is the text before the first '=', upper-cased, and the value everything after it,
    // untrimmed: "A=b=c" gives "b=c". With "date=Posted" followed by "DATE=Value", "Posted" is
    // kept.
    QHash<QString, QString> values;
    for (const QString &line : list) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).toUpper();
        if (!values.contains(key) && isProfileKey(key))
            values.insert(key, line.mid(equals + 1));
    }
    return values;
}

int startLineFrom(const QString &text)
{
    // Text that is not a number, zero or negative reads as 1, so "STARTLINE=0" loads as 1.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value > 0 ? value : 1;
}

void readKey(const TProfileKey &key, const QHash<QString, QString> &values, TCSVConfig &conf)
{
    // An absent key reads as an empty string.
    const QString value = values.value(QString::fromUtf16(key.Key));
    switch (key.Kind) {
    case TKeyKind::Text:
        // An absent text key empties its member.
        conf.*key.Member = value;
        break;
    case TKeyKind::HasHeader:
        // Only "1" turns the header on. An absent key or any other value turns it off, not back to
        // the default of on.
        conf.CHasHeader = value == u"1";
        break;
    case TKeyKind::StartLine:
        conf.StartLine = startLineFrom(value);
        break;
    case TKeyKind::FieldSeparator:
        // Only the first character counts. An absent or empty value keeps the separator that
        // ClearCSVConfig set.
        if (!value.isEmpty())
            conf.CFieldSeparator = value.at(0);
        break;
    }
}

QString writtenValue(const TProfileKey &key, const TCSVConfig &conf)
{
    switch (key.Kind) {
    case TKeyKind::Text:
        return conf.*key.Member;
    case TKeyKind::HasHeader:
        return conf.CHasHeader ? u"1"_s : u"0"_s;
    case TKeyKind::StartLine:
        return QString::number(conf.StartLine);
    case TKeyKind::FieldSeparator:
        // A null separator gives an empty value, and CSVConfigToStrings then leaves the key out.
        return conf.CFieldSeparator.isNull() ? QString() : QString(conf.CFieldSeparator);
    }
    // Reached by no listed kind; it only gives the function a return on every path.
    return {};
}

QStringList splitLines(const QString &text)
{
    // CR LF first and then lone CR, so a CR LF pair becomes one line break, not two. One empty
    // line left by a final line break is dropped.
    QString normalised = text;
    normalised.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    QStringList lines = normalised.split(u'\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void CSVConfigFromStrings(const QStringList &list, TCSVConfig &conf)
{
    // Clearing first sets the layout defaults that the separator key falls back to when it is
    // absent.
    ClearCSVConfig(conf);
    const QHash<QString, QString> values = profileValues(list);
    for (const TProfileKey &key : kProfileKeys)
        readKey(key, values, conf);
    // PAYEE is used only when NAME is absent or empty.
    if (conf.NameField.isEmpty())
        conf.NameField = values.value(QString::fromUtf16(kPayeeKey));
}

void CSVConfigToStrings(const TCSVConfig &conf, QStringList &list)
{
    list.clear();
    // Keys are written in table order. Empty text values are skipped, while the header flag and
    // start line always give a line.
    for (const TProfileKey &key : kProfileKeys) {
        const QString value = writtenValue(key, conf);
        if (!value.isEmpty())
            list.append(QString::fromUtf16(key.Key) + u'=' + value);
    }
}

QStringList DecodeProfileLines(const QByteArray &bytes)
{
    // Each byte-order mark is dropped before its decoder runs.
    if (bytes.startsWith(kUtf8Mark))
        return splitLines(QString::fromUtf8(bytes.mid(qstrlen(kUtf8Mark))));
    if (bytes.startsWith("\xFF\xFE"))
        return splitLines(QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2)));
    if (bytes.startsWith("\xFE\xFF"))
        return splitLines(QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2)));
    // Without a mark, the bytes are decoded as ANSI.
    return splitLines(DecodeAnsi(bytes));
}

QByteArray ProfileFileBytes(const TCSVConfig &conf)
{
    QStringList lines;
    CSVConfigToStrings(conf, lines);
    // The file starts with the mark, and every line, the last included, ends with CR LF.
    QByteArray bytes(kUtf8Mark);
    for (const QString &line : std::as_const(lines))
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

bool SaveProfileFile(const QString &path, const TCSVConfig &conf, QString &error)
{
    const QByteArray bytes = ProfileFileBytes(conf);
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so an open or write failure, or a short write,
    // leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = u"Cannot write the mapping profile \"%1\": %2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

bool LoadProfileFile(const QString &path, TCSVConfig &conf, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"Cannot read the mapping profile \"%1\": %2"_s.arg(path, file.errorString());
        return false;
    }
    // Reading one byte past the limit tells a file of exactly 1048576 bytes, which is accepted,
    // from one of 1048577, which is rejected. conf changes only after the checks pass.
    const QByteArray bytes = file.read(kMaxProfileBytes + 1);
    if (bytes.size() > kMaxProfileBytes) {
        error = u"\"%1\" is not a mapping profile: it is larger than %2 bytes."_s.arg(path).arg(kMaxProfileBytes);
        return false;
    }
    CSVConfigFromStrings(DecodeProfileLines(bytes), conf);
    return true;
}
