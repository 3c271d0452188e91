// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/link_check_rows.h"

#include "datalist/rules/kanri_columns.h"

#include <QColor>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>

namespace datalist {

namespace {

const char16_t kBrokenMark[] = u"リンク切れ";

// Orange reads apart from the red of a broken row on the light list.
const QColor kSuspectColour(0xC0, 0x60, 0x00);

void paintRow(QTreeWidgetItem& row, const QVariant& colour)
{
    // Only what changes: every change repaints, and a check sets thousands of rows.
    for (int column = 0; column < kKanriColumnCount; ++column)
        if (row.data(column, Qt::ForegroundRole) != colour)
            row.setData(column, Qt::ForegroundRole, colour);
}

class TooltipFilter final : public QObject
{
public:
    TooltipFilter(QTreeWidget& list, std::function<QString(const QString&, const QString&)> tooltipOf)
        : QObject(&list)
        , m_list(list)
        , m_tooltipOf(std::move(tooltipOf))
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const QTreeWidgetItem* row = m_list.itemAt(help->pos());
        const QString text
            = row ? m_tooltipOf(row->text(kShortUrlColumn), row->text(kTargetUrlColumn)) : QString();
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, m_list.viewport());
        }
        return true;
    }

private:
    QTreeWidget& m_list;
    std::function<QString(const QString&, const QString&)> m_tooltipOf;
};

} // namespace

std::vector<CheckRow> rowsToCheck(QTreeWidget& list)
{
    std::vector<CheckRow> rows;
    rows.reserve(static_cast<std::size_t>(list.topLevelItemCount()));
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list.topLevelItem(i);
        if (!row->text(kLinkMarkColumn).isEmpty())
            row->setText(kLinkMarkColumn, QString());
        paintRow(*row, QVariant());
        rows.push_back({ row, row->text(kShortUrlColumn), row->text(kTargetUrlColumn) });
    }
    return rows;
}

void showVerdict(QTreeWidgetItem& row, linkcheck::Verdict shown)
{
    using linkcheck::Verdict;
    row.setText(kLinkMarkColumn, shown == Verdict::Broken ? QString::fromUtf16(kBrokenMark) : QString());
    const QVariant colour = shown == Verdict::Broken ? QVariant(QColor(Qt::red))
        : shown == Verdict::Suspect                  ? QVariant(kSuspectColour)
                                                     : QVariant();
    paintRow(row, colour);
}

void showTooltipsOf(QTreeWidget& list, std::function<QString(const QString&, const QString&)> tooltipOf)
{
    list.viewport()->installEventFilter(new TooltipFilter(list, std::move(tooltipOf)));
}

QTreeWidgetItem* rowOfShortUrl(const QTreeWidget& list, const QString& shortUrl)
{
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (list.topLevelItem(i)->text(kShortUrlColumn) == shortUrl)
            return list.topLevelItem(i);
    return nullptr;
}

void scrollToFirstMark(QTreeWidget& list, const std::vector<CheckRow>& rows)
{
    for (const CheckRow& row : rows) {
        if (!row.item->text(kLinkMarkColumn).isEmpty()) {
            list.scrollToItem(row.item);
            return;
        }
    }
}

} // namespace datalist
