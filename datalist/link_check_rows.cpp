// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/link_check_rows.h"

#include "core/main_window/tabs/kanri_model.h"
#include "core/shared/kanri_columns.h"

#include <QColor>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeView>

namespace datalist {

namespace {

// Carries data between the list's rows and the link check: plain copies go out, and marks,
// repaints and tooltips come back. rowsToCheck empties the mark column before it copies the rows,
// so that showVerdict starts from blank marks and scrollToFirstMark finds none from an earlier
// check. Tooltip texts come from a callback at the moment of hovering, through an event filter on
// the list's viewport.
const char16_t kBrokenMark[] = u"リンク切れ";

class TooltipFilter final : public QObject
{
public:
    TooltipFilter(QTreeView& list, const KanriModel& rows,
        std::function<QString(const QString&, const QString&)> tooltipOf)
        : QObject(&list)
        , m_list(list)
        , m_rows(rows)
        , m_tooltipOf(std::move(tooltipOf))
    { }

protected:
    // Returning true keeps a tooltip event from reaching the viewport's own handling; other events
    // go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex at = m_list.indexAt(help->pos());
        const QString text = at.isValid()
            ? m_tooltipOf(m_rows.text(at.row(), kShortUrlColumn), m_rows.text(at.row(), kTargetUrlColumn))
            : QString();
        // Empty both below the last row and for a row without a text. Hiding here keeps the tip of
        // the row the mouse came from off the screen.
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, m_list.viewport());
        }
        return true;
    }

private:
    QTreeView& m_list;
    const KanriModel& m_rows;
    std::function<QString(const QString&, const QString&)> m_tooltipOf;
};

} // namespace

std::vector<CheckRow> rowsToCheck(KanriModel& rows)
{
    // One change for the whole list: the marks of the last check go.
    rows.setColumn(kLinkMarkColumn, std::vector<QString>(rows.rows().size()));
    std::vector<CheckRow> checked;
    checked.reserve(rows.rows().size());
    for (int i = 0; i < rows.count(); ++i)
        checked.push_back({ i, rows.text(i, kShortUrlColumn), rows.text(i, kTargetUrlColumn) });
    return checked;
}

void showVerdict(KanriModel& rows, int index, linkcheck::Verdict shown)
{
    const QString mark = shown == linkcheck::Verdict::Broken ? QString::fromUtf16(kBrokenMark) : QString();
    // Good and Suspect both give an empty mark, so a row that becomes Suspect often has no text to
    // change. It still needs the repaint, or its new tint would not appear.
    if (rows.text(index, kLinkMarkColumn) != mark)
        rows.setText(index, kLinkMarkColumn, mark);
    else
        rows.repaintRow(index);
}

QVariant suspectColour()
{
    return QColor(0xC0, 0x60, 0x00);
}

void showTooltipsOf(QTreeView& list, const KanriModel& rows,
    std::function<QString(const QString&, const QString&)> tooltipOf)
{
    // The filter is a child of the list and is deleted with it; it keeps a reference to rows,
    // which must stay alive as long as the filter can get events.
    list.viewport()->installEventFilter(new TooltipFilter(list, rows, std::move(tooltipOf)));
}

int rowOfShortUrl(const KanriModel& rows, const QString& shortUrl)
{
    // With duplicate short URLs the topmost row is returned.
    for (int i = 0; i < rows.count(); ++i)
        if (rows.text(i, kShortUrlColumn) == shortUrl)
            return i;
    return -1;
}

void scrollToFirstMark(QTreeView& list, const KanriModel& rows)
{
    for (int i = 0; i < rows.count(); ++i) {
        if (!rows.text(i, kLinkMarkColumn).isEmpty()) {
            list.scrollTo(rows.index(i, 0));
            return;
        }
    }
}

} // namespace datalist
