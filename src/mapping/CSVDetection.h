#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

struct TCSVConfig;
class TDetectionTrace;

// Works out the layout of source lines without a profile: the separator, the
// header line, where the rows start and which column is which.

// "Parse as is": no header or start-line detection. Process-wide, off at
// start; the loading pipeline sets it before each parse.
void SetNoBodyDetection(bool value);
bool NoBodyDetection();

// A complete mapping for lines; sets ReadyWithoutReview when it looks
// complete (a header was found, or content typing assigned every column).
// With a trace, records why each column was chosen.
void DetectCSVConfig(const QStringList &lines, const QString &dateFormat, TCSVConfig &conf,
                     TDetectionTrace *trace = nullptr);
// The same with the separator fixed by the user instead of detected.
void DetectCSVConfigWithSeparator(const QStringList &lines, const QString &dateFormat, QChar separator,
                                  TCSVConfig &conf, TDetectionTrace *trace = nullptr);

// 0-based index of the header line (or of the first line of the rows).
int FindHeaderRow(const QStringList &lines, QChar separator);
// lineNumber is 1-based. False when a cell looks like a number or a date.
bool LooksLikeHeaderRow(const QStringList &lines, QChar separator, int lineNumber);
// Types the columns the mapping leaves open by the content of the rows; true
// when every column ends up assigned.
bool DetectColumnsByContent(const QStringList &lines, TCSVConfig &conf, TDetectionTrace *trace = nullptr);
// Unmaps the debit/credit indicator column when the amounts carry their
// own signs and the indicator only repeats them (where they differ, the
// written sign is the one to trust).
void DropRepeatedIndicator(const QStringList &lines, TCSVConfig &conf, TDetectionTrace *trace = nullptr);
// A running balance (the named one, or a free column the money moves) proves
// the money columns: two columns not told apart by their names (byName: the
// mapping header names gave) are swapped when the balance falls by the one
// taken as money in; an amount column the balance does not follow gives way
// to one it does.
void ProveMoneyByBalance(const QStringList &lines, TCSVConfig &conf, const TCSVConfig &byName,
                         TDetectionTrace *trace = nullptr);
// A date column with gaps gives way to another date column dated on every
// row it is and in its gaps too, unless its name says it is the booking
// date (empty only on pending rows).
void PreferFilledDateColumn(const QStringList &lines, TCSVConfig &conf, TDetectionTrace *trace = nullptr);
// Unmaps an indicator found by content that holds one symbol ("-") in every
// row: a placeholder, not a side.
void DropPlaceholderIndicator(const QStringList &lines, TCSVConfig &conf, TDetectionTrace *trace = nullptr);
// The distinct column names the mapping assigns to any column field.
void UsedColumnNames(const TCSVConfig &conf, QStringList &list);
