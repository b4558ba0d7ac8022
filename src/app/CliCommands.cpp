#include "app/CliCommands.h"

#include "app/CommandLine.h"
#include "app/ImportSession.h"
#include "app/ReviewRows.h"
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

QString csvLine(const QStringList &cells)
{
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += u',';
        line += CsvField(VisibleControls(cells.at(i)));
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

// With a statement account chosen, the review shows the entries to be written.
QList<TParsedTransaction *> printedRows(const TImportSession &session)
{
    if (session.EffectiveStatementChoices().HasStatementAccount())
        return session.PrepareTransactionList();
    QList<TParsedTransaction *> rows;
    rows.reserve(session.ReviewRows().size());
    for (const TReviewRow &row : session.ReviewRows())
        rows << row.Transaction;
    return rows;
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
    const int code = loadInputs(session, arguments);
    if (code != ExitOk && code != ExitNoTransactions)
        return code;
    out() << csvLine(ReviewHeader()) << '\n';
    // Each printed line names the offset account of its review row (the
    // statement's two lines share their row's number).
    const QList<TReviewRow> &reviewRows = std::as_const(session).ReviewRows();
    QHash<int, int> reviewRowOf;
    for (int i = 0; i < reviewRows.size(); ++i)
        reviewRowOf.insert(reviewRows.at(i).Transaction->Row(), i);
    QStringList cells;
    for (const TParsedTransaction *t : printedRows(session)) {
        TParsedTransactionView::Row(*t, true, cells);
        cells << session.CellText(reviewRowOf.value(t->Row(), -1), ReviewOffsetColumn());
        out() << csvLine(cells) << '\n';
    }
    out().flush();
    for (const QString &issue : session.Issues())
        err() << VisibleControls(issue) << '\n';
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
