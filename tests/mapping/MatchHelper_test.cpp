/*
 * Specifies TMatchHelper's matching of header names against keyword lists written as
 * comma-separated, usually quoted entries. Match normalises both sides (case, spaces, dots,
 * currency signs, brackets, full Unicode upper-casing) and compares in one of three ways: the
 * whole value, its starting text, or anywhere inside it. MatchList returns the leftmost matching
 * column while honouring an exclude list, which it appends to unless told to dry-run, and a
 * negative keyword list. MatchColumns grades each match as the whole header, a whole word or part
 * of a longer word, and BestMatch picks the best. Huge cells never match as keywords, while
 * MatchLine accepts whole lines of any length.
 */
#include "mapping/MatchHelper.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// exact compares the whole normalised value, startWith compares only its start, and both false
// accept the keyword anywhere in the value. rule labels the case.
struct MatchCase
{
    QString value;
    QString list;
    bool exact;
    bool startWith;
    bool expected;
    const char *rule;
};

} // namespace

TEST(MatchHelper, MatchNormalisesValueAndKeywords)
{
    // Points to keep in mind from these cases. Payment (s) must not contain PAYMENTS even though
    // spaces vanish, while Amount ($) must equal AMOUNT exactly. A doubled quote stays inside its
    // entry, so "Da""te" is not DATE. An empty entry is contained in nothing, yet an empty value
    // still equals it exactly. Keyword entries that keep # or / never match.
    const MatchCase cases[] = {
        {u"Posting Date"_s, uR"("POSTING DATE")"_s, true, false, true, "spaces vanish on both sides"},
        {u"posting.date"_s, uR"("Posting Date")"_s, true, false, true, "case and dots do not matter"},
        {u"Withdrawals"_s, uR"("WITHDRAWAL")"_s, true, false, false, "exact needs the whole value"},
        {u"Withdrawals"_s, uR"("WITHDRAWAL")"_s, false, true, true, "starting text is enough"},
        {u"Withdrawals"_s, uR"("WITHDRAWAL")"_s, false, false, true, "containment is enough"},
        {u"My Withdrawals"_s, uR"("WITHDRAWAL")"_s, false, true, false, "start required but keyword inside"},
        {u"My Withdrawals"_s, uR"("WITHDRAWAL")"_s, false, false, true, "contained anywhere"},
        {u"Payment (s)"_s, uR"("PAYMENTS")"_s, false, false, false, "plural marker is not the credit keyword"},
        {u"Payments"_s, uR"("PAYMENTS")"_s, false, false, true, "the real keyword"},
        {u"Account #"_s, uR"("account #")"_s, false, false, false, "keyword keeping # never matches"},
        {u"Cheque/Debit"_s, uR"("CHEQUE/DEBIT")"_s, true, false, false, "keyword keeping / never matches"},
        {u"Amount ($)"_s, uR"("AMOUNT")"_s, true, false, true, "currency and parentheses vanish"},
        {u"Betrag (€)"_s, uR"("Betrag")"_s, true, false, true, "euro sign vanishes"},
        {u"Straße"_s, uR"("STRASSE")"_s, true, false, true, "full Unicode upper-casing"},
        {u"dátum"_s, uR"("DÁTUM")"_s, true, false, true, "accented letters upper-cased"},
        {u"Date"_s, uR"("AMOUNT","DEBIT","DATE")"_s, true, false, true, "any keyword of the list"},
        {u"Date"_s, uR"("Da""te")"_s, true, false, false, "doubled quote stays inside the entry"},
        {u"Description"_s, uR"(DESCRIPTION,MEMO)"_s, true, false, true, "unquoted entries also count"},
        {u"Memo"_s, uR"("DESCRIPTION",,"MEMO")"_s, true, false, true, "empty entry in between is harmless"},
        {u"Memo"_s, uR"("DESCRIPTION",)"_s, false, false, false, "an empty keyword occurs nowhere"},
        {u""_s, uR"("DESCRIPTION",)"_s, true, false, true, "an empty value equals the empty entry"},
    };
    for (const MatchCase &c : cases) {
        SCOPED_TRACE(c.rule);
        // The rule text names the case that broke.
        EXPECT_EQ(TMatchHelper::Match(c.value, c.list, c.exact, c.startWith), c.expected);
    }
}

// The optional fifth argument adds one keyword for this call only, normalised like the list's
// entries: lower-case ref matches Ref, and without it Ref does not match the MEMO list.
TEST(MatchHelper, ExtraValueIsOneMoreKeyword)
{
    EXPECT_TRUE(TMatchHelper::Match(u"Ref"_s, uR"("MEMO")"_s, true, false, u"ref"_s));
    EXPECT_FALSE(TMatchHelper::Match(u"Ref"_s, uR"("MEMO")"_s, true, false));
    EXPECT_TRUE(TMatchHelper::Match(u"Memo"_s, uR"("MEMO")"_s, true, false, u"memo"_s));
}

// The same list string used three times in a row must give the same answers each time, so whatever
// is kept from one call to the next must not change a result.
TEST(MatchHelper, RepeatedListsGiveTheSameAnswer)
{
    const QString list = uR"("DATE","POSTING DATE")"_s;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(TMatchHelper::Match(u"Posting Date"_s, list, true, false));
        EXPECT_FALSE(TMatchHelper::Match(u"Amount"_s, list, true, false));
    }
}

// MatchList scans columns left to right and returns the first index whose name matches; the order
// of keywords in the list does not matter. A trailing # with an integer is dropped before
// comparing, so Amount #2 equals AMOUNT exactly, while Amount #x keeps its tail and fails.
TEST(MatchHelper, MatchListFindsTheLeftmostColumn)
{
    const QStringList columns = {u"Amount #2"_s, u"Date"_s};
    EXPECT_EQ(TMatchHelper::MatchList(columns, uR"("AMOUNT")"_s, true, false, {}, nullptr, {}, false, false), 0)
        << "number after # is dropped";
    EXPECT_EQ(TMatchHelper::MatchList({u"Amount #x"_s}, uR"("AMOUNT")"_s, true, false, {}, nullptr, {}, false,
                                      false),
              -1)
        << "text after # that is no integer stays";

    const QStringList two = {u"Memo"_s, u"Description"_s, u"Details"_s};
    EXPECT_EQ(TMatchHelper::MatchList(two, uR"("DESCRIPTION","MEMO")"_s, true, false, {}, nullptr, {}, false,
                                      false),
              0)
        << "column order decides, not keyword order";
    EXPECT_EQ(TMatchHelper::MatchList(two, uR"("ZZZ")"_s, true, false, {}, nullptr, {}, false, false), -1);
}

// Argument order as used here: columns, keywords, exact, startWith, an unused set, exclude list,
// negative keywords, whether a negative keyword must start the name, and dry run.
TEST(MatchHelper, MatchListHonoursExcludeAndNegativeLists)
{
    const QStringList columns = {u"Date"_s, u"Posting Date"_s, u"Value Date"_s};
    const QString dates = uR"("DATE")"_s;

    QStringList exclude = {u"DATE"_s};
    EXPECT_EQ(TMatchHelper::MatchList({u"Date"_s}, dates, true, false, {}, &exclude, {}, false, false), -1)
        << "excluded name is skipped";

    // With the dry-run flag set the match is reported but the exclude list stays empty.
    QStringList dryExclude;
    EXPECT_EQ(TMatchHelper::MatchList(columns, dates, false, false, {}, &dryExclude, {}, false, true), 0);
    EXPECT_TRUE(dryExclude.isEmpty()) << "a dry run leaves the exclude list alone";

    // Without dry run, each match appends the matched column's upper-cased name (DATE, then
    // POSTING DATE). The next call skips that column, so repeated calls walk the date columns in
    // turn.
    QStringList wetExclude;
    EXPECT_EQ(TMatchHelper::MatchList(columns, dates, false, false, {}, &wetExclude, {}, false, false), 0);
    EXPECT_EQ(wetExclude, QStringList{u"DATE"_s});
    EXPECT_EQ(TMatchHelper::MatchList(columns, dates, false, false, {}, &wetExclude, {}, false, false), 1)
        << "the next call moves on to the next column";
    EXPECT_EQ(wetExclude, (QStringList{u"DATE"_s, u"POSTING DATE"_s}));

    // With both POSTING and DATE required at the start, Date and Posting Date are skipped, leaving
    // Value Date at index 2. With POSTING alone and that flag off, Date is not hit and index 0
    // still wins.
    EXPECT_EQ(TMatchHelper::MatchList(columns, dates, false, false, {}, nullptr, uR"("POSTING","DATE")"_s, true,
                                      false),
              2)
        << "names starting with a negative keyword are skipped";
    EXPECT_EQ(TMatchHelper::MatchList(columns, dates, false, false, {}, nullptr, uR"("POSTING")"_s, false, false),
              0)
        << "negative keyword only skips the columns it matches";
}

// A cell of 4096 characters that ends in DATE still matches by containment, while one of 5004
// characters does not, so a very long cell is turned down before any keyword test.
TEST(MatchHelper, AHugeCellIsNeverAKeywordMatch)
{
    const QString list = QStringLiteral("\"DATE\"");
    EXPECT_TRUE(TMatchHelper::Match(QString(4092, u'x') + QStringLiteral("DATE"), list, false, false));
    EXPECT_FALSE(TMatchHelper::Match(QString(5000, u'x') + QStringLiteral("DATE"), list, false, false));
}

// MatchLine has no such length limit. Its third argument requires the keyword at the start of the
// line; with it off, the keyword may appear after 5000 other characters.
TEST(MatchHelper, AWholeLineMatchesHoweverLong)
{
    const QString list = QStringLiteral("\"OPENING BALANCE\"");
    const QString tail = QStringLiteral(",") + QString(5000, u'x');
    EXPECT_TRUE(TMatchHelper::MatchLine(QStringLiteral("Opening Balance") + tail, list, true));
    EXPECT_TRUE(TMatchHelper::MatchLine(QString(5000, u'x') + QStringLiteral(" opening balance"), list, false));
    EXPECT_FALSE(TMatchHelper::MatchLine(QString(5000, u'x') + QStringLiteral(" opening balance"), list, true))
        << "not at the start";
    EXPECT_FALSE(TMatchHelper::MatchLine(QStringLiteral("Closing Balance") + tail, list, false));
}

// MatchColumns is called with exact off; startWith varies per case. The fit describes where the
// best keyword occurrence sits. It may be the whole name, or a whole word set off by a blank, a
// bracket, a dropped hyphen, a capital after lower-case letters, or a closing plural S. Anything
// else is part of a longer word. A letter upper-cased to two, such as ß to SS, must not shift the
// word edges.
TEST(MatchHelper, MatchColumnsTellsHowTheKeywordFits)
{
    const struct
    {
        QString name;
        QString list;
        bool startWith;
        TMatchFit fit;
        const char *rule;
    } cases[] = {
        {u"Betrag"_s, uR"("BETRAG")"_s, false, TMatchFit::WholeHeader, "the whole name"},
        {u"Betrag (EUR)"_s, uR"("BETRAG")"_s, true, TMatchFit::WholeWord, "a word before a bracket"},
        {u"Wertstellung"_s, uR"("WERT")"_s, true, TMatchFit::InsideWord, "the start of a longer word"},
        {u"Wert in EUR"_s, uR"("WERT")"_s, true, TMatchFit::WholeWord, "a word before a blank"},
        {u"Buchungs-Datum"_s, uR"("DATUM")"_s, false, TMatchFit::WholeWord, "a word after a dropped hyphen"},
        {u"Buchungsdatum"_s, uR"("DATUM")"_s, false, TMatchFit::InsideWord, "the end of a compound"},
        {u"SaleDate"_s, uR"("DATE")"_s, false, TMatchFit::WholeWord, "a capital starts a word"},
        {u"UPDATED"_s, uR"("DATE")"_s, false, TMatchFit::InsideWord, "capitals throughout join one word"},
        {u"Update Date"_s, uR"("DATE")"_s, false, TMatchFit::WholeWord, "a later occurrence fits better"},
        {u"Deposits"_s, uR"("DEPOSIT")"_s, true, TMatchFit::WholeWord, "a plural S ends the word"},
        {u"Depositor"_s, uR"("DEPOSIT")"_s, true, TMatchFit::InsideWord, "other letters do not"},
        {u"Straße Nr"_s, uR"("STRASSE")"_s, true, TMatchFit::WholeWord, "a letter upper-cased to two"},
        {u"Große Summe"_s, uR"("SUMME")"_s, false, TMatchFit::WholeWord, "marks stay in place after it"},
        {u"Transaction Date"_s, uR"("DATE","TRANS")"_s, false, TMatchFit::WholeWord, "the best keyword counts"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        const QList<TColumnMatch> matches =
            TMatchHelper::MatchColumns({c.name}, c.list, false, c.startWith, {}, QString());
        ASSERT_EQ(matches.size(), 1);
        EXPECT_EQ(matches[0].Column, 0);
        EXPECT_EQ(matches[0].Fit, c.fit);
    }
}

// Payment Method is skipped through the exclude list, and Date Amount through the negative keyword
// AMOUNT. Wert #2 still matches once its # suffix is dropped. BestMatch must prefer column 3,
// named Wert alone, over column 0, where WERT starts a longer word, and report the keyword that
// fitted. With no matches it returns Column -1. With exact set, Wertstellung gives no match at
// all.
TEST(MatchHelper, MatchColumnsSkipsAndBestMatchRanks)
{
    const QStringList names = {u"Wertstellung"_s, u"Payment Method"_s, u"Date Amount"_s, u"Wert"_s, u"Wert #2"_s};
    const QList<TColumnMatch> matches = TMatchHelper::MatchColumns(
        names, uR"("WERT","PAYMENT","DATE")"_s, false, false, {u"PAYMENT METHOD"_s}, uR"("AMOUNT")"_s);
    QList<int> columns;
    for (const TColumnMatch &m : matches)
        columns << m.Column;
    EXPECT_EQ(columns, (QList<int>{0, 3, 4})) << "excluded and negative names are skipped";
    const TColumnMatch best = TMatchHelper::BestMatch(matches);
    EXPECT_EQ(best.Column, 3) << "a whole name beats a longer word on its left";
    EXPECT_EQ(best.Keyword, u"WERT"_s);
    EXPECT_EQ(TMatchHelper::BestMatch({}).Column, -1);
    EXPECT_TRUE(TMatchHelper::MatchColumns({u"Wertstellung"_s}, uR"("WERT")"_s, true, true, {}, {}).isEmpty())
        << "exact needs the whole name";
}
