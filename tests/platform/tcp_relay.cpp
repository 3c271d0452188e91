// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/platform/tcp_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testpeer {

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

TcpRelay::TcpRelay(int serverPort)
    : m_serverPort(serverPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free port. getsockname() then overwrites address with the real
    // one, from which m_port is read.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 4) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("relay: cannot listen");
    m_port = ntohs(address.sin_port);
    // The thread starts last, when the socket is listening and m_port is set, so a client may
    // connect as soon as the constructor returns.
    m_thread = std::thread([this] { serve(); });
}

TcpRelay::~TcpRelay()
{
    // Both loops test this flag, and their polls time out after 50 ms, so the thread notices it
    // even when no traffic arrives.
    m_stop = true;
    ::shutdown(m_listener, SHUT_RDWR);
    // The listener is closed only after the join, since serve() may still be using its descriptor.
    m_thread.join();
    ::close(m_listener);
}

std::string TcpRelay::clientBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

void TcpRelay::serve()
{
    while (!m_stop) {
        pollfd waiting { m_listener, POLLIN, 0 };
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        // Runs until the connection ends; further clients wait in the listen queue meanwhile.
        pump(client);
        ::close(client);
    }
}

void TcpRelay::pump(int client)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(m_serverPort);
    if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (server >= 0)
            ::close(server);
        return;
    }
    pollfd ends[2] = { { client, POLLIN, 0 }, { server, POLLIN, 0 } };
    char buffer[16384];
    while (!m_stop) {
        if (::poll(ends, 2, 50) <= 0)
            continue;
        bool closed = false;
        for (int side = 0; side < 2; ++side) {
            // Hang-ups and errors are read as well: recv() then returns any remaining bytes, or
            // the 0 or -1 that ends the connection.
            if (!(ends[side].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = ::recv(ends[side].fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                closed = true;
                break;
            }
            if (side == 0) {
                // Bytes are recorded before they are forwarded, so once the server has answered a
                // request, clientBytes() already holds it.
                std::lock_guard lock(m_mutex);
                m_sent.append(buffer, static_cast<size_t>(got));
            }
            // MSG_NOSIGNAL turns a write to a closed peer into an error result; otherwise SIGPIPE
            // would end the test process.
            if (::send(ends[1 - side].fd, buffer, static_cast<size_t>(got), MSG_NOSIGNAL) != got) {
                closed = true;
                break;
            }
        }
        if (closed)
            break;
    }
    ::close(server);
}

} // namespace testpeer
