// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The visits of each day of a period as stacked bars: a person's visits below, the rest (bots,
// previews, the user's own) above; the first and last day under the bars and each day's counts
// as the tooltip of its bar.

#include "analysis/visitors/rules/visitor_breakdown.h"

#include <QWidget>

#include <vector>

class DailyChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DailyChart)

public:
    explicit DailyChart(QWidget* parent = nullptr);
    ~DailyChart() override;

    void setDays(std::vector<visitors::DayCount> days);
    const std::vector<visitors::DayCount>& days() const { return m_days; }

    // The text of a day's bar as its tooltip shows it.
    static QString dayText(const visitors::DayCount& day);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF plotArea() const;
    int dayAt(const QPointF& point) const;

    std::vector<visitors::DayCount> m_days;
};
