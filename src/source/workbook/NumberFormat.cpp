/*
 * Formats spreadsheet numbers and text as display strings through format codes, which are parsed
 * once and then shared from TFormatCode::Cached. For a number, chooseSection picks a section by
 * its conditions or by the value's sign and decides whether a minus is shown. The chosen section
 * then goes to the date or the number renderer, and cases with no usable section fall back to
 * General. Built-in format ids map to codes from a table, except the short-date ids, which read
 * the current regional short date. TShortDateFormatGuard replaces that regional value for its
 * lifetime and puts the old one back when destroyed.
 */
#include "source/workbook/NumberFormat.h"

#include "services/RegionalSettings.h"
#include "source/workbook/DateRendering.h"
#include "source/workbook/FormatCode.h"
#include "source/workbook/NumberFormatTables.h"
#include "source/workbook/NumberRendering.h"
#include "source/workbook/WorkbookLimits.h"

#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// A section holding @ with no digit or date parts, as in "@" or "\"Name: \"@".
bool isTextOnly(const TFormatSection &s)
{
    return s.hasText && !s.hasDigits && !s.isDate;
}

// The section for a number, and whether the number is shown with its sign
// (only a section that also serves negatives shows a minus).
const TFormatSection *chooseSection(const TFormatCode &format, double value, bool &showSign)
{
    // Keeps at most three sections for numbers, and skips text-only sections after the first.
    // "0.00;-0.00;0;@" keeps three, and "0;@" keeps one.
    QVector<const TFormatSection *> sections;
    for (const TFormatSection &s : format.sections)
        if (sections.size() < 3 && !(isTextOnly(s) && !sections.isEmpty()))
            sections.append(&s);
    showSign = false;
    const bool conditional = std::any_of(sections.begin(), sections.end(),
                                         [](const TFormatSection *s) { return s->conditionOp != TConditionOp::None; });
    // With any condition present, the first accepting section wins. If none accepts, null is
    // returned and the caller falls back to General.
    if (conditional) {
        for (const TFormatSection *s : sections) {
            if (s->Accepts(value)) {
                // A section whose test catches negatives shows them unsigned.
                const bool catchesNegatives =
                    (s->conditionOp == TConditionOp::Less || s->conditionOp == TConditionOp::LessEqual)
                    && s->conditionValue <= 0;
                // Example: [<0]"neg "0 shows -3 as "neg 3", but [<=5]0 shows -3 as "-3" because
                // its bound is above zero.
                showSign = !catchesNegatives;
                return s;
            }
        }
        return nullptr;
    }
    // A single section serves every value and shows the minus itself. Positives always take the
    // first section, and with two sections zero does too.
    if (sections.size() == 1 || value > 0 || (value == 0 && sections.size() == 2)) {
        showSign = sections.size() == 1;
        return sections.first();
    }
    // The negative section shows no minus, so "0;(0)" renders -5 through "(0)" with the magnitude
    // 5.
    if (value < 0)
        return sections.at(1);
    // Reached for zero only when there are three or more sections, which selects the third.
    return sections.size() >= 3 ? sections.at(2) : sections.first();
}

} // namespace

QString TNumberFormat::BuiltInFormatCode(int id)
{
    // The two short-date ids follow the regional setting; the date-time one appends " h:mm" to it.
    if (id == kShortDateFormatId)
        return RegionalSettings().ShortDateFormat;
    if (id == kShortDateTimeFormatId)
        return RegionalSettings().ShortDateFormat + QStringLiteral(" h:mm");
    // An unknown id gives an empty code, which FormatNumber treats as General.
    if (id < 0 || id >= int(kBuiltInFormatCodes.size()))
        return {};
    return kBuiltInFormatCodes[std::size_t(id)].toString();
}

QString TNumberFormat::FormatGeneral(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    // Negatives are rendered as a minus followed by the magnitude.
    return value < 0 ? u'-' + RenderGeneral(-value) : RenderGeneral(value);
}

QString TNumberFormat::FormatNumber(double value, const QString &formatCode, bool date1904)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    if (formatCode.isEmpty() || formatCode.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
        return FormatGeneral(value);
    const std::shared_ptr<const TFormatCode> format = TFormatCode::Cached(formatCode);
    bool showSign = false;
    const TFormatSection *section = chooseSection(*format, value, showSign);
    if (!section)
        return FormatGeneral(value);
    // An empty section, as in "0;;", hides the value and shows nothing.
    if (section->IsEmpty())
        return {};
    // A number that lands on a text-only section is shown as General.
    if (isTextOnly(*section))
        return FormatGeneral(value);
    // Dates get the signed value, with date1904 selecting the epoch.
    if (section->isDate)
        return RenderDateSection(*section, value, date1904);
    const QString text = RenderNumberSection(*section, std::abs(value));
    // The magnitude was rendered, so a minus is added only when the chosen section also serves
    // negatives.
    return showSign && value < 0 ? u'-' + text : text;
}

QString TNumberFormat::FormatText(const QString &text, const QString &formatCode)
{
    if (formatCode.isEmpty())
        return text;
    const std::shared_ptr<const TFormatCode> format = TFormatCode::Cached(formatCode);
    const TFormatSection *section = nullptr;
    // A fourth section is always the text section, even without @; then only its literals are
    // shown and the text itself is left out.
    if (format->sections.size() >= 4)
        section = &format->sections.at(3);
    else
        for (const TFormatSection &s : format->sections)
            if (s.hasText && !section)
                section = &s;
    if (!section)
        return text;
    QString out;
    // Only @ and literal tokens are emitted; digit and date tokens have no meaning for text.
    for (const TFormatToken &t : section->tokens) {
        if (out.size() > WorkbookLimits::kMaxCellLength)
            break; // already more than a cell holds: the caller refuses it
        if (t.kind == TFormatTokenKind::TextValue)
            out += text;
        else if (t.kind == TFormatTokenKind::Literal)
            out += t.text;
    }
    return out;
}

bool TNumberFormat::IsDateTimeFormat(const QString &formatCode)
{
    if (formatCode.isEmpty())
        return false;
    const std::shared_ptr<const TFormatCode> format = TFormatCode::Cached(formatCode);
    // Only the first section decides whether the code counts as date or time.
    return !format->sections.isEmpty() && format->sections.first().isDate;
}

QString TNumberFormat::FormatCellNumber(double value, int formatId, const QString &formatCode, bool date1904)
{
    // The locale's short date always follows the regional setting, whatever
    // code a file stores for it.
    if (formatId == kShortDateFormatId || formatId == kShortDateTimeFormatId || formatCode.isEmpty())
        return FormatNumber(value, BuiltInFormatCode(formatId), date1904);
    // Every other id keeps the code stored in the file.
    return FormatNumber(value, formatCode, date1904);
}

// Saves the current short date before replacing it, so that the destructor can restore it; nested
// guards restore in reverse order.
TShortDateFormatGuard::TShortDateFormatGuard(const QString &format)
    : FSaved(RegionalSettings().ShortDateFormat)
{
    MutableRegionalSettings().ShortDateFormat = format;
}

TShortDateFormatGuard::~TShortDateFormatGuard()
{
    MutableRegionalSettings().ShortDateFormat = FSaved;
}
