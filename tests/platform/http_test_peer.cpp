// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "tests/platform/http_test_peer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testpeer {

namespace {

// Runs a small HTTP server on threads of its own: the constructor binds a loopback port and starts
// acceptLoop, which gives each accepted socket a serve thread. That thread reads one request,
// records it and calls the handler, which answers through PeerConnection. m_mutex guards the
// recorded requests and the open sockets; m_stopping is set under it, so a late connection is
// either shut down by the destructor or closed by acceptLoop. The destructor waits for the
// threads, so a handler has to return.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        // tolower is undefined for negative values other than EOF, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

const char* reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    // A code without a phrase still gets a complete status line, such as "HTTP/1.1 418 Status".
    default:
        return "Status";
    }
}

// One server context for every TLS peer of the process, with a fresh self-signed certificate.
SSL_CTX* serverContext()
{
    // The static initialiser runs once, even when several threads arrive together.
    static SSL_CTX* const context = [] {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* certificate = X509_new();
        // The field counts from zero: 2 means X.509 version 3.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 30L * 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(
            name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        SSL_CTX* made = SSL_CTX_new(TLS_server_method());
        // The signature covers the fields set above, so signing comes after them. The context
        // holds its own references, so both objects can be freed below.
        if (!key || !X509_sign(certificate, key, EVP_sha256()) || !made
            || SSL_CTX_use_certificate(made, certificate) != 1 || SSL_CTX_use_PrivateKey(made, key) != 1)
            throw std::runtime_error("cannot make the test certificate");
        X509_free(certificate);
        EVP_PKEY_free(key);
        return made;
    }();
    return context;
}

} // namespace

// An empty value and a missing header look the same here; hasHeader tells them apart.
std::string PeerRequest::header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (sameName(key, name))
            return value;
    return {};
}

bool PeerRequest::hasHeader(std::string_view name) const
{
    return std::any_of(
        headers.begin(), headers.end(), [name](const auto& h) { return sameName(h.first, name); });
}

std::string PeerRequest::path() const
{
    // "/a?b=1" gives "/a"; without a question mark find returns npos and the whole target is kept.
    return target.substr(0, target.find('?'));
}

// One write may take only part of the bytes: with 4 of 10 sent, the loop goes on with the other 6.
// When the client is gone it stops quietly, and the handler is not told.
void PeerConnection::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = m_tls
            ? SSL_write(static_cast<SSL*>(m_tls), bytes.data(), static_cast<int>(bytes.size()))
            : ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
}

void PeerConnection::pause(int milliseconds)
{
    // Waiting releases the mutex, so the destructor can set m_stopping. As that happens under the
    // same mutex, the wake-up cannot fall between the check and the wait.
    std::unique_lock lock(m_peer.m_mutex);
    m_peer.m_stopped.wait_for(
        lock, std::chrono::milliseconds(milliseconds), [this] { return m_peer.m_stopping.load(); });
}

HttpPeer::HttpPeer(PeerHandler handler, PeerTransport transport)
    : m_handler(std::move(handler))
    , m_transport(transport)
{
    if (transport == PeerTransport::Tls) {
        // Made here so that a failure throws to whoever creates the peer; an exception leaving a
        // serve thread would end the process.
        serverContext();
        // SSL_write to a client that went away would otherwise end the test with SIGPIPE.
        ::signal(SIGPIPE, SIG_IGN);
    }
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0)
        throw std::runtime_error("socket");
    const int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listen, 16) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

HttpPeer::~HttpPeer()
{
    {
        // The shutdown wakes threads blocked in a read, which then finish by themselves.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (const int fd : m_open)
            ::shutdown(fd, SHUT_RDWR);
    }
    m_stopped.notify_all();
    // Once the acceptor has ended m_threads cannot grow, so the loop below needs no lock. Holding
    // it would block the serve threads, which take it to finish.
    m_acceptor.join();
    for (std::thread& thread : m_threads)
        thread.join();
    ::close(m_listen);
}

std::string HttpPeer::url(std::string_view path) const
{
    const char* scheme = m_transport == PeerTransport::Tls ? "https" : "http";
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

std::vector<PeerRequest> HttpPeer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void HttpPeer::acceptLoop()
{
    while (!m_stopping) {
        pollfd waiting { m_listen, POLLIN, 0 };
        // Nothing wakes this poll at shutdown, so the 50 ms limit bounds how long m_stopping goes
        // unnoticed.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::lock_guard lock(m_mutex);
        // Checked again under the lock: the destructor may already have walked m_open, and a
        // socket added after that would not be shut down.
        if (m_stopping) {
            ::close(fd);
            break;
        }
        m_open.insert(fd);
        m_threads.emplace_back([this, fd] { serve(fd); });
    }
}

void HttpPeer::serve(int fd)
{
    SSL* tls = nullptr;
    if (m_transport == PeerTransport::Tls) {
        tls = SSL_new(serverContext());
        SSL_set_fd(tls, fd);
        // A failed handshake drops the connection with no request recorded and no handler call.
        if (SSL_accept(tls) != 1) {
            SSL_free(tls);
            tls = nullptr;
            std::lock_guard lock(m_mutex);
            m_open.erase(fd);
            ::close(fd);
            return;
        }
    }
    const auto receive = [fd, tls](char* into, size_t size) -> ssize_t {
        return tls ? SSL_read(tls, into, static_cast<int>(size)) : ::recv(fd, into, size, 0);
    };
    std::string buffer;
    char chunk[4096];
    size_t headerEnd = std::string::npos;
    // The blank line may be split across two reads, so the whole buffer is searched each time. If
    // the client closes first, headerEnd stays npos and the handler is not called.
    while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t got = receive(chunk, sizeof chunk);
        if (got <= 0)
            break;
        buffer.append(chunk, static_cast<size_t>(got));
    }
    if (headerEnd != std::string::npos) {
        PeerRequest request;
        const std::string head = buffer.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const size_t space1 = first.find(' ');
        const size_t space2 = first.find(' ', space1 + 1);
        request.method = first.substr(0, space1);
        // For "GET /a?b HTTP/1.1" the spaces are at 3 and 8, so 4 characters from position 4 give
        // "/a?b".
        request.target = first.substr(space1 + 1, space2 - space1 - 1);
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            // head ends before the blank line, so the last header finds no further line end and
            // takes the rest.
            lineEnd = head.find("\r\n", start);
            const std::string line
                = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            if (colon != std::string::npos)
                request.headers.emplace_back(
                    line.substr(0, colon), trimmed(std::string_view(line).substr(colon + 1)));
        }
        // The reads above may have taken the start of the body along with the headers.
        request.body = buffer.substr(headerEnd + 4);
        const std::string length = request.header("Content-Length");
        const size_t wanted = length.empty() ? 0 : std::strtoul(length.c_str(), nullptr, 10);
        while (request.body.size() < wanted) {
            const ssize_t got = receive(chunk, sizeof chunk);
            if (got <= 0)
                break;
            request.body.append(chunk, static_cast<size_t>(got));
        }
        {
            // Recorded before the handler answers, so a test that has its answer also finds the
            // request. The lock is released before the handler runs because pause takes the same
            // mutex.
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        PeerConnection connection(*this, fd, tls);
        m_handler(request, connection);
    }
    if (tls) {
        // This sends the TLS closing notice, so it has to come before the socket is closed.
        SSL_shutdown(tls);
        SSL_free(tls);
    }
    std::lock_guard lock(m_mutex);
    // Erased and closed under one lock, so the destructor cannot shut down a number the system has
    // since given to another socket.
    m_open.erase(fd);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

// Extra headers are passed without line ends, which are added here.
std::string answer(int status, std::string_view body, const std::vector<std::string>& headers)
{
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    text += "Connection: close\r\n";
    for (const std::string& header : headers)
        text += header + "\r\n";
    text += "\r\n";
    text += body;
    return text;
}

int unusedPort()
{
    // bind assigns the port and listen is not called, so a connection to it is refused. The number
    // has to be read before the socket is closed.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

std::string tlsCertificatePem()
{
    // The certificate still belongs to the context and is not freed here. The context is made on
    // first use, so this also works before a peer exists.
    X509* certificate = SSL_CTX_get0_certificate(serverContext());
    BIO* out = BIO_new(BIO_s_mem());
    if (!out || PEM_write_bio_X509(out, certificate) != 1)
        throw std::runtime_error("cannot write the test certificate");
    char* data = nullptr;
    // data points into the BIO's own memory, so the text is copied before the BIO is freed.
    const long size = BIO_get_mem_data(out, &data);
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(out);
    return pem;
}

} // namespace testpeer
