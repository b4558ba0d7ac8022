/*
 * These tests load a semicolon-separated bank export with decimal commas and check the texts a
 * load produces. They cover the memo and payee that detection finds, what "Switch Payee and Memo"
 * does to them, and the warning when a profile maps no text column. SetUp answers every message
 * box with IDOK, keeps profiles under the temporary folder, and reads dates day first.
 */
#include "app/ImportSession.h"
#include "services/desktop.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "transactions/ParsedTransaction.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The words of a load as the window and the quiet run see them: the memo and
// payee detection found, "Switch Payee and Memo" on them, and the warning
// when a mapping reads no text column.
namespace {

// The third line's Verwendungszweck is empty, which shows how the memo is built when one part is
// missing.
const QByteArray kGiro = "Buchungstag;Auftraggeber/Empfänger;Buchungstext;Verwendungszweck;Betrag\r\n"
                         "02.01.2024;Stadtwerke GmbH;Lastschrift;Strom Januar;-54,20\r\n"
                         "03.01.2024;Max Muster;Gutschrift;Miete;650,00\r\n"
                         "05.01.2024;Bäckerei Korn;Kartenzahlung;;-3,10\r\n";

class SessionWordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Any message box the load raises is answered at once, so no dialog waits for input.
        SetMessageBoxHandler([](const QString &, uint16_t, const QString &) { return IDOK; });
        session.SetProfilesFolder(dir.filePath(u"profiles"_s));
        QDir().mkpath(session.ProfilesFolder());
        session.Options.InputDateFormat = u"D/M/Y"_s;
        path = dir.filePath(u"giro.csv"_s);
        WriteFileBytes(path, kGiro);
    }

    ScopedDefaults defaults;
    QTemporaryDir dir;
    QString path;
    TImportSession session;
};

} // namespace

TEST_F(SessionWordsTest, SwitchPayeeAndMemoWorksOnTheDetectedColumns)
{
    ASSERT_TRUE(session.LoadSourceFile(path).found());
    const auto memos = [this] {
        QStringList texts;
        for (const TReviewRow &row : session.ReviewRows())
            texts << row.Transaction->Memo() + u" | "_s + row.Transaction->MappedPayee();
        return texts;
    };
    // The memo joins Buchungstext and Verwendungszweck with " / ", and with only one part present
    // it has no separator.
    EXPECT_EQ(memos(), (QStringList{u"Lastschrift / Strom Januar | Stadtwerke GmbH"_s,
                                    u"Gutschrift / Miete | Max Muster"_s, u"Kartenzahlung | Bäckerei Korn"_s}));
    EXPECT_TRUE(session.Issues().filter(u"No column of"_s).isEmpty());

    session.Options.SwitchPayeeMemo = true;
    // Changing the option alone leaves the rows as they were; this call rebuilds them from the new
    // setting.
    session.UpdateTransactionsView();
    EXPECT_EQ(memos(), (QStringList{u"Stadtwerke GmbH | Stadtwerke GmbH"_s, u"Max Muster | Max Muster"_s,
                                    u"Bäckerei Korn | Bäckerei Korn"_s}))
        << "the memo takes the payee; the payee stays";
}

// The window lists the same warning on its Issues tab.
TEST_F(SessionWordsTest, AMappingReadingNoTextColumnIsAWarning)
{
    // The profile maps only the date and amount columns, leaving all three text columns of the
    // file unread.
    TCSVConfig conf;
    ClearCSVConfig(conf);
    conf.CFieldSeparator = u';';
    conf.DateField = u"Buchungstag"_s;
    conf.AmountField = u"Betrag"_s;
    QString error;
    ASSERT_TRUE(SaveProfileFile(session.ProfilePath(u"Amounts"_s), conf, error)) << error.toStdString();
    session.UpdateProfileList();
    session.SelectProfile(u"Amounts"_s);
    ASSERT_TRUE(session.LoadSourceFile(path).found());
    // CheckForIssues is called after the load so the warning list reflects this profile.
    session.CheckForIssues();
    const QStringList warnings = session.Issues().filter(u"No column of"_s);
    ASSERT_EQ(warnings.size(), 1) << session.Issues().join(u'\n').toStdString();
    EXPECT_TRUE(warnings.first().startsWith(u"Warning - "_s)) << warnings.first().toStdString();
    // The warning names every unread text column, each in quotes and separated by commas.
    EXPECT_TRUE(warnings.first().contains(u"\"Auftraggeber/Empfänger\", \"Buchungstext\", \"Verwendungszweck\""_s))
        << warnings.first().toStdString();
    EXPECT_TRUE(warnings.first().contains(u"giro.csv"_s)) << warnings.first().toStdString();
}
