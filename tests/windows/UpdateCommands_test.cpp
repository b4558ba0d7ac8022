#include "WindowTestSupport.h"

#include "services/app3.h"
#include "services/settings_helper.h"
#include "services/translator.h"
#include "support/TestHttpServer.h"
#include "gui/SelfUpdateForm.h"

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The test dialogs, also counting the file dialogs Browse opened (the last
// step of the first idle moment).
class TCountingDialogs : public TWindowTestDialogs
{
public:
    int browses = 0;

    QStringList openFileNames(QWidget *parent, const QString &title, const QString &folder, const QString &filter,
                              const QString &file) override
    {
        ++browses;
        return TWindowTestDialogs::openFileNames(parent, title, folder, filter, file);
    }
};

} // namespace

// The window's update commands against a loopback server: the installation
// report of a first start and Help's "Check For Updates...".
class TestUpdateCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FConfig;
    TCountingDialogs *FDialogs = nullptr;
    TestHttpServer FServer;

    // A window shown and past its first idle moment, then closed.
    void startOnce()
    {
        const int browses = FDialogs->browses;
        TfmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(FDialogs->browses, browses + 1);
        QVERIFY(window.close());
    }

    // A fresh settings folder holding the given values before the first start.
    void freshSettings(const QList<QPair<QString, QString>> &values)
    {
        FConfig = std::make_unique<QTemporaryDir>();
        UseTestFolders(FConfig->path());
        InitSettingsStorage(QStringLiteral("Quirlon"));
        for (const auto &[key, value] : values)
            AppStorage().WriteString(key, value);
    }

private Q_SLOTS:
    void initTestCase()
    {
        InitAppInfo();
        FServer.Serve(QStringLiteral("/installed"), {"thanks"});
        FServer.Serve(QStringLiteral("/old.inf"), {"version=0.0.1\r\n"});
        FServer.Serve(QStringLiteral("/newer.inf"),
                      {"version=999.0\r\ndescription=Faster\r\nsize=10\r\nsignature=c2ln\r\n"});
    }

    void init()
    {
        Translator().SetLanguage(QStringLiteral("en"));
        auto dialogs = std::make_unique<TCountingDialogs>();
        FDialogs = dialogs.get();
        SetWindowDialogs(std::move(dialogs));
    }

    void cleanup()
    {
        SetWindowDialogs(nullptr);
        ResetSettingsStorage();
    }

    // The first start reports once, to the setting's address or else the
    // application's; an empty setting reports nothing; later starts never.
    void firstStartReportsTheInstallationOnce()
    {
        const QString report = FServer.Url(QStringLiteral("/installed"));
        const QString builtIn = TheApp().InstallationReportURL;
        TheApp().InstallationReportURL = report;
        const struct
        {
            bool stored;
            QString setting;
            int reports;
            const char *rule;
        } cases[] = {
            {false, {}, 1, "no setting: the application's address"},
            {true, report, 1, "the setting's address"},
            {true, {}, 0, "an empty setting turns the report off"},
        };
        for (const auto &c : cases) {
            const qsizetype before = FServer.Requests().size();
            const int notices = FDialogs->firstNotices;
            freshSettings(c.stored ? QList<QPair<QString, QString>>{{QStringLiteral("InstallationReportURL"), c.setting}}
                                   : QList<QPair<QString, QString>>{});
            startOnce();
            QVERIFY2(FDialogs->firstNotices == notices + 1, c.rule);
            QVERIFY2(FServer.Requests().size() - before == c.reports, c.rule);
            if (c.reports == 1) {
                QCOMPARE(FServer.Requests().last().method, QByteArray("POST"));
                QCOMPARE(FServer.Requests().last().body,
                         "app=Quirlon&version=" + QUrl::toPercentEncoding(TheApp().Version) + "&installed=1&os=linux&");
            }
            startOnce();
            QVERIFY2(FDialogs->firstNotices == notices + 1, c.rule);
            QVERIFY2(FServer.Requests().size() - before == c.reports, "a second start reports nothing");
        }
        TheApp().InstallationReportURL = builtIn;
    }

    // A first start's report never keeps the files named on the command
    // line waiting, however slowly its server answers.
    void aSlowReportServerKeepsNoFileWaiting()
    {
        TestHttpServer::Response trickle{QByteArray(1000, 't')}; // a byte every 2 s: never silent for long
        trickle.chunk = 1;
        trickle.intervalMs = 2000;
        FServer.Serve(QStringLiteral("/slow"), trickle);
        freshSettings({{QStringLiteral("InstallationReportURL"), FServer.Url(QStringLiteral("/slow"))}});
        const QString statement = FConfig->filePath(QStringLiteral("statement.csv"));
        QFile file(statement);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Date,Description,Amount\r\n2024-01-02,Rent,-500.00\r\n2024-01-03,Salary,1200.00\r\n");
        file.close();

        TfmMain window({statement});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(window.session().ReviewRows().size(), qsizetype(2), 20000);
        QCOMPARE(FServer.Requests().last().path, QStringLiteral("/slow"));
        QVERIFY(window.close());
    }

    // Help's "Check For Updates..." asks the information file's address and
    // tells an up-to-date program so; an offer shows the update dialog, whose
    // "Later" ends the check without a message; a failed fetch says so.
    void checkForUpdatesRunsTheCheck()
    {
        freshSettings({{QStringLiteral("InstallationReportURL"), {}},
                       {QStringLiteral("VersionURL"), FServer.Url(QStringLiteral("/old.inf"))}});
        TfmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(FDialogs->browses, 1);
        auto *check = window.findChild<QAction *>(QStringLiteral("acCheckForUpdates"));
        QVERIFY(check);
        QVERIFY(check->isEnabled());

        const qsizetype before = FServer.Requests().size();
        check->trigger();
        QCOMPARE(FDialogs->messages, QStringList{QStringLiteral("The application is up to date")});
        QCOMPARE(FServer.Requests().size(), before + 1);
        QCOMPARE(FServer.Requests().last().path, QStringLiteral("/old.inf"));

        AppStorage().WriteString(QStringLiteral("VersionURL"), FServer.Url(QStringLiteral("/newer.inf")));
        QString offered;
        QTimer later;
        connect(&later, &QTimer::timeout, this, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<TfmSelfUpdate *>(widget);
                if (dialog && dialog->isVisible()) {
                    later.stop();
                    offered = control<QLabel>(dialog, "laVersion")->text();
                    control<QPushButton>(dialog, "btLater")->click();
                }
            }
        });
        later.start(10);
        check->trigger();
        QCOMPARE(offered, QStringLiteral("New version 999.0 is available!"));
        QCOMPARE(FDialogs->messages.size(), 1);

        // Information that cannot be fetched ends with a message too.
        AppStorage().WriteString(QStringLiteral("VersionURL"), FServer.Url(QStringLiteral("/gone.inf")));
        check->trigger();
        QCOMPARE(FDialogs->messages.size(), 2);
        QVERIFY2(FDialogs->messages.last().startsWith(QStringLiteral("The update information could not be fetched (")),
                 qPrintable(FDialogs->messages.last()));
        QVERIFY(window.close());
    }
};

QTEST_MAIN(TestUpdateCommands)
#include "UpdateCommands_test.moc"
