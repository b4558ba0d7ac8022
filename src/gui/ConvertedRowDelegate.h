/*
 * Draws the rows that the review model flags with ConvertedRole in italics, in the palette's
 * placeholder colour, and puts the style's reload icon in column 0's decoration. Unflagged rows
 * keep the default look.
 */
#pragma once

#include "app/ReviewTableModel.h"

#include <QStyle>
#include <QStyledItemDelegate>

// Rows converted before read in italics, muted, with a mark beside their
// check box.
class TConvertedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(TReviewTableModel::ConvertedRole).toBool())
            return;
        option->font.setItalic(true);
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
        // The icon comes from the widget's style, so it is skipped when the option has no widget.
        if (index.column() == 0 && option->widget) {
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->icon = option->widget->style()->standardIcon(QStyle::SP_BrowserReload);
        }
    }
};
