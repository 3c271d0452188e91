// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// A scripted HTTP/1.1 server on a free port of 127.0.0.1 for the cases a real web server does
// not easily produce: silence, a trickle, odd status codes, redirect chains. One thread per
// connection; every answer closes its connection. Plain HTTP, or HTTPS with a self-signed
// certificate made at start (OpenSSL); otherwise standard library and POSIX sockets only.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testpeer {

struct PeerRequest
{
    std::string method;
    std::string target; // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (case-insensitive), or "" when absent.
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
    // Target without the query.
    std::string path() const;
};

class HttpPeer;

class PeerConnection
{
public:
    PeerConnection(HttpPeer& peer, int fd, void* tls = nullptr)
        : m_peer(peer)
        , m_fd(fd)
        , m_tls(tls)
    { }
    void send(std::string_view bytes);
    // Waits, returning early when the peer shuts down.
    void pause(int milliseconds);

private:
    HttpPeer& m_peer;
    int m_fd;
    void* m_tls; // the connection's SSL, null for plain HTTP
};

using PeerHandler = std::function<void(const PeerRequest&, PeerConnection&)>;

enum class PeerTransport
{
    Plain,
    Tls, // HTTPS with a self-signed certificate for 127.0.0.1
};

class HttpPeer
{
public:
    explicit HttpPeer(PeerHandler handler, PeerTransport transport = PeerTransport::Plain);
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT" (https for TLS) followed by the path.
    std::string url(std::string_view path) const;
    // Every request received so far, in order of arrival.
    std::vector<PeerRequest> requests() const;

private:
    friend class PeerConnection;
    void acceptLoop();
    void serve(int fd);

    PeerHandler m_handler;
    PeerTransport m_transport;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping { false };
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::vector<PeerRequest> m_requests;
    std::set<int> m_open;
    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
};

// A whole answer: status line, Content-Length, "Connection: close", the extra header lines,
// the body.
std::string answer(int status, std::string_view body, const std::vector<std::string>& headers = {});

// A free port of 127.0.0.1 that nothing listens on (bound, then released).
int unusedPort();

// The self-signed certificate of every TLS peer of the process, in PEM form: a client that
// trusts it verifies the peers as it would a real server.
std::string tlsCertificatePem();

} // namespace testpeer
