// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/tfrm_sub2.h"

#include "ui_tfrm_sub2.h"

#include "core/shared/kanri_row_data.h"
#include "datalist/rules/edit_rules.h"
#include "datalist/rules/messages.h"
#include "datalist/rules_dialog.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/text_trim.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>

using namespace datalist;

// Edits one row in a modal dialog: editRow fills the boxes, SpeedButton4Click checks them and
// writes back through m_row, and a cancel leaves the row untouched. The rule takes a side path:
// bRulesClick changes only the copy m_rule, which reaches the caller through m_ruleOut on OK
// alone. m_targetEdited, raised by a text change in the target box, decides whether the target is
// checked and the time stamp renewed.
TfrmSub2::TfrmSub2(prompts::Prompts& prompts, const Clock& clock, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmSub2>())
    , m_prompts(prompts)
    , m_clock(clock)
    , m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint);
    setFixedSize(564, 293);
    connect(ui->SpeedButton4, &QAbstractButton::clicked, this, &TfrmSub2::SpeedButton4Click);
    connect(ui->SpeedButton1, &QAbstractButton::clicked, this, &TfrmSub2::SpeedButton1Click);
    connect(ui->bCheck, &QAbstractButton::clicked, this, &TfrmSub2::bCheckClick);
    connect(ui->eOrgURL, &QLineEdit::textChanged, this, &TfrmSub2::eOrgURLChange);
    // Owned by this dialog as its Qt parent, hence the plain pointer.
    m_rulesDialog = new RulesDialog(prompts, this);
    m_rulesDialog->setObjectName(QStringLiteral("frmRules"));
    connect(ui->bRules, &QAbstractButton::clicked, this, &TfrmSub2::bRulesClick);
    Dsp_Form();
}

// Defined here, where Ui::TfrmSub2 is complete: the unique_ptr cannot delete a type that is only
// forward-declared.
TfrmSub2::~TfrmSub2() = default;

void TfrmSub2::Dsp_Form()
{
    ui->eTinyURL->clear();
    ui->eOrgURL->clear();
    ui->eACCES->clear();
    ui->eBiko->clear();
    ui->cboCate->clear();
}

bool TfrmSub2::editRow(KanriRow& row, const QStringList& categories, link_rules::Rule* rule)
{
    m_ruleOut = rule;
    // Without a rule the copy goes back to defaults, so nothing of the previous row's rule
    // remains.
    m_rule = rule ? *rule : link_rules::Rule();
    ui->bRules->setEnabled(rule != nullptr);
    Dsp_Form();
    const QStringList choice = editorCategories(categories, row.texts[kCategoryColumn]);
    ui->cboCate->addItems(choice);
    ui->eTinyURL->setText(row.texts[kShortUrlColumn]);
    ui->eOrgURL->setText(row.texts[kTargetUrlColumn]);
    ui->eACCES->setText(row.texts[kAccessCountColumn]);
    ui->cboCate->setCurrentIndex(categoryIndex(choice, row.texts[kCategoryColumn]));
    ui->eBiko->setText(row.texts[kMemoColumn]);
    // Must follow the filling: setText on eOrgURL raises the mark through textChanged, and the row
    // would count as edited before the user touched it.
    m_targetEdited = false;

    // Centre minus half the dialog's size gives its top left corner: a free area of 1920 by 1040
    // at the origin puts it at (678, 373).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_row = &row;
    const bool written = exec() == QDialog::Accepted;
    // The row is the caller's, so the pointer must not outlive this call.
    m_row = nullptr;
    m_ruleOut = nullptr;
    return written;
}

void TfrmSub2::SpeedButton4Click()
{
    if (!m_row) {
        reject();
        return;
    }
    KanriRow& row = *m_row;
    // A tab or a line break pasted into a box would split the data list's field or line.
    const QString target = text::plainTrimmed(singleLineValue(ui->eOrgURL->text()));
    // A target the user typed must be one a visitor can be sent to; a row's own stays as it is.
    if (m_targetEdited && !acceptableTarget(target)) {
        m_prompts.message(msg::badTarget.toString());
        ui->eOrgURL->setFocus();
        return;
    }
    // The first write to the row. The refusal above has already returned, so a bad target leaves
    // the row whole.
    row.texts[kTargetUrlColumn] = target;
    row.texts[kAccessCountColumn] = editedCount(ui->eACCES->text());
    row.texts[kCategoryColumn] = ui->cboCate->currentIndex() >= 0 ? ui->cboCate->currentText() : QString();
    row.texts[kMemoColumn] = singleLineValue(ui->eBiko->text());
    // The mark records typing, not a difference: a letter added and removed again still renews the
    // time stamp.
    if (m_targetEdited) {
        row.texts[kTimestampColumn] = editTimestamp(m_clock.now());
        m_prompts.message(msg::targetChanged.toString());
    }
    if (m_ruleOut)
        *m_ruleOut = m_rule;
    accept();
}

void TfrmSub2::SpeedButton1Click()
{
    reject();
}

void TfrmSub2::bCheckClick()
{
    // The short URL, not the target: the visit goes through the server's redirect and its log.
    if (m_openUrl && !m_openUrl(QUrl(ui->eTinyURL->text())))
        m_prompts.message(msg::noBrowser(ui->eTinyURL->text()));
}

void TfrmSub2::eOrgURLChange()
{
    m_targetEdited = true;
}

void TfrmSub2::bRulesClick()
{
    // Loaded afresh at each opening, so changes cancelled earlier do not reappear.
    m_rulesDialog->load(m_rule);
    if (m_rulesDialog->exec() == QDialog::Accepted)
        m_rule = m_rulesDialog->rule();
}
