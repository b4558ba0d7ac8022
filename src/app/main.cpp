#include "app/CliCommands.h"
#include "app/CommandLine.h"
#include "app/ExportSheetCommand.h"
#include "app/HeapTuning.h"
#include "app/ImportSession.h"
#include "app/QuietHistory.h"
#include "app/QuietStart.h"
#include "app/StatementOptions.h"
#include "gui/MainWindow.h"
#include "gui/MainWindowDialogs.h"
#include "services/Clock.h"
#include "services/TerminalText.h"
#include "services/app3.h"
#include "services/desktop.h"
#include "services/settings_helper.h"
#include "update/ProgramLock.h"
#include "update/SetupHandOff.h"
#include "update/SetupMode.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

void addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Converts bank, card and accounting exports into a .qbj journal import file.\n"
        "  quirlon [options] [profile] input... out.qbj   convert quietly\n"
        "  quirlon --print [profile] input...             review rows as CSV, issues on stderr\n"
        "  quirlon --detect [--explain] input             the detected mapping as a profile\n"
        "  quirlon --source input                         the source lines as loaded\n"
        "  quirlon --export-sheet book.xlsx               the active sheet as delimited text"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("print"), QStringLiteral("Print the review rows as CSV.")},
        {QStringLiteral("detect"), QStringLiteral("Print the detected mapping.")},
        {QStringLiteral("explain"),
         QStringLiteral("With --detect: say on standard error why each column was chosen and which lost.")},
        {QStringLiteral("source"), QStringLiteral("Print the source lines as loaded.")},
        {QStringLiteral("export-sheet"), QStringLiteral("Print a workbook's active sheet.")},
        {QStringLiteral("separator"), QStringLiteral("Delimiter for --export-sheet (default ,)."),
         QStringLiteral("char")},
        {QStringLiteral("encoding"),
         QStringLiteral("Input encoding: auto, ansi, utf8, unicode, polish, hebrew, japanese."),
         QStringLiteral("name")},
        {QStringLiteral("date-order"), QStringLiteral("Input date order: M/D/Y, D/M/Y or Y/M/D."),
         QStringLiteral("order")},
        {QStringLiteral("year"), QStringLiteral("Year for dates written without one."), QStringLiteral("year")},
        {QStringLiteral("parse-as-is"), QStringLiteral("Do not look for a header row or title lines.")},
        {QStringLiteral("force"), QStringLiteral("Write the journal despite Critical issues.")},
    });
    AddStatementOptions(parser);
    AddHistoryOptions(parser);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("[profile] input... [out.qbj]"));
}

int dispatch(const QCommandLineParser &parser, TImportSession &session)
{
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(QStringLiteral("export-sheet")))
        return RunExportSheet(QCoreApplication::arguments().mid(1));
    if (parser.isSet(QStringLiteral("print")))
        return RunPrint(session, files);
    if (parser.isSet(QStringLiteral("detect")))
        return RunDetect(session, files, parser.isSet(QStringLiteral("explain")));
    if (parser.isSet(QStringLiteral("explain"))) {
        QTextStream(stderr) << "--explain works with --detect: quirlon --detect --explain input\n";
        return ExitUsage;
    }
    if (parser.isSet(QStringLiteral("source")))
        return RunSource(session, files);
    if (isCommandLineQuiet(files))
        return LoadFromCommandLine(session, files, parser.isSet(QStringLiteral("force")));
    QTextStream(stderr) << parser.helpText()
                        << "\nTo convert, name an output file ending in .qbj after the inputs.\n";
    return files.isEmpty() ? ExitOk : ExitUsage;
}

// Reproducible runs for golden files: QUIRLON_FIXED_CLOCK=YYYY-MM-DD fixes
// today, the year, the tick counter and the GUID.
void installFixedClockFromEnvironment()
{
    static TFixedClock fixed;
    const QDate today = QDate::fromString(qEnvironmentVariable("QUIRLON_FIXED_CLOCK"), Qt::ISODate);
    if (!today.isValid())
        return;
    fixed.today = today;
    SetClock(&fixed);
}

// Handing a gigabyte of small objects back one by one would only delay the
// end of a big conversion, so the process ends without it once its output is
// out. Sanitizer builds free everything, so their leak check sees it all.
int finish(int exitCode)
{
#if !defined(__SANITIZE_ADDRESS__)
    std::fflush(nullptr);
    std::_Exit(exitCode);
#endif
    return exitCode;
}

// The window opens when the command line asks for no other work: no options
// and no output journal, only the files to load (and a profile before them).
bool opensWindow(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments) || !parser.optionNames().isEmpty())
        return false;
    return !isCommandLineQuiet(parser.positionalArguments());
}

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void nameApplication()
{
    installFixedClockFromEnvironment();
    QCoreApplication::setApplicationName(QStringLiteral("Quirlon"));
    InitAppInfo();
    QCoreApplication::setApplicationVersion(GetAppVersion());
}

// Without a display the window cannot open; say so instead of letting the
// platform plugin abort the process.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// notice, when not empty, is shown before the window opens.
int runWindow(int argc, char *argv[], const QString &notice = QString())
{
    if (!hasDisplay()) {
        QTextStream(stderr) << "No display to open the window on. To convert without it, name an output file "
                               "ending in .qbj after the inputs; see quirlon --help.\n";
        return ExitUsage;
    }
    QApplication app(argc, argv);
    nameApplication();
    if (!notice.isEmpty())
        WindowDialogs().messageBox(nullptr, notice, MB_ICONERROR, QCoreApplication::applicationName());
    const TProgramLock running(QCoreApplication::applicationFilePath());
    return RunMainWindow(QCoreApplication::arguments().mid(1));
}

// The updater hands over to the program it extracted with kSetupOption and
// the old program's path: it copies itself over that file and starts it.
// A refused hand-off is a usage error that changes nothing. A failed one says
// why; under pkexec it ends there (the user's process that asked tells the
// user), otherwise the window opens with the command line spent.
std::optional<int> runSetupHandOff(int argc, char *argv[])
{
    const TSetupHandOff handOff = ReadSetupHandOff(argumentsOf(argc, argv), RunningProgramPath(), SetupUser());
    if (!handOff.requested)
        return std::nullopt;
    if (!handOff.refusal.isEmpty()) {
        QTextStream(stderr) << VisibleMessage(handOff.refusal) << '\n';
        return ExitUsage;
    }
    if (!RunsUnderPkexec())
        InitSettingsStorage(QStringLiteral("Quirlon")); // "PkexecPath"
    const TSetupOutcome outcome = RunSetup(RunningProgramPath(), handOff.target);
    if (outcome.done)
        return ExitOk;
    QTextStream(stderr) << VisibleMessage(outcome.error) << '\n';
    if (RunsUnderPkexec())
        return ExitWriteFailed;
    SetupConsumed() = true;
    return runWindow(argc, argv, outcome.error);
}

} // namespace

int main(int argc, char *argv[])
{
    RestartWithHugePageHeap(argv);
    if (const std::optional<int> setup = runSetupHandOff(argc, argv))
        return *setup;
    if (opensWindow(argumentsOf(argc, argv)))
        return runWindow(argc, argv);
    QCoreApplication app(argc, argv);
    nameApplication();
    QCommandLineParser parser;
    addOptions(parser);
    parser.process(app);

    TImportSession session;
    QString error;
    if (!PrepareQuietSession(session, parser, error) ||
        !ApplyStatementOptions(parser, session.StatementChoices, error)) {
        QTextStream(stderr) << VisibleMessage(error) << '\n';
        return ExitUsage;
    }
    return finish(dispatch(parser, session));
}
