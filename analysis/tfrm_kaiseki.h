// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class Clock;
class QLabel;

namespace Ui {
class TfrmKaiseki;
}

// Hourly access graph of one short URL. Keeps the whole log of the last fetch and draws any day
// of it from there, so a click in the calendar sends no request. Created once at start-up and
// kept for the whole run.
class TfrmKaiseki final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmKaiseki)

public:
    // clock gives the day the window takes for today; it outlives the window.
    explicit TfrmKaiseki(const Clock& clock, QWidget* parent = nullptr);
    ~TfrmKaiseki() override;

    QDate today() const;

    // Takes a fetched log: the labels of the row, the stored text, and the graph of today.
    void showLog(const QString& shortUrl, const QString& targetUrl, const QString& logText);
    const QString& logText() const { return m_logText; }

public slots:
    void dsp_form();
    void Dsp_Graph(const QDate& day);
    void MonthCalendar1Click(const QDate& date);
    void bCloseClick();

private:
    void buildHourCells();

    std::unique_ptr<Ui::TfrmKaiseki> ui;
    const Clock& m_clock;
    // lblTC00 … lblTC23 and lblT00 … lblT23, by hour.
    std::array<QLabel*, 24> m_countLabels {};
    std::array<QLabel*, 24> m_barLabels {};
    QString m_logText;
};
