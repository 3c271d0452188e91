// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/shorten_page.h"

#include "core/main_window/selected_server.h"
#include "core/main_window/tabs/shorten_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/shared/tag_templates.h"
#include "core/widgets/cb_edit_ex.h"
#include "core/widgets/to_clipboard.h"
#include "platform/prompts.h"
#include "platform/text_trim.h"
#include "server/client/script_client.h"
#include "shortening/rules/messages.h"
#include "shortening/rules/shorten_rules.h"
#include "shortening/rules/tag_tools.h"
#include "shortening/rules/url_form.h"
#include "shortening/shorten_request.h"
#include "shortening/tag_disclosure_setting.h"
#include "shortening/tfrm_pic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>

using namespace shortening;

namespace {

// Puts open and close around the selection of the box, as edits of the box itself so that one
// undo takes the pair back; the caret ends at the start of the formerly selected text.
void wrapSelectionOf(QPlainTextEdit& box, const TagPair& pair)
{
    QTextCursor cursor = box.textCursor();
    if (!cursor.hasSelection())
        return;
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - start;
    // Called for its range check and the caret only. The wrapped text itself is not set on the
    // box, because replacing the whole content with setPlainText would discard the undo history.
    const std::optional<Wrapped> wrapped = wrapSelection(box.toPlainText(), start, length, pair);
    if (!wrapped)
        return;
    cursor.beginEditBlock();
    cursor.setPosition(start);
    cursor.insertText(pair.open);
    // The opening element has already pushed the selection to the right, so its length is added:
    // start 5, "<b>" and 4 selected units put the closing element at 12.
    cursor.setPosition(start + static_cast<int>(pair.open.size()) + length);
    cursor.insertText(pair.close);
    cursor.endEditBlock();
    cursor.setPosition(wrapped->caret);
    // textCursor() returned a copy, so the caret moves in the box only once the cursor is set
    // back.
    box.setTextCursor(cursor);
}

} // namespace

// The window becomes the QObject parent and so deletes the page unless it is destroyed earlier;
// the client and the dialog are held by reference and not owned.
ShortenPage::ShortenPage(TfrmMain& window, ScriptClient& client, TfrmPIC& picDialog)
    : QObject(&window)
    , m_window(window)
    , IdHTTP1(client)
    , frmPIC(picDialog)
{
    const ShortenTab& tab = window.shortenTab();
    connect(tab.bShortn(), &QPushButton::clicked, this, &ShortenPage::bShortnClick);
    connect(tab.bCopy(), &QPushButton::clicked, this, &ShortenPage::bCopyClick);
    connect(tab.bCopyTag1(), &QPushButton::clicked, this, &ShortenPage::bCopyTag1Click);
    connect(tab.bCopyTag2(), &QPushButton::clicked, this, &ShortenPage::bCopyTag2Click);
    connect(tab.bStrong(), &QToolButton::clicked, this, &ShortenPage::bStrongClick);
    connect(tab.bb(), &QToolButton::clicked, this, &ShortenPage::bbClick);
    connect(tab.bu(), &QToolButton::clicked, this, &ShortenPage::buClick);
    connect(tab.bs(), &QToolButton::clicked, this, &ShortenPage::bsClick);
    connect(tab.bdai(), &QToolButton::clicked, this, &ShortenPage::bdaiClick);
    connect(tab.bcolor(), &QToolButton::clicked, this, &ShortenPage::bcolorClick);
    connect(tab.SpeedButton10(), &QPushButton::clicked, this, &ShortenPage::SpeedButton10Click);
    rememberTagDisclosure(window.shortenTab(), window.settingsStore(), window.prompts());
}

ShortenPage::~ShortenPage() = default;

// Runs one shortening in stages: local checks, script check and login, the question about the data
// copy, the post, and then the result boxes. Each stage returns on failure, so a later one may
// count on everything before it.
void ShortenPage::bShortnClick()
{
    const ShortenTab& tab = m_window.shortenTab();
    CBEditEx* eOrgURL = tab.eOrgURL();
    CBEditEx* eTinyString = tab.eTinyString();
    CBEditEx* eTinyURL = tab.eTinyURL();
    QPlainTextEdit* memTag1 = tab.memTag1();
    QPlainTextEdit* memTag2 = tab.memTag2();
    prompts::Prompts& prompts = m_window.prompts();

    // The old results go first, so that a run that stops at any later stage does not leave the
    // previous short URL and tags looking like its own. An empty eTinyURL also keeps the image
    // button from opening its dialog.
    eTinyURL->clear();
    memTag1->clear();
    memTag2->clear();
    IdHTTP1.reset_client();

    // The scripts take the URL a browser would request; the box shows what is sent.
    if (const QString sent = browserFormUrl(eOrgURL->text()); sent != eOrgURL->text())
        eOrgURL->setText(sent);

    const shared::ServerSelection selection = shared::selectedServer(m_window);
    ShortenForm form;
    form.serverCount = selection.count;
    // A selector position without a matching row is passed as -1, the value for no selection. The
    // dereference of selection.entry further down depends on such a form being refused.
    form.selectedServer = selection.entry ? selection.index : -1;
    form.orgUrl = eOrgURL->text();
    form.tinyString = eTinyString->text();
    const LocalCheck check = checkShortenForm(form);
    // Done before the refusal is handled, so the user sees the trimmed text along with the
    // message. The post reads this box again below and thereby gets the trimmed string that
    // ShortenFields asks for.
    if (check.tinyStringBox)
        eTinyString->setText(*check.tinyStringBox);
    if (check.refusal) {
        prompts.message(check.refusal->message);
        if (check.refusal->focus == InputFocus::OrgUrl)
            eOrgURL->setFocus();
        else if (check.refusal->focus == InputFocus::TinyString)
            eTinyString->setFocus();
        return;
    }
    // Refers into the local selection, which lives until the end of this method.
    const ServerEntry& server = *selection.entry;
    const QString scriptUrl = text::plainTrimmed(server.scriptUrl);

    // The same client checks the script and logs in, and it later carries the post. scriptReady
    // has already shown its message when it gives false.
    if (!scriptReady(IdHTTP1, server, prompts))
        return;

    // Read from the boxes after the checks have rewritten them, so the post carries the browser
    // form of the URL.
    ShortenFields fields;
    fields.orgUrl = eOrgURL->text();
    fields.tinyString = eTinyString->text();
    fields.category = tab.cboCate()->currentText();
    fields.memo = tab.eBiko()->text();
    // The server's list is about to change: the data page lets its copy go, asking first when it
    // holds changes not uploaded (No keeps it and shortens nothing).
    if (!m_window.dropDataCopy())
        return;
    const std::optional<ShortenAnswer> answer = shortenOnce(IdHTTP1, scriptUrl, fields, prompts);
    // nullopt means that nothing was posted or the post failed; shortenOnce has told the user, so
    // a message here would be a second one.
    if (!answer)
        return;
    const ShortenAnswer& read = *answer;
    // The server did answer, but without a short URL, for instance because the wished string is in
    // use. The short string stays in its box for the user to change.
    if (read.kind != AnswerKind::ShortUrl) {
        prompts.message(answerMessage(read));
        return;
    }
    // The memo of the tags is the box as typed, whole, while the post carried it cut.
    eTinyURL->setText(read.shortUrl);
    const QString memo = tab.eBiko()->text();
    const bool targetBlank = tab.chkTargetBlank()->isChecked();
    const shared::Disclosure disclosure = tab.tagDisclosure();
    memTag1->setPlainText(shared::anchorTag(read.shortUrl, memo, targetBlank, disclosure));
    memTag2->setPlainText(shared::imageTag(read.shortUrl, memo, targetBlank, {}, std::nullopt, disclosure));
    // Cleared on success alone, so that the next shortening does not ask for the string just
    // taken. The URL, category and memo stay for further use.
    eTinyString->clear();
}

void ShortenPage::bCopyClick()
{
    widgets::toClipboard(m_window, m_window.shortenTab().eTinyURL()->text());
}

void ShortenPage::bCopyTag1Click()
{
    widgets::toClipboard(m_window, m_window.shortenTab().memTag1()->toPlainText());
}

void ShortenPage::bCopyTag2Click()
{
    widgets::toClipboard(m_window, m_window.shortenTab().memTag2()->toPlainText());
}

void ShortenPage::bStrongClick()
{
    wrapFocused(TagTool::Strong);
}

void ShortenPage::bbClick()
{
    wrapFocused(TagTool::Bold);
}

void ShortenPage::buClick()
{
    wrapFocused(TagTool::Underline);
}

void ShortenPage::bsClick()
{
    wrapFocused(TagTool::Strike);
}

void ShortenPage::bdaiClick()
{
    wrapFocused(TagTool::Large);
}

void ShortenPage::bcolorClick()
{
    // The box is looked up before the colour dialog opens, because the dialog takes the focus;
    // that is why this handler does not go through wrapFocused.
    auto* box = qobject_cast<QPlainTextEdit*>(m_window.focusWidget());
    if (!box)
        return;
    const std::optional<QColor> chosen = m_window.prompts().chooseColor(m_lastColor);
    // Without a choice both the text and the remembered colour stay as they were.
    if (!chosen)
        return;
    // Remembered even when the box has no selection and the wrapping below changes nothing.
    m_lastColor = *chosen;
    wrapSelectionOf(*box, tagPair(TagTool::Color, colorCode(chosen->red(), chosen->green(), chosen->blue())));
}

// The cast gives null when nothing or another kind of widget has the focus, and the click then
// does nothing. It accepts every QPlainTextEdit, so the tools are not tied to memTag1.
void ShortenPage::wrapFocused(TagTool tool, const QString& code)
{
    // The box with the input focus of the window: the buttons take none, so it is the box the
    // user was editing.
    if (auto* box = qobject_cast<QPlainTextEdit*>(m_window.focusWidget()))
        wrapSelectionOf(*box, tagPair(tool, code));
}

void ShortenPage::SpeedButton10Click()
{
    // Goes by the text now in the box: bShortnClick empties it at the start and fills it after a
    // success, so after a failed run the button does nothing.
    if (imageDialogAvailable(m_window.shortenTab().eTinyURL()->text()))
        frmPIC.exec();
}
