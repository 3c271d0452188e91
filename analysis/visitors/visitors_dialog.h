// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "analysis/visitors/rules/list_overview.h"
#include "analysis/visitors/rules/visit_log.h"
#include "analysis/visitors/rules/visitor_breakdown.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class Clock;
class QTreeWidget;

namespace Ui {
class VisitorsDialog;
}
namespace prompts {
class Prompts;
}

// The dialog "参照元・ブラウザ": the visits of one short URL per class of visitor, per referring
// site, per browser and per device, the visitors and a chart of the days, for the day chosen in
// the calendar, the last 7, 30 or 90 days or the whole log. Reads
// the fetched log once; a change of period counts again from there without a request. Created
// once at start-up and reused; the prompts outlive it.
class VisitorsDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VisitorsDialog)

public:
    // clock gives the day the dialog takes for today; it and prompts outlive the dialog.
    VisitorsDialog(prompts::Prompts& prompts, const Clock& clock, QWidget* parent = nullptr);
    ~VisitorsDialog() override;

    // Takes a fetched log: the labels of the row, the visits, and today's counts. own: the
    // addresses the user's program had on that server; with a rules log, the visits per rule
    // that answered them beside the devices.
    void showLog(const QString& shortUrl, const QString& targetUrl, const QString& logText,
        const visitors::OwnAddresses& own = {}, const QString& rulesLog = {});
    // Takes the visits of every link of the list for the overview; shown with the next log.
    void setListVisits(std::vector<visitors::LinkVisits> links) { m_links = std::move(links); }
    const visitors::Breakdown& shown() const { return m_shown; }
    const visitors::ListOverview& overview() const { return m_overview; }

public slots:
    void Dsp_Breakdown();
    void bVisitCsvClick();

private:
    visitors::Period period() const;
    void fill(QTreeWidget& list, const std::vector<visitors::NameCount>& counts);

    std::unique_ptr<Ui::VisitorsDialog> ui;
    prompts::Prompts& m_prompts;
    const Clock& m_clock;
    QString m_shortUrl;
    visitors::VisitLog m_log;
    visitors::OwnAddresses m_own;
    std::vector<visitors::VisitorClass> m_classes; // of m_log's visits
    visitors::Breakdown m_shown;
    std::vector<visitors::LinkVisits> m_links;
    visitors::ListOverview m_overview;
    QString m_rulesLog;
    QTreeWidget* m_rulesList = nullptr; // "LvVisitRules"
};
