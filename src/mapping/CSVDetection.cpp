#include "mapping/CSVDetection.h"

#include "mapping/AccountPairDetection.h"
#include "mapping/CSVConfig.h"
#include "mapping/DetectionTrace.h"
#include "mapping/StatementColumnMatches.h"
#include "mapping/TextColumns.h"
#include "services/RegionalSettings.h"
#include "source/LineSplitter.h"

namespace {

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

} // namespace

void DetectCSVConfig(const QStringList &lines, const QString &dateFormat, TCSVConfig &conf, TDetectionTrace *trace)
{
    const TDateDotRuleScope dateDotRule;
    ClearCSVConfig(conf);
    conf.CDateFormat = dateFormat;
    conf.CFieldSeparator = DetectSeparator(lines, RegionalSettings().ListSeparator);
    conf.StartLine = NoBodyDetection() ? 0 : FindHeaderRow(lines, conf.CFieldSeparator) + 1;
    conf.CHasHeader = conf.StartLine != 0 && LooksLikeHeaderRow(lines, conf.CFieldSeparator, conf.StartLine);
    if (trace) {
        trace->Clear();
        explainLayout(conf, *trace);
    }

    if (conf.CHasHeader) {
        MatchHeaderColumns(lines, conf, trace);
        const QString namedType = conf.ColumnTypeField;
        DetectColumnsByContent(lines, conf, trace);
        // The account columns tell the sides of a two-account row; a column
        // of D/C letters found by content there belongs to something else.
        if (!conf.CreditAccountField.isEmpty())
            conf.ColumnTypeField = namedType;
        conf.ReadyWithoutReview = true;
    } else {
        conf.ReadyWithoutReview = DetectColumnsByContent(lines, conf, trace);
        DetectAccountPairByContent(lines, conf);
    }
    DropRepeatedIndicator(lines, conf, trace);
    MatchTextColumns(lines, conf, trace);
}
