// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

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
    explicit TfrmKaiseki(QWidget* parent = nullptr);
    ~TfrmKaiseki() override;

    // The day the window takes for today; tests fix it.
    void setToday(std::function<QDate()> today);
    QDate today() const { return m_today(); }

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
    QLabel* hourLabel(const char* prefix, int hour) const;

    std::unique_ptr<Ui::TfrmKaiseki> ui;
    std::function<QDate()> m_today;
    QString m_logText;
};
