#include "app/CommandLine.h"

#include "app/CommandLineInputs.h"
#include "app/CommandLineIssues.h"
#include "app/ImportSession.h"
#include "app/LoadResult.h"
#include "app/StoredJournal.h"
#include "journal/JournalDocument.h"
#include "journal/JournalWords.h"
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

void reportNotReady(const TIssueSummary &issues)
{
    ShowMessageBox(IssueReport(QStringLiteral("The file is not ready for conversion: ") + IssueCounts(issues) +
                                   QStringLiteral(". Nothing was written; fix the input, or add --force to write "
                                                  "anyway."),
                               issues),
                   MB_ICONERROR);
}

void reportWritten(const QString &output, const TIssueSummary &issues)
{
    if (issues.CriticalCount == 0 && issues.WarningCount == 0)
        return;
    ShowMessageBox(IssueReport(QStringLiteral("Wrote ") + output + QStringLiteral(" with ") + IssueCounts(issues) +
                                   u'.',
                               issues),
                   issues.CriticalCount > 0 ? MB_ICONERROR : MB_ICONINFORMATION);
}

// The journal is walked twice: once to check it and to collect what its
// head declares, and once more to write it when it may be written.
int convert(TImportSession &session, const QString &output, bool force)
{
    TStoredJournal journal(session);
    if (journal.isEmpty()) {
        ShowMessageBox(QStringLiteral("No transactions were loaded, so nothing was written to ") + output + u'.',
                       MB_ICONERROR);
        return ExitNoTransactions;
    }
    TIssueCollector collector(kIssuesShown);
    TJournalCheckWalk checks(1, collector.handler());
    TJournalWriter writer;
    journal.forEachLine([&](const TParsedTransaction &line) {
        checks.add(line);
        writer.collect(line);
    });
    checks.finish();
    const bool ready = collector.summary().CriticalCount == 0;
    for (int row : journal.UndatedRows())
        collector.add(row, JournalSeverity::Warning, IssueUndatedRowLeftOut());
    const TIssueSummary &issues = collector.summary();
    if (!force && !ready) {
        reportNotReady(issues);
        return ExitNotReady;
    }
    QString reason;
    const bool written = SaveJournalDocument(
        output,
        [&](IJournalLineSink &sink) {
            writer.writeHead(sink);
            journal.forEachLine([&](const TParsedTransaction &line) { writer.write(line); });
            writer.finish();
        },
        &reason);
    if (!written) {
        ShowMessageBox(QStringLiteral("Could not write ") + output + QStringLiteral(": ") + reason +
                           QStringLiteral(". An existing file of that name was kept."),
                       MB_ICONERROR);
        return ExitWriteFailed;
    }
    reportWritten(output, issues);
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

// The command line's own words for what the loading pipeline says: it names
// the file and points to the options that show more.
void useCommandLineMessages(TImportSession &session, const QString &input)
{
    session.Messages.NoTransactions = [input]() -> QString {
        return QStringLiteral("I could not find any transactions in ") + input +
               QStringLiteral(". quirlon --source shows its lines as loaded, quirlon --detect the columns found.");
    };
    session.Messages.CannotOpenWorkbook = [input](const QString &reason) { return WorkbookErrorText(input, reason); };
}

// The output must not be one of the files read: writing it would replace
// them with the journal.
QString outputProblem(const TCommandLineFiles &files, const TImportSession &session)
{
    QStringList read = files.Inputs;
    if (!files.Profile.isEmpty())
        read << session.ProfilePath(files.Profile);
    for (const QString &file : std::as_const(read))
        if (IsSameFile(files.Output, file))
            return QStringLiteral("The output ") + files.Output + QStringLiteral(" is the file ") + file +
                   QStringLiteral(", which it would replace. Name another output file; nothing was changed.");
    return QString();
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
    if (!files.Output.isEmpty()) {
        const QString problem = outputProblem(files, session);
        if (!problem.isEmpty()) {
            ShowMessageBox(problem, MB_ICONERROR);
            return ExitUsage;
        }
        session.CollectIssueLines = false;
        session.PackRows();
    }
    if (!files.Profile.isEmpty()) {
        session.SelectProfile(files.Profile);
        session.ReloadCSVFile();
    }
    int loaded = 0;
    for (const QString &input : files.Inputs) {
        const QString problem = InputProblem(input);
        if (!problem.isEmpty()) {
            ShowMessageBox(QStringLiteral("Skipped ") + input + QStringLiteral(": ") + problem, MB_ICONINFORMATION);
            continue;
        }
        useCommandLineMessages(session, input);
        session.FileNameBox = input;
        reportLoad(input, session.LoadSourceFile(input), !files.Output.isEmpty());
        ++loaded;
    }
    if (loaded == 0) {
        ShowMessageBox(QStringLiteral("No input file found."), MB_ICONERROR);
        return ExitNoInput;
    }
    if (files.Output.isEmpty())
        return session.RowCount() == 0 ? ExitNoTransactions : ExitOk;
    return convert(session, files.Output, force);
}
