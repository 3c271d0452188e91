// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "navigator/service_hosts.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebEngineView>

#include <functional>
#include <optional>

class QLineEdit;
class QTimer;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWidget;
class SilentPage;
class TfrmMain;

namespace navigator {
class AutoLogin;
class PageSource;
struct ElementInfo;
} // namespace navigator

// The page "ASPナビゲーター" of the main window: the three browser views in place of their
// placeholders, the top panel Panel5, the address sync, the routing of new windows, and the
// blocking primitives that drive the main view (WaitNavigate, WaitClick…, AutoInput,
// GetSource). The auto-login of bLogin is attached with it. The window outlives it.
// The browser profile and views are made the first time the page is shown (viewsCreated); until
// then mainView() is null and nothing of the browser engine runs.
class NavigatorPage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigatorPage)

public:
    explicit NavigatorPage(TfrmMain& window);
    ~NavigatorPage() override;

    // For the link capture: the main view, its current address and its source as delivered.
    // The main view is null before the page was first shown.
    QWebEngineView* mainView() const { return WebBrowser1; }
    // Makes the profile and the views unless they exist; the first show of the page calls it.
    void createViews();
    QUrl currentAddress() const;
    // done receives the bytes, or nullopt when nothing is loaded or the browser failed.
    void readSource(std::function<void(std::optional<QByteArray>)> done);

    // The services' hosts, read from the settings store at start; reloadHosts reads them again.
    const navigator::ServiceHosts& hosts() const { return m_hosts; }
    void reloadHosts();
    TfrmMain& window() const { return m_window; }

    // Test settings: the wait time-out (TimerTimeout, 60000 ms) and the settle time after a
    // successful wait (1000 ms).
    void setWaitTimeoutMs(int milliseconds);
    void setSettleMs(int milliseconds) { m_settleMs = milliseconds; }

    // The primitives. event 2 = navigation complete, any other value document complete.
    bool WaitNavigate(const QString& address, int event);
    bool WaitClick(const QString& tag, const QString& type, const QString& name, const QString& value,
        int event, int occurrence);
    bool WaitClick2(const QString& tag, const QString& type, const QString& className, int event);
    bool WaitClick3(const QString& tag, const QString& id, int event);
    bool WaitClickInfoCartLogin(int event);
    void AutoInput(const QString& tag, const QString& type, const QString& name, const QString& value);
    // As AutoInput, but fills only while the main view shows a page of requiredOrigin
    // ("https://host"); false when it did not (nothing is filled then).
    bool AutoInputAt(const QString& requiredOrigin, const QString& tag, const QString& type,
        const QString& name, const QString& value);
    // The page source as delivered into output; false on a browser error. Without an HTML
    // document output stays as it is and the result is true.
    bool GetSource(QByteArray& output);

    // Wait state; loginActive and stopRequest are the main window's.
    bool pageDone = false;
    bool timedOut = false;

signals:
    // The profile and the views exist now.
    void viewsCreated();

public slots:
    void bBackClick();
    void bGoClick();
    void bRefClick();
    void bStopClick();
    void eURLKeyPress();
    void WebBrowser1NavigateComplete2();
    void WebBrowser1DocumentComplete();
    void WebBrowser2DocumentComplete();
    void TimerTimeoutTimer();

    // Both address-sync handlers attached, as outside an auto-login.
    void attachAddressSync();
    void detachAddressSync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWebEngineView* replacePlaceholder(const char* name, QWidget* placeholder);
    QWebEnginePage* WebBrowser1NewWindow2();
    void WebBrowser3BeforeNavigate2(const QUrl& target);
    void addressSync();
    void typedAddressFallback(const QWebEngineLoadingInfo& info);
    void selectEvent(int event);
    bool waitingLoop();
    void startWait();
    bool clickTarget(const QString& tag,
        const std::function<std::optional<int>(const std::vector<navigator::ElementInfo>&)>& pick, int event);
    std::optional<std::vector<navigator::ElementInfo>> elements(const QString& tag);
    std::optional<QVariant> runScript(const QString& script);
    void waitUntilLoaded();

    TfrmMain& m_window;
    QWebEngineProfile* m_profile = nullptr;
    navigator::PageSource* m_source = nullptr;
    navigator::AutoLogin* m_autoLogin = nullptr;
    QPointer<QWebEngineView> WebBrowser1;
    QPointer<QWebEngineView> WebBrowser2;
    QPointer<QWidget> WebBrowser3;
    QWidget* TabSheet5 = nullptr;
    QLineEdit* eURL = nullptr;
    QTimer* TimerTimeout = nullptr;
    // The popup view fills the tab until a navigation takes it out.
    bool m_popupAligned = false;
    // The typed address under way and its plain-HTTP form, while "https://" was added to it.
    QUrl m_typedFirst;
    QUrl m_typedFallback;

    // Which address-sync handler listens to the main view.
    bool m_navigateCompleteAttached = false;
    bool m_documentCompleteAttached = false;

    navigator::ServiceHosts m_hosts;
    int m_settleMs = 1000;
};
