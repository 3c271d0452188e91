// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/navigator_page.h"

#include "core/main_window/tabs/navigator_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/widgets/cb_edit_ex.h"
#include "navigator/auto_login.h"
#include "navigator/navigator_page_address.h"
#include "navigator/page_source.h"
#include "navigator/silent_page.h"

#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <utility>

NavigatorPage::NavigatorPage(TfrmMain& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("NavigatorPage"));
    const NavigatorTab& tab = window.navigatorTab();
    TabSheet5 = &window.navigatorTab();
    eURL = tab.eURL();
    TimerTimeout = &window.TimerTimeout();
    connect(TimerTimeout, &QTimer::timeout, this, &NavigatorPage::TimerTimeoutTimer);

    connect(tab.bBack(), &QToolButton::clicked, this, &NavigatorPage::bBackClick);
    connect(tab.bGo(), &QToolButton::clicked, this, &NavigatorPage::bGoClick);
    connect(tab.bRef(), &QToolButton::clicked, this, &NavigatorPage::bRefClick);
    connect(tab.bStop(), &QToolButton::clicked, this, &NavigatorPage::bStopClick);
    connect(eURL, &QLineEdit::returnPressed, this, &NavigatorPage::eURLKeyPress);

    // The browser engine (its profile, its views and its processes) starts when the page is
    // first shown: a run that never opens the navigator never pays for it.
    TabSheet5->installEventFilter(this);

    reloadHosts();
    attachAddressSync();
    m_autoLogin = new navigator::AutoLogin(*this);
}

void NavigatorPage::createViews()
{
    if (m_profile)
        return;
    // One persistent profile in the per-user data folder: the cookies of the services stay
    // between runs, as in a browser.
    m_profile = new QWebEngineProfile(QStringLiteral("navigator"), this);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    // The user's language, whatever the system's is: the services answer in Japanese.
    m_profile->setHttpAcceptLanguage(QStringLiteral("ja"));
    m_source = new navigator::PageSource(*m_profile, this);

    const NavigatorTab& tab = m_window.navigatorTab();
    // WebBrowser2 first, so that the main view stays on top of it in their shared cell.
    WebBrowser2 = replacePlaceholder("WebBrowser2", tab.WebBrowser2());
    WebBrowser1 = replacePlaceholder("WebBrowser1", tab.WebBrowser1());
    WebBrowser1->raise();
    WebBrowser3 = tab.WebBrowser3();

    auto* const mainPage = static_cast<SilentPage*>(WebBrowser1->page());
    mainPage->newWindow = [this] {
        return WebBrowser1NewWindow2();
    };
    connect(mainPage, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        // A stopped load has not reached anything. A load whose address did not change, or
        // whose change came before the wait began, has reached its document by its end.
        const auto status = info.status();
        if (status != QWebEngineLoadingInfo::LoadSucceededStatus
            && status != QWebEngineLoadingInfo::LoadFailedStatus)
            return;
        WebBrowser1NavigateComplete2();
        WebBrowser1DocumentComplete();
    });
    connect(mainPage, &QWebEnginePage::urlChanged, this, &NavigatorPage::WebBrowser1NavigateComplete2);
    connect(mainPage, &QWebEnginePage::loadingChanged, this, &NavigatorPage::typedAddressFallback);
    QProgressBar* const progress = tab.loadProgress();
    connect(mainPage, &QWebEnginePage::loadStarted, progress, [progress] {
        progress->setValue(0);
        progress->show();
    });
    connect(mainPage, &QWebEnginePage::loadProgress, progress, &QProgressBar::setValue);
    connect(mainPage, &QWebEnginePage::loadFinished, progress, &QProgressBar::hide);
    emit viewsCreated();
}

NavigatorPage::~NavigatorPage()
{
    // A source read under way would answer into a page being torn down (the engine cancels the
    // page's save as the page goes): the reader goes first.
    delete m_source;
    m_source = nullptr;
    // The pages must go before the profile they were made with.
    delete WebBrowser3;
    delete WebBrowser1;
    delete WebBrowser2;
}

QWebEngineView* NavigatorPage::replacePlaceholder(const char* name, QWidget* placeholder)
{
    auto* const view = new QWebEngineView(placeholder->parentWidget());
    view->setPage(new SilentPage(m_profile, view));
    view->setObjectName(QLatin1String(name));
    // Same place in the tab's layout, so the main view keeps covering WebBrowser2.
    delete placeholder->parentWidget()->layout()->replaceWidget(placeholder, view);
    view->setVisible(placeholder->isVisibleTo(placeholder->parentWidget()));
    delete placeholder;
    return view;
}

void NavigatorPage::reloadHosts()
{
    m_hosts = navigator::readServiceHosts(m_window.settingsStore());
}

void NavigatorPage::setWaitTimeoutMs(int milliseconds)
{
    TimerTimeout->setInterval(milliseconds);
}

QUrl NavigatorPage::currentAddress() const
{
    return WebBrowser1 ? WebBrowser1->url() : QUrl();
}

void NavigatorPage::readSource(std::function<void(std::optional<QByteArray>)> done)
{
    if (!WebBrowser1) {
        done(std::nullopt);
        return;
    }
    m_source->read(*WebBrowser1->page(), [done = std::move(done)](const navigator::SourceRead& read) {
        done(read.status == navigator::SourceRead::Read ? std::optional<QByteArray>(read.bytes)
                                                        : std::nullopt);
    });
}

// The navigation buttons fail silently: an empty history or nothing loaded does nothing.
void NavigatorPage::bBackClick()
{
    if (WebBrowser1->history()->canGoBack())
        WebBrowser1->back();
}

void NavigatorPage::bGoClick()
{
    if (WebBrowser1->history()->canGoForward())
        WebBrowser1->forward();
}

void NavigatorPage::bRefClick()
{
    WebBrowser1->reload();
}

void NavigatorPage::bStopClick()
{
    WebBrowser1->stop();
}

void NavigatorPage::eURLKeyPress()
{
    // The box shows at once what is being loaded, as the address sync does later.
    const navigator::TypedAddress address = navigator::typedAddress(eURL->text());
    m_typedFallback = address.fallback;
    m_typedFirst = address.first;
    eURL->setText(address.first.toString());
    WebBrowser1->load(address.first);
}

void NavigatorPage::typedAddressFallback(const QWebEngineLoadingInfo& info)
{
    if (m_typedFallback.isEmpty())
        return;
    const bool typed = info.url().matches(m_typedFirst, QUrl::StripTrailingSlash);
    // Another load started: the user went elsewhere.
    if (!typed) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            m_typedFallback.clear();
        return;
    }
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    const QUrl fallback = std::exchange(m_typedFallback, QUrl());
    // Only where "https://" found no server that speaks it; a certificate or an HTTP error is
    // the site's answer and stays shown.
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus
        && info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain) {
        eURL->setText(fallback.toString());
        WebBrowser1->load(fallback);
    }
}

void NavigatorPage::attachAddressSync()
{
    m_navigateCompleteAttached = true;
    m_documentCompleteAttached = true;
}

void NavigatorPage::detachAddressSync()
{
    m_navigateCompleteAttached = false;
    m_documentCompleteAttached = false;
}

void NavigatorPage::WebBrowser1NavigateComplete2()
{
    if (m_navigateCompleteAttached)
        addressSync();
}

void NavigatorPage::WebBrowser1DocumentComplete()
{
    if (m_documentCompleteAttached)
        addressSync();
}

void NavigatorPage::addressSync()
{
    eURL->setText(WebBrowser1->url().toString());
    if (m_window.loginActive) {
        detachAddressSync();
        pageDone = true;
    }
}

QWebEnginePage* NavigatorPage::WebBrowser1NewWindow2()
{
    if (WebBrowser1->url().toString().contains(QLatin1String("accesstrade"))) {
        delete WebBrowser3;
        auto* const popup = new QWebEngineView(TabSheet5);
        auto* const page = new SilentPage(m_profile, popup);
        popup->setPage(page);
        popup->setObjectName(QStringLiteral("WebBrowser3"));
        page->beforeNavigate = [this](const QUrl& target) {
            WebBrowser3BeforeNavigate2(target);
        };
        WebBrowser3 = popup;
        m_popupAligned = true;
        TabSheet5->installEventFilter(this);
        popup->setGeometry(TabSheet5->rect());
        popup->show();
        popup->raise();
        return page;
    }
    // A fresh page in WebBrowser2 for every window: a page already showing a document cannot
    // take another window's.
    QWebEnginePage* const previous = WebBrowser2->page();
    auto* const page = new SilentPage(m_profile, WebBrowser2);
    WebBrowser2->setPage(page);
    connect(page, &QWebEnginePage::loadFinished, this, &NavigatorPage::WebBrowser2DocumentComplete);
    if (previous)
        previous->deleteLater();
    return page;
}

void NavigatorPage::WebBrowser2DocumentComplete()
{
    WebBrowser1->load(WebBrowser2->url());
}

void NavigatorPage::WebBrowser3BeforeNavigate2(const QUrl& target)
{
    if (target.toString().contains(QLatin1String("categoryInfo.do")))
        return;
    // Out of the tab's alignment and out of sight; its own navigation goes on unseen.
    if (WebBrowser3) {
        m_popupAligned = false;
        WebBrowser3->resize(0, 0);
        WebBrowser3->hide();
    }
    WebBrowser1->load(target);
}

bool NavigatorPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TabSheet5 && event->type() == QEvent::Show)
        createViews();
    if (watched == TabSheet5 && event->type() == QEvent::Resize && m_popupAligned && WebBrowser3)
        WebBrowser3->setGeometry(TabSheet5->rect());
    return QObject::eventFilter(watched, event);
}

void NavigatorPage::TimerTimeoutTimer()
{
    TimerTimeout->stop();
    timedOut = true;
}
