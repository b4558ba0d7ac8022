#include "mapping/CSVDetection.h"

#include "mapping/AccountPairDetection.h"
#include "mapping/CSVConfig.h"
#include "mapping/StatementColumnMatches.h"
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

void DetectCSVConfig(const QStringList &lines, const QString &dateFormat, TCSVConfig &conf)
{
    const TDateDotRuleScope dateDotRule;
    ClearCSVConfig(conf);
    conf.CDateFormat = dateFormat;
    conf.CFieldSeparator = DetectSeparator(lines, RegionalSettings().ListSeparator);
    conf.StartLine = NoBodyDetection() ? 0 : FindHeaderRow(lines, conf.CFieldSeparator) + 1;
    conf.CHasHeader = conf.StartLine != 0 && LooksLikeHeaderRow(lines, conf.CFieldSeparator, conf.StartLine);

    if (conf.CHasHeader) {
        MatchHeaderColumns(lines, conf);
        const QString namedType = conf.ColumnTypeField;
        DetectColumnsByContent(lines, conf);
        // The account columns tell the sides of a two-account row; a column
        // of D/C letters found by content there belongs to something else.
        if (!conf.CreditAccountField.isEmpty())
            conf.ColumnTypeField = namedType;
        conf.ReadyWithoutReview = true;
    } else {
        conf.ReadyWithoutReview = DetectColumnsByContent(lines, conf);
        DetectAccountPairByContent(lines, conf);
    }
    DropRepeatedIndicator(lines, conf);
}
