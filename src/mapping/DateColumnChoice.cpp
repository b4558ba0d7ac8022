/*
 * Replaces the mapped date column with another one that holds a date on every evidence row where
 * the mapped one does, and also on rows where the mapped one has none. datedRows turns a column
 * into one flag per row, and fillsGaps compares two such lists. PreferFilledDateColumn walks the
 * columns in index order and takes the first that qualifies.
 */
#include "mapping/CSVDetection.h"

#include "mapping/CSVConfig.h"
#include "mapping/ColumnEvidence.h"
#include "mapping/DetectionTrace.h"
#include "mapping/MatchHelper.h"
#include "mapping/StatementColumnMatches.h"
#include "transactions/DateHelper.h"

#include <QSet>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The rows whose cell in column holds a date.
std::vector<bool> datedRows(const QList<QStringList> &rows, qsizetype column)
{
    std::vector<bool> dated;
    dated.reserve(size_t(rows.size()));
    for (const QStringList &cells : rows) {
        const QString cell = EvidenceCell(cells, column);
        dated.push_back(!cell.isEmpty() && TDateHelper::IsDate(cell));
    }
    return dated;
}

// other is dated wherever chosen is, and on some rows where chosen is not.
bool fillsGaps(const std::vector<bool> &chosen, const std::vector<bool> &other)
{
    bool fills = false;
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i] && !other[i])
            return false;
        // Example: chosen [yes, no, yes] against other [yes, yes, yes] fills the second row and
        // passes, while other [yes, yes, no] fails on the third. With no rows the result is false.
        fills = fills || (other[i] && !chosen[i]);
    }
    return fills;
}

} // namespace

void PreferFilledDateColumn(const QStringList &lines, TCSVConfig &conf, TDetectionTrace *trace)
{
    // A date column whose name matches the booking-date names is kept as it is.
    if (conf.DateField.isEmpty() || lines.isEmpty()
        || TMatchHelper::Match(conf.DateField, BookingDateMatches, true, true))
        return;
    QStringList names, used;
    BuildColumnNames(lines, names, conf);
    UsedColumnNames(conf, used);
    QSet<QString> taken;
    for (const QString &name : std::as_const(used))
        taken.insert(name.toCaseFolded());
    const int date = TColumnIndex(names).indexOf(conf.DateField);
    const qsizetype first = (conf.StartLine > 1 ? conf.StartLine - 1 : 0) + (conf.CHasHeader ? 1 : 0);
    const QList<QStringList> rows = EvidenceRows(lines, first, conf.CFieldSeparator, names.size());
    // Other columns' cells may read as dates of either order by chance.
    const TLearntDateOrderScope keepOrder;
    const std::vector<bool> chosen = datedRows(rows, date);
    for (qsizetype c = 0; c < names.size(); ++c) {
        // Columns already mapped to any field are skipped, so the date never takes over another
        // role's column.
        if (c == date || taken.contains(names[c].toCaseFolded()) || !fillsGaps(chosen, datedRows(rows, c)))
            continue;
        // The trace is written before the assignment so that its texts still name the old date
        // column.
        if (trace) {
            trace->PassedOver(&TCSVConfig::DateField, conf.DateField, u"it is empty on rows that other dates fill"_s);
            trace->Chose(&TCSVConfig::DateField, names[c],
                         u"content: a date in every row that \""_s + conf.DateField + u"\" dates, and in its gaps"_s);
        }
        conf.DateField = names[c];
        return;
    }
}
