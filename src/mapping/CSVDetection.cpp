/*
 * Guesses a full column mapping for source lines that have no profile and, when a trace is passed,
 * records why each choice was made. DetectCSVConfig detects the separator and hands over to
 * DetectCSVConfigWithSeparator. That function clears the mapping, fixes the start line and header
 * flag, and names columns first by header and then by content. It then runs correction passes in a
 * fixed order, ending with the text columns. A process-wide "parse as is" flag, set through
 * SetNoBodyDetection, skips header detection; the trace reads it too. The explain helpers run only
 * with a trace, after the mapping is final; they take the mapping const and only add notes.
 */
#include "mapping/CSVDetection.h"

#include "mapping/AccountPairDetection.h"
#include "mapping/CSVConfig.h"
#include "mapping/ColumnEvidence.h"
#include "mapping/DetectionTrace.h"
#include "mapping/StatementColumnMatches.h"
#include "mapping/TextColumns.h"
#include "services/RegionalSettings.h"
#include "source/LineSplitter.h"
#include "transactions/AmountHelper.h"
#include "transactions/DateHelper.h"
#include "transactions/DateTables.h"
#include "transactions/StatedPeriod.h"
#include "transactions/SummaryRows.h"
#include "transactions/TransactionParser.h"
#include "transactions/TransactionWords.h"
#include "transactions/TypeColumnSides.h"

#include <QDate>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A function-local static, so one flag is shared by every caller in the process from the first
// call on; in this file only the two functions below reach it.
bool &noBodyDetection()
{
    static bool value = false;
    return value;
}

} // namespace

void SetNoBodyDetection(bool value)
{
    noBodyDetection() = value;
}

bool NoBodyDetection()
{
    return noBodyDetection();
}

namespace {

// Parse as is wins over the header flag. Without a header, a start line of 0 is shown as 1 through
// qMax.
void explainLayout(const TCSVConfig &conf, TDetectionTrace &trace)
{
    trace.Note(QStringLiteral("Separator: \"") + conf.CFieldSeparator + u'"');
    if (NoBodyDetection())
        trace.Note(QStringLiteral("Parse as is: no header row, rows from line 1"));
    else if (conf.CHasHeader)
        trace.Note(QStringLiteral("Header row: line ") + QString::number(conf.StartLine));
    else
        trace.Note(QStringLiteral("No header row: rows from line ") + QString::number(qMax(conf.StartLine, 1)));
}

// Dates without a year take theirs from the period a title line states.
void explainStatedYear(const QStringList &lines, const TCSVConfig &conf, TDetectionTrace &trace)
{
    // Notes only when a date column is mapped, a title line gave a valid period end, and the year
    // given to dates without one still equals the current year. Rows start after the header line
    // when there is one.
    const TStatedPeriod period = StatedPeriod(lines, TableLine(conf));
    if (conf.DateField.isEmpty() || !period.End.isValid()
        || TDateHelper::GetYearIfMissing() != TDateHelper::GetCurrentYear())
        return;
    QStringList names;
    BuildColumnNames(lines, names, conf);
    const int date = TColumnIndex(names).indexOf(conf.DateField);
    const qsizetype first = TableLine(conf) + (conf.CHasHeader ? 1 : 0);
    for (const QStringList &cells : EvidenceRows(lines, first, conf.CFieldSeparator, names.size())) {
        const QString cell = EvidenceCell(cells, date);
        double serial = 0;
        // A cell that fails to convert with -1 as the last argument but converts with 0 is taken
        // as a date without a year. The first such cell adds the note and ends the scan.
        if (!cell.isEmpty() && !TDateHelper::ConvertDate(cell, serial, conf.CDateFormat, -1)
            && TDateHelper::ConvertDate(cell, serial, conf.CDateFormat, 0)) {
            trace.Note(QStringLiteral("Dates without a year: the latest year that puts them on or before ")
                       + period.End.toString(Qt::ISODate) + QStringLiteral(", the end of the period line ")
                       + QString::number(period.Line) + QStringLiteral(" states"));
            return;
        }
    }
}

// True when the text reads as a date in both day-month orders with two
// different dates, so it proves neither; a date that proves one sets proves.
bool leavesOrderOpen(const QString &cell, bool &proves)
{
    // If either order fails to convert, the cell is no date and leaves nothing open. Serials count
    // days from 1899-12-30. Example: "03/04/2024" gives 4 March one way and 3 April the other, two
    // serials, so the order stays open. "05/05/2024" gives one serial but day equals month, so it
    // proves nothing. One serial with day and month different means the text fixes its own order;
    // proves then stays set for the calls that follow.
    double monthFirst = 0, dayFirst = 0;
    if (!TDateHelper::ConvertDate(cell, monthFirst, QStringLiteral("m/d/y"), 0)
        || !TDateHelper::ConvertDate(cell, dayFirst, QStringLiteral("d/m/y"), 0))
        return false;
    const QDate date = QDate(1899, 12, 30).addDays(qint64(monthFirst));
    proves = proves || (monthFirst == dayFirst && date.day() != date.month());
    return monthFirst != dayFirst;
}

// No date proves the day-month order and the amounts have a decimal comma:
// the rows read day first.
void explainDayFirst(const QStringList &lines, const TCSVConfig &conf, TDetectionTrace &trace)
{
    // Nothing to explain without a date column, or when the date format is already the day-first
    // one.
    if (conf.DateField.isEmpty() || TDateHelper::GetDateFormatIndex(conf.CDateFormat) == DateDayFirstFormatIndex)
        return;
    QStringList names;
    BuildColumnNames(lines, names, conf);
    const TColumnIndex index(names);
    const int date = index.indexOf(conf.DateField);
    const int money[] = {index.indexOf(conf.AmountField), index.indexOf(conf.AmountInField),
                         index.indexOf(conf.AmountOutField)};
    // Kept alive for the whole scan, so every conversion below runs inside its scope.
    const TLearntDateOrderScope keepOrder;
    bool open = false, proves = false, decimalComma = false;
    for (const QStringList &cells :
         EvidenceRows(lines, TableLine(conf) + (conf.CHasHeader ? 1 : 0), conf.CFieldSeparator, names.size())) {
        // The call comes before "|| open" so that it runs on every row and can still set proves
        // after open is true.
        open = leavesOrderOpen(EvidenceCell(cells, date), proves) || open;
        for (const int column : money)
            decimalComma = decimalComma || (column >= 0 && WrittenWithDecimalComma(EvidenceCell(cells, column)));
    }
    // Money columns that are not mapped index as -1 and are skipped above. All three conditions
    // must hold for the note.
    if (open && !proves && decimalComma)
        trace.Note(QStringLiteral("Dates: none proves the day-month order; the amounts' decimal comma puts the "
                                  "day first"));
}

// Indexes are 0-based, and the printed numbers are 1-based: {4, 9} gives "5, 10".
QString lineList(const QList<qsizetype> &indexes)
{
    QStringList numbers;
    for (const qsizetype i : indexes)
        numbers << QString::number(i + 1);
    return numbers.join(QStringLiteral(", "));
}

// The balance and total rows at the ends of a statement and of each section
// (a repeated header starts the next), and the repeated headers: no rows.
void explainNonTransactionRows(const QStringList &lines, const TCSVConfig &conf, TDetectionTrace &trace)
{
    // Journal layouts (an entry column) and two-account rows are not explained here.
    if (!conf.EntryField.isEmpty() || !conf.CreditAccountField.isEmpty())
        return;
    const qsizetype first = TableLine(conf) + (conf.CHasHeader ? 1 : 0);
    QStringList header, cells;
    // Header cells come from the line just above the first row. Without a header they stay empty
    // for RepeatsHeader.
    if (conf.CHasHeader && first > 0)
        SplitDelimitedLine(lines[first - 1], header, conf.CFieldSeparator);
    QList<qsizetype> summaries, repeats, section;
    const auto isSummary = [&](qsizetype line) {
        SplitDelimitedLine(lines[line], cells, conf.CFieldSeparator);
        return IsSummaryRow(cells);
    };
    // Trims summary rows off both ends of the section, stopping each side at the first row that is
    // not one, so summary rows in the middle stay transactions. Example: section 10, 11, 12, 13
    // with 10 and 13 as summaries gives 10, then 13. If every row is a summary, the front loop
    // takes them all and the back loop stops at start.
    const auto closeSection = [&] {
        qsizetype start = 0, end = section.size();
        while (start < end && isSummary(section[start]))
            summaries << section[start++];
        while (end > start && isSummary(section[end - 1]))
            summaries << section[--end];
        section.clear();
    };
    for (qsizetype i = first; i < lines.size(); ++i) {
        // Lines without the separator neither join a section nor break one.
        if (!lines[i].contains(conf.CFieldSeparator))
            continue;
        SplitDelimitedLine(lines[i], cells, conf.CFieldSeparator);
        if (RepeatsHeader(cells, header)) {
            closeSection();
            repeats << i;
        } else {
            section << i;
        }
    }
    closeSection();
    // The back trim appends in descending order and sections close one after another, so sorting
    // gives ascending line numbers.
    std::sort(summaries.begin(), summaries.end());
    if (!summaries.isEmpty())
        trace.Note(QStringLiteral("Not transactions: the balance and total rows at the ends of the statement or "
                                  "of a section, line ") + lineList(summaries));
    if (!repeats.isEmpty())
        trace.Note(QStringLiteral("Not transactions: the header repeated on line ") + lineList(repeats));
}

// Values of the debit/credit column that read as a pair, or that name
// neither side.
void explainTypeValues(const QStringList &lines, const TCSVConfig &conf, TDetectionTrace &trace)
{
    if (conf.ColumnTypeField.isEmpty())
        return;
    QStringList names;
    BuildColumnNames(lines, names, conf);
    const int column = TColumnIndex(names).indexOf(conf.ColumnTypeField);
    // Distinct upper-cased values, in the order they are first seen.
    QStringList values;
    for (const QStringList &cells :
         EvidenceRows(lines, TableLine(conf) + (conf.CHasHeader ? 1 : 0), conf.CFieldSeparator, names.size())) {
        const QString value = EvidenceCell(cells, column).toUpper();
        if (!value.isEmpty() && !values.contains(value))
            values << value;
    }
    // The note reports the pair's first value as money out.
    if (const auto *pair = KnownFlagPair(values))
        trace.Note(u"Debit/credit column \""_s + conf.ColumnTypeField + u"\": \""_s + (*pair)[0] + u"\" and \""_s
                   + (*pair)[1] + u"\" read as a pair, \""_s + (*pair)[0] + u"\" is money out"_s);
    // The first column whose trimmed, upper-cased name is a known category name. Neutral values
    // are noted only when such a column exists.
    const auto category = std::find_if(names.begin(), names.end(), [](const QString &name) {
        return TransactionWords::CategoryColumnNames.contains(name.trimmed().toUpper());
    });
    for (const QString &value : std::as_const(values))
        if (category != names.end() && TransactionWords::NeutralTypeWords.contains(value))
            trace.Note(u"Debit/credit column \""_s + conf.ColumnTypeField + u"\": rows marked \""_s + value
                       + u"\" take the side of the marked rows of their category (\""_s + *category + u"\")"_s);
}

} // namespace

void DetectCSVConfig(const QStringList &lines, const QString &dateFormat, TCSVConfig &conf, TDetectionTrace *trace)
{
    // The regional list separator goes to separator detection along with the lines.
    DetectCSVConfigWithSeparator(lines, dateFormat, DetectSeparator(lines, RegionalSettings().ListSeparator), conf,
                                 trace);
}

void DetectCSVConfigWithSeparator(const QStringList &lines, const QString &dateFormat, QChar separator,
                                  TCSVConfig &conf, TDetectionTrace *trace)
{
    // Held for the whole detection, so every pass below runs inside its scope.
    const TDateDotRuleScope dateDotRule;
    ClearCSVConfig(conf);
    conf.CDateFormat = dateFormat;
    conf.CFieldSeparator = separator;
    // FindHeaderRow is 0-based and StartLine 1-based: a header found at index 2 gives StartLine 3.
    // Parse as is gives 0, which also rules out a header on the next line.
    conf.StartLine = NoBodyDetection() ? 0 : FindHeaderRow(lines, conf.CFieldSeparator) + 1;
    conf.CHasHeader = conf.StartLine != 0 && LooksLikeHeaderRow(lines, conf.CFieldSeparator, conf.StartLine);
    if (trace) {
        trace->Clear();
        explainLayout(conf, *trace);
    }

    // Without a header this stays the cleared, layout-only mapping. Later comparisons against it
    // then treat every column as found by content.
    TCSVConfig byName = conf; // what the header's names decided
    if (conf.CHasHeader) {
        MatchHeaderColumns(lines, conf, trace);
        byName = conf;
        DetectColumnsByContent(lines, conf, trace);
        // The account columns tell the sides of a two-account row; a column
        // of D/C letters found by content there belongs to something else.
        if (!conf.CreditAccountField.isEmpty())
            conf.ColumnTypeField = byName.ColumnTypeField;
        // A found header is always ready. Without one, the mapping is ready only when content
        // typing assigned every column, and the account pair is then found by content too.
        conf.ReadyWithoutReview = true;
    } else {
        conf.ReadyWithoutReview = DetectColumnsByContent(lines, conf, trace);
        DetectAccountPairByContent(lines, conf);
    }
    PreferFilledDateColumn(lines, conf, trace);
    DropRepeatedIndicator(lines, conf, trace);
    // Runs only when the indicator differs from the header's choice, that is, when content put it
    // there.
    if (conf.ColumnTypeField != byName.ColumnTypeField)
        DropPlaceholderIndicator(lines, conf, trace);
    // Journal lines carry no running balance.
    if (conf.CreditAccountField.isEmpty() && conf.EntryField.isEmpty())
        ProveMoneyByBalance(lines, conf, byName, trace);
    // Last: the text columns are those the other fields left.
    MatchTextColumns(lines, conf, trace);
    // These re-read the lines to describe the final mapping and change nothing in it.
    if (trace) {
        explainStatedYear(lines, conf, *trace);
        explainDayFirst(lines, conf, *trace);
        explainNonTransactionRows(lines, conf, *trace);
        explainTypeValues(lines, conf, *trace);
    }
}
