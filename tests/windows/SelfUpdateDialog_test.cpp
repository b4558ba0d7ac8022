/*
 * Drives the self-update dialog against a local HTTP server that serves an update description and
 * a package sent slowly in chunks. TSelfUpdater.DoUpdate opens the dialog modally and blocks, so
 * buttons are pressed by pressWhen, a polling timer that finds the visible dialog among the
 * top-level windows and clicks once a condition holds. init() installs the real dialog and a stub
 * for starting programs that only counts calls, so a test can tell whether anything would have
 * run. The other tests build the dialog directly to check its texts across languages and its form
 * for package-manager installs.
 */
#include "services/translator.h"
#include "gui/SelfUpdateForm.h"
#include "update/InstallKind.h"
#include "update/UpdateInfo.h"
#include "support/TestHttpServer.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

template <typename T>
T *child(QWidget *window, const char *name)
{
    // Stops the whole test run with the control's name instead of letting a null pointer crash
    // later.
    T *widget = window->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Presses a button of the open update dialog once it is shown, or once
// ready() says so.
void pressWhen(const char *button, const std::function<bool(TfmSelfUpdate *)> &ready)
{
    // The timer has no parent and deletes itself after its one click; it polls every 10 ms because
    // the modal loop inside DoUpdate keeps the test from acting directly.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, button, ready] {
        TfmSelfUpdate *dialog = nullptr;
        // Takes the last visible TfmSelfUpdate among the top-level windows; until one is shown, or
        // while ready() is false, the tick does nothing.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && qobject_cast<TfmSelfUpdate *>(widget))
                dialog = qobject_cast<TfmSelfUpdate *>(widget);
        if (!dialog || !ready(dialog))
            return;
        timer->deleteLater();
        timer->stop();
        child<QPushButton>(dialog, button)->click();
    });
    timer->start(10);
}

} // namespace

class TestSelfUpdateDialog : public QObject
{
    Q_OBJECT

    TestHttpServer FServer;
    TSelfUpdater FUpdater;
    int FStarted = 0;

    quint16 check()
    {
        return FUpdater.DoUpdate(QStringLiteral("3.4.9.0"), FServer.Url(QStringLiteral("/quirlon.inf")),
                                 FServer.Url(QStringLiteral("/Quirlon.zip")), {QStringLiteral("setup")},
                                 QStringLiteral("Quirlon.zip"), QStringLiteral("https://example.com/download"));
    }

private Q_SLOTS:
    void init()
    {
        Translator().SetLanguage(QStringLiteral("en"));
        // A 400 KiB package sent 8 KiB every 30 ms arrives in 50 chunks, long enough for the test
        // to press Later while it is still downloading.
        const QByteArray package(400 * 1024, 'z');
        FServer.Serve(QStringLiteral("/quirlon.inf"),
                      {FormatUpdateInfo({QStringLiteral("3.4.10.0"), QStringLiteral("Faster reading"), package.size(),
                                         QByteArray("c2ln")})});
        TestHttpServer::Response slow{package};
        slow.chunk = 8 * 1024;
        slow.intervalMs = 30; // about 1.5 s in all
        FServer.Serve(QStringLiteral("/Quirlon.zip"), slow);
        // The updater shows the real dialog, while starting a program is stubbed to count calls
        // and report success, so nothing is ever launched.
        FUpdater.ShowUpdate = &TfmSelfUpdate::ShowUpdate;
        FUpdater.StartProgram = [this](const QString &, const QStringList &) { return ++FStarted > 0; };
    }

    void laterOnTheOfferChecksNothing()
    {
        // Later is pressed only once the offer shows the new version and the download page link,
        // so the test also checks what the offer displays.
        pressWhen("btLater", [](TfmSelfUpdate *dialog) {
            return child<QLabel>(dialog, "laVersion")->text() == QStringLiteral("New version 3.4.10.0 is available!") &&
                   child<QLabel>(dialog, "www")->text().contains(QStringLiteral("https://example.com/download"));
        });
        QCOMPARE(check(), TSelfUpdater::NotChecked);
        QCOMPARE(FStarted, 0);
    }

    // The window answers while the package arrives: the progress bar moves,
    // and "Later" stops the download, which deletes it and runs nothing.
    void laterStopsARunningDownload()
    {
        // Two pollers run side by side: this one presses Update as soon as the dialog appears.
        pressWhen("btUpdate", [](TfmSelfUpdate *) { return true; });
        int seen = -1;
        pressWhen("btLater", [&seen](TfmSelfUpdate *dialog) {
            auto *bar = child<QProgressBar>(dialog, "ProgressBar1");
            // Waits for a visible progress bar with some progress and a disabled Update button,
            // and records the value seen so the test can check it stopped partway.
            if (bar->isHidden() || bar->value() <= 0)
                return false;
            seen = bar->value();
            return !child<QPushButton>(dialog, "btUpdate")->isEnabled();
        });
        QCOMPARE(check(), TSelfUpdater::Failed);
        // A value strictly between 0 and 100 shows the bar moved while the download was still
        // under way.
        QVERIFY2(seen > 0 && seen < 100, qPrintable(QString::number(seen)));
        QCOMPARE(FStarted, 0);
        // The folder must have been named and then removed, so the check is not passed by an
        // updater that never made one.
        QVERIFY(!FUpdater.DownloadFolder().isEmpty());
        QVERIFY(!QFileInfo::exists(FUpdater.DownloadFolder()));
    }

    // The dialog takes the interface language when it opens and follows a
    // change while it is open; once closed, a change no longer reaches it.
    void textsFollowTheInterfaceLanguage()
    {
        const struct
        {
            const char *language;
            QString caption, version, details, update, later, systemUpdateStart;
        } cases[] = {
            {"de", QStringLiteral("Automatische Aktualisierung"), QStringLiteral("Neue Version 3.4.10.0 ist verfügbar!"),
             QStringLiteral("Weitere Einzelheiten:"), QStringLiteral("Jetzt aktualisieren"), QStringLiteral("Später"),
             QStringLiteral("Diese Kopie wurde über die Paketverwaltung")},
            {"fr", QStringLiteral("Mise à jour automatique"), QStringLiteral("La version 3.4.10.0 est disponible !"),
             QStringLiteral("Détails supplémentaires :"), QStringLiteral("Mettre à jour"), QStringLiteral("Plus tard"),
             QStringLiteral("Cette copie a été installée")},
            {"en", QStringLiteral("Auto Update"), QStringLiteral("New version 3.4.10.0 is available!"),
             QStringLiteral("Additional details:"), QStringLiteral("Update Now"), QStringLiteral("Later"),
             QStringLiteral("This copy was installed")},
        };
        // The dialog is built after German is set, so it must take the language already active
        // when it opens.
        Translator().SetLanguage(QString::fromLatin1(cases[0].language));
        {
            TfmSelfUpdate dialog({QStringLiteral("3.4.10.0"), QStringLiteral("Faster"), QStringLiteral("https://x"), true},
                                 [](auto, auto, auto) { return true; });
            // The first case sets German again, then French and English change the language while
            // the dialog is open, and each set of texts is checked.
            for (const auto &c : cases) {
                Translator().SetLanguage(QString::fromLatin1(c.language));
                QCOMPARE(dialog.windowTitle(), c.caption);
                QCOMPARE(child<QLabel>(&dialog, "laVersion")->text(), c.version);
                QCOMPARE(child<QLabel>(&dialog, "laDescription")->text(), c.details);
                QCOMPARE(child<QPushButton>(&dialog, "btUpdate")->text(), c.update);
                QCOMPARE(child<QPushButton>(&dialog, "btLater")->text(), c.later);
                QVERIFY(child<QLabel>(&dialog, "laSystemUpdate")->text().startsWith(c.systemUpdateStart));
            }
        }
        // These changes come after the dialog is destroyed at the end of the block above; the test
        // only needs them to run through without reaching the dead dialog.
        Translator().SetLanguage(QStringLiteral("de"));
        Translator().SetLanguage(QStringLiteral("en"));
    }

    void aPackageManagerInstallIsToldToUpdateThroughTheSystem()
    {
        // The fourth value false gives the package-manager form: Update is hidden and the
        // system-update message is shown instead.
        TfmSelfUpdate dialog({QStringLiteral("3.4.10.0"), QStringLiteral("Faster"), QStringLiteral("https://x"), false},
                             [](auto, auto, auto) { return true; });
        dialog.show();
        QVERIFY(child<QPushButton>(&dialog, "btUpdate")->isHidden());
        QVERIFY(!child<QLabel>(&dialog, "laSystemUpdate")->isHidden());
        QCOMPARE(child<QLabel>(&dialog, "laSystemUpdate")->text(), kPackageManagerUpdateMessage);

        // With true the same dialog offers Update and hides the system-update message.
        TfmSelfUpdate offer({QStringLiteral("3.4.10.0"), QStringLiteral("Faster"), QStringLiteral("https://x"), true},
                            [](auto, auto, auto) { return true; });
        offer.show();
        QVERIFY(!child<QPushButton>(&offer, "btUpdate")->isHidden());
        QVERIFY(child<QLabel>(&offer, "laSystemUpdate")->isHidden());
    }
};

QTEST_MAIN(TestSelfUpdateDialog)
#include "SelfUpdateDialog_test.moc"
