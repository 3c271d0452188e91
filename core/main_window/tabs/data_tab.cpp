// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/main_window/tabs/data_tab.h"

#include "ui_data_tab.h"

#include "core/widgets/caption_colour.h"
#include "core/widgets/selection_only_delegate.h"

#include <QFont>

DataTab::DataTab(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::DataTab>())
{
    ui->setupUi(this);
    // The current row gets no mark of its own (the layout does not ask the view for a row-wide
    // focus frame either): what looks selected is what the operations use.
    ui->LvKanri->setItemDelegate(new SelectionOnlyDelegate(ui->LvKanri));
    QFont listFont;
    listFont.setFamilies(
        { QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic") });
    listFont.setPixelSize(13);
    ui->LvKanri->setFont(listFont);
    const int widths[] = { 200, 200, 80, 130, 300, 200, 100 };
    for (int column = 0; column < 7; ++column)
        ui->LvKanri->setColumnWidth(column, widths[column]);
    ui->LvKanri->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    setCaptionColour(*ui->bUL, Qt::blue);
    // The progress of the counts shows only while they come in.
    ui->lblCountProgress->hide();
}

DataTab::~DataTab() = default;

QPushButton* DataTab::bDL() const
{
    return ui->bDL;
}

QPushButton* DataTab::bUL() const
{
    return ui->bUL;
}

QLabel* DataTab::lblCountProgress() const
{
    return ui->lblCountProgress;
}

QPushButton* DataTab::bEdit() const
{
    return ui->bEdit;
}

QPushButton* DataTab::bDEL() const
{
    return ui->bDEL;
}

QPushButton* DataTab::bUE() const
{
    return ui->bUE;
}

QPushButton* DataTab::bSITA() const
{
    return ui->bSITA;
}

QPushButton* DataTab::bLOGDEL() const
{
    return ui->bLOGDEL;
}

QPushButton* DataTab::bKaiseki() const
{
    return ui->bKaiseki;
}

QTreeWidget* DataTab::LvKanri() const
{
    return ui->LvKanri;
}

QPushButton* DataTab::bSave() const
{
    return ui->bSave;
}

QPushButton* DataTab::bLinkCheck() const
{
    return ui->bLinkCheck;
}

QPushButton* DataTab::bTeisi() const
{
    return ui->bTeisi;
}

QLabel* DataTab::lblChkUrlCaption() const
{
    return ui->lblChkUrlCaption;
}

QLabel* DataTab::lblChkUrl() const
{
    return ui->lblChkUrl;
}

QLabel* DataTab::lblNoLinkCntCaption() const
{
    return ui->lblNoLinkCntCaption;
}

QLabel* DataTab::lblNoLinkCnt() const
{
    return ui->lblNoLinkCnt;
}

QRadioButton* DataTab::rdoCmode1() const
{
    return ui->rdoCmode1;
}

QRadioButton* DataTab::rdoCmode2() const
{
    return ui->rdoCmode2;
}

QCheckBox* DataTab::chkTargetBlank2() const
{
    return ui->chkTargetBlank2;
}

QPushButton* DataTab::SpeedButton6() const
{
    return ui->SpeedButton6;
}

CBEditEx* DataTab::eKensaku() const
{
    return ui->eKensaku;
}

QPushButton* DataTab::bKensaku() const
{
    return ui->bKensaku;
}

QPushButton* DataTab::bNkensaku() const
{
    return ui->bNkensaku;
}

QPushButton* DataTab::bPkensaku() const
{
    return ui->bPkensaku;
}

QCheckBox* DataTab::chkUseFTP() const
{
    return ui->chkUseFTP;
}
