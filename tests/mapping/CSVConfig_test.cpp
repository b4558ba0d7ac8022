/*
 * Checks the mapping record TCSVConfig: clearing and resetting it, writing it to and reading it
 * from profile lines and profile files, building column names from a source's lines, and looking
 * cells up by column name. The helpers build a cleared record, read one from lines, or name
 * columns the way a cleared record with a chosen header flag and start line would. Tests that
 * change or depend on regional settings create a ScopedDefaults first.
 */
#include "mapping/CSVConfig.h"

#include "services/RegionalSettings.h"
#include "support/MappingPrinters.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every text member of the record with its profile key, in the order a
// profile is written.
const QList<QPair<QString, QString TCSVConfig::*>> &writtenTextKeys()
{
    // Built once on first use. WritesEveryKeyInItsOrderAndSkipsEmptyValues walks this list twice,
    // once to fill a record and once to build the lines it expects from CSVConfigToStrings, so the
    // list's order must be the written order.
    static const QList<QPair<QString, QString TCSVConfig::*>> keys = {
        {u"DATE"_s, &TCSVConfig::DateField},
        {u"MEMO"_s, &TCSVConfig::MemoField},
        {u"CHECK"_s, &TCSVConfig::CheckField},
        {u"AMOUNT"_s, &TCSVConfig::AmountField},
        {u"IN"_s, &TCSVConfig::AmountInField},
        {u"OUT"_s, &TCSVConfig::AmountOutField},
        {u"NAME"_s, &TCSVConfig::NameField},
        {u"REFERENCE"_s, &TCSVConfig::ReferenceField},
        {u"REFERENCE2"_s, &TCSVConfig::Reference2Field},
        {u"ACCOUNT"_s, &TCSVConfig::AccountField},
        {u"ACCOUNTID"_s, &TCSVConfig::AccountIDField},
        {u"ACCOUNTTYPE"_s, &TCSVConfig::AccountTypeField},
        {u"ADDRESS"_s, &TCSVConfig::AddressField},
        {u"CATEGORY"_s, &TCSVConfig::CategoryField},
        {u"TAGS"_s, &TCSVConfig::TagField},
        {u"CLASS"_s, &TCSVConfig::ClassField},
        {u"IIFTYPE"_s, &TCSVConfig::IIFTypeField},
        {u"MEMO2"_s, &TCSVConfig::Memo2Field},
        {u"CLEAR"_s, &TCSVConfig::ClearedField},
        {u"REIMBURSE"_s, &TCSVConfig::ReimbursedField},
        {u"INVESTMENTACTION"_s, &TCSVConfig::InvestmentActionField},
        {u"SECURITYNAME"_s, &TCSVConfig::SecurityNameField},
        {u"PRICE"_s, &TCSVConfig::PriceField},
        {u"QUANTITY"_s, &TCSVConfig::QuantityField},
        {u"COMMISSION"_s, &TCSVConfig::CommissionField},
        {u"AMOUNTTRANSFERRED"_s, &TCSVConfig::AmountTransferredField},
        {u"CURRENCY"_s, &TCSVConfig::CurrencyField},
        {u"BANKID"_s, &TCSVConfig::BankIDField},
        {u"COLUMNTYPE"_s, &TCSVConfig::ColumnTypeField},
        {u"SPLIT1"_s, &TCSVConfig::Split1Field},
        {u"SPLIT2"_s, &TCSVConfig::Split2Field},
        {u"SPLIT3"_s, &TCSVConfig::Split3Field},
        {u"SPLIT4"_s, &TCSVConfig::Split4Field},
        {u"SPLIT5"_s, &TCSVConfig::Split5Field},
        {u"SPLIT6"_s, &TCSVConfig::Split6Field},
        {u"SPLIT7"_s, &TCSVConfig::Split7Field},
        {u"SPLIT8"_s, &TCSVConfig::Split8Field},
        {u"BALANCE"_s, &TCSVConfig::BalanceField},
        {u"OUTPUTACCOUNTQIFTYPE"_s, &TCSVConfig::OutputAccountQIFType},
        {u"OUTPUTACCOUNTOFXTYPE"_s, &TCSVConfig::OutputAccountOFXType},
        {u"OUTPUTACCOUNTNAME"_s, &TCSVConfig::OutputAccountName},
        {u"OUTPUTACCOUNTID"_s, &TCSVConfig::OutputAccountID},
        {u"OUTPUTOFFSETACCOUNTNAME"_s, &TCSVConfig::OutputOffsetAccountName},
        {u"OUTPUTOFFSETACCOUNTTYPE"_s, &TCSVConfig::OutputOffsetAccountType},
        {u"OUTPUTNAMETYPE"_s, &TCSVConfig::OutputNameType},
        {u"OUTPUTCURRENCY"_s, &TCSVConfig::OutputCurrency},
        {u"NAMETYPE"_s, &TCSVConfig::NameTypeField},
        {u"ENTRY"_s, &TCSVConfig::EntryField},
        {u"BILLABLE"_s, &TCSVConfig::BillableField},
        {u"DESCRIPTION"_s, &TCSVConfig::DescriptionField},
        {u"NOTES"_s, &TCSVConfig::NotesField},
        {u"ADJUSTMENT"_s, &TCSVConfig::AdjustmentField},
        {u"PARENTACCOUNTNAME"_s, &TCSVConfig::ParentAccountNameField},
        {u"PARENTACCOUNTID"_s, &TCSVConfig::ParentAccountIDField},
        {u"PARENTACCOUNTTYPE"_s, &TCSVConfig::ParentAccountTypeField},
        {u"PARENTCLASS"_s, &TCSVConfig::ParentClassField},
        {u"INVITEM"_s, &TCSVConfig::InvItemFIeld},
        {u"TICKER"_s, &TCSVConfig::TickerField},
        {u"CREDITACCOUNT"_s, &TCSVConfig::CreditAccountField},
        {u"MEMO3"_s, &TCSVConfig::Memo3Field},
        {u"MEMO4"_s, &TCSVConfig::Memo4Field},
        {u"MEMO5"_s, &TCSVConfig::Memo5Field},
        {u"MEMO6"_s, &TCSVConfig::Memo6Field},
        {u"MEMO7"_s, &TCSVConfig::Memo7Field},
        {u"MEMO8"_s, &TCSVConfig::Memo8Field},
    };
    return keys;
}

TCSVConfig clearedConfig()
{
    TCSVConfig conf;
    ClearCSVConfig(conf);
    return conf;
}

// Reads lines into a default-constructed record. Keys that are absent fall back to
// CSVConfigFromStrings's own defaults, which ReadsLayoutKeysByTheirRules checks.
TCSVConfig fromStrings(const QStringList &list)
{
    TCSVConfig conf;
    CSVConfigFromStrings(list, conf);
    return conf;
}

// A failed build leaves the returned list empty, as BuildColumnNamesFailsWithoutItsReferenceLine
// shows.
QStringList columnNames(const QStringList &lines, bool hasHeader = true, int startLine = 1)
{
    TCSVConfig conf = clearedConfig();
    conf.CHasHeader = hasHeader;
    conf.StartLine = startLine;
    QStringList names;
    BuildColumnNames(lines, names, conf);
    return names;
}

} // namespace

// ClearCSVConfig resets more than the column names. The header flag comes back on, the start line
// goes to 1, the ready flag goes off and the separator comes from the regional list separator.
TEST(CSVConfig, ClearTakesTheRegionalListSeparatorAndEmptiesEverything)
{
    ScopedDefaults defaults;
    // A semicolon here shows that the separator is read from the regional settings at the time of
    // the call.
    MutableRegionalSettings().ListSeparator = u';';
    TCSVConfig conf;
    conf.DateField = u"Date"_s;
    conf.OutputAccountName = u"Checking"_s;
    conf.CHasHeader = false;
    conf.StartLine = 0;
    conf.ReadyWithoutReview = true;

    ClearCSVConfig(conf);

    EXPECT_TRUE(conf.DateField.isEmpty());
    EXPECT_TRUE(conf.OutputAccountName.isEmpty());
    EXPECT_TRUE(conf.CHasHeader);
    EXPECT_EQ(conf.StartLine, 1);
    EXPECT_FALSE(conf.ReadyWithoutReview);
    EXPECT_EQ(conf.CFieldSeparator, u';');
}

// ResetColumnMapping keeps the source's start line, separator, header flag and date format. It
// clears every column name and the ready flag.
TEST(CSVConfig, ResetColumnMappingKeepsOnlyTheLayout)
{
    TCSVConfig source = clearedConfig();
    source.StartLine = 4;
    source.CFieldSeparator = u'\t';
    source.CHasHeader = false;
    source.CDateFormat = u"dd.MM.yyyy"_s;
    source.DateField = u"Date"_s;
    source.Split3Field = u"Rent"_s;
    source.ReadyWithoutReview = true;

    TCSVConfig conf = source;
    // Source and target may be the same object, and the layout must still come through although
    // the target is being reset.
    ResetColumnMapping(conf, conf); // the record may be its own source

    TCSVConfig expected = clearedConfig();
    expected.StartLine = 4;
    expected.CFieldSeparator = u'\t';
    expected.CHasHeader = false;
    expected.CDateFormat = u"dd.MM.yyyy"_s;
    EXPECT_EQ(conf, expected);
}

// Text members, layout keys and the output account choices all come back equal after writing and
// reading.
TEST(CSVConfig, ProfileRoundTripKeepsEverythingWithTheStatementChoices)
{
    TCSVConfig conf = clearedConfig();
    conf.CFieldSeparator = u'\t';
    conf.CHasHeader = true;
    conf.StartLine = 3;
    conf.DateField = u"Posting Date"_s;
    conf.AmountOutField = u"Debit"_s;
    conf.Split2Field = u"Utilities"_s;
    conf.TickerField = u"Symbol"_s;
    conf.OutputAccountName = u"Checking"_s;
    conf.OutputAccountID = u"12345"_s;
    conf.OutputAccountQIFType = u"Bank"_s;
    conf.OutputOffsetAccountName = u"Ask My Accountant"_s;
    conf.OutputOffsetAccountType = u"Expense"_s;
    conf.OutputNameType = u"Vendor"_s;

    QStringList lines;
    CSVConfigToStrings(conf, lines);
    TCSVConfig back = fromStrings(lines);

    EXPECT_EQ(back, conf);
    // The TAB separator is written as the raw character after the equals sign.
    EXPECT_TRUE(lines.contains(u"FIELDSEPARATOR=\t"_s));
}

// Several memo columns go to MEMO, MEMO2, MEMO3 ... and come back in that
// order through a profile file; a profile of one memo column reads as before.
TEST(CSVConfig, ProfileRoundTripWithSeveralMemoColumns)
{
    TCSVConfig conf = clearedConfig();
    conf.DateField = u"Buchungstag"_s;
    conf.AmountField = u"Betrag"_s;
    conf.NameField = u"Auftraggeber/Empfänger"_s;
    // The last memo name holds " = ", which survives only because a profile value runs from the
    // first equals sign.
    const QStringList memos = {u"Buchungstext"_s, u"Verwendungszweck"_s, u"Details"_s, u"Notiz = intern"_s};
    // SetMemoColumns spreads the list over MemoField, Memo2Field and onward, in order.
    ASSERT_TRUE(SetMemoColumns(conf, memos));
    EXPECT_EQ(conf.Memo2Field, u"Verwendungszweck"_s);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"Giro.csvmap"_s);
    QString error;
    ASSERT_TRUE(SaveProfileFile(path, conf, error)) << qPrintable(error);
    TCSVConfig back;
    ASSERT_TRUE(LoadProfileFile(path, back, error)) << qPrintable(error);
    // MemoColumns gathers the memo members back in order.
    EXPECT_EQ(MemoColumns(back), memos);
    EXPECT_EQ(back.NameField, conf.NameField);

    QStringList lines;
    CSVConfigToStrings(conf, lines);
    EXPECT_TRUE(lines.contains(u"MEMO=Buchungstext"_s));
    EXPECT_TRUE(lines.contains(u"MEMO4=Notiz = intern"_s));

    // A profile with a single MEMO key gives a one-item memo list.
    const TCSVConfig old = fromStrings({u"DATE=Date"_s, u"MEMO=Description"_s, u"AMOUNT=Amount"_s, u"HASHEADER=1"_s});
    EXPECT_EQ(MemoColumns(old), QStringList{u"Description"_s});

    TCSVConfig crowded = clearedConfig();
    QStringList nine;
    for (int i = 1; i <= 9; ++i)
        nine << u"Text%1"_s.arg(i);
    // Nine names overflow the eight memo members. The call reports failure but still stores the
    // first eight.
    EXPECT_FALSE(SetMemoColumns(crowded, nine)) << "eight memo columns at most";
    EXPECT_EQ(MemoColumns(crowded), nine.first(8));
    // A shorter list set afterwards empties the members it does not reach.
    ASSERT_TRUE(SetMemoColumns(crowded, {u"Only"_s}));
    EXPECT_EQ(MemoColumns(crowded), QStringList{u"Only"_s}) << "the members after it are emptied";
}

// Every text member gets its lower-cased key as its value, so each key appears once with a known
// value. The expected list puts HASHEADER, STARTLINE and FIELDSEPARATOR right after BALANCE, where
// CSVConfigToStrings writes them.
TEST(CSVConfig, WritesEveryKeyInItsOrderAndSkipsEmptyValues)
{
    TCSVConfig conf = clearedConfig();
    for (const auto &[key, member] : writtenTextKeys())
        conf.*member = key.toLower();
    // False and 0 are written as they stand and are not replaced by defaults.
    conf.CHasHeader = false;
    conf.StartLine = 0;
    conf.CFieldSeparator = u';';

    QStringList lines;
    // A stale line in the list shows that writing replaces the list's contents rather than
    // appending to them.
    lines << u"stale"_s;
    CSVConfigToStrings(conf, lines);

    QStringList expected;
    for (const auto &[key, member] : writtenTextKeys()) {
        expected << key + u'=' + key.toLower();
        if (key == u"BALANCE")
            expected << u"HASHEADER=0"_s << u"STARTLINE=0"_s << u"FIELDSEPARATOR=;"_s;
    }
    EXPECT_EQ(lines, expected);

    // A cleared record writes no text keys, because empty values are skipped, but it still writes
    // the three layout keys.
    CSVConfigToStrings(clearedConfig(), lines);
    EXPECT_EQ(lines, (QStringList{u"HASHEADER=1"_s, u"STARTLINE=1"_s, u"FIELDSEPARATOR=,"_s}));
}

// Each case reads its lines into a fresh record and checks one member, picked by a member pointer,
// against the rule it names.
TEST(CSVConfig, ReadsProfileLinesByTheirRules)
{
    struct Case
    {
        const char *rule;
        QStringList lines;
        QString TCSVConfig::*member;
        QString expected;
    };
    const Case cases[] = {
        {"PAYEE stands in for a missing NAME", {u"PAYEE=Beneficiary"_s}, &TCSVConfig::NameField, u"Beneficiary"_s},
        {"NAME wins over PAYEE", {u"PAYEE=Beneficiary"_s, u"NAME=Payee"_s}, &TCSVConfig::NameField, u"Payee"_s},
        {"keys compare case-insensitively", {u"date=Booking day"_s}, &TCSVConfig::DateField, u"Booking day"_s},
        {"the first line of a key wins", {u"MEMO=First"_s, u"MEMO=Second"_s}, &TCSVConfig::MemoField, u"First"_s},
        {"value runs from the first =", {u"MEMO=a=b"_s}, &TCSVConfig::MemoField, u"a=b"_s},
        {"key must match before = exactly", {u"MEMO =Text"_s, u" MEMO=Other"_s}, &TCSVConfig::MemoField, QString()},
        {"value keeps its spaces", {u"DATE= Date "_s}, &TCSVConfig::DateField, u" Date "_s},
        {"output account number is read", {u"OUTPUTACCOUNTID=99"_s}, &TCSVConfig::OutputAccountID, u"99"_s},
        {"garbage lines are ignored", {u"\u0001\u0002"_s, u"="_s, u"==="_s, u"IN=Credit"_s}, &TCSVConfig::AmountInField,
         u"Credit"_s},
        {"the date format is not read", {u"CDATEFORMAT=yyyy"_s}, &TCSVConfig::CDateFormat,
         clearedConfig().CDateFormat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(fromStrings(c.lines).*c.member, c.expected);
    }
}

// Absent layout keys read differently from ClearCSVConfig: the header flag comes out off rather
// than on. A start line that is not a positive number reads as 1.
TEST(CSVConfig, ReadsLayoutKeysByTheirRules)
{
    struct Case
    {
        const char *rule;
        QStringList lines;
        bool hasHeader;
        int startLine;
        QChar separator;
    };
    // Taken from the current regional settings, since the separator falls back to the list
    // separator when FIELDSEPARATOR is absent or empty.
    const QChar listSeparator = RegionalSettings().ListSeparator;
    const Case cases[] = {
        {"missing keys: no header, line 1", {}, false, 1, listSeparator},
        {"HASHEADER is on only for 1", {u"HASHEADER=yes"_s}, false, 1, listSeparator},
        {"HASHEADER=1", {u"HASHEADER=1"_s}, true, 1, listSeparator},
        {"STARTLINE=0 reads as 1", {u"STARTLINE=0"_s}, false, 1, listSeparator},
        {"STARTLINE=abc reads as 1", {u"STARTLINE=abc"_s}, false, 1, listSeparator},
        {"negative STARTLINE reads as 1", {u"STARTLINE=-4"_s}, false, 1, listSeparator},
        {"STARTLINE as number", {u"STARTLINE=12"_s}, false, 12, listSeparator},
        {"separator is the first character", {u"FIELDSEPARATOR=;,"_s}, false, 1, u';'},
        {"TAB separator", {u"FIELDSEPARATOR=\t"_s}, false, 1, u'\t'},
        {"empty separator keeps the list separator", {u"FIELDSEPARATOR="_s}, false, 1, listSeparator},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const TCSVConfig conf = fromStrings(c.lines);
        EXPECT_EQ(conf.CHasHeader, c.hasHeader);
        EXPECT_EQ(conf.StartLine, c.startLine);
        EXPECT_EQ(conf.CFieldSeparator, c.separator);
    }
}

// SaveProfileFile writes a UTF-8 byte order mark and CRLF line ends. It writes only the non-empty
// text keys, in their written order, followed by the three layout keys.
TEST(CSVConfig, ProfileFileIsUtf8WithMarkAndCrLfAndReadsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"Mapping1.csvmap"_s);
    TCSVConfig conf = clearedConfig();
    conf.DateField = u"Дата"_s;
    conf.AmountOutField = u"Débit"_s;
    conf.AmountInField = u"Betrag €"_s;
    conf.MemoField = u"摘要"_s;
    conf.CFieldSeparator = u'\t';

    QString error;
    ASSERT_TRUE(SaveProfileFile(path, conf, error)) << error.toStdString();

    // DATE, MEMO, IN and OUT appear in the order of the written keys, not in the order the test
    // set them.
    const QByteArray expected = "\xEF\xBB\xBF" + (u"DATE=Дата\r\nMEMO=摘要\r\nIN=Betrag €\r\nOUT=Débit\r\n"
                                                  u"HASHEADER=1\r\nSTARTLINE=1\r\nFIELDSEPARATOR=\t\r\n"_s)
                                                     .toUtf8();
    EXPECT_EQ(ReadFileBytes(path), expected);
    // ProfileFileBytes must give exactly the bytes of the saved file.
    EXPECT_EQ(ProfileFileBytes(conf), expected) << "one writer for the file and the printed profile";
    TCSVConfig back;
    ASSERT_TRUE(LoadProfileFile(path, back, error));
    EXPECT_EQ(back, conf);
}

// ScopedDefaults supplies the default regional settings, and the file's high bytes are read in
// their code page into the characters checked below.
TEST(CSVConfig, ProfileFileWithoutMarkReadsInTheRegionalCodePage)
{
    ScopedDefaults defaults;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.csvmap"_s);
    // There is no byte order mark, so the file is not taken as UTF-8.
    WriteFileBytes(path, "DATE=Datum\r\nAMOUNT=Betrag \x80\r\nOUT=D\xE9" "bit\r\n");
    TCSVConfig conf;
    QString error;
    ASSERT_TRUE(LoadProfileFile(path, conf, error));
    EXPECT_EQ(conf.AmountField, u"Betrag €"_s);
    EXPECT_EQ(conf.AmountOutField, u"Débit"_s);
}

// Every file must yield the same date name. Only its leading mark tells the encoding, the first
// file has an LF before DATE, and the last one ends without a line end.
TEST(CSVConfig, ProfileFileReadingDetectsByteOrderMarks)
{
    struct Case
    {
        const char *rule;
        QByteArray bytes;
    };
    const QString name = u"Дата"_s;
    // The lengths are passed explicitly because the bytes hold NULs, where a plain C string would
    // end.
    const QByteArray utf16le("\xFF\xFE" "D\0A\0T\0E\0=\0\x14\x04\x30\x04\x42\x04\x30\x04\r\0\n\0", 24);
    const QByteArray utf16be("\xFE\xFF" "\0D\0A\0T\0E\0=\x04\x14\x04\x30\x04\x42\x04\x30", 20);
    const Case cases[] = {
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBF") + "MEMO=x\nDATE=" + name.toUtf8() + "\r\n"},
        {"UTF-16 little-endian mark", utf16le},
        {"UTF-16 big-endian mark, no final line end", utf16be},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // Each case overwrites the same path.
        const QString path = dir.filePath(u"p.csvmap"_s);
        WriteFileBytes(path, c.bytes);
        TCSVConfig conf;
        QString error;
        ASSERT_TRUE(LoadProfileFile(path, conf, error));
        EXPECT_EQ(conf.DateField, name);
    }
}

// Every failing call leaves the record as it was and fills the error text. For the oversized file
// that text names the path.
TEST(CSVConfig, ProfileFileErrorsKeepTheConfigurationAndSayWhy)
{
    QTemporaryDir dir;
    const QString huge = dir.filePath(u"huge.csvmap"_s);
    // A valid first line followed by two mebibytes of filler makes the file too large to load,
    // whatever its content.
    WriteFileBytes(huge, QByteArray("DATE=Date\r\n") + QByteArray(2 * 1024 * 1024, 'x'));
    const QString garbage = dir.filePath(u"garbage.csvmap"_s);
    // Control bytes, stray CRs, a lone equals sign and high bytes, with the length given because
    // the data starts with a NUL.
    WriteFileBytes(garbage, QByteArray("\x00\x01\xFF\r\r\n=\n\x80=\x81", 11));

    TCSVConfig conf = clearedConfig();
    conf.DateField = u"Kept"_s;
    QString error;
    EXPECT_FALSE(LoadProfileFile(huge, conf, error));
    EXPECT_TRUE(error.contains(huge));
    EXPECT_EQ(conf.DateField, u"Kept"_s);

    error.clear();
    EXPECT_FALSE(LoadProfileFile(dir.filePath(u"missing.csvmap"_s), conf, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(conf.DateField, u"Kept"_s);

    error.clear();
    EXPECT_FALSE(SaveProfileFile(dir.filePath(u"no/such/folder/p.csvmap"_s), conf, error));
    EXPECT_FALSE(error.isEmpty());

    // Unreadable lines are ignored instead of failing the load. A successful load replaces the
    // whole record, so the kept date is gone and the result equals a read of no lines.
    ASSERT_TRUE(LoadProfileFile(garbage, conf, error));
    EXPECT_EQ(conf, fromStrings({}));
}

// Generated names use the 1-based column position, as in Field2 for the second cell. A duplicate
// gets its 0-based position appended, and the renamed result is checked again. In A,A,A1 the
// second A becomes A1, which clashes with the third cell, and that cell becomes A12.
TEST(CSVConfig, BuildsColumnNamesByTheirRules)
{
    struct Case
    {
        const char *rule;
        QStringList lines;
        bool hasHeader;
        int startLine;
        QStringList expected;
    };
    const Case cases[] = {
        {"empty header cell gets a generated name", {u"Date,,Amount"_s, u"1,2,3"_s}, true, 1,
         {u"Date"_s, u"Field2"_s, u"Amount"_s}},
        {"a wider data row adds names when a third line exists",
         {u"Date,Amount"_s, u"1,2,3,4"_s, u"x"_s}, true, 1,
         {u"Date"_s, u"Amount"_s, u"Field3"_s, u"Field4"_s}},
        {"with two lines the data row is not looked at", {u"Date,Amount"_s, u"1,2,3,4"_s}, true, 1,
         {u"Date"_s, u"Amount"_s}},
        {"duplicates get their 0-based position", {u"Amount,amount"_s}, true, 1, {u"Amount"_s, u"amount1"_s}},
        {"a renamed duplicate is compared again",
         {u"A,A,A1"_s}, true, 1, {u"A"_s, u"A1"_s, u"A12"_s}},
        {"a later duplicate gets its own position", {u"Amount,Date,Amount"_s}, true, 1,
         {u"Amount"_s, u"Date"_s, u"Amount2"_s}},
        {"only ASCII letters are case-folded", {u"über,Über"_s}, true, 1, {u"über"_s, u"Über"_s}},
        {"without header every column is generated", {u"1,2"_s, u"3,4,5"_s, u"6"_s}, false, 1,
         {u"Field1"_s, u"Field2"_s, u"Field3"_s}},
        {"start line picks the reference line", {u"Title"_s, u"Date,Memo"_s, u"1,2"_s}, true, 2,
         {u"Date"_s, u"Memo"_s}},
        {"start line 0 reads the first line", {u"Date,Memo"_s, u"1,2,3"_s}, false, 0,
         {u"Field1"_s, u"Field2"_s, u"Field3"_s}},
        {"generated names collide with header names", {u"Field2,,Field2"_s}, true, 1,
         {u"Field2"_s, u"Field21"_s, u"Field22"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(columnNames(c.lines, c.hasHeader, c.startLine), c.expected);
    }
}

TEST(CSVConfig, BuildColumnNamesFailsWithoutItsReferenceLine)
{
    TCSVConfig conf = clearedConfig();
    QStringList names{u"stale"_s};
    conf.StartLine = 3;
    EXPECT_FALSE(BuildColumnNames({u"a,b"_s, u"c,d"_s}, names, conf));
    EXPECT_TRUE(names.isEmpty());
    conf.StartLine = 0;
    EXPECT_FALSE(BuildColumnNames({}, names, conf));
}

// The trailing separator leaves a 501st empty cell, named Field501 by its 1-based position. The
// repeats count up to Amount499 by their 0-based position.
TEST(CSVConfig, EveryRepeatedColumnGetsItsPosition)
{
    QString header;
    for (int i = 0; i < 500; ++i)
        header += u"Amount,"_s;
    const QStringList names = columnNames({header});
    ASSERT_EQ(names.size(), 501);
    EXPECT_EQ(names[0], u"Amount"_s);
    EXPECT_EQ(names[1], u"Amount1"_s);
    EXPECT_EQ(names[499], u"Amount499"_s);
    EXPECT_EQ(names[500], u"Field501"_s);
}

// The names list has one more column than the row has cells.
TEST(CSVConfig, LooksColumnsUpByName)
{
    const QStringList names{u"Date"_s, u"Amount"_s, u"amount1"_s, u"Memo"_s};
    const QStringList cells{u" 1/2/2024 "_s, u"12.50"_s, u"3"_s};
    const TColumnIndex index(names);
    struct Case
    {
        const char *rule;
        QString name;
        bool found;
        QString value;
    };
    const Case cases[] = {
        {"case-insensitive, trimmed", u"DATE"_s, true, u"1/2/2024"_s},
        {"exact name", u"amount1"_s, true, u"3"_s},
        {"name beyond the row's cells", u"Memo"_s, true, QString()},
        {"unknown name", u"Balance"_s, false, QString()},
        {"empty name", QString(), false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // A stale value shows that a failed lookup clears the output rather than leaving it.
        QString value = u"stale"_s;
        EXPECT_EQ(TryGetColumnValue(c.name, names, cells, value), c.found);
        EXPECT_EQ(value, c.value);
        // GetColumnValue returns the same value, or an empty one when the name is not found.
        EXPECT_EQ(GetColumnValue(c.name, names, cells), c.value);
        value = u"stale"_s;
        // TColumnIndex must agree with the free functions on every case.
        EXPECT_EQ(index.tryValue(c.name, cells, value), c.found);
        EXPECT_EQ(value, c.value);
    }
    // Among names equal apart from case, the index gives the first one.
    EXPECT_EQ(TColumnIndex({u"X"_s, u"x"_s}).indexOf(u"x"_s), 0);
}
