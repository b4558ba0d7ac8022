#pragma once

#include <QList>
#include <QString>

#include <cstdint>

// The main window's section of the language files feeds two process-wide
// tables: the keyed window texts (WindowTexts.h) and the column names of the
// review list and the mapper (ColumnNames.h). Every window that shows them
// hands the section's entries on here, so whichever window a pass reaches
// first, all of them read the same texts.

// The section those windows name: "TfmMain".
QString MainWindowSectionName();
// One entry of a pass; keys of neither table are ignored, and an empty text
// brings the English one back.
void ApplyMainWindowText(uint16_t iKey, const QString &value);
// Builds the review list's header from the column names as they are now;
// called on the window's thread after the last entry of a pass, while no
// load reads the header.
void MainWindowTextsApplied();
// Every key ApplyMainWindowText takes, in key order.
QList<uint16_t> MainWindowTextKeys();
// The English texts everywhere (tests).
void ResetMainWindowTexts();
