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
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

using navigator::ElementInfo;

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
    selectEvent(event);
    startWait();
    const QUrl url(address);
    if (!url.isValid() || url.isEmpty()) {
        // A load that cannot be started.
        m_window.stopRequest = true;
        TimerTimeout->stop();
        detachAddressSync();
        return false;
    }
    // A load still under way ends first; an abandoned load reports no end of its own.
    if (WebBrowser1->page()->isLoading())
        WebBrowser1->stop();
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
    startWait();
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
