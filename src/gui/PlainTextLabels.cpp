/*
 * Sets each QLabel under root that is still on automatic text format to plain text.
 */
#include "gui/PlainTextLabels.h"

#include <QLabel>

void ShowLabelsAsPlainText(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
}
