// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// A network call blocks its caller, as the handlers expect, but not the window: called on the
// user-interface thread, the work runs on a worker thread while a local event loop keeps
// painting and firing timers and holds user input back until the work is done. Elsewhere (no
// application object, another thread) the work simply runs in place.

class QObject;
class QWindow;

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace net {

// A control that takes input while a call waits (the stop button of a long transfer), and the
// window that holds it: clicks and keys on the control get through, all others are dropped as
// before. Null for both ends the exception.
void takeInputWhileWaiting(QObject* control, QWindow* window);

// Exceptions of the work reach the caller.
void runBlockingVoid(const std::function<void()>& work);

// True while the user-interface thread waits inside runBlocking. Closing a window is not user
// input, so a window that must not go away mid-request asks this first.
bool blockingCallUnderWay();

template<typename Work> auto runBlocking(Work&& work) -> std::invoke_result_t<Work&>
{
    using Result = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<Result>) {
        runBlockingVoid([&work] { work(); });
    } else {
        std::optional<Result> result;
        runBlockingVoid([&work, &result] { result.emplace(work()); });
        return std::move(*result);
    }
}

} // namespace net
