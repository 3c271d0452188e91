// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/main_window/tabs/shorten_tab.h"

#include "ui_shorten_tab.h"

#include "core/shared/messages.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

// Builds the icon in code on a 16 by 16 pixmap: a bold "A" in the upper 12 rows and three coloured
// stripes below it.
QIcon colourIcon()
{
    QPixmap pixmap(16, 16);
    // A new QPixmap starts with undefined pixels, so it is cleared before the painter opens on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setBold(true);
    // Sized in pixels, not points, so the letter fits its 12-pixel-high box whatever the screen's
    // DPI.
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
    const QColor stripes[] = { Qt::red, QColor(0, 160, 0), Qt::blue };
    // The stripes start at x = 1, 6 and 11, each 5 wide, so they join without a gap over columns 1
    // to 15, in rows 12 to 14.
    for (int i = 0; i < 3; ++i)
        painter.fillRect(QRect(1 + 5 * i, 12, 5, 3), stripes[i]);
    return QIcon(pixmap);
}

} // namespace

ShortenTab::ShortenTab(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ShortenTab>())
{
    ui->setupUi(this);
    // Turns off input method composition for this field only; it does not check text that is
    // pasted or set from code.
    ui->eTinyString->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui->bcolor->setIcon(colourIcon());
    // As tall as the copy button beside it.
    ui->bQRCode->setFixedHeight(ui->bCopy->sizeHint().height());
    // The own label is typed only when it is the choice.
    const auto ownLabelChosen = [this] {
        // Disabling the field keeps its text, so a label typed earlier is back when the own label
        // is chosen again.
        ui->eTagLabel->setEnabled(ui->cboTagLabel->currentIndex() == static_cast<int>(shared::AdLabel::Own));
    };
    // currentIndexChanged also fires when code changes the choice, unlike activated. Connecting
    // runs nothing, hence the direct call below for the initial state.
    connect(ui->cboTagLabel, &QComboBox::currentIndexChanged, this, ownLabelChosen);
    ownLabelChosen();
    ui->lblNoServer->setText(shared::msg::noServerHint.toString());
    ui->bOpenServers->setText(shared::msg::openServerPage.toString());
}

void ShortenTab::showNoServerHint(bool show)
{
    ui->pnlNoServer->setVisible(show);
}

QPushButton* ShortenTab::bOpenServers() const
{
    return ui->bOpenServers;
}

// Defined here because unique_ptr needs the complete Ui::ShortenTab to delete it. The widgets
// themselves are children of the page and go with it, so pointers from the accessors must not
// outlive it.
ShortenTab::~ShortenTab() = default;

CBEditEx* ShortenTab::eOrgURL() const
{
    return ui->eOrgURL;
}

QComboBox* ShortenTab::cboCate() const
{
    return ui->cboCate;
}

QPushButton* ShortenTab::SpeedButton2() const
{
    return ui->SpeedButton2;
}

QPushButton* ShortenTab::SpeedButton3() const
{
    return ui->SpeedButton3;
}

CBEditEx* ShortenTab::eTinyString() const
{
    return ui->eTinyString;
}

CBEditEx* ShortenTab::eBiko() const
{
    return ui->eBiko;
}

QPushButton* ShortenTab::bShortn() const
{
    return ui->bShortn;
}

QCheckBox* ShortenTab::chkTargetBlank() const
{
    return ui->chkTargetBlank;
}

QComboBox* ShortenTab::cboTagRel() const
{
    return ui->cboTagRel;
}

QComboBox* ShortenTab::cboTagLabel() const
{
    return ui->cboTagLabel;
}

QLineEdit* ShortenTab::eTagLabel() const
{
    return ui->eTagLabel;
}

// Reads the controls afresh on each call. The label text is handed over even while its field is
// disabled, so the AdLabel value tells whether it counts.
shared::Disclosure ShortenTab::tagDisclosure() const
{
    // The lists hold the choices in the order of their enumerations.
    return { static_cast<shared::LinkRel>(ui->cboTagRel->currentIndex()),
        static_cast<shared::AdLabel>(ui->cboTagLabel->currentIndex()), ui->eTagLabel->text() };
}

QTabWidget* ShortenTab::PageControl3() const
{
    return ui->PageControl3;
}

CBEditEx* ShortenTab::eTinyURL() const
{
    return ui->eTinyURL;
}

QPushButton* ShortenTab::bCopy() const
{
    return ui->bCopy;
}

QToolButton* ShortenTab::bQRCode() const
{
    return ui->bQRCode;
}

QPlainTextEdit* ShortenTab::memTag1() const
{
    return ui->memTag1;
}

QPushButton* ShortenTab::bCopyTag1() const
{
    return ui->bCopyTag1;
}

QToolButton* ShortenTab::bStrong() const
{
    return ui->bStrong;
}

QToolButton* ShortenTab::bb() const
{
    return ui->bb;
}

QToolButton* ShortenTab::bu() const
{
    return ui->bu;
}

QToolButton* ShortenTab::bs() const
{
    return ui->bs;
}

QToolButton* ShortenTab::bdai() const
{
    return ui->bdai;
}

QToolButton* ShortenTab::bcolor() const
{
    return ui->bcolor;
}

// TfrmMain::Dsp_Form sets this box and memTag1 to wrap inside words; that affects the display only
// and adds no line breaks to the text.
QPlainTextEdit* ShortenTab::memTag2() const
{
    return ui->memTag2;
}

QPushButton* ShortenTab::bCopyTag2() const
{
    return ui->bCopyTag2;
}

QPushButton* ShortenTab::SpeedButton10() const
{
    return ui->SpeedButton10;
}
