/*
 * Tests the journal document writer and SaveJournalFile through the XML reader of the test support
 * code. JournalTest resets the shared transaction model before and after each test, and its add()
 * gives rows in append order. A test adds lines first, then builds the document in memory or saves
 * and reads it back. The checks cover escaping, type names, entry order, a golden file, ASCII-only
 * output under every code page, failed saves and round trips of every text field. They also check
 * that every ListID a document refers to is declared in it and that identifiers increase even when
 * the clock runs backwards.
 */
#include "journal/QBJParser.h"
#include "services/Clock.h"
#include "services/CodePage.h"
#include "services/RegionalSettings.h"
#include "support/JournalReader.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

double day(int year, int month, int dayOfMonth)
{
    // A serial day counted from 1899-12-30 plus 13/24, a time of 13:00; e.g. day(1900, 1, 1) is 2
    // + 0.5417. The time part lets tests show that only the day, not the time, takes part in
    // ordering.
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

// One transaction as the tests describe it; the trailing strings default to empty so brace lists
// may stop after the amounts.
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
        // Rows are 1-based in append order; tests that need repeated rows call SetRow afterwards.
        t->SetRow(int(list.size()) + 1);
        list.append(t);
        return t;
    }

    QStringList build() const
    {
        QStringList lines;
        // EXPECT rather than ASSERT, so a failed build still returns whatever lines were produced.
        EXPECT_TRUE(BuildJournalDocument(list, lines));
        return lines;
    }

    // CR LF between lines and after the last one, the form the saved file and the golden fixture
    // use.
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
        // The base SetUp must run first, since it resets the model these accounts and lines join.
        JournalTest::SetUp();
        TParsedAccount *company = makeAccount(u"Company"_s, u"1"_s, u"Other Asset"_s);
        TParsedAccount *assets = makeAccount(u"Assets"_s, u"100"_s, u"other current asset"_s);
        assets->SetParentAccount(company);
        TParsedAccount *checking = makeAccount(u"Checking & Co"_s, u"1000"_s, u"Bank"_s);
        checking->SetParentAccount(assets);
        TParsedAccount *expenses = makeAccount(u"Expenses"_s, QString(), u"Expense"_s);

        // The memo holds markup characters the golden file must show escaped; the class East has
        // the parent Region.
        add({checking, u"1"_s, day(2026, 3, 1), 0, 100, u"Acme Supplies"_s, u"Vendor"_s, u"Paper <A4> & \"ink\""_s,
             u"East"_s, u"Region"_s});
        add({expenses, u"1"_s, day(2026, 3, 1), 100, 0, u"John Smith"_s, u"Employee"_s});
        // A zero line inside entry 1, so the golden file shows how zero lines are written.
        add({expenses, u"1"_s, day(2026, 3, 1), 0, 0, u"Nobody"_s, u"Vendor"_s});
        add({checking, u"7"_s, day(2026, 3, 2), 50.5, 0, u"Jane Client"_s, u"Customer"_s, {}, u"West"_s});
        add({expenses, u"7"_s, day(2026, 3, 2), 0, 50.5, u"Tax Office"_s, u"Other"_s});
        // Entry 7 again, three days later, so the same number spans two dates.
        add({checking, u"7"_s, day(2026, 3, 5), 20, 0});
        add({expenses, u"7"_s, day(2026, 3, 5), 0, 20});
    }
};

TEST(EscapeXmlText, EscapesMarkupAndDropsWhatXmlForbids)
{
    struct Case { QString input, expected; const char *rule; };
    const Case cases[] = {
        {u"A & B <c> \"d\" 'e'"_s, u"A &amp; B &lt;c&gt; \"d\" 'e'"_s, "quotes stay"},
        {u"&lt;"_s, u"&amp;lt;"_s, "an existing entity is escaped again"},
        {u"plain"_s, u"plain"_s, "nothing to do"},
        {u"a\u0001b\u001Fc\u0000d\u000Be"_s, u"abcde"_s, "control characters are dropped"},
        {u"tab\there"_s, u"tab\there"_s, "a TAB stays"},
        {u"one\r\ntwo\nthree"_s, u"one&#xD;&#xA;two&#xA;three"_s, "line breaks survive a parser as references"},
        {u"x\uFFFE\uFFFFy"_s, u"xy"_s, "the two non-characters XML excludes"},
        {u"\U0001F600 \xD800 \xDC00"_s, u"\U0001F600  "_s, "a surrogate pair stays, lone halves go"},
        {u"Банк \u00E9 \uE000"_s, u"Банк \u00E9 \uE000"_s, "other characters stay as they are"},
    };
    for (const Case &c : cases) {
        // Names the rule of the failing case in the test output.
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
        // An empty second argument means a raw type outside the table gives an empty result.
        EXPECT_EQ(NormalizeAccountType(c.input, QString()), c.expected);
    }
    // When the raw type is not in the table, the second argument comes back instead: Checking
    // falls back to Bank.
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
    // A copy is sorted so list keeps append order; the checks below rely on at(0) being entry 10
    // and at(1) entry 2.
    TJournalList sorted = list;
    SortJournalList(sorted);
    QStringList order;
    for (const TParsedTransaction *t : sorted)
        order.append(t->Entry() + u'@' + QString::number(t->Row()));
    // Asserted order: -3, the three unnumbered lines, A, B, then 2 before 10, so numbers do not
    // compare as text. Lines @6 and @7 share a day; row 6 comes first although its time is 0.3 day
    // later.
    EXPECT_EQ(order, (QStringList{u"-3@8"_s, u"@6"_s, u"@7"_s, u"@5"_s, u"A@4"_s, u"B@3"_s, u"2@2"_s, u"10@1"_s}))
        << "same day: by row, whatever the time";

    // The comparer is three-way: zero for the same line, negative when the first sorts earlier.
    const TTransactionComparer compare = QBJTransactionComparer();
    EXPECT_EQ(compare(list.at(0), list.at(0)), 0);
    EXPECT_LT(compare(list.at(1), list.at(0)), 0);
    EXPECT_GT(compare(list.at(0), list.at(1)), 0);
}

TEST_F(GoldenJournalTest, DocumentMatchesTheGoldenFile)
{
    const QByteArray expected = ReadFileBytes(FixturePath(u"journal/golden.qbj"_s));
    const QByteArray actual = document().toLatin1();
    // On a mismatch the actual bytes go to the temporary folder so they can be compared with the
    // fixture by hand.
    if (actual != expected) {
        QFile out(QDir::temp().filePath(u"golden.actual.qbj"_s));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    EXPECT_EQ(actual, expected) << "actual document written to the temporary folder as golden.actual.qbj";
}

// Every character outside ASCII is a numeric character reference, so the
// file is the same bytes under every locale and reads alike in every XML
// reader; CR LF lines and no XML declaration stay.
TEST_F(GoldenJournalTest, SavedFileIsPureAsciiUnderEveryLocale)
{
    // Entry 9 reuses the accounts of the first two golden lines; the memo mixes several scripts,
    // the control character U+001A and a character beyond the 16-bit range.
    add({list.first()->Account(), u"9"_s, day(2026, 4, 1), 0, 3, u"Café €"_s, u"Vendor"_s,
         u"中 ü ł Б \u001A \U0001F600"_s});
    add({list.at(1)->Account(), u"9"_s, day(2026, 4, 1), 3, 0});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(u"out.qbj"_s);
    QByteArray first;
    // Windows code pages: western, central European, Cyrillic, Japanese and UTF-8; the saved bytes
    // must not depend on any of them.
    for (const int codePage : {1252, 1250, 1251, 932, 65001}) {
        SCOPED_TRACE(codePage);
        TRegionalSettings settings = TRegionalSettings::usLike();
        settings.AnsiCodePage = codePage;
        SetRegionalSettings(settings);
        ASSERT_TRUE(SaveJournalFile(path, list));
        const QByteArray saved = ReadFileBytes(path);
        // Every byte must be below 0x80.
        EXPECT_TRUE(std::all_of(saved.begin(), saved.end(), [](char c) { return uchar(c) < 0x80; }));
        // U+001A is dropped, leaving two spaces, and the emoji is one reference to its code point,
        // not two surrogate halves.
        EXPECT_TRUE(saved.contains("<Memo>&#x4E2D; &#xFC; &#x142; &#x411;  &#x1F600;</Memo>"))
            << saved.right(700).constData();
        EXPECT_TRUE(saved.contains("<FullName>Caf&#xE9; &#x20AC;</FullName>"));
        EXPECT_TRUE(saved.startsWith("<SGJEChangeList>\r\n")) << "no XML declaration, no byte-order mark";
        EXPECT_TRUE(saved.endsWith("</SGJEChangeList>\r\n"));
        EXPECT_EQ(saved.count('\n'), saved.count("\r\n"));
        // The file of the first code page is the reference for the others.
        if (first.isEmpty())
            first = saved;
        EXPECT_EQ(saved, first) << "the same bytes under every locale";
        // Reading the bytes as Latin-1 loses nothing, since the check above allows only ASCII.
        const TReadJournal read = ReadJournal(QString::fromLatin1(saved));
        ASSERT_TRUE(read.error.isEmpty()) << qPrintable(read.error);
        // Entry 9 sorts after entries 1 and 7, and its first line, by row, is the one with payee
        // and memo.
        const TReadJournalLine &line = read.entries.last().lines.first();
        EXPECT_EQ(line.memo, u"中 ü ł Б  \U0001F600"_s);
        EXPECT_EQ(line.entityFullName, u"Café €"_s);
    }
}

TEST_F(GoldenJournalTest, LongDocumentsStreamAcrossChunks)
{
    TParsedAccount *account = list.first()->Account();
    // 3000 lines pair into 1500 entries numbered 100 to 1599; even i puts 12.34 in, odd i takes it
    // out, so each entry balances.
    for (int i = 0; i < 3000; ++i)
        add({account, QString::number(100 + i / 2), day(2026, 5, 1), i % 2 ? 0.0 : 12.34, i % 2 ? 12.34 : 0.0,
             u"Payee "_s + QString::number(i % 50), u"Vendor"_s, u"Memo é "_s + QString::number(i)});
    QTemporaryDir folder;
    const QString path = folder.filePath(u"long.qbj"_s);
    ASSERT_TRUE(SaveJournalFile(path, list));
    const QByteArray saved = ReadFileBytes(path);
    // More than 262,144 bytes, so the writer must carry the document across several chunks.
    EXPECT_GT(saved.size(), 1 << 18);
    // The streamed file must equal the document built in memory once é is replaced by its
    // reference, the only non-ASCII character in these lines.
    EXPECT_EQ(saved, document().replace(u"é"_s, u"&#xE9;"_s).toLatin1());
}

TEST_F(GoldenJournalTest, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir folder;
    // The longest name the file system takes leaves no room for the name of
    // the temporary file beside it, so the write fails after the old file exists.
    const QString path = folder.filePath(QString(251, u'x') + u".qbj"_s);
    {
        // The inner scope closes the file, so "old journal" is on disk before the save is tried.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old journal");
    }
    // 251 x plus ".qbj" is a 255-character name.
    EXPECT_FALSE(SaveJournalFile(path, list));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("old journal"));

    // A path inside a folder that does not exist: the save fails and leaves no file.
    EXPECT_FALSE(SaveJournalFile(folder.filePath(u"missing/out.qbj"_s), list));
    EXPECT_FALSE(QFile::exists(folder.filePath(u"missing/out.qbj"_s)));
}

TEST_F(JournalTest, LineSideFollowsTheNetAmount)
{
    struct Case { double in; double out; const char *side; const char *amount; const char *rule; };
    const Case cases[] = {
        {0, 25.5, "Debit", "25.50", "out amount makes a debit"},
        {25.5, 0, "Credit", "25.50", "in amount makes a credit"},
        {10, 3, "Credit", "7.00", "both sides: the net amount decides"},
        {3, 10, "Debit", "7.00", "both sides, more out than in"},
        {-5, 0, "Debit", "5.00", "a negative in amount is money out"},
        {0, -5, "Credit", "5.00", "a negative out amount is money in"},
        {0.125, 0, "Credit", "0.13", "an exact half cent rounds up"},
        {1.115, 0, "Credit", "1.11", "1.115 is stored just below the half"},
        {1234567.891, 0, "Credit", "1234567.89", "no thousands separator"},
    };
    TParsedAccount *account = makeAccount(u"A"_s, u"1"_s, u"Bank"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        // Each case builds a document from its single line alone.
        list.clear();
        add({account, u"1"_s, day(2026, 1, 1), c.in, c.out});
        const QStringList lines = build();
        EXPECT_TRUE(lines.contains(u"<Journal"_s + QLatin1StringView(c.side) + u"Line>"_s));
        EXPECT_TRUE(lines.contains(u"<Amount>"_s + QLatin1StringView(c.amount) + u"</Amount>"_s));
    }
    list.clear();
    // A line with nothing in or out.
    add({account, u"1"_s, day(2026, 1, 1), 0, 0});
    const QString zero = build().join(u'\n');
    EXPECT_FALSE(zero.contains(u"<JournalEntryAdd>"_s)) << "a zero line opens no entry";
    EXPECT_FALSE(zero.contains(u"Line>"_s));
}

TEST_F(JournalTest, AmountsUseAPeriodWhateverTheRegionalSeparator)
{
    // The regional settings use a comma for decimals; the amount must still use a period and no
    // grouping.
    SetRegionalSettings(TRegionalSettings::germanLike());
    add({makeAccount(u"A"_s, u"1"_s, u"Bank"_s), u"1"_s, day(2026, 1, 1), 1234.5, 0});
    EXPECT_TRUE(build().contains(u"<Amount>1234.50</Amount>"_s));
}

TEST_F(JournalTest, UnnumberedAccountsAreNumberedByListPosition)
{
    for (int i = 0; i < 3; ++i)
        add({makeAccount(u"A"_s + QString::number(i), QString::number(i + 1), u"Bank"_s), u"1"_s, day(2026, 1, 1), 1, 0});
    // The fourth line, at list index 3, belongs to an account without a number.
    add({makeAccount(u"Unnumbered"_s, QString(), u"Bank"_s), u"1"_s, day(2026, 1, 1), 1, 0});
    const QStringList lines = build();
    const qsizetype name = lines.indexOf(u"<Name>Unnumbered</Name>"_s);
    ASSERT_GT(name, 0);
    // The asserted number 10003 pairs with index 3; it stands two lines above the name and again
    // three lines below it.
    EXPECT_EQ(lines.at(name - 2), u"<AccountNumber>10003</AccountNumber>"_s);
    EXPECT_EQ(lines.at(name + 3), u"<AccountNumber>10003</AccountNumber>"_s);
}

// What the account mapping chose is what the file gets, as the checks read
// it; without a choice the account's own number and type stay.
TEST_F(JournalTest, TheMappedNumberAndTypeAreWritten)
{
    // The account has no own number or type, only a generated number and a mapped number and type;
    // 5000, not 10000001, must reach the file.
    TParsedAccount *chosen = makeAccount(u"Meals"_s, QString(), QString());
    chosen->SetGeneratedAccountID(u"10000001"_s);
    chosen->SetTargetAccountID(u"5000"_s);
    chosen->SetTargetAccountRawType(u"Expense"_s);
    // Without a mapping, the account's own number and raw type are written.
    TParsedAccount *own = makeAccount(u"Checking"_s, u"1000"_s, u"Bank"_s);
    add({chosen, u"1"_s, day(2026, 1, 1), 0, 4.5});
    add({own, u"1"_s, day(2026, 1, 1), 4.5, 0});
    // The list must count as ready before the document is built.
    EXPECT_TRUE(IsJournalReady(list, 9));
    const QStringList lines = build();
    const qsizetype meals = lines.indexOf(u"<Name>Meals</Name>"_s);
    ASSERT_GT(meals, 0);
    EXPECT_EQ(lines.at(meals - 2), u"<AccountNumber>5000</AccountNumber>"_s);
    EXPECT_EQ(lines.at(meals + 2), u"<AccountType>Expense</AccountType>"_s);
    EXPECT_EQ(lines.at(meals + 3), u"<AccountNumber>5000</AccountNumber>"_s);
    const qsizetype checking = lines.indexOf(u"<Name>Checking</Name>"_s);
    EXPECT_EQ(lines.at(checking - 2), u"<AccountNumber>1000</AccountNumber>"_s);
    EXPECT_EQ(lines.at(checking + 2), u"<AccountType>Bank</AccountType>"_s);
}

// A memo is cut at the journal's limit, never inside a character.
TEST_F(JournalTest, LongMemosAreCutAtTheJournalsLimit)
{
    TParsedAccount *account = makeAccount(u"A"_s, u"1"_s, u"Bank"_s);
    // 4094 units plus this pair makes 4096, one past the limit of 4095, so the whole pair goes.
    const QString face = u"\U0001F600"_s; // two UTF-16 units
    const struct
    {
        QString memo;
        QString written;
        const char *rule;
    } cases[] = {
        {QString(4095, u'm'), QString(4095, u'm'), "at the limit: whole"},
        {QString(5000, u'm'), QString(4095, u'm'), "longer: cut"},
        {QString(4094, u'm') + face, QString(4094, u'm'), "a pair across the limit goes whole"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        list.clear();
        add({account, u"1"_s, day(2026, 1, 1), 1, 0, {}, {}, c.memo});
        EXPECT_TRUE(build().contains(u"<Memo>"_s + c.written + u"</Memo>"_s));
    }
}

TEST_F(JournalTest, NameWithChangingTypeGetsARequestPerType)
{
    TParsedAccount *account = makeAccount(u"A"_s, u"1"_s, u"Bank"_s);
    // Acme and ACME differ only in case and carry two known name types.
    add({account, u"1"_s, day(2026, 1, 1), 1, 0, u"Acme"_s, u"Vendor"_s});
    add({account, u"1"_s, day(2026, 1, 1), 0, 1, u"ACME"_s, u"Customer"_s});
    // Partner is a type the writer makes no request for.
    add({account, u"1"_s, day(2026, 1, 1), 0, 1, u"Unknown Kind"_s, u"Partner"_s});
    const QStringList lines = build();
    EXPECT_EQ(lines.count(u"<VendorAdd>"_s), 1);
    EXPECT_EQ(lines.count(u"<CustomerAdd>"_s), 1);
    // Both requests carry N1-1000 and the spelling met first, Acme.
    EXPECT_EQ(lines.count(u"<ListID>N1-1000</ListID>"_s), 2) << "both requests carry the same record";
    EXPECT_EQ(lines.count(u"<Name>Acme</Name>"_s), 2) << "the name as first registered";
    EXPECT_FALSE(lines.join(u'\n').contains(u"Unknown Kind"_s))
        << "other types get no request, so no line may refer to one";
}

TEST_F(JournalTest, EmptyListGivesTheBareDocument)
{
    // With no lines only the header and empty dependencies remain; the UUID and company name come
    // from the test defaults.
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
    // The same number and name as firstChild but in lower case, so it must not get a request of
    // its own.
    TParsedAccount *twin = makeAccount(u"child one"_s, u"11"_s, u"Bank"_s);
    firstChild->SetParentAccount(firstParent);
    secondChild->SetParentAccount(secondParent);
    add({firstChild, u"1"_s, day(2026, 1, 1), 1, 0});
    add({secondChild, u"1"_s, day(2026, 1, 1), 0, 1});
    add({twin, u"1"_s, day(2026, 1, 1), 0, 0});
    // A parent also used directly in a line, after its child.
    add({firstParent, u"1"_s, day(2026, 1, 1), 0, 0});
    QStringList names;
    for (const QString &line : build()) {
        if (line.startsWith(u"<Name>"_s))
            names.append(line);
    }
    // Parent Two, whose child comes second, stands before Parent One; children follow in the order
    // met.
    EXPECT_EQ(names, (QStringList{u"<Name>Parent Two</Name>"_s, u"<Name>Parent One</Name>"_s,
                                  u"<Name>Child One</Name>"_s, u"<Name>Child Two</Name>"_s}))
        << "one request per journal name, the first account met is declared";
}

TEST_F(JournalTest, ExtremeEntryNumbersStillSortInOrder)
{
    TParsedAccount *account = makeAccount(u"A"_s, u"1"_s, u"Bank"_s);
    // The two numbers are 4,000,000,000 apart, past the range of a 32-bit int.
    TParsedTransaction *high = add({account, u"2000000000"_s, day(2026, 1, 1), 1, 0});
    TParsedTransaction *low = add({account, u"-2000000000"_s, day(2026, 1, 1), 1, 0});
    EXPECT_LT(QBJTransactionComparer()(low, high), 0) << "a subtraction would overflow here";
}

// Sorting reads the keys once per line; the order must be the comparer's,
// ties and repeated rows included.
TEST_F(JournalTest, SortingAgreesWithTheComparer)
{
    TParsedAccount *account = makeAccount(u"A"_s, u"1"_s, u"Bank"_s);
    // Leading zeros, a leading blank, case twins and a number just past the 32-bit range give the
    // comparer ties and parsing edge cases.
    const QString entries[] = {QString(), u"1"_s, u"01"_s, u"2"_s, u"-2"_s, u"10"_s, u"x"_s, u"X"_s, u" 3"_s, u"2147483648"_s};
    QRandomGenerator random(7);
    for (int i = 0; i < 3000; ++i) {
        // Days vary by whole days and quarter days, so ties on the day happen at different times.
        TParsedTransaction *t = add({account, entries[random.bounded(10)], day(2026, 1, 1) + random.bounded(5) + 0.25 * random.bounded(4), 1, 0});
        // About a quarter of lines get a random row from 0 to 19, so rows repeat.
        if (random.bounded(4) == 0)
            t->SetRow(int(random.bounded(20)));
    }
    TJournalList sorted = list;
    SortJournalList(sorted);
    TJournalList expected = list;
    const TTransactionComparer compare = QBJTransactionComparer();
    // A stable sort keeps append order among ties, so SortJournalList must treat ties the same way
    // to match.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const TParsedTransaction *l, const TParsedTransaction *r) { return compare(l, r) < 0; });
    EXPECT_TRUE(sorted == expected);
}

namespace {

// Saves the list in that code page and reads the file back with an XML parser.
TReadJournal saveAndRead(const TJournalList &list, int codePage)
{
    // The chosen code page governs the saving and the decoding before the XML reader.
    TRegionalSettings settings = TRegionalSettings::usLike();
    settings.AnsiCodePage = codePage;
    SetRegionalSettings(settings);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"out.qbj"_s);
    EXPECT_TRUE(SaveJournalFile(path, list));
    return ReadJournal(DecodeCodePage(ReadFileBytes(path), codePage));
}

QString beforeLast(const QString &text, QChar separator)
{
    // Without a separator lastIndexOf gives -1, and left(-1) returns the whole text.
    return text.left(text.lastIndexOf(separator));
}

} // namespace

// Each text field in turn holds markup characters, a control character and
// Cyrillic; in a code page with Cyrillic and in two without, the parser
// gives the value back wherever the document carries it, less the control
// character.
TEST_F(JournalTest, EveryTextFieldSurvivesARoundTrip)
{
    // DEL and U+FEFF are XML characters that code pages and converters
    // like to lose.
    const QString nasty = u"&<>\"' \u0001 Банк \u007F\uFEFF."_s;
    // The nasty text without U+0001; the blanks on both sides of it stay, leaving two spaces.
    const QString kept = u"&<>\"'  Банк \u007F\uFEFF."_s;
    // CR LF, TAB and LF must come back exactly as written.
    const QString breaks = u"one\r\ntwo\tthree\n"_s;
    using TPut = std::function<void(Line &, TParsedAccount &account, TParsedAccount &parent)>;
    using TGet = std::function<QStringList(const TReadJournal &, const TReadJournalLine &)>;
    struct Case { const char *field; TPut put; TGet get; QString expected; };
    // A missing request gives an empty one, so the case fails on its values instead of crashing.
    const auto requestFor = [](const TReadJournal &read, const QString &listId) {
        const TReadListRequest *request = read.request(listId);
        EXPECT_TRUE(request) << qPrintable(listId);
        return request ? *request : TReadListRequest();
    };
    const Case cases[] = {
        {"entry", [&](Line &l, TParsedAccount &, TParsedAccount &) { l.entry = nasty; },
         [](const TReadJournal &read, const TReadJournalLine &) {
             // The entry number appears as the reference number and as the TxnID before its last
             // dash.
             return QStringList{read.entries.first().refNumber, beforeLast(read.entries.first().txnId, u'-')};
         }, kept},
        {"account name", [&](Line &, TParsedAccount &a, TParsedAccount &) { a.SetAccountName(nasty); },
         [&](const TReadJournal &read, const TReadJournalLine &line) {
             // mid(7) removes "Parent:" (seven characters), leaving the account's own name in the
             // full name.
             return QStringList{requestFor(read, line.accountListId).name, line.accountFullName.mid(7)};
         }, kept},
        {"account number", [&](Line &, TParsedAccount &a, TParsedAccount &) { a.SetAccountID(nasty); },
         [&](const TReadJournal &read, const TReadJournalLine &line) {
             return requestFor(read, line.accountListId).accountNumbers;
         }, kept},
        {"parent account", [&](Line &, TParsedAccount &, TParsedAccount &p) { p.SetAccountName(nasty); },
         [&](const TReadJournal &read, const TReadJournalLine &line) {
             const TReadListRequest account = requestFor(read, line.accountListId);
             // The parent's name is checked in three places: its own request, the child's parent
             // full name and the child's full name before the last colon.
             return QStringList{requestFor(read, account.parentListId).name, account.parentFullName,
                                beforeLast(line.accountFullName, u':')};
         }, kept},
        {"class", [&](Line &l, TParsedAccount &, TParsedAccount &) { l.rawClass = nasty; },
         [&](const TReadJournal &read, const TReadJournalLine &line) {
             return QStringList{requestFor(read, line.classListId).name, line.classFullName};
         }, kept},
        {"parent class", [&](Line &l, TParsedAccount &, TParsedAccount &) { l.parentClass = nasty; },
         [&](const TReadJournal &read, const TReadJournalLine &line) {
             const TReadListRequest classRequest = requestFor(read, line.classListId);
             return QStringList{requestFor(read, classRequest.parentListId).name, classRequest.parentFullName};
         }, kept},
        {"payee", [&](Line &l, TParsedAccount &, TParsedAccount &) { l.payee = nasty; },
         [&](const TReadJournal &read, const TReadJournalLine &line) {
             return QStringList{requestFor(read, line.entityListId).name, line.entityFullName};
         }, kept},
        {"memo", [&](Line &l, TParsedAccount &, TParsedAccount &) { l.memo = nasty; },
         [](const TReadJournal &, const TReadJournalLine &line) { return QStringList{line.memo}; }, kept},
        {"memo with line breaks", [&](Line &l, TParsedAccount &, TParsedAccount &) { l.memo = breaks; },
         [](const TReadJournal &, const TReadJournalLine &line) { return QStringList{line.memo}; }, breaks},
    };
    for (const Case &c : cases) {
        for (const int codePage : {1251, 1252, 932}) {
            SCOPED_TRACE(std::string(c.field) + " in code page " + std::to_string(codePage));
            // Each field and code page starts from an empty model with new accounts.
            ResetTransactionModel();
            list.clear();
            TParsedAccount *parent = makeAccount(u"Parent"_s, u"1"_s, u"Bank"_s);
            TParsedAccount *bank = makeAccount(u"Bank"_s, u"10"_s, u"Bank"_s);
            bank->SetParentAccount(parent);
            Line first{bank, u"1"_s, day(2026, 2, 3), 0, 5, u"Payee"_s, u"Vendor"_s, u"Memo"_s, u"Class"_s, u"Region"_s};
            // Only the field under test is replaced; every other field keeps its plain value.
            c.put(first, *bank, *parent);
            add(first);
            // The balancing line copies the entry and date after put, so both lines stay one entry
            // even when the entry text changes.
            add({makeAccount(u"Other"_s, u"20"_s, u"Expense"_s), first.entry, first.date, 5, 0});
            const TReadJournal read = saveAndRead(list, codePage);
            ASSERT_TRUE(read.error.isEmpty()) << qPrintable(read.error);
            ASSERT_EQ(read.entries.size(), 1);
            ASSERT_EQ(read.entries.first().lines.size(), 2);
            const QStringList values = c.get(read, read.entries.first().lines.first());
            ASSERT_FALSE(values.isEmpty());
            for (const QString &value : values)
                EXPECT_EQ(value, c.expected);
        }
    }
}

// Two accounts a western code page cannot spell stay two accounts.
TEST_F(JournalTest, CyrillicAccountsStayApartInAWesternCodePage)
{
    // Neither name can be spelled in code page 1252, yet the reader must find two requests and two
    // distinct account names.
    add({makeAccount(u"Банк"_s, QString(), u"Bank"_s), u"1"_s, day(2026, 1, 1), 0, 5});
    add({makeAccount(u"Счет"_s, QString(), u"Expense"_s), u"1"_s, day(2026, 1, 1), 5, 0});
    const TReadJournal read = saveAndRead(list, 1252);
    ASSERT_TRUE(read.error.isEmpty()) << qPrintable(read.error);
    ASSERT_EQ(read.requests.size(), 2);
    EXPECT_EQ(read.requests.at(0).name, u"Банк"_s);
    EXPECT_EQ(read.requests.at(1).name, u"Счет"_s);
    ASSERT_EQ(read.entries.size(), 1);
    EXPECT_EQ(read.entries.first().lines.at(0).accountFullName, u"Банк"_s);
    EXPECT_EQ(read.entries.first().lines.at(1).accountFullName, u"Счет"_s);
}

// Accounts that differ only in case, a chain of four ancestors, a name of
// an unknown type and classes with a parent: every ListID the document
// refers to is one that a request of the same document declares.
TEST_F(JournalTest, EveryReferenceNamesADeclaredRequest)
{
    TParsedAccount *top = makeAccount(u"Top"_s, u"1"_s, u"Bank"_s);
    TParsedAccount *upper = makeAccount(u"Upper"_s, u"2"_s, u"Bank"_s);
    TParsedAccount *middle = makeAccount(u"Middle"_s, u"3"_s, u"Bank"_s);
    TParsedAccount *lower = makeAccount(u"Lower"_s, u"4"_s, u"Bank"_s);
    TParsedAccount *leaf = makeAccount(u"Leaf"_s, u"5"_s, u"Bank"_s);
    upper->SetParentAccount(top);
    middle->SetParentAccount(upper);
    lower->SetParentAccount(middle);
    leaf->SetParentAccount(lower);
    TParsedAccount *twin = makeAccount(u"Child One"_s, u"11"_s, u"Bank"_s);
    TParsedAccount *otherTwin = makeAccount(u"child ONE"_s, u"11"_s, u"Bank"_s);
    // The case twin has a different parent, yet the test expects it to refer to the first twin's
    // account.
    otherTwin->SetParentAccount(makeAccount(u"Elsewhere"_s, u"9"_s, u"Bank"_s));
    // Leaf sits four levels below Top; class East has the parent Region.
    add({leaf, u"1"_s, day(2026, 1, 1), 0, 4, u"Acme"_s, u"Vendor"_s, {}, u"East"_s, u"Region"_s});
    add({twin, u"1"_s, day(2026, 1, 1), 1, 0, u"Partner Co"_s, u"Partner"_s});
    // EAST differs from East only in case.
    add({otherTwin, u"1"_s, day(2026, 1, 1), 3, 0, {}, {}, {}, u"EAST"_s});

    const TReadJournal read = saveAndRead(list, 1252);
    ASSERT_TRUE(read.error.isEmpty()) << qPrintable(read.error);
    QSet<QString> declared;
    for (const TReadListRequest &request : read.requests)
        declared.insert(request.listId);
    // The references are the dependency list, each request's parent and each line's account, name
    // and class.
    QStringList references = read.dependencyListIds;
    for (const TReadListRequest &request : read.requests) {
        if (request.hasParent)
            references.append(request.parentListId);
    }
    ASSERT_EQ(read.entries.size(), 1);
    const QList<TReadJournalLine> &lines = read.entries.first().lines;
    for (const TReadJournalLine &line : lines) {
        references.append(line.accountListId);
        if (line.hasEntity)
            references.append(line.entityListId);
        if (line.hasClass)
            references.append(line.classListId);
    }
    for (const QString &reference : std::as_const(references))
        EXPECT_TRUE(declared.contains(reference)) << qPrintable(reference);
    ASSERT_EQ(lines.size(), 3);
    // The third line, the case twin, shares the second line's ListID and full name.
    EXPECT_EQ(lines.at(2).accountListId, lines.at(1).accountListId) << "the case twin refers to the declared account";
    EXPECT_EQ(lines.at(2).accountFullName, u"Child One"_s);
    EXPECT_FALSE(lines.at(1).hasEntity) << "a name of unknown type has no request to refer to";
    // Of the five levels, the full name keeps only the last three.
    EXPECT_EQ(lines.at(0).accountFullName, u"Middle:Lower:Leaf"_s) << "full names keep three levels";
    EXPECT_EQ(read.requests.first().name, u"Top"_s) << "the topmost ancestor stands first";
}

namespace {

// A clock that runs backwards and wraps: identifiers must still increase.
class TStumblingClock : public TFixedClock
{
public:
    uint32_t TickCount() override
    {
        // Ticks near the top of the 32-bit range, then a wrap to 3, repeats and a step back to 2;
        // the table cycles every eight calls.
        static const uint32_t ticks[] = {4294967290u, 4294967295u, 3, 3, 3, 2, 10, 10};
        return ticks[calls++ % std::size(ticks)];
    }
    size_t calls = 0;
};

qint64 tickOf(const QString &identifier)
{
    // The digits after the last dash of an identifier.
    return identifier.mid(identifier.lastIndexOf(u'-') + 1).toLongLong();
}

} // namespace

TEST_F(JournalTest, IdentifiersStrictlyIncreaseWithinAFile)
{
    TParsedAccount *bank = makeAccount(u"Bank"_s, u"1"_s, u"Bank"_s);
    TParsedAccount *fees = makeAccount(u"Fees"_s, u"2"_s, u"Expense"_s);
    // Four entries of three lines each, one per day, all sharing Acme and East.
    for (int entry = 1; entry <= 4; ++entry) {
        add({bank, QString::number(entry), day(2026, 1, entry), 0, 2, u"Acme"_s, u"Vendor"_s, {}, u"East"_s});
        add({fees, QString::number(entry), day(2026, 1, entry), 1, 0});
        add({fees, QString::number(entry), day(2026, 1, entry), 1, 0});
    }
    TFixedClock standing;
    TStumblingClock stumbling;
    for (IClock *clock : std::initializer_list<IClock *>{&standing, &stumbling}) {
        SCOPED_TRACE(clock == &standing ? "a clock that stands still" : "a clock that goes back and wraps");
        // Each clock is installed before the document is built, so every identifier in it comes
        // from that clock.
        SetClock(clock);
        const TReadJournal read = ReadJournal(build().join(u"\r\n"_s));
        ASSERT_TRUE(read.error.isEmpty()) << qPrintable(read.error);
        QList<qint64> sequence;
        for (const TReadListRequest &request : read.requests)
            sequence.append(request.requestId.toLongLong());
        for (const TReadJournalEntry &entry : read.entries) {
            sequence.append(entry.requestId.toLongLong());
            // An entry's TxnID ends in the same tick as its own request ID.
            EXPECT_EQ(tickOf(entry.txnId), entry.requestId.toLongLong()) << "TxnID carries the request's tick";
            for (const TReadJournalLine &line : entry.lines)
                sequence.append(tickOf(line.lineId));
        }
        // The four list requests are Bank, Fees, Acme and East, and 4 entries of 3 lines add 16:
        // 20 in all.
        ASSERT_EQ(sequence.size(), 4 + 4 * 4) << "four list requests, four entries of three lines";
        for (qsizetype i = 1; i < sequence.size(); ++i)
            EXPECT_GT(sequence.at(i), sequence.at(i - 1)) << "position " << i;
    }
}
