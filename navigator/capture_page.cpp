// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/capture_page.h"

#include "core/main_window/tabs/navigator_tab.h"
#include "core/main_window/tabs/shorten_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/widgets/cb_edit_ex.h"
#include "navigator/capture/ebook_list.h"
#include "navigator/capture/link_rules.h"
#include "navigator/capture/monitor_rules.h"
#include "navigator/capture_target.h"
#include "navigator/navigator_page.h"
#include "navigator/service_hosts.h"
#include "navigator/tfrm_ebooks.h"
#include "platform/prompts.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <string_view>

namespace {

capture::CaptureHosts captureHosts(const navigator::ServiceHosts& hosts)
{
    const auto bytes = [](const QString& host) {
        return host.toStdString();
    };
    return { bytes(hosts.infotopSite), bytes(hosts.infotopDomain()), bytes(hosts.infocartSite),
        bytes(hosts.amazonShop), bytes(hosts.amazonDomain), bytes(hosts.a8Link),
        bytes(hosts.yahooAuctionsDomain), bytes(hosts.moba8Link), bytes(hosts.accessTradeDomain) };
}

std::string_view view(const QByteArray& bytes)
{
    return { bytes.constData(), static_cast<std::size_t>(bytes.size()) };
}

} // namespace

CapturePage::CapturePage(TfrmMain& window, NavigatorPage& navigator, TfrmEbooks& frmEbooks)
    : QObject(&window)
    , m_window(window)
    , m_navigator(navigator)
    , frmEbooks(frmEbooks)
    , bGetUrl(window.navigatorTab().bGetUrl())
    , PageControl4(window.navigatorTab().PageControl4())
    , eOrgURL(window.shortenTab().eOrgURL())
    , eBiko(window.shortenTab().eBiko())
    , eTinyURL(window.shortenTab().eTinyURL())
{
    bGetUrl->hide();
    connect(bGetUrl, &QPushButton::clicked, this, &CapturePage::bGetUrlClick);
    // The monitor watches the main view from the moment the navigator makes it.
    connect(&m_navigator, &NavigatorPage::viewsCreated, this, &CapturePage::watchMainView);
    if (m_navigator.mainView())
        watchMainView();
}

void CapturePage::watchMainView()
{
    // Every load starts a new document, whose source is read anew.
    connect(m_navigator.mainView()->page(), &QWebEnginePage::loadStarted, this, [this] { ++m_document; });
    // TimKansi runs from start-up to exit, also inside the waits of an auto-login.
    connect(&m_window.TimKansi(), &QTimer::timeout, this, &CapturePage::TimKansiTimer, Qt::UniqueConnection);
}

CapturePage::~CapturePage() = default;

void CapturePage::TimKansiTimer()
{
    const int index = PageControl4->currentIndex();
    kansi(index);
    if (capture::needsSource(index) && m_sourceDocument != m_document)
        readSourceForMonitor();
}

// kansi01 ... kansi08 for the service at index; a document not read yet counts as empty.
void CapturePage::kansi(int index)
{
    const QByteArray address = m_navigator.currentAddress().toEncoded();
    const std::string_view source
        = m_sourceDocument == m_document ? std::string_view(m_lastSource) : std::string_view();
    bGetUrl->setVisible(
        capture::showsCaptureButton(index, view(address), source, captureHosts(m_navigator.hosts())));
}

void CapturePage::readSourceForMonitor()
{
    if (m_reading || m_window.loginActive || m_navigator.mainView()->page()->isLoading())
        return;
    m_reading = true;
    QPointer<CapturePage> alive(this);
    const int document = m_document;
    m_navigator.readSource([alive, document](std::optional<QByteArray> source) {
        if (!alive)
            return;
        alive->m_reading = false;
        // Nothing readable yet (no document, a browser error): asked again at the next tick.
        if (!source || document != alive->m_document)
            return;
        alive->m_lastSource = source->toStdString();
        alive->m_sourceDocument = document;
        alive->kansi(alive->PageControl4->currentIndex());
    });
}

void CapturePage::bGetUrlClick()
{
    // The source is read in a local event loop; a second click meanwhile is not a second capture.
    if (m_capturing)
        return;
    m_capturing = true;
    eOrgURL->clear();
    eBiko->clear();
    eTinyURL->clear();
    const int index = PageControl4->currentIndex();
    QByteArray source;
    // A browser error leaves the source empty; the rules then fail as on a page without a link.
    m_navigator.GetSource(source);
    const QByteArray address = m_navigator.currentAddress().toEncoded();
    if (index == 7) {
        GetUrl08(source);
    } else {
        const capture::CaptureResult captured
            = capture::captureLink(index, view(address), view(source), captureHosts(m_navigator.hosts()));
        if (captured.outcome == capture::CaptureResult::Outcome::LinkError)
            m_window.prompts().message(QString::fromUtf16(capture::kLinkError));
        else if (captured.outcome == capture::CaptureResult::Outcome::Captured)
            navigator::putIntoShortening(m_window, captured.link, captured.memo);
    }
    m_capturing = false;
}

void CapturePage::GetUrl08(const QByteArray& source)
{
    frmEbooks.showBooks(capture::ebookList(view(source)));
    frmEbooks.exec();
}
