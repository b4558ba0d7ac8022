#include "app/CliCommands.h"

#include "app/CommandLine.h"
#include "app/ImportSession.h"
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
    out() << csvLine(TParsedTransactionView::Header()) << '\n';
    QStringList cells;
    for (const TReviewRow &row : session.ReviewRows())
        out() << csvLine(TParsedTransactionView::Row(*row.Transaction, true, cells)) << '\n';
    out().flush();
    for (const QString &issue : session.Issues())
        err() << VisibleControls(issue) << '\n';
    err().flush();
    return code;
}

int RunDetect(TImportSession &session, const QStringList &arguments)
{
    session.CollectIssueLines = false; // nobody reads them here
    const int code = loadInputs(session, arguments);
    if (code != ExitOk && code != ExitNoTransactions)
        return code;
    // The very bytes a saved profile holds, so the output can be used as one.
    out().flush();
    auto *file = qobject_cast<QFileDevice *>(out().device());
    file->write(ProfileFileBytes(session.conf()));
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
