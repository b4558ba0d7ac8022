#pragma once

#include <QByteArrayView>
#include <QString>

// The code page of text that carries no byte-order mark and is not UTF-8,
// told by its bytes rather than by the regional settings.

struct TCodePageGuess
{
    int CodePage = 0; // a Windows code page number; 0: keep the regional one
    QString Why;      // what decided, for --explain; empty when nothing did
};

// A statistical detector proposes a code page; the proposal is taken only
// when its text decodes without errors and reads at least as well as the
// regional page's: no fewer column keywords on the best line near the top,
// and no more stray symbols inside words. Between two pages of European
// 8-bit text (where a detector often picks a cousin of the right page) it
// must read strictly better by one of the two. Looks at a bounded sample, so
// large files cost no more than small ones.
TCodePageGuess GuessCodePage(QByteArrayView bytes);
