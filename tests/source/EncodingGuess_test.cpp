/*
 * Checks how GuessCodePage and DecodeTextLines pick a code page for bytes without a byte-order
 * mark. Sample statements in several languages are encoded with QStringEncoder, then guessed,
 * decoded and compared with the text they came from. ScopedDefaults sets regional code page 1252.
 * A guess of 0 keeps that page and comes with an empty reason; any other page comes with a reason
 * that decoding reports as well. Further tests use a Polish regional page, a large file with its
 * non-ASCII bytes near the end, and shared exports read in automatic mode.
 */
#include "source/EncodingGuess.h"

#include "services/RegionalSettings.h"
#include "source/TextFileReader.h"
#include "support/SharedData.h"
#include "support/TestEnvironment.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives the bytes of the text in the named codec, as an export in that code page would hold them.
QByteArray encoded(const char *codec, const QString &text)
{
    QStringEncoder encoder(codec);
    return encoder.encode(text);
}

// Header and two rows, as statements of these languages lay them out.
const QString kPolish = u"Data operacji;Opis operacji;Kwota;Saldo\n"
                        "2023-02-01;Przelew wychodzący do Łukasza Żółtego;-150,00;1200,00\n"
                        "2023-02-03;Wpływ wynagrodzenia za luty, opłata zwrócona;4500,00;5695,00\n"_s;
const QString kCzech = u"Datum zaúčtování;Popis;Částka;Zůstatek\n"
                       "01.02.2023;Platba kartou potraviny Řízek;-250,00;10000,00\n"
                       "02.02.2023;Příchozí úhrada od zaměstnavatele;1500,00;11500,00\n"_s;
const QString kRussian = u"Дата операции;Описание операции;Сумма;Остаток\n"
                         "01.02.2023;Перевод с карты на карту;-1500,00;12000,00\n"
                         "03.02.2023;Зачисление заработной платы;45000,00;56550,00\n"_s;
const QString kChinese = u"交易时间,交易分类,交易对方,商品说明,收/支,金额,交易状态\n"
                         "2023-02-12 21:32:14,亲友代付,张三,亲情卡,支出,49.74,交易成功\n"
                         "2023-01-18 10:17:29,转账红包,李四,转账,收入,28.50,交易成功\n"_s;
const QString kJapanese = u"\"伝票番号\",\"伝票日付\",\"借方科目コード\",\"借方金額\","
                          "\"貸方科目コード\",\"貸方金額\",\"摘要\"\n"
                          "\"1\",\"2023/04/01\",\"111\",\"1\",\"411\",\"1\",\"売上高の計上\"\n"
                          "\"2\",\"2023/04/02\",\"511\",\"2\",\"111\",\"2\",\"仕入れ代金の支払い\"\n"_s;
const QString kGerman = u"Buchungstag;Verwendungszweck;Betrag;Währung\n"
                        "01.02.2023;Überweisung an Müller für Gebühren;-12,50;EUR\n"
                        "02.02.2023;Gutschrift Straße;100,00;EUR\n"_s;
const QString kFrench = u"Date;Libellé;Débit;Crédit\n"
                        "01/02/2023;Prélèvement électricité été;45,20;\n"
                        "02/02/2023;Virement reçu à Noël;;1200,00\n"_s;
// The umlauts are mostly written as ue or oe; only Köln holds a non-ASCII letter, too little
// evidence to leave 1252.
const QString kFewUmlauts = u"Datum;Text;Betrag\n"
                            "01.02.2023;Gebuehr fuer Konto Muenchen;-1,00\n"
                            "02.02.2023;Zahlung Köln;2,00\n"_s;

} // namespace

// Text without a byte-order mark that is not UTF-8 reads in the code page
// its bytes show; European 8-bit text stays in the regional page unless the
// text itself shows another reads better.
TEST(EncodingGuess, ReadsEachScriptInItsCodePage)
{
    ScopedDefaults defaults; // regional code page 1252
    struct TCase
    {
        const char *codec;
        QString text;
        int codePage; // 0: the regional page stays
        const char *rule;
    };
    // codePage is the Windows number the guess must give for the codec in the same row: 1250 and
    // 1251 for the windows pages, 54936 for GB18030 and 932 for Shift_JIS.
    const TCase cases[] = {
        {"windows-1250", kPolish, 1250, "Polish: symbols inside words in 1252 (\"Wp\u00b3yw\") are letters in 1250"},
        {"windows-1250", kCzech, 1250, "Czech: the header's keywords appear only in 1250"},
        {"windows-1251", kRussian, 1251, "Cyrillic"},
        {"GB18030", kChinese, 54936, "GBK / GB18030"},
        {"Shift_JIS", kJapanese, 932, "Shift_JIS"},
        {"windows-1252", kGerman, 0, "German stays in 1252"},
        {"windows-1252", kFrench, 0, "French stays in 1252"},
        {"windows-1252", kFewUmlauts, 0, "a guess of a cousin page without evidence does not override 1252"},
        {"windows-1252", u"Date,Description,Amount\n01/02/2023,Coffee,-2.50\n"_s, 0, "ASCII only"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.rule);
        const QByteArray bytes = encoded(c.codec, c.text);
        const TCodePageGuess guess = GuessCodePage(bytes);
        EXPECT_EQ(guess.CodePage, c.codePage);
        // A reason is given exactly when the guess leaves the regional page.
        EXPECT_EQ(guess.Why.isEmpty(), c.codePage == 0);
        QString why;
        // Lines come back without their ends, so joining with \n and adding a final \n must
        // rebuild the text. Decoding also writes the same reason the guess gave.
        const QStringList lines = DecodeTextLines(bytes, TTextEncoding::Auto, &why);
        EXPECT_EQ(lines.join(u'\n') + u'\n', c.text);
        EXPECT_EQ(why, guess.Why);
    }
}

TEST(EncodingGuess, KeepsARegionalPageThatReadsAsWell)
{
    ScopedDefaults defaults;
    TRegionalSettings polish = RegionalSettings();
    // With regional page 1250 the Polish bytes already read right, so the guess stays 0 and
    // decoding still gives the text.
    polish.AnsiCodePage = 1250;
    SetRegionalSettings(polish);
    const QByteArray bytes = encoded("windows-1250", kPolish);
    EXPECT_EQ(GuessCodePage(bytes).CodePage, 0) << "the regional page already reads it";
    EXPECT_EQ(DecodeTextLines(bytes, TTextEncoding::Auto).join(u'\n') + u'\n', kPolish);

    // German read on a Polish machine: its letters are the same in both pages.
    EXPECT_EQ(DecodeTextLines(encoded("windows-1252", kGerman), TTextEncoding::Auto).join(u'\n') + u'\n', kGerman);
}

TEST(EncodingGuess, ALargeFileIsJudgedByASample)
{
    ScopedDefaults defaults;
    // The only non-ASCII bytes stand far down a large file.
    QString text = u"Date,Description,Amount\n"_s;
    // Each line takes about 38 bytes, so the 20000 ASCII lines put the Cyrillic line some 750 KB
    // into the file, and the guess must still reach 1251.
    for (int i = 0; i < 20000; ++i)
        text += u"01/02/2023,Payment number "_s + QString::number(i) + u",-2.50\n"_s;
    text += u"01/03/2023,Перевод с карты на карту за услуги связи,-1500.00\n"_s;
    const QByteArray bytes = encoded("windows-1251", text);
    EXPECT_EQ(GuessCodePage(bytes).CodePage, 1251);
}

TEST(EncodingGuess, SharedExportsReadRightWithoutAChoice)
{
    QUIRLON_REQUIRE_SHARED();
    ScopedDefaults defaults;
    struct TCase
    {
        const char *file;
        QString expected; // a text the file holds
    };
    const TCase cases[] = {
        {"corpus/cn_alipay_gbk_preamble.csv", u"交易时间"_s},
        {"journals/two-account/jp_kaikeio_journal_sjis.csv", u"伝票日付"_s},
        {"corpus/de_gls.csv", u"Empfänger"_s},
        {"corpus/ch_postfinance_title_disclaimer.csv", u"Währung"_s},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.file);
        QStringList lines;
        QString error;
        // "[auto]" leaves the encoding to the guess; each file must decode so that a known header
        // word appears.
        ASSERT_TRUE(ReadTextFileLines(SharedPath(QString::fromLatin1(c.file)), u"[auto]"_s, lines, error));
        EXPECT_TRUE(lines.join(u'\n').contains(c.expected));
    }
}
