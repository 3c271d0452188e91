// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "server/client/script_client.h"

#include <QDialog>

#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
class TfrmMain;
namespace Ui {
class TfrmDouji;
}

// "短縮URL同時生成(３種類)": three short URLs for one long URL on the server selected in the main
// window, each set with its own wished short string, category and memo. Created once at start-up
// and kept for the whole run, so its boxes keep their contents between openings.
class TfrmDouji final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDouji)

public:
    // mainClient is the main window's script client, which makes the operation check; the
    // dialog logs in and shortens on a client of its own, made with settings.
    TfrmDouji(TfrmMain& frmMain, ScriptClient& mainClient,
        net::HttpSettings settings = ScriptClient::scriptSettings());
    ~TfrmDouji() override;

public slots:
    void bShortnClick();
    void bCopy1Click();
    void bCopy2Click();
    void bCopy3Click();
    void bCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void dsp_form();
    void refreshCategories();

    struct Set
    {
        QComboBox* cboCate;
        QLineEdit* eTinyString;
        QLineEdit* eBiko;
        QLineEdit* eTinyURL;
    };
    std::array<Set, 3> sets() const;

    std::unique_ptr<Ui::TfrmDouji> ui;
    TfrmMain& frmMain;
    ScriptClient& m_mainClient;
    ScriptClient IdHTTP1;
};
