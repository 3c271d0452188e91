// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/tfrm_douji.h"

#include "ui_tfrm_douji.h"

#include "core/main_window/selected_server.h"
#include "core/main_window/tabs/shorten_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/widgets/to_clipboard.h"
#include "platform/prompts.h"
#include "platform/text_trim.h"
#include "shortening/rules/messages.h"
#include "shortening/rules/shorten_rules.h"
#include "shortening/rules/three_way_rules.h"
#include "shortening/rules/url_form.h"
#include "shortening/shorten_request.h"

#include <QScreen>

#include <algorithm>

using namespace shortening;

// Turns one long URL into up to three short URLs through the scripts of the selected server. The
// constructor wires the buttons and empties the form; sets() bundles the controls of each row, so
// the other methods loop over three equal sets. A press of the shorten button clears old results,
// checks the whole form, checks the scripts and logs in, then sends the sets in order and stops at
// the first one that gets no answer. The main window supplies the server, the categories and the
// prompts.
TfrmDouji::TfrmDouji(TfrmMain& main, ScriptClient& mainClient, net::HttpSettings settings)
    : QDialog(&main)
    , ui(std::make_unique<Ui::TfrmDouji>())
    , frmMain(main)
    , m_mainClient(mainClient)
    , IdHTTP1(std::move(settings))
{
    ui->setupUi(this);
    // No buttons in the title bar: "閉じる" closes the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // This only stops text composed through an input method. Text can still be pasted, so
    // checkThreeWayForm has to cope with whatever the boxes hold.
    for (QLineEdit* edit : { ui->eTinyString1, ui->eTinyString2, ui->eTinyString3 })
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);

    connect(ui->bShortn, &QPushButton::clicked, this, &TfrmDouji::bShortnClick);
    connect(ui->bCopy1, &QPushButton::clicked, this, &TfrmDouji::bCopy1Click);
    connect(ui->bCopy2, &QPushButton::clicked, this, &TfrmDouji::bCopy2Click);
    connect(ui->bCopy3, &QPushButton::clicked, this, &TfrmDouji::bCopy3Click);
    connect(ui->bClose, &QPushButton::clicked, this, &TfrmDouji::bCloseClick);
    FormCreate();
}

TfrmDouji::~TfrmDouji() = default;

void TfrmDouji::FormCreate()
{
    dsp_form();
}

// The category lists are emptied before refreshCategories runs, so it finds no earlier choice to
// keep and each set starts at the first category.
void TfrmDouji::dsp_form()
{
    ui->eOrgURL->clear();
    for (const Set& set : sets()) {
        set.eTinyString->clear();
        set.eTinyURL->clear();
        set.eBiko->clear();
        set.cboCate->clear();
    }
    refreshCategories();
}

void TfrmDouji::refreshCategories()
{
    // The categories as the main window holds them now; each set keeps its choice while the name
    // is still there, else it gets the first.
    const QComboBox* cboCate = frmMain.shortenTab().cboCate();
    QStringList categories;
    for (int i = 0; i < cboCate->count(); ++i)
        categories << cboCate->itemText(i);
    for (const Set& set : sets()) {
        // Has to be read before clear(), which also drops the current text.
        const QString chosen = set.cboCate->currentText();
        set.cboCate->clear();
        set.cboCate->addItems(categories);
        const int kept = categories.indexOf(chosen);
        // indexOf gives -1 for a name that is gone, and max turns that into 0. With A, B, C a kept
        // B gives 1 and a deleted D gives 0; an empty list gets -1, no selection.
        set.cboCate->setCurrentIndex(categories.isEmpty() ? -1 : std::max(kept, 0));
    }
}

// The order here is the order of sending, and tinyStringBoxes and refusedSet index the same order.
// The pointers belong to ui, so a Set is valid only as long as the dialog.
std::array<TfrmDouji::Set, 3> TfrmDouji::sets() const
{
    return { Set { ui->cboCate1, ui->eTinyString1, ui->eBiko1, ui->eTinyURL1 },
        Set { ui->cboCate2, ui->eTinyString2, ui->eBiko2, ui->eTinyURL2 },
        Set { ui->cboCate3, ui->eTinyString3, ui->eBiko3, ui->eTinyURL3 } };
}

void TfrmDouji::showEvent(QShowEvent* event)
{
    // Categories added or deleted in the main window since the last opening.
    refreshCategories();
    QDialog::showEvent(event);
    // Centred on the screen, not over the main window.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center()
            - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void TfrmDouji::bShortnClick()
{
    const std::array<Set, 3> all = sets();
    prompts::Prompts& prompts = frmMain.prompts();
    for (const Set& set : all)
        set.eTinyURL->clear();
    IdHTTP1.reset_client();

    // The scripts take the URL a browser would request; the box shows what is sent.
    if (const QString sent = browserFormUrl(ui->eOrgURL->text()); sent != ui->eOrgURL->text())
        ui->eOrgURL->setText(sent);

    const shared::ServerSelection selection = shared::selectedServer(frmMain);
    ThreeWayForm form;
    form.serverCount = selection.count;
    // -1 tells the check that no server is selected, since the form carries an index and not the
    // entry itself.
    form.selectedServer = selection.entry ? selection.index : -1;
    form.orgUrl = ui->eOrgURL->text();
    for (std::size_t k = 0; k < all.size(); ++k)
        form.tinyStrings[k] = all[k].eTinyString->text();
    const ThreeWayCheck check = checkThreeWayForm(form);
    // The check may hand back a new text for a box. It is written before the refusal is looked at,
    // so the user sees it either way, and the sending loop below reads it from the box.
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (check.tinyStringBoxes[k])
            all[k].eTinyString->setText(*check.tinyStringBoxes[k]);
    }
    if (check.refusal) {
        prompts.message(check.refusal->message);
        if (check.refusal->focus == InputFocus::OrgUrl)
            ui->eOrgURL->setFocus();
        else if (check.refusal->focus == InputFocus::TinyString)
            all[std::size_t(check.refusedSet)].eTinyString->setFocus();
        return;
    }
    // Needs entry to be set, so checkThreeWayForm must refuse a selectedServer of -1.
    const ServerEntry& server = *selection.entry;
    const QString scriptUrl = text::plainTrimmed(server.scriptUrl);
    // The operation check goes through the main window's client, the login through the dialog's.
    if (!scriptReady(m_mainClient, IdHTTP1, server, prompts))
        return;

    // Results already written stay in their boxes when a later set ends the loop.
    for (const Set& set : all) {
        ShortenFields fields;
        fields.orgUrl = ui->eOrgURL->text();
        fields.tinyString = set.eTinyString->text();
        fields.category = set.cboCate->currentText();
        fields.memo = set.eBiko->text();
        const std::optional<ShortenAnswer> read = shortenOnce(IdHTTP1, scriptUrl, fields, prompts);
        if (!read)
            return; // the later sets are not sent
        // A string already in use is told in the set's own URL box, other answers by a prompt.
        // Neither ends the loop, so the next set is still sent.
        if (read->kind == AnswerKind::ShortUrl)
            set.eTinyURL->setText(read->shortUrl);
        else if (read->kind == AnswerKind::UsedString)
            set.eTinyURL->setText(msg::usedString.toString());
        else
            prompts.message(msg::shortenError.toString());
    }
}

void TfrmDouji::bCopy1Click()
{
    widgets::toClipboard(*this, ui->eTinyURL1->text());
}

void TfrmDouji::bCopy2Click()
{
    widgets::toClipboard(*this, ui->eTinyURL2->text());
}

void TfrmDouji::bCopy3Click()
{
    widgets::toClipboard(*this, ui->eTinyURL3->text());
}

void TfrmDouji::bCloseClick()
{
    close();
}
