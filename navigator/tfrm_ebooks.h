// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "navigator/capture/ebook_list.h"

#include <QDialog>

#include <memory>
#include <vector>

class TfrmMain;
namespace Ui {
class TfrmEbooks;
}

// "e-Book一覧": the e-books of a Melzo page to choose the one to shorten. "短縮" (or a
// double-click on a row) puts the chosen one's link and title into the shortening page of the
// main window and switches to it. Created once at start-up and kept for the whole run.
class TfrmEbooks final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmEbooks)

public:
    explicit TfrmEbooks(TfrmMain& frmMain);
    ~TfrmEbooks() override;

    // GetUrl08's list: the rows replaced by these, the first one selected.
    void showBooks(const std::vector<capture::Ebook>& books);

public slots:
    void bOKClick();
    void LvItiranDblClick();
    void bCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();

    std::unique_ptr<Ui::TfrmEbooks> ui;
    TfrmMain& frmMain;
};
