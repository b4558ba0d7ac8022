#include "app/CommandLine.h"

#include "app/CommandLineInputs.h"
#include "app/CommandLineIssues.h"
#include "app/ImportSession.h"
#include "app/LoadResult.h"
#include "app/QuietHistory.h"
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

// Why the journal would book nothing, or empty when it books something. A
// journal without a single entry is no conversion.
QString nothingToBook(const TImportSession &session, const TStoredJournal &journal)
{
    if (session.RowCount() == 0)
        return QStringLiteral("No transactions were loaded");
    if (journal.isEmpty())
        return QStringLiteral("Every row was left out (rows without a date, rows with cells that cannot be read)");
    if (!journal.booksAmount())
        return QStringLiteral("No row has an amount to book: each is empty, zero or cannot be read");
    return QString();
}

// The one place that decides how a conversion ends: each outcome that
// writes nothing has its exit code here, in the order they are tested. The
// journal is walked twice: once to check it and to collect what its head
// declares, and once more to write it when it may be written.
int convert(TImportSession &session, const QString &output, bool force, TQuietHistory &history)
{
    // Rows converted before are left out first: they count as not booked.
    if (const int code = history.LeaveOutConverted(); code != ExitOk)
        return code;
    // Forced, rows with cells that cannot be read are left out and named,
    // never booked with a guessed amount or date.
    TStoredJournal journal(session, force);
    TIssueCollector collector(kIssuesShown);
    journal.forEachUnreadableRow([&collector](const TParsedTransaction &row) {
        for (const QString &fault : row.ReadFaults())
            collector.add(row.Row(), JournalSeverity::Critical, fault);
    });
    const bool unreadable = collector.summary().CriticalCount > 0;
    journal.forEachLeftOutRow([&collector](const TParsedTransaction &row) {
        collector.add(row.Row(), JournalSeverity::Warning, IssueRowLeftOut() + row.ReadFaults().join(u"; "));
    });
    const auto addUndated = [&] {
        for (int row : journal.UndatedRows())
            collector.add(row, JournalSeverity::Warning, IssueUndatedRowLeftOut());
    };
    if (const QString why = nothingToBook(session, journal); !why.isEmpty()) {
        addUndated();
        ShowMessageBox(IssueReport(why + QStringLiteral(", so nothing was written to ") + output + u'.',
                                   collector.summary()),
                       MB_ICONERROR);
        return ExitNoTransactions;
    }
    const qsizetype criticalsBefore = collector.summary().CriticalCount;
    TJournalCheckWalk checks(1, collector.handler());
    TJournalWriter writer;
    journal.forEachLine([&](const TParsedTransaction &line) {
        checks.add(line);
        writer.collect(line);
    });
    checks.finish();
    const bool ready = !unreadable && collector.summary().CriticalCount == criticalsBefore;
    addUndated();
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
            journal.forEachLine([&writer](const TParsedTransaction &line) { writer.write(line); });
            writer.finish();
        },
        &reason);
    if (!written) {
        ShowMessageBox(QStringLiteral("Could not write ") + output + QStringLiteral(": ") + reason +
                           QStringLiteral(". An existing file of that name was kept."),
                       MB_ICONERROR);
        return ExitWriteFailed;
    }
    history.Written(output);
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

namespace {

// A profile is named by its name alone: "../other" or "/x" would reach a
// file outside the profiles folder.
bool holdsPath(const QString &argument)
{
    return argument.contains(u'/') || argument == u"." || argument == u"..";
}

bool hasInputExtension(const QString &argument)
{
    return QFileInfo(argument).fileName().contains(u'.') && SourceKindOf(argument) != TSourceKind::None;
}

QString profileList(const TImportSession &session)
{
    QStringList names = session.ProfileItems();
    if (!names.isEmpty())
        names.removeFirst(); // "[auto]"
    if (names.isEmpty())
        return QStringLiteral("There are no profiles in ") + session.ProfilesFolder() + u'.';
    return QStringLiteral("Profiles: ") + names.join(QStringLiteral(", ")) + u'.';
}

// Why the first argument is no profile although it can only mean one, or
// empty when it is a profile or an input.
QString profileArgumentProblem(const QString &argument, bool aloneBeforeOutput, const TImportSession &session)
{
    if (holdsPath(argument))
        return QFileInfo::exists(session.ProfilePath(argument))
                   ? u'"' + argument + QStringLiteral("\" is no profile name: a profile is named by its name alone, "
                                                     "without a folder. ") + profileList(session)
                   : QString();
    if (aloneBeforeOutput || QFileInfo::exists(argument) || hasInputExtension(argument))
        return QString();
    return QStringLiteral("There is no profile named \"") + argument + QStringLiteral("\". ") + profileList(session);
}

// Two names of one file would book its rows twice.
QString repeatedInput(const QStringList &inputs)
{
    for (qsizetype i = 0; i < inputs.size(); ++i)
        for (qsizetype k = 0; k < i; ++k)
            if (IsSameFile(inputs.at(k), inputs.at(i)))
                return QStringLiteral("The file ") + inputs.at(k) + QStringLiteral(" is named twice (also as ") +
                       inputs.at(i) + QStringLiteral("), which would book its rows twice. Name each file once.");
    return QString();
}

// Every input is checked before any is read: a run that converts only some
// of the files it was given would pass for the whole.
bool inputsReadable(const QStringList &inputs)
{
    QStringList problems;
    for (const QString &input : inputs)
        if (const QString problem = InputProblem(input); !problem.isEmpty())
            problems << QStringLiteral("Cannot read ") + input + QStringLiteral(": ") + problem;
    if (problems.isEmpty())
        return true;
    problems << (problems.size() == inputs.size()
                     ? QStringLiteral("No input file found.")
                     : QStringLiteral("Nothing was converted: name only files that can be read."));
    ShowMessageBox(problems.join(u'\n'), MB_ICONERROR);
    return false;
}

} // namespace

TCommandLineFiles SplitCommandLineFiles(const QStringList &arguments, const TImportSession &session)
{
    TCommandLineFiles files;
    if (SetupConsumed() || arguments.isEmpty())
        return files;
    qsizetype first = 0;
    qsizetype last = arguments.size() - 1;
    const QString &argument = arguments.first();
    if (!argument.isEmpty() && !holdsPath(argument) && session.ProfileExists(argument)) {
        files.Profile = argument;
        first = 1;
    }
    if (first < last && lowerExtension(arguments.at(last)) == kJournalExtension) {
        files.Output = arguments.at(last);
        --last;
    }
    if (files.Profile.isEmpty() && !argument.isEmpty())
        files.Problem = profileArgumentProblem(argument, first == last, session);
    for (qsizetype i = first; i <= last; ++i)
        files.Inputs << arguments.at(i);
    return files;
}

int LoadFromCommandLine(TImportSession &session, const QStringList &arguments, bool force)
{
    const TCommandLineFiles files = SplitCommandLineFiles(arguments, session);
    QString problem = files.Problem;
    if (problem.isEmpty() && !files.Output.isEmpty())
        problem = outputProblem(files, session);
    if (problem.isEmpty())
        problem = repeatedInput(files.Inputs);
    if (!problem.isEmpty()) {
        ShowMessageBox(problem, MB_ICONERROR);
        return ExitUsage;
    }
    if (files.Inputs.isEmpty()) {
        ShowMessageBox(QStringLiteral("No input file found."), MB_ICONERROR);
        return ExitNoInput;
    }
    if (!inputsReadable(files.Inputs))
        return ExitNoInput;
    if (!files.Output.isEmpty()) {
        session.CollectIssueLines = false;
        session.PackRows();
    }
    if (!files.Profile.isEmpty()) {
        session.SelectProfile(files.Profile);
        session.ReloadCSVFile();
    }
    QStringList failed;
    TQuietHistory history(session);
    for (const QString &input : files.Inputs) {
        useCommandLineMessages(session, input);
        session.FileNameBox = input;
        const TLoadResult result = session.LoadSourceFile(input);
        reportLoad(input, result, !files.Output.isEmpty());
        if (result.Outcome == TLoadOutcome::Failed)
            failed << input;
        history.Loaded(input);
    }
    // A run without the inputs that could not be read would pass a part
    // for the whole.
    if (!failed.isEmpty() && files.Inputs.size() > 1) {
        ShowMessageBox(QStringLiteral("Nothing was converted, as ") + failed.join(QStringLiteral(", ")) +
                           QStringLiteral(" could not be read."),
                       MB_ICONERROR);
        return ExitNoTransactions;
    }
    if (files.Output.isEmpty())
        return session.RowCount() == 0 ? ExitNoTransactions : ExitOk;
    return convert(session, files.Output, force, history);
}
