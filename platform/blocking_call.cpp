// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/blocking_call.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWindow>

#include <exception>
#include <optional>
#include <thread>

namespace net {

namespace {

QPointer<QObject> g_inputControl;
QPointer<QWindow> g_inputWindow;

// The control that takes input during a wait, or a child of it.
bool takesInput(QObject* watched)
{
    if (!g_inputControl)
        return false;
    if (watched->isWindowType())
        return watched == g_inputWindow.data();
    for (QObject* object = watched; object; object = object->parent()) {
        if (object == g_inputControl.data())
            return true;
    }
    return false;
}

// Only the user-interface thread counts; nested waits (a timer's request during another) add up.
int g_waitsUnderWay = 0;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Clicks and key presses made while a request runs are dropped, not held back: replayed
// afterwards they would start the operation again. A dialog that opens during the wait (a
// timer's message) is the exception: it takes input, the windows behind it are blocked anyway.
class InputDropper final : public QObject
{
public:
    explicit InputDropper(QWindow* modalBefore)
        : m_modalBefore(modalBefore)
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!isUserInput(event->type()) || takesInput(watched))
            return false;
        QWindow* modal = QGuiApplication::modalWindow();
        return !(modal && modal != m_modalBefore);
    }

private:
    QPointer<QWindow> m_modalBefore;
};

// For the outermost wait: drops input and shows the busy cursor until it ends.
class WaitingState final
{
public:
    explicit WaitingState(QCoreApplication& app)
    {
        if (g_waitsUnderWay++ > 0)
            return;
        m_gui = qobject_cast<QGuiApplication*>(&app) != nullptr;
        m_dropper.emplace(m_gui ? QGuiApplication::modalWindow() : nullptr);
        app.installEventFilter(&*m_dropper);
        if (m_gui)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitingState()
    {
        --g_waitsUnderWay;
        if (!m_dropper)
            return;
        if (m_gui)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitingState(const WaitingState&) = delete;
    WaitingState& operator=(const WaitingState&) = delete;

private:
    bool m_gui = false;
    std::optional<InputDropper> m_dropper;
};

} // namespace

void takeInputWhileWaiting(QObject* control, QWindow* window)
{
    g_inputControl = control;
    g_inputWindow = window;
}

bool blockingCallUnderWay()
{
    return g_waitsUnderWay > 0;
}

void runBlockingVoid(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }

    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&work, &failure, &loop] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued, so the quit happens on the loop's own thread even if exec() has not begun.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    {
        const WaitingState waiting(*app);
        // Returns early only when the application is quitting; the join then waits in place.
        loop.exec();
        worker.join();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace net
