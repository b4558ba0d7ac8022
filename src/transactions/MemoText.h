#pragma once

#include <QString>
#include <QStringList>

// The memo of a row whose description is spread over several columns.

// The journal's longest memo, in characters: joining stops past it. The
// journal cuts the memo there itself and names the row it cut.
inline constexpr qsizetype kMemoLimit = 4095;

// Between the texts of two description columns.
inline const QString kMemoSeparator = QStringLiteral(" / ");

// The texts, trimmed and joined in order until the memo passes kMemoLimit;
// empty ones, placeholders ("/", "-") and texts the memo already holds are
// left out.
QString JoinMemoTexts(const QStringList &texts);
// The same for one text.
QString JoinMemoText(const QString &text);
