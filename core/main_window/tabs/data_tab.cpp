// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/main_window/tabs/data_tab.h"

#include "ui_data_tab.h"

#include "core/main_window/tabs/kanri_model.h"
#include "core/widgets/caption_colour.h"
#include "core/widgets/selection_only_delegate.h"

#include <QFont>
#include <QHeaderView>
#include <QResizeEvent>

#include <algorithm>

// Builds the page from its generated form, puts a KanriModel behind the list view and hands the
// widgets out through accessors, so that other code can attach handlers. The page's own behaviour
// concerns column widths: the constructor sets the starting widths and watches the list's
// viewport, eventFilter turns a resize into a width difference, and shareWidthChange spreads it
// over the two URL columns. The pointers handed out stay owned by the page and end with it.
DataTab::DataTab(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::DataTab>())
{
    ui->setupUi(this);
    // setModel does not take ownership, so the page as parent deletes the model.
    m_kanri = new datalist::KanriModel(this);
    ui->LvKanri->setModel(m_kanri);
    // The current row gets no mark of its own (the layout does not ask the view for a row-wide
    // focus frame either): what looks selected is what the operations use.
    ui->LvKanri->setItemDelegate(new SelectionOnlyDelegate(ui->LvKanri));
    // A column's delegate takes precedence over the view's; eliding on the left keeps the end of
    // the short URL visible.
    ui->LvKanri->setItemDelegateForColumn(0, new SelectionOnlyDelegate(ui->LvKanri, Qt::ElideLeft));
    QFont listFont;
    listFont.setFamilies(
        { QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic") });
    listFont.setPixelSize(13);
    ui->LvKanri->setFont(listFont);
    // Widths for the seven columns present at the start; the model's optional column of people's
    // visits appears later and gets none here.
    const int widths[] = { kUrlColumnWidth, kUrlColumnWidth, 80, 130, 300, 200, 100 };
    for (int column = 0; column < 7; ++column)
        ui->LvKanri->setColumnWidth(column, widths[column]);
    ui->LvKanri->viewport()->installEventFilter(this);
    setCaptionColour(*ui->bUL, Qt::blue);
    // The progress of the counts shows only while they come in.
    ui->lblCountProgress->hide();
}

// Defined here because the unique_ptr needs the complete Ui::DataTab to delete it.
DataTab::~DataTab() = default;

bool DataTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->LvKanri->viewport() && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // A first resize carries an invalid old size (width -1); it is skipped, so the starting
        // widths stand.
        const int oldWidth = resize->oldSize().width();
        if (oldWidth > 0)
            shareWidthChange(resize->size().width() - oldWidth);
    }
    // The resize is only observed: passing it on lets the view do its own layout.
    return QWidget::eventFilter(watched, event);
}

void DataTab::shareWidthChange(int change)
{
    // The two URL columns take what the window gains and give it back when it shrinks, never
    // below their starting width.
    QHeaderView* header = ui->LvKanri->header();
    const int urlColumns[] = { 0, 1 };
    const int half = change / 2;
    // The first column takes the odd pixel, so the shares add up to the change: 5 gives 3 and 2,
    // -5 gives -3 and -2.
    const int shares[] = { change - half, half };
    for (int i = 0; i < 2; ++i) {
        const int column = urlColumns[i];
        // Each column is limited alone: at 205 with a share of -10 it stops at 200, and the other
        // does not take the rest.
        header->resizeSection(column, std::max(kUrlColumnWidth, header->sectionSize(column) + shares[i]));
    }
}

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

QTreeView* DataTab::LvKanri() const
{
    return ui->LvKanri;
}

datalist::KanriModel& DataTab::kanri() const
{
    return *m_kanri;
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
