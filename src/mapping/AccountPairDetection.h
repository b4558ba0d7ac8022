#pragma once

#include <QStringList>

struct TCSVConfig;

// Journal exports without a header that book both sides on one row: two
// columns of account numbers side by side beside one amount column. Such
// columns are told by double entry itself: an account debited on one row is
// credited on another. The whole-number column that follows, when its
// numbers run in order, is the entry number. Leaves conf alone otherwise.
void DetectAccountPairByContent(const QStringList &lines, TCSVConfig &conf);
