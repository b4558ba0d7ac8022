#include "app/CommandLine.h"

#include "app/ImportSession.h"
#include "app/LoadResult.h"
#include "journal/QBJParser.h"
#include "services/desktop.h"

#include <QFileInfo>

namespace {

const QString kJournalExtension = QStringLiteral(".qbj");

QString lowerExtension(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

// A million-row file can have a million issues; the first ones tell the story.
constexpr qsizetype kIssuesShown = 20;

void reportCriticalIssues(const QList<TParsedTransaction *> &list)
{
    QStringList issues;
    CheckJournalEntries(list, &issues, 9);
    QString text = kNotReadyMessage;
    for (qsizetype i = 0; i < qMin(issues.size(), kIssuesShown); ++i)
        text += u'\n' + issues.at(i);
    if (issues.size() > kIssuesShown)
        text += QStringLiteral("\n... and ") + QString::number(issues.size() - kIssuesShown) +
                QStringLiteral(" more. Use --print to see them all, or --force to write anyway.");
    ShowMessageBox(text, MB_ICONERROR);
}

int convert(TImportSession &session, const QString &output, bool force)
{
    const QList<TParsedTransaction *> list = session.PrepareTransactionList();
    if (list.isEmpty()) {
        ShowMessageBox(QStringLiteral("No transactions were loaded, so nothing was written to ") + output + u'.',
                       MB_ICONERROR);
        return ExitNoTransactions;
    }
    if (!force && !IsJournalReady(list, 9)) {
        reportCriticalIssues(list);
        return ExitNotReady;
    }
    if (!SaveJournalFile(output, list)) {
        ShowMessageBox(QStringLiteral("Could not write ") + output +
                           QStringLiteral(". Check that its folder exists and can be written to."),
                       MB_ICONERROR);
        return ExitWriteFailed;
    }
    return ExitOk;
}

// The profile a load used, or why detection read the file instead.
void reportProfileUse(const QString &input, const TLoadResult &result, bool converting)
{
    const QString name = QFileInfo(input).fileName();
    if (!result.ProfileProblem.isEmpty())
        ShowMessageBox(result.ProfileProblem + QStringLiteral(" Columns of ") + name +
                           QStringLiteral(" were detected instead."),
                       MB_ICONERROR);
    else if (result.DetectionTookOver)
        ShowMessageBox(QStringLiteral("Profile \"") + result.DroppedProfile +
                           QStringLiteral("\" found no transactions in ") + name +
                           QStringLiteral("; its columns were detected instead."),
                       MB_ICONINFORMATION);
    else if (converting && result.UsedProfile.isEmpty())
        ShowMessageBox(name + QStringLiteral(": columns detected, no profile."), MB_ICONINFORMATION);
    else if (converting)
        ShowMessageBox(name + QStringLiteral(": profile \"") + result.UsedProfile + QStringLiteral("\" used."),
                       MB_ICONINFORMATION);
}

void reportLoad(const QString &input, const TLoadResult &result, bool converting)
{
    if (result.Outcome != TLoadOutcome::Failed)
        reportProfileUse(input, result, converting);
    if (!result.Message.isEmpty())
        ShowMessageBox(result.Message, result.MessageFlags);
}

} // namespace

bool &SetupConsumed()
{
    static bool consumed = false;
    return consumed;
}

bool isCommandLineQuiet(const QStringList &arguments)
{
    return !SetupConsumed() && arguments.size() >= 2 && lowerExtension(arguments.last()) == kJournalExtension;
}

TCommandLineFiles SplitCommandLineFiles(const QStringList &arguments, const TImportSession &session)
{
    TCommandLineFiles files;
    if (SetupConsumed() || arguments.isEmpty())
        return files;
    qsizetype first = 0;
    qsizetype last = arguments.size() - 1;
    if (!arguments.first().isEmpty() && session.ProfileExists(arguments.first())) {
        files.Profile = arguments.first();
        first = 1;
    }
    if (first < last && lowerExtension(arguments.at(last)) == kJournalExtension) {
        files.Output = arguments.at(last);
        --last;
    }
    for (qsizetype i = first; i <= last; ++i)
        files.Inputs << arguments.at(i);
    return files;
}

int LoadFromCommandLine(TImportSession &session, const QStringList &arguments, bool force)
{
    const TCommandLineFiles files = SplitCommandLineFiles(arguments, session);
    if (!files.Output.isEmpty())
        session.CollectIssueLines = false;
    if (!files.Profile.isEmpty()) {
        session.SelectProfile(files.Profile);
        session.ReloadCSVFile();
    }
    int loaded = 0;
    for (const QString &input : files.Inputs) {
        if (!QFileInfo(input).isFile()) {
            ShowMessageBox(QStringLiteral("Skipped ") + input + QStringLiteral(": no such file."),
                           MB_ICONINFORMATION);
            continue;
        }
        session.FileNameBox = input;
        reportLoad(input, session.LoadSourceFile(input), !files.Output.isEmpty());
        ++loaded;
    }
    if (loaded == 0) {
        ShowMessageBox(QStringLiteral("No input file found."), MB_ICONERROR);
        return ExitNoInput;
    }
    if (files.Output.isEmpty())
        return session.ReviewRows().isEmpty() ? ExitNoTransactions : ExitOk;
    return convert(session, files.Output, force);
}
