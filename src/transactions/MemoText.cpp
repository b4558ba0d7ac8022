#include "transactions/MemoText.h"

#include <algorithm>

namespace {

// "/", "-", "--": cells that stand for nothing.
bool isPlaceholder(const QString &text)
{
    static const QString marks = QStringLiteral("-/._|\u2013\u2014");
    return std::all_of(text.begin(), text.end(), [](QChar c) { return marks.contains(c) || c.isSpace(); });
}

} // namespace

QString JoinMemoTexts(const QStringList &texts)
{
    QString memo;
    for (const QString &text : texts) {
        const QString trimmed = text.trimmed();
        // A column repeating what the memo already says adds nothing.
        if (isPlaceholder(trimmed) || memo.contains(trimmed, Qt::CaseInsensitive))
            continue;
        if (!memo.isEmpty())
            memo += kMemoSeparator;
        memo += trimmed;
        if (memo.size() > kMemoLimit)
            break; // the journal keeps no more
    }
    return memo;
}

QString JoinMemoText(const QString &text)
{
    const QString trimmed = text.trimmed();
    return isPlaceholder(trimmed) ? QString() : trimmed;
}
