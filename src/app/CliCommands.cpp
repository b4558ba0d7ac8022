#include "app/CliCommands.h"

#include "app/CommandLine.h"
#include "app/ImportSession.h"
#include "app/OffsetAccounts.h"
#include "app/ReviewRows.h"
#include "app/StoredJournal.h"
#include "journal/JournalWords.h"
#include "journal/QBJParser.h"
#include "mapping/DetectionTrace.h"
#include "services/TerminalText.h"
#include "transactions/ParsedTransactionView.h"

#include <QFile>
#include <QTextStream>

namespace {

QTextStream &out()
{
    static QFile file;
    static QTextStream stream;
    if (!file.isOpen()) {
        (void)file.open(stdout, QIODevice::WriteOnly);
        stream.setDevice(&file);
        stream.setEncoding(QStringConverter::Utf8);
    }
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Most cells hold no control character, comma or quote: one look at each
// tells, and it goes in as it is.
bool plainCsvCell(const QString &cell)
{
    for (const QChar c : cell) {
        const char16_t unit = c.unicode();
        if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == u',' || unit == u'"')
            return false;
    }
    return true;
}

QString csvLine(const QStringList &cells)
{
    qsizetype length = cells.size();
    for (const QString &cell : cells)
        length += cell.size();
    QString line;
    line.reserve(length); // more only for a cell that is quoted or escaped
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += u',';
        const QString &cell = cells.at(i);
        if (plainCsvCell(cell))
            line += cell;
        else
            line += CsvField(VisibleControls(cell));
    }
    return line;
}

// Loads the inputs; refuses an output file, which only the conversion takes.
int loadInputs(TImportSession &session, const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        err() << "Name at least one input file." << Qt::endl;
        return ExitUsage;
    }
    return LoadFromCommandLine(session, arguments, false);
}

// Everything the Issues tab would list, in its order: the cells that cannot
// be read, the journal's issues, what the loads said about their sources, the
// rows left out for want of a date.
void printIssues(const TImportSession &session, TStoredJournal &journal)
{
    const auto print = [](int row, JournalSeverity severity, const QString &text) {
        err() << VisibleControls(IssueLine(row, int(severity), text)) << '\n';
    };
    // Cells that could not be read come first: they are what needs the user.
    journal.forEachUnreadableRow([&print](const TParsedTransaction &row) {
        for (const QString &fault : row.ReadFaults())
            print(row.Row(), JournalSeverity::Critical, fault);
    });
    TJournalCheckWalk checks(1, [&print](const TJournalIssue &issue) { print(issue.Row, issue.Severity, issue.Text); });
    journal.forEachLine([&checks](const TParsedTransaction &line) { checks.add(line); });
    checks.finish();
    for (const QString &warning : session.LoadWarnings())
        err() << VisibleControls(warning) << '\n';
    for (int row : journal.UndatedRows())
        print(row, JournalSeverity::Warning, IssueUndatedRowLeftOut());
}

} // namespace

QString CsvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

int RunPrint(TImportSession &session, const QStringList &arguments)
{
    session.PackRows();
    const int code = loadInputs(session, arguments);
    if (code != ExitOk && code != ExitNoTransactions)
        return code;
    out() << csvLine(ReviewHeader()) << '\n';
    TStoredJournal journal(session, false);
    const bool offsets = session.HasOffsetAccounts();
    const TStatementChoices choices = session.EffectiveStatementChoices();
    QStringList cells;
    // Each printed line names the offset account of its review row (the
    // statement's two lines share their row).
    const auto print = [&](const TParsedTransaction &t, const TParsedTransaction &row) {
        TParsedTransactionView::Row(t, true, cells);
        cells << (offsets ? ResolveOffsetAccount(row, choices).Name : QString());
        out() << csvLine(cells) << '\n';
    };
    // With a statement account chosen, the review shows the entries to be written.
    if (choices.HasStatementAccount())
        journal.forEachLineOfRow(print);
    else
        journal.forEachRow([&print](const TParsedTransaction &row) { print(row, row); });
    out().flush();
    printIssues(session, journal);
    err().flush();
    return code;
}

namespace {

void writeExplanation(const TDetectionTrace &trace, const TImportSession &session)
{
    const TCSVConfig &conf = session.conf();
    if (trace.IsEmpty() && !session.CurrentProfileName().isEmpty()) {
        err() << "Nothing was detected: the mapping comes from the profile \""
              << VisibleControls(session.CurrentProfileName()) << "\".\n";
    } else if (trace.IsEmpty()) {
        err() << "Nothing was detected: the input holds no columns to detect.\n";
    } else {
        // Column names come from the input, so each line shows its controls.
        for (const QString &line : trace.Text(conf).split(u'\n', Qt::SkipEmptyParts))
            err() << VisibleControls(line, TTabs::Keep) << '\n';
    }
    err().flush();
}

} // namespace

int RunDetect(TImportSession &session, const QStringList &arguments, bool explain)
{
    session.CollectIssueLines = false; // nobody reads them here
    TDetectionTrace trace;
    if (explain)
        session.DetectionTrace = &trace;
    const int code = loadInputs(session, arguments);
    session.DetectionTrace = nullptr;
    if (code != ExitOk && code != ExitNoTransactions)
        return code;
    if (explain)
        writeExplanation(trace, session);
    // A mapping that reads no transaction is no profile to keep.
    if (code == ExitNoTransactions)
        return code;
    // The very bytes a saved profile holds, so the output can be used as one.
    out().flush();
    auto *file = qobject_cast<QFileDevice *>(out().device());
    TCSVConfig conf = session.conf();
    StoreStatementChoices(session.EffectiveStatementChoices(), conf);
    file->write(ProfileFileBytes(conf));
    file->flush();
    return ExitOk;
}

int RunSource(TImportSession &session, const QStringList &arguments)
{
    session.CollectIssueLines = false;
    const int code = loadInputs(session, arguments);
    if (code != ExitOk && code != ExitNoTransactions)
        return code;
    // TABs stay: they are the separator of many sources, and harmless.
    for (const QString &line : session.SourceLines())
        out() << VisibleControls(line, TTabs::Keep) << '\n';
    out().flush();
    return ExitOk;
}
