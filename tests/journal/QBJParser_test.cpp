#include "journal/QBJParser.h"
#include "services/CodePage.h"
#include "services/RegionalSettings.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

double day(int year, int month, int dayOfMonth)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(year, month, dayOfMonth))) + 13.0 / 24.0;
}

TParsedAccount *makeAccount(const QString &name, const QString &id, const QString &rawType)
{
    auto *account = new TParsedAccount(u"golden.csv"_s);
    account->SetAccountName(name);
    account->SetAccountID(id);
    account->SetAccountRawType(rawType);
    return account;
}

struct Line
{
    TParsedAccount *account;
    QString entry;
    double date;
    double in;
    double out;
    QString payee = {};
    QString nameType = {};
    QString memo = {};
    QString rawClass = {};
    QString parentClass = {};
};

class JournalTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetTransactionModel(); }
    void TearDown() override { ResetTransactionModel(); }

    TParsedTransaction *add(const Line &line)
    {
        auto *t = new TParsedTransaction(line.account);
        t->SetEntry(line.entry);
        t->SetDate(line.date);
        t->SetAmountIn(line.in);
        t->SetAmountOut(line.out);
        t->SetPayee(line.payee);
        t->SetNameType(line.nameType);
        t->SetMemo(line.memo);
        t->SetRawClass(line.rawClass);
        t->SetParentClass(line.parentClass);
        t->SetRow(int(list.size()) + 1);
        list.append(t);
        return t;
    }

    QStringList build() const
    {
        QStringList lines;
        EXPECT_TRUE(BuildJournalDocument(list, lines));
        return lines;
    }

    QString document() const { return build().join(u"\r\n"_s) + u"\r\n"_s; }

    ScopedDefaults defaults;
    TJournalList list;
};

} // namespace

// A parent account with a grandparent, an unnumbered account, classes with
// a parent, one name of each type, a zero line and entry 7 on two dates.
class GoldenJournalTest : public JournalTest
{
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        TParsedAccount *company = makeAccount(u"Company"_s, u"1"_s, u"Other Asset"_s);
        TParsedAccount *assets = makeAccount(u"Assets"_s, u"100"_s, u"other current asset"_s);
        assets->SetParentAccount(company);
        TParsedAccount *checking = makeAccount(u"Checking & Co"_s, u"1000"_s, u"Bank"_s);
        checking->SetParentAccount(assets);
        TParsedAccount *expenses = makeAccount(u"Expenses"_s, QString(), u"Expense"_s);

        add({checking, u"1"_s, day(2026, 3, 1), 0, 100, u"Acme Supplies"_s, u"Vendor"_s, u"Paper <A4> & \"ink\""_s,
             u"East"_s, u"Region"_s});
        add({expenses, u"1"_s, day(2026, 3, 1), 100, 0, u"John Smith"_s, u"Employee"_s});
        add({expenses, u"1"_s, day(2026, 3, 1), 0, 0, u"Nobody"_s, u"Vendor"_s});
        add({checking, u"7"_s, day(2026, 3, 2), 50.5, 0, u"Jane Client"_s, u"Customer"_s, {}, u"West"_s});
        add({expenses, u"7"_s, day(2026, 3, 2), 0, 50.5, u"Tax Office"_s, u"Other"_s});
        add({checking, u"7"_s, day(2026, 3, 5), 20, 0});
        add({expenses, u"7"_s, day(2026, 3, 5), 0, 20});
    }
};

TEST(EscapeXmlText, EscapesAmpersandFirst)
{
    struct Case { QString input, expected; const char *rule; };
    const Case cases[] = {
        {u"A & B <c> \"d\" 'e'"_s, u"A &amp; B &lt;c&gt; \"d\" 'e'"_s, "quotes stay"},
        {u"&lt;"_s, u"&amp;lt;"_s, "an existing entity is escaped again"},
        {u"plain"_s, u"plain"_s, "nothing to do"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(EscapeXmlText(c.input), c.expected);
    }
}

TEST(NormalizeAccountType, IgnoresBlanksAndCase)
{
    struct Case { QString input, expected; const char *rule; };
    const Case cases[] = {
        {u"credit card"_s, u"CreditCard"_s, "blank removed"},
        {u"CREDITCARD"_s, u"CreditCard"_s, "upper case"},
        {u"Credit Card"_s, u"CreditCard"_s, "mixed case"},
        {u"cost of goods sold"_s, u"CostOfGoodsSold"_s, "several blanks"},
        {u"Accounts Payable"_s, u"AccountsPayable"_s, "first word of the table"},
        {u"other expense"_s, u"OtherExpense"_s, "last word of the table"},
        {u"Checking"_s, QString(), "not a journal type"},
        {QString(), QString(), "empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(NormalizeAccountType(c.input, QString()), c.expected);
    }
    EXPECT_EQ(NormalizeAccountType(u"Checking"_s, u"Bank"_s), u"Bank"_s);
}

TEST_F(JournalTest, ComparerOrdersNumbersThenTextThenDayThenRow)
{
    TParsedAccount *account = makeAccount(u"A"_s, u"1"_s, u"Bank"_s);
    const Line lines[] = {
        {account, u"10"_s, day(2026, 1, 1), 1, 0},
        {account, u"2"_s, day(2026, 1, 1), 1, 0},
        {account, u"B"_s, day(2026, 1, 1), 1, 0},
        {account, u"A"_s, day(2026, 1, 1), 1, 0},
        {account, QString(), day(2026, 1, 2), 1, 0},
        {account, QString(), day(2026, 1, 1) + 0.3, 1, 0},
        {account, QString(), day(2026, 1, 1), 1, 0},
        {account, u"-3"_s, day(2026, 1, 1), 1, 0},
    };
    for (const Line &line : lines)
        add(line);
    TJournalList sorted = list;
    SortJournalList(sorted);
    QStringList order;
    for (const TParsedTransaction *t : sorted)
        order.append(t->Entry() + u'@' + QString::number(t->Row()));
    EXPECT_EQ(order, (QStringList{u"-3@8"_s, u"@6"_s, u"@7"_s, u"@5"_s, u"A@4"_s, u"B@3"_s, u"2@2"_s, u"10@1"_s}))
        << "same day: by row, whatever the time";

    const TTransactionComparer compare = QBJTransactionComparer();
    EXPECT_EQ(compare(list.at(0), list.at(0)), 0);
    EXPECT_LT(compare(list.at(1), list.at(0)), 0);
    EXPECT_GT(compare(list.at(0), list.at(1)), 0);
}

TEST_F(GoldenJournalTest, DocumentMatchesTheGoldenFile)
{
    const QByteArray expected = ReadFileBytes(FixturePath(u"journal/golden.qbj"_s));
    const QByteArray actual = document().toLatin1();
    if (actual != expected) {
        QFile out(QDir::temp().filePath(u"golden.actual.qbj"_s));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    EXPECT_EQ(actual, expected) << "actual document written to the temporary folder as golden.actual.qbj";
}

TEST_F(GoldenJournalTest, SavedFileIsTheBuiltDocumentInTheRegionalCodePage)
{
    add({list.first()->Account(), u"9"_s, day(2026, 4, 1), 0, 3, u"Café €"_s, u"Vendor"_s, u"中 ü ł \u001A"_s});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(u"out.qbj"_s);
    for (const int codePage : {1252, 1250, 932}) {
        SCOPED_TRACE(codePage);
        TRegionalSettings settings = TRegionalSettings::usLike();
        settings.AnsiCodePage = codePage;
        SetRegionalSettings(settings);
        ASSERT_TRUE(SaveJournalFile(path, list));
        const QByteArray saved = ReadFileBytes(path);
        EXPECT_EQ(saved, EncodeAnsi(document()));
        EXPECT_TRUE(saved.endsWith("</SGJEChangeList>\r\n"));
    }
    SetRegionalSettings(TRegionalSettings::usLike());
    ASSERT_TRUE(SaveJournalFile(path, list));
    EXPECT_TRUE(ReadFileBytes(path).contains("<Memo>? \xfc ? ?</Memo>")) << "missing characters become ?";
}

TEST_F(GoldenJournalTest, LongDocumentsStreamAcrossChunks)
{
    TParsedAccount *account = list.first()->Account();
    for (int i = 0; i < 3000; ++i)
        add({account, QString::number(100 + i / 2), day(2026, 5, 1), i % 2 ? 0.0 : 12.34, i % 2 ? 12.34 : 0.0,
             u"Payee "_s + QString::number(i % 50), u"Vendor"_s, u"Memo é "_s + QString::number(i)});
    QTemporaryDir folder;
    const QString path = folder.filePath(u"long.qbj"_s);
    ASSERT_TRUE(SaveJournalFile(path, list));
    const QByteArray saved = ReadFileBytes(path);
    EXPECT_GT(saved.size(), 1 << 18);
    EXPECT_EQ(saved, EncodeAnsi(document()));
}

TEST_F(GoldenJournalTest, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir folder;
    // The longest name the file system takes leaves no room for the name of
    // the temporary file beside it, so the write fails after the old file exists.
    const QString path = folder.filePath(QString(251, u'x') + u".qbj"_s);
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old journal");
    }
    EXPECT_FALSE(SaveJournalFile(path, list));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("old journal"));

    EXPECT_FALSE(SaveJournalFile(folder.filePath(u"missing/out.qbj"_s), list));
    EXPECT_FALSE(QFile::exists(folder.filePath(u"missing/out.qbj"_s)));
}

TEST_F(JournalTest, LineSideFollowsTheOutAmountAlone)
{
    struct Case { double in; double out; const char *side; const char *amount; const char *rule; };
    const Case cases[] = {
        {0, 25.5, "Debit", "25.50", "out amount makes a debit"},
        {25.5, 0, "Credit", "25.50", "in amount makes a credit"},
        {10, 3, "Debit", "7.00", "any out amount makes a debit, the difference is written"},
        {-5, 0, "Credit", "5.00", "negative in amount: credit, absolute value"},
        {0.125, 0, "Credit", "0.13", "an exact half cent rounds up"},
        {1.115, 0, "Credit", "1.11", "1.115 is stored just below the half"},
        {1234567.891, 0, "Credit", "1234567.89", "no thousands separator"},
    };
    TParsedAccount *account = makeAccount(u"A"_s, u"1"_s, u"Bank"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        list.clear();
        add({account, u"1"_s, day(2026, 1, 1), c.in, c.out});
        const QStringList lines = build();
        EXPECT_TRUE(lines.contains(u"<Journal"_s + QLatin1StringView(c.side) + u"Line>"_s));
        EXPECT_TRUE(lines.contains(u"<Amount>"_s + QLatin1StringView(c.amount) + u"</Amount>"_s));
    }
    list.clear();
    add({account, u"1"_s, day(2026, 1, 1), 0, 0});
    const QString zero = build().join(u'\n');
    EXPECT_FALSE(zero.contains(u"<JournalEntryAdd>"_s)) << "a zero line opens no entry";
    EXPECT_FALSE(zero.contains(u"Line>"_s));
}

TEST_F(JournalTest, AmountsUseAPeriodWhateverTheRegionalSeparator)
{
    SetRegionalSettings(TRegionalSettings::germanLike());
    add({makeAccount(u"A"_s, u"1"_s, u"Bank"_s), u"1"_s, day(2026, 1, 1), 1234.5, 0});
    EXPECT_TRUE(build().contains(u"<Amount>1234.50</Amount>"_s));
}

TEST_F(JournalTest, UnnumberedAccountsAreNumberedByListPosition)
{
    for (int i = 0; i < 3; ++i)
        add({makeAccount(u"A"_s + QString::number(i), QString::number(i + 1), u"Bank"_s), u"1"_s, day(2026, 1, 1), 1, 0});
    add({makeAccount(u"Unnumbered"_s, QString(), u"Bank"_s), u"1"_s, day(2026, 1, 1), 1, 0});
    const QStringList lines = build();
    const qsizetype name = lines.indexOf(u"<Name>Unnumbered</Name>"_s);
    ASSERT_GT(name, 0);
    EXPECT_EQ(lines.at(name - 2), u"<AccountNumber>10003</AccountNumber>"_s);
    EXPECT_EQ(lines.at(name + 3), u"<AccountNumber>10003</AccountNumber>"_s);
}

TEST_F(JournalTest, NameWithChangingTypeGetsARequestPerType)
{
    TParsedAccount *account = makeAccount(u"A"_s, u"1"_s, u"Bank"_s);
    add({account, u"1"_s, day(2026, 1, 1), 1, 0, u"Acme"_s, u"Vendor"_s});
    add({account, u"1"_s, day(2026, 1, 1), 0, 1, u"ACME"_s, u"Customer"_s});
    add({account, u"1"_s, day(2026, 1, 1), 0, 1, u"Unknown Kind"_s, u"Partner"_s});
    const QStringList lines = build();
    EXPECT_EQ(lines.count(u"<VendorAdd>"_s), 1);
    EXPECT_EQ(lines.count(u"<CustomerAdd>"_s), 1);
    EXPECT_EQ(lines.count(u"<ListID>N1-1000</ListID>"_s), 2) << "both requests carry the same record";
    EXPECT_EQ(lines.count(u"<Name>Acme</Name>"_s), 2) << "the name as first registered";
    EXPECT_FALSE(lines.contains(u"<Name>Unknown Kind</Name>"_s)) << "other types get no request";
    EXPECT_TRUE(lines.contains(u"<EntityRef><ListID>N2-1000</ListID><FullName>Unknown Kind</FullName></EntityRef>"_s));
}

TEST_F(JournalTest, EmptyListGivesTheBareDocument)
{
    EXPECT_EQ(build(), (QStringList{
                           u"<SGJEChangeList>"_s,
                           u"<AdditionalInfo>"_s,
                           u"<ClientCanSelectGJE>true</ClientCanSelectGJE>"_s,
                           u"<UUID>12345678-1234-1234-1234-123456789ABC</UUID>"_s,
                           u"<CompanyName>Company1</CompanyName>"_s,
                           u"</AdditionalInfo>"_s,
                           u"<ParentRefDependencies></ParentRefDependencies>"_s,
                           u"</SGJEChangeList>"_s,
                       }));
}

TEST_F(JournalTest, ParentAccountsComeFirstLaterParentsFurtherForward)
{
    TParsedAccount *firstParent = makeAccount(u"Parent One"_s, u"1"_s, u"Bank"_s);
    TParsedAccount *secondParent = makeAccount(u"Parent Two"_s, u"2"_s, u"Bank"_s);
    TParsedAccount *firstChild = makeAccount(u"Child One"_s, u"11"_s, u"Bank"_s);
    TParsedAccount *secondChild = makeAccount(u"Child Two"_s, u"22"_s, u"Bank"_s);
    TParsedAccount *twin = makeAccount(u"child one"_s, u"11"_s, u"Bank"_s);
    firstChild->SetParentAccount(firstParent);
    secondChild->SetParentAccount(secondParent);
    add({firstChild, u"1"_s, day(2026, 1, 1), 1, 0});
    add({secondChild, u"1"_s, day(2026, 1, 1), 0, 1});
    add({twin, u"1"_s, day(2026, 1, 1), 0, 0});
    add({firstParent, u"1"_s, day(2026, 1, 1), 0, 0});
    QStringList names;
    for (const QString &line : build()) {
        if (line.startsWith(u"<Name>"_s))
            names.append(line);
    }
    EXPECT_EQ(names, (QStringList{u"<Name>Parent Two</Name>"_s, u"<Name>Parent One</Name>"_s,
                                  u"<Name>Child One</Name>"_s, u"<Name>Child Two</Name>"_s}))
        << "one request per journal name, the first account met is declared";
}

TEST_F(JournalTest, ExtremeEntryNumbersStillSortInOrder)
{
    TParsedAccount *account = makeAccount(u"A"_s, u"1"_s, u"Bank"_s);
    TParsedTransaction *high = add({account, u"2000000000"_s, day(2026, 1, 1), 1, 0});
    TParsedTransaction *low = add({account, u"-2000000000"_s, day(2026, 1, 1), 1, 0});
    EXPECT_LT(QBJTransactionComparer()(low, high), 0) << "a subtraction would overflow here";
}

// Sorting reads the keys once per line; the order must be the comparer's,
// ties and repeated rows included.
TEST_F(JournalTest, SortingAgreesWithTheComparer)
{
    TParsedAccount *account = makeAccount(u"A"_s, u"1"_s, u"Bank"_s);
    const QString entries[] = {QString(), u"1"_s, u"01"_s, u"2"_s, u"-2"_s, u"10"_s, u"x"_s, u"X"_s, u" 3"_s, u"2147483648"_s};
    QRandomGenerator random(7);
    for (int i = 0; i < 3000; ++i) {
        TParsedTransaction *t = add({account, entries[random.bounded(10)], day(2026, 1, 1) + random.bounded(5) + 0.25 * random.bounded(4), 1, 0});
        if (random.bounded(4) == 0)
            t->SetRow(int(random.bounded(20)));
    }
    TJournalList sorted = list;
    SortJournalList(sorted);
    TJournalList expected = list;
    const TTransactionComparer compare = QBJTransactionComparer();
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const TParsedTransaction *l, const TParsedTransaction *r) { return compare(l, r) < 0; });
    EXPECT_TRUE(sorted == expected);
}
