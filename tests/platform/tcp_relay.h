// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// A relay on a free port of 127.0.0.1 to a server port, recording every byte the client sends:
// what a capture of the connection would show. One connection at a time, in a thread of its own.
// Standard library and POSIX sockets only.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace testpeer {

class TcpRelay final
{
public:
    explicit TcpRelay(int serverPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    int port() const { return m_port; }
    // Everything the clients sent so far.
    std::string clientBytes() const;

private:
    void serve();
    void pump(int client);

    int m_serverPort;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    mutable std::mutex m_mutex;
    std::string m_sent;
    std::thread m_thread;
};

} // namespace testpeer
