// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "app/application_windows.h"

#include "analysis/kaiseki_page.h"
#include "analysis/tfrm_kaiseki.h"
#include "analysis/visitors/row_visitors.h"
#include "analysis/visitors/visitors_dialog.h"
#include "datalist/access_reset.h"
#include "datalist/close_backup.h"
#include "datalist/data_page.h"
#include "datalist/kanri_row_menu.h"
#include "datalist/link_check.h"
#include "datalist/list_tools.h"
#include "datalist/page_guards.h"
#include "datalist/tfrm_sub2.h"
#include "maintenance/version_check.h"
#include "navigator/capture_page.h"
#include "navigator/navigator_page.h"
#include "navigator/tfrm_ebooks.h"
#include "registry/server_page.h"
#include "registry/tfrm_sub1.h"
#include "shortening/csv_batch_page.h"
#include "shortening/qr/qr_code_button.h"
#include "shortening/qr/qr_code_dialog.h"
#include "shortening/shorten_page.h"
#include "shortening/tfrm_douji.h"
#include "shortening/tfrm_pic.h"
#include "shortening/three_way_button.h"

#include <QPlainTextEdit>
#include <QTextEdit>

ApplicationWindows::ApplicationWindows(const MainWindowContext& context, const WindowSettings& settings)
    : m_IdHTTP1(settings.scripts)
    , m_frmMain(std::make_unique<TfrmMain>(context))
{
    // FormCreate of the main window has run; the dialogs follow in their order.
    TfrmMain& main = *m_frmMain;
    auto* frmSub1 = m_frmSub1 = new TfrmSub1(main, m_IdHTTP1);
    if (settings.installer)
        frmSub1->setInstallerSettings(*settings.installer);
    auto* frmSub2 = new TfrmSub2(main.prompts(), main.clock(), &main);
    auto* frmPIC = m_frmPIC = new TfrmPIC(main);
    if (settings.pictureFtp)
        frmPIC->setFtpSettings(*settings.pictureFtp);
    auto* frmKaiseki = new TfrmKaiseki(main.clock(), &main);
    auto* frmEbooks = m_frmEbooks = new TfrmEbooks(main);
    auto* frmDouji = m_frmDouji = new TfrmDouji(main, m_IdHTTP1, settings.scripts);

    new ServerPage(main, *frmSub1, m_IdHTTP1);
    new ShortenPage(main, m_IdHTTP1, *frmPIC);
    new CsvBatchPage(main, m_IdHTTP1);
    new ThreeWayButton(main, *frmDouji);
    auto* listTools = new ListTools(main);
    auto* linkCheck = new LinkCheck(main, *listTools);
    new AccessReset(main, m_IdHTTP1);
    new CloseBackup(main, m_IdHTTP1, *linkCheck);
    new PageGuards(main);
    new KaisekiPage(main, m_IdHTTP1, *frmKaiseki);
    new DataPage(main, m_IdHTTP1, *frmSub2);
    // The QR code and the visitors' breakdown, each one dialog for the whole run.
    auto* frmQRCode = new QrCodeDialog(main.prompts(), &main);
    auto* frmVisitors = new VisitorsDialog(main.prompts(), main.clock(), &main);
    new QrCodeButton(main, *frmQRCode);
    new KanriRowMenu(main,
        { [frmQRCode](const QString& shortUrl) { frmQRCode->showCode(shortUrl); },
            [&main, &client = m_IdHTTP1, frmVisitors](const std::function<void(bool)>& setBusy) {
                analysis::showCurrentRowVisitors(main, client, *frmVisitors, setBusy);
            },
            [linkCheck](const QString& shortUrl) { return linkCheck->warningShown(shortUrl); },
            [linkCheck](const QString& shortUrl, const QString& target) {
                linkCheck->dismissWarning(shortUrl, target);
            } });
    // Yes to an update ends the program as a quit of its message loop: the windows then close
    // and store their lists and settings as at any end, without the close's questions and
    // requests, which would run while the updater already replaces the program.
    std::function<void()> endForUpdate = settings.endForUpdate;
    if (!endForUpdate)
        endForUpdate = [&main] {
            main.endForUpdate();
        };
    m_versionCheck = new VersionCheck(
        main, std::move(endForUpdate), settings.versionCheck.value_or(VersionCheck::Timeouts {}));
    auto* navigatorPage = m_navigatorPage = new NavigatorPage(main);
    if (settings.navigatorWaitMs)
        navigatorPage->setWaitTimeoutMs(*settings.navigatorWaitMs);
    if (settings.navigatorSettleMs)
        navigatorPage->setSettleMs(*settings.navigatorSettleMs);
    m_capturePage = new CapturePage(main, *navigatorPage, *frmEbooks);

    // Tab moves on from every multi-line box of every window, as multi-line boxes do on Windows;
    // a tab character in a tag box would only end up in the copied tag.
    for (QPlainTextEdit* box : main.findChildren<QPlainTextEdit*>())
        box->setTabChangesFocus(true);
    for (QTextEdit* box : main.findChildren<QTextEdit*>())
        box->setTabChangesFocus(true);
}

ApplicationWindows::~ApplicationWindows() = default;
