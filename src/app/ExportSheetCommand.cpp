/*
 * Runs the sheet export command. It parses the book name and delimiter, then refuses a file that
 * is missing, cannot be read or is larger than kMaxBookBytes. It asks ExportActiveSheet for the
 * active sheet as delimited text and writes that to standard output as UTF-8. When the book turns
 * out to be delimited text, textAsSheet re-splits it with the requested delimiter instead.
 * Messages go to standard error, and the return value is one of the command line's exit codes.
 */
#include "app/ExportSheetCommand.h"

#include "app/CommandLine.h"
#include "app/CommandLineInputs.h"
#include "services/CodePage.h"
#include "services/TerminalText.h"
#include "source/workbook/NumberFormat.h"
#include "source/workbook/SheetGrid.h"
#include "source/workbook/WorkbookExport.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>

#include <cstdio>

namespace {

const QString kExportOption = QStringLiteral("--export-sheet");
const QString kSeparatorOption = QStringLiteral("--separator");
constexpr qint64 kMegabyte = 1024 * 1024;
// A book is read whole into memory. One of more bytes than the longest sheet
// text exported has characters is refused before that.
constexpr qint64 kMaxBookBytes = TSheetGrid::kMaxDelimitedLength;

struct TExportRequest
{
    QString fileName;
    QChar delimiter = u',';
};

QChar delimiterFromText(const QString &text)
{
    // "tab" in any case, or a literal backslash-t, gives a tab. Any other text uses only its first
    // character, and an empty text keeps the comma; for example, ";;" gives ';'.
    if (text.compare(QStringLiteral("tab"), Qt::CaseInsensitive) == 0 || text == u"\\t")
        return u'\t';
    return text.isEmpty() ? QChar(u',') : text.at(0);
}

bool parseArguments(const QStringList &arguments, TExportRequest &request)
{
    // Later options override earlier ones. An option given last, with no value after it, is
    // ignored.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == kExportOption && i + 1 < arguments.size())
            request.fileName = arguments.at(++i);
        else if (argument == kSeparatorOption && i + 1 < arguments.size())
            request.delimiter = delimiterFromText(arguments.at(++i));
        else if (argument.startsWith(kSeparatorOption + u'='))
            request.delimiter = delimiterFromText(argument.mid(kSeparatorOption.size() + 1));
    }
    return !request.fileName.isEmpty();
}

// A byte order mark decides; otherwise UTF-8 when the bytes are valid UTF-8,
// else the 8-bit code page.
QString decodeText(const QByteArray &bytes)
{
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return decoder.decode(bytes);
    }
    // Stateless decoding of the whole buffer lets hasError tell whether any byte was invalid. If
    // so, the bytes are decoded again from scratch through DecodeAnsi.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? DecodeAnsi(bytes) : text;
}

// A text file with a workbook extension, re-cut with the requested delimiter.
// Such exports are tab- or delimiter-separated lines without quoting. Fails,
// with the reason, where the sheet would be cut short.
bool textAsSheet(const QString &fileName, QChar delimiter, QString &text, QString &error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    text = decodeText(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The order matters: replacing \r first would turn each \r\n into two breaks, with an empty
    // row between them.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // A tab anywhere makes the whole file tab-separated; otherwise lines are split on the
    // requested delimiter. Cells are not unquoted, so a quoted delimiter still splits its cell.
    const QChar separator = text.contains(u'\t') ? QChar(u'\t') : delimiter;
    TSheetGrid grid;
    for (int row = 0; row < lines.size(); ++row) {
        const QStringList cells = lines.at(row).split(separator);
        for (int column = 0; column < cells.size(); ++column)
            grid.SetCell(row, column, cells.at(column));
    }
    if (grid.IsTooLarge()) {
        error = grid.TooLargeReason();
        return false;
    }
    text = grid.ToDelimitedText(delimiter);
    return true;
}

void writeUtf8(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// File names reach the terminal made visible.
void writeMessage(const QString &text)
{
    writeUtf8(stderr, VisibleMessage(text) + u'\n');
}

} // namespace

int RunExportSheet(const QStringList &arguments)
{
    TExportRequest request;
    if (!parseArguments(arguments, request)) {
        writeUtf8(stderr, QStringLiteral("usage: quirlon --export-sheet BOOK [--separator X]\n"));
        return ExitUsage;
    }
    const QString problem = FileProblem(request.fileName);
    if (!problem.isEmpty()) {
        writeMessage(request.fileName + QStringLiteral(": ") + problem);
        return ExitNoInput;
    }
    // The size is checked before anything is read. The message rounds the limit down to whole
    // megabytes.
    if (QFileInfo(request.fileName).size() > kMaxBookBytes) {
        writeMessage(WorkbookErrorText(request.fileName, QStringLiteral("it is larger than ") +
                                                             QString::number(kMaxBookBytes / kMegabyte) +
                                                             QStringLiteral(" MB")));
        return ExitNoTransactions;
    }
    const TShortDateFormatGuard shortDates;
    QString text;
    QString error;
    TWorkbookContent content = TWorkbookContent::Unknown;
    if (!ExportActiveSheet(request.fileName, request.delimiter, text, error, &content)) {
        // Only a book that ExportActiveSheet reports as delimited text gets this second try; any
        // other failure ends the run with its own reason.
        if (content != TWorkbookContent::DelimitedText) {
            writeMessage(WorkbookErrorText(request.fileName, error));
            return ExitNoTransactions;
        }
        if (!textAsSheet(request.fileName, request.delimiter, text, error)) {
            writeMessage(WorkbookErrorText(request.fileName, error));
            return ExitNoTransactions;
        }
    }
    writeUtf8(stdout, text);
    return ExitOk;
}
