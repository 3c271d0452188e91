// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/main_window/tabs/server_tab.h"

#include "ui_server_tab.h"

#include "core/main_window/server_rows.h"
#include "core/widgets/caption_colour.h"
#include "core/widgets/selection_only_delegate.h"

ServerTab::ServerTab(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ServerTab>())
{
    ui->setupUi(this);
    // The current row gets no mark of its own: what looks selected is what the operations use.
    ui->LvItiran->setItemDelegate(new SelectionOnlyDelegate(ui->LvItiran));
    // The first two columns give up a little width so that, at the designed window size, the
    // list's edge cuts no column caption ("FTPホスト" would read "FTPホス").
    const int widths[] = { 160, 240, 120, 150, 120, 120, 150 };
    for (int column = 0; column < server_rows::kColumnCount; ++column)
        ui->LvItiran->setColumnWidth(column, widths[column]);
    setCaptionColour(*ui->bSvDel, Qt::red);
}

ServerTab::~ServerTab() = default;

QTreeWidget* ServerTab::LvItiran() const
{
    return ui->LvItiran;
}

QPushButton* ServerTab::bToroku() const
{
    return ui->bToroku;
}

QPushButton* ServerTab::bSvEdit() const
{
    return ui->bSvEdit;
}

QPushButton* ServerTab::bCheck() const
{
    return ui->bCheck;
}

QPushButton* ServerTab::bSvDel() const
{
    return ui->bSvDel;
}

QPushButton* ServerTab::bUP() const
{
    return ui->bUP;
}

QPushButton* ServerTab::bDOWN() const
{
    return ui->bDOWN;
}

QPushButton* ServerTab::bOut() const
{
    return ui->bOut;
}
