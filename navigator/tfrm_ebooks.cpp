// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/tfrm_ebooks.h"

#include "ui_tfrm_ebooks.h"

#include "core/main_window/tfrm_main.h"
#include "navigator/capture_target.h"
#include "navigator/messages.h"
#include "platform/prompts.h"

#include <QScreen>

// Lists the books it is given and hands the chosen one to the main window's shortening page.
// showBooks fills the rows, and bOKClick reads title and link back from the selected row, so the
// row itself is the only record of a book. A double-click takes the same path as the OK button.
TfrmEbooks::TfrmEbooks(TfrmMain& frmMain)
    : QDialog(&frmMain)
    , ui(std::make_unique<Ui::TfrmEbooks>())
    , frmMain(frmMain)
{
    ui->setupUi(this);
    ui->LvItiran->setColumnWidth(0, 360);
    ui->LvItiran->setColumnWidth(1, 240);
    // Grid lines, and the selection keeps its colour when the list has no focus.
    ui->LvItiran->setStyleSheet(QStringLiteral(
        "QTreeWidget::item { border-right: 1px solid palette(midlight); border-bottom: 1px solid "
        "palette(midlight); }"
        "QTreeWidget::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    connect(ui->bOK, &QPushButton::clicked, this, &TfrmEbooks::bOKClick);
    connect(ui->bCancel, &QPushButton::clicked, this, &TfrmEbooks::bCancelClick);
    connect(ui->LvItiran, &QTreeWidget::itemDoubleClicked, this, &TfrmEbooks::LvItiranDblClick);
    FormCreate();
}

// Defined here, where Ui::TfrmEbooks is complete, as the unique_ptr needs to delete it.
TfrmEbooks::~TfrmEbooks() = default;

void TfrmEbooks::FormCreate()
{
    ui->LvItiran->clear();
}

void TfrmEbooks::showBooks(const std::vector<capture::Ebook>& books)
{
    // Deletes the old rows too; the tree owns the items created below with it as parent.
    ui->LvItiran->clear();
    for (const capture::Ebook& book : books)
        new QTreeWidgetItem(ui->LvItiran, { book.title, book.url });
    // An empty list has no row 0 to select, and OK then ends in the message in bOKClick.
    if (ui->LvItiran->topLevelItemCount() > 0)
        ui->LvItiran->setCurrentItem(ui->LvItiran->topLevelItem(0));
}

void TfrmEbooks::bOKClick()
{
    const QList<QTreeWidgetItem*> selected = ui->LvItiran->selectedItems();
    // The dialog stays open after the message, so a row can still be picked.
    if (selected.isEmpty()) {
        frmMain.prompts().message(navigator::msg::notSelected.toString());
        return;
    }
    // A page's own word for its book: no link test here.
    navigator::putIntoShortening(frmMain, selected.first()->text(1), selected.first()->text(0));
    accept();
}

void TfrmEbooks::LvItiranDblClick()
{
    bOKClick();
}

void TfrmEbooks::bCancelClick()
{
    reject();
}

void TfrmEbooks::showEvent(QShowEvent* event)
{
    // Runs on each showing, so a position the user dragged the dialog to is not kept for the next
    // one.
    QDialog::showEvent(event);
    // Centred on the screen, not over the main window.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center()
            - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}
