// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The blocking primitives of the navigator page: each takes its action in the main view and
// then runs the message loop until the chosen completion event, the time-out or a stop request.

#include "core/main_window/tfrm_main.h"
#include "core/wait.h"
#include "navigator/dom_scripts.h"
#include "navigator/element_match.h"
#include "navigator/navigator_page.h"
#include "navigator/page_source.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

using navigator::ElementInfo;

namespace {

// Ends a load still under way and lets every report already on its way arrive, while no handler
// listens: the engine tells a load's end only after the page has stopped loading, so the end of
// an earlier load can come just after the next one has begun and would be taken for its end. And
// it tells no start of a load made while another one runs.
void quietenPage(QWebEnginePage& page, int timeoutMs, const bool& stopRequest)
{
    if (page.isLoading()) {
        bool ended = false;
        const QMetaObject::Connection connection = QObject::connect(
            &page, &QWebEnginePage::loadingChanged, [&ended](const QWebEngineLoadingInfo& info) {
                if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                    ended = true;
            });
        page.triggerAction(QWebEnginePage::Stop);
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.start(timeoutMs);
        while (!ended && deadline.isActive() && !stopRequest)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QObject::disconnect(connection);
    }
    QCoreApplication::processEvents();
}

// Runs once at the start of the next load of the page; gone with the wait that made it.
class OnLoadStart final
{
    Q_DISABLE_COPY_MOVE(OnLoadStart)

public:
    OnLoadStart(QWebEnginePage& page, QObject* context, std::function<void()> started)
    {
        m_connection = QObject::connect(&page, &QWebEnginePage::loadingChanged, context,
            [this, started = std::move(started)](const QWebEngineLoadingInfo& info) {
                if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                    return;
                QObject::disconnect(m_connection);
                started();
            });
    }
    ~OnLoadStart() { QObject::disconnect(m_connection); }

private:
    QMetaObject::Connection m_connection;
};

} // namespace

void NavigatorPage::selectEvent(int event)
{
    m_navigateCompleteAttached = event == 2;
    m_documentCompleteAttached = event != 2;
}

void NavigatorPage::startWait()
{
    pageDone = false;
    timedOut = false;
    TimerTimeout->start();
}

bool NavigatorPage::waitingLoop()
{
    // Every event is handled meanwhile (the user may go on working); the loop wakes for each.
    while (!pageDone && !timedOut && !m_window.stopRequest)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    TimerTimeout->stop();
    detachAddressSync();
    if (timedOut || m_window.stopRequest)
        return false;
    text::WaitMs(m_settleMs);
    return true;
}

bool NavigatorPage::WaitNavigate(const QString& address, int event)
{
    const QUrl url(address);
    if (!url.isValid() || url.isEmpty()) {
        // A load that cannot be started.
        pageDone = false;
        timedOut = false;
        m_window.stopRequest = true;
        detachAddressSync();
        return false;
    }
    // Only the load started here may end the wait: what an earlier load reports (its end, or the
    // end of its stop) arrives before, or while nothing listens.
    detachAddressSync();
    QWebEnginePage& page = *WebBrowser1->page();
    quietenPage(page, TimerTimeout->interval(), m_window.stopRequest);
    startWait();
    const OnLoadStart listen(page, this, [this, event] { selectEvent(event); });
    WebBrowser1->load(url);
    return waitingLoop();
}

std::optional<QVariant> NavigatorPage::runScript(const QString& script)
{
    // The answer of the page's scripting comes back through the event loop.
    auto answer = std::make_shared<std::optional<QVariant>>();
    auto done = std::make_shared<bool>(false);
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    QPointer<QEventLoop> running(&loop);
    WebBrowser1->page()->runJavaScript(
        script, QWebEngineScript::ApplicationWorld, [answer, done, running](const QVariant& result) {
            *answer = result;
            *done = true;
            if (running)
                running->quit();
        });
    if (!*done) {
        guard.start(TimerTimeout->interval());
        loop.exec();
    }
    return *answer;
}

void NavigatorPage::waitUntilLoaded()
{
    // Qt shows the new address as soon as a load starts, so a navigation-complete wait may end
    // before the new document is there; what the page is asked about must be the new one.
    QWebEnginePage* const page = WebBrowser1->page();
    if (!page->isLoading())
        return;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(TimerTimeout->interval());
    while (page->isLoading() && deadline.isActive() && !m_window.stopRequest)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

std::optional<std::vector<ElementInfo>> NavigatorPage::elements(const QString& tag)
{
    waitUntilLoaded();
    const std::optional<QVariant> result = runScript(navigator::enumerateElementsScript(tag));
    if (!result || !result->isValid())
        return std::nullopt;
    return navigator::elementsFromScript(*result);
}

bool NavigatorPage::clickTarget(const QString& tag,
    const std::function<std::optional<int>(const std::vector<ElementInfo>&)>& pick, int event)
{
    selectEvent(event);
    const std::optional<std::vector<ElementInfo>> found = elements(tag);
    const std::optional<int> target = found ? pick(*found) : std::nullopt;
    if (!target) {
        detachAddressSync();
        return false;
    }
    // As for a load: only the navigation the click starts may end the wait, not the end of one
    // that began before and whose report is still on its way.
    detachAddressSync();
    startWait();
    const OnLoadStart listen(*WebBrowser1->page(), this, [this, event] { selectEvent(event); });
    const std::optional<QVariant> clicked = runScript(navigator::clickElementScript(tag, *target));
    if (!clicked || !clicked->toBool()) {
        TimerTimeout->stop();
        detachAddressSync();
        return false;
    }
    return waitingLoop();
}

bool NavigatorPage::WaitClick(const QString& tag, const QString& type, const QString& name,
    const QString& value, int event, int occurrence)
{
    return clickTarget(
        tag,
        [&](const std::vector<ElementInfo>& found) {
            return navigator::waitClickTarget(found, type, name, value, occurrence);
        },
        event);
}

bool NavigatorPage::WaitClick2(const QString& tag, const QString& type, const QString& className, int event)
{
    return clickTarget(
        tag,
        [&](const std::vector<ElementInfo>& found) {
            return navigator::waitClick2Target(found, type, className);
        },
        event);
}

bool NavigatorPage::WaitClick3(const QString& tag, const QString& id, int event)
{
    return clickTarget(
        tag, [&](const std::vector<ElementInfo>& found) { return navigator::waitClick3Target(found, id); },
        event);
}

bool NavigatorPage::WaitClickInfoCartLogin(int event)
{
    return clickTarget(
        QStringLiteral("a"),
        [](const std::vector<ElementInfo>& found) { return navigator::infoCartLoginTarget(found); }, event);
}

void NavigatorPage::AutoInput(
    const QString& tag, const QString& type, const QString& name, const QString& value)
{
    AutoInputAt(QString(), tag, type, name, value);
}

bool NavigatorPage::AutoInputAt(const QString& requiredOrigin, const QString& tag, const QString& type,
    const QString& name, const QString& value)
{
    const std::optional<std::vector<ElementInfo>> found = elements(tag);
    if (!found)
        return requiredOrigin.isEmpty();
    const std::vector<int> targets = navigator::autoInputTargets(*found, type, name);
    if (targets.empty())
        return true;
    const std::optional<QVariant> filled
        = runScript(navigator::fillElementsScript(tag, targets, value, requiredOrigin));
    return filled && filled->toInt() > 0;
}

bool NavigatorPage::GetSource(QByteArray& output)
{
    auto result = std::make_shared<std::optional<navigator::SourceRead>>();
    QEventLoop loop;
    QPointer<QEventLoop> running(&loop);
    m_source->read(*WebBrowser1->page(), [result, running](const navigator::SourceRead& read) {
        *result = read;
        if (running)
            running->quit();
    });
    if (!*result)
        loop.exec();
    if (!*result || (*result)->status == navigator::SourceRead::Failed)
        return false;
    if ((*result)->status == navigator::SourceRead::Read)
        output = (*result)->bytes;
    return true;
}
