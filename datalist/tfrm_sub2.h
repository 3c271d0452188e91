// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "server/rules/link_rules.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class Clock;
class RulesDialog;

namespace Ui {
class TfrmSub2;
}
namespace datalist {
struct KanriRow;
}
namespace prompts {
class Prompts;
}

// "短縮データ編集": editing of one row of the data list view. Created once at start-up and kept
// for the whole run; the data page opens it for its current row.
class TfrmSub2 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSub2)

public:
    // The messages go to prompts, the time stamp comes from clock; both outlive the dialog.
    TfrmSub2(prompts::Prompts& prompts, const Clock& clock, QWidget* parent = nullptr);
    ~TfrmSub2() override;

    // What opens a URL in the browser; tests record it instead.
    // The opener tells whether a browser took the address.
    void setUrlOpener(std::function<bool(const QUrl&)> open) { m_openUrl = std::move(open); }

    // Fills the dialog from the row and the category names, shows it modally and, on OK, writes
    // back into the row. True when the row was written.
    // With a rule, "転送ルール..." edits it too, and OK writes it back.
    bool editRow(datalist::KanriRow& row, const QStringList& categories, link_rules::Rule* rule = nullptr);

    // The rules dialog "転送ルール..." opens.
    RulesDialog& rulesDialog() { return *m_rulesDialog; }

    // The target-edited mark: the text of eOrgURL changed while the dialog was shown.
    bool targetEdited() const { return m_targetEdited; }

public slots:
    void Dsp_Form();
    void SpeedButton4Click();
    void SpeedButton1Click();
    void bCheckClick();
    void eOrgURLChange();
    void bRulesClick();

private:
    std::unique_ptr<Ui::TfrmSub2> ui;
    prompts::Prompts& m_prompts;
    const Clock& m_clock;
    std::function<bool(const QUrl&)> m_openUrl;
    datalist::KanriRow* m_row = nullptr;
    RulesDialog* m_rulesDialog = nullptr;
    link_rules::Rule* m_ruleOut = nullptr;
    link_rules::Rule m_rule;
    bool m_targetEdited = false;
};
