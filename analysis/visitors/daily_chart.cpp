// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/daily_chart.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// Paints the day counts as stacked bars and answers tooltip requests for them. setDays replaces
// the data and asks for a repaint; painting and tooltips both read m_days and share plotArea, so
// the day found under the pointer is the one drawn there. dayAt repeats the horizontal division of
// paintEvent, and a change to one has to be made in the other.
constexpr QColor kHumans(0x2f, 0x6f, 0xb5);
constexpr QColor kOthers(0xb0, 0xb0, 0xb0);

} // namespace

DailyChart::DailyChart(QWidget* parent)
    : QWidget(parent)
{ }

DailyChart::~DailyChart() = default;

void DailyChart::setDays(std::vector<visitors::DayCount> days)
{
    m_days = std::move(days);
    // Only schedules the repaint; paintEvent runs later from the event loop.
    update();
}

QString DailyChart::dayText(const visitors::DayCount& day)
{
    return QStringLiteral("%1  人 %2 / その他 %3 / 訪問者 %4")
        .arg(day.day.toString(QStringLiteral("yyyy/MM/dd")))
        .arg(day.humans)
        .arg(day.others)
        .arg(day.visitors);
}

QRectF DailyChart::plotArea() const
{
    // Leaves one text line and 4 pixels above for the legend and the same below for the dates, so
    // the plot follows the font size.
    const int text = fontMetrics().height();
    return QRectF(rect()).adjusted(4, text + 4, -4, -(text + 4));
}

int DailyChart::dayAt(const QPointF& point) const
{
    const QRectF area = plotArea();
    // A point on the legend or the dates is outside the area and belongs to no day.
    if (m_days.empty() || !area.contains(point))
        return -1;
    const auto index = static_cast<int>((point.x() - area.left()) / area.width() * static_cast<double>(m_days.size()));
    // contains accepts the right edge too, where the quotient is 1: with 30 days that gives index
    // 30, which is brought back to 29.
    return std::clamp(index, 0, static_cast<int>(m_days.size()) - 1);
}

void DailyChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRectF area = plotArea();
    if (m_days.empty() || area.width() <= 0 || area.height() <= 0)
        return;
    // Starting at 1 keeps the divisions below defined when no day has a visit.
    qint64 highest = 1;
    for (const visitors::DayCount& day : m_days)
        highest = std::max(highest, day.humans + day.others);
    const double width = area.width() / static_cast<double>(m_days.size());
    // Bars of 4 pixels or less touch each other, since a gap would take too much of them.
    const double gap = width > 4 ? 1 : 0;
    for (std::size_t i = 0; i < m_days.size(); ++i) {
        const visitors::DayCount& day = m_days[i];
        const double x = area.left() + width * static_cast<double>(i);
        const double humans = area.height() * static_cast<double>(day.humans) / static_cast<double>(highest);
        const double others = area.height() * static_cast<double>(day.others) / static_cast<double>(highest);
        painter.fillRect(QRectF(x, area.bottom() - humans, width - gap, humans), kHumans);
        // Stands on top of the bar before it. With a highest day of 10 and an area 200 high, 6 and
        // 4 visits give 120 and 80 pixels, which together reach the top.
        painter.fillRect(QRectF(x, area.bottom() - humans - others, width - gap, others), kOthers);
    }
    painter.setPen(palette().color(QPalette::Text));
    // Drawn after the bars so that they do not cover the base line.
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    const QRectF below(area.left(), area.bottom() + 2, area.width(), fontMetrics().height());
    painter.drawText(below, Qt::AlignLeft, m_days.front().day.toString(QStringLiteral("MM/dd")));
    // A single day is both first and last, and its date is written once.
    if (m_days.size() > 1)
        painter.drawText(below, Qt::AlignRight, m_days.back().day.toString(QStringLiteral("MM/dd")));
    // The legend: a square of each colour before its name.
    const QFontMetrics metrics = fontMetrics();
    const double square = metrics.height() / 2.0;
    double x = area.left();
    for (const auto& [colour, name] : { std::pair { kHumans, QStringLiteral("人") },
             std::pair { kOthers, QStringLiteral("ボット・プレビュー・自分") } }) {
        // Half a text line high and a quarter line down, which centres the square on its name.
        painter.fillRect(QRectF(x, 2 + square / 2, square, square), colour);
        x += square * 1.5;
        // drawText with a point takes the base line, hence the ascent.
        painter.drawText(QPointF(x, 2 + metrics.ascent()), name);
        x += metrics.horizontalAdvance(name) + square * 2;
    }
    const QRectF above(area.left(), 2, area.width(), metrics.height());
    painter.drawText(above, Qt::AlignRight, QStringLiteral("最大 %1").arg(highest));
}

bool DailyChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = dayAt(help->pos());
        if (index < 0)
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), dayText(m_days[static_cast<std::size_t>(index)]), this);
        // Handled here in either case, so QWidget does not look for a tooltip of its own.
        return true;
    }
    return QWidget::event(event);
}
