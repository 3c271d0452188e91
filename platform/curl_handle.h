// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Move-only owners of the libcurl handles used by the HTTP and FTP clients. Only this file and
// its users inside platform/ include curl.h; the clients' headers stay free of it.

#include <array>
#include <curl/curl.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace net {

// Runs curl_global_init once per process, before the first handle is made.
void ensureCurlGlobalInit();

// A curl call that should never fail did (an option this libcurl lacks, out of memory).
class CurlSetupError final : public std::runtime_error
{
public:
    CurlSetupError(const std::string& what, CURLcode code)
        : std::runtime_error(what)
        , m_code(code)
    { }
    CURLcode code() const { return m_code; }

private:
    CURLcode m_code;
};

// One easy handle with its own error buffer. The buffer lives on the heap so that the pointer
// curl keeps stays valid when the owner moves.
class CurlEasy final
{
public:
    CurlEasy();
    ~CurlEasy();
    CurlEasy(CurlEasy&& other) noexcept;
    CurlEasy& operator=(CurlEasy&& other) noexcept;
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    CURL* get() const { return m_handle; }

    // Every option goes through here: a refused option throws CurlSetupError naming it.
    template<typename T> void set(CURLoption option, T value, const char* name)
    {
        check(curl_easy_setopt(m_handle, option, value), name);
    }

    // Back to curl's defaults, keeping live connections and the cookies; the error buffer is
    // attached again.
    void reset();

    CURLcode perform();
    // The buffer is cleared before a transfer that does not go through perform().
    void clearError() { (*m_errors)[0] = '\0'; }

    // The text of the last failure: the error buffer when curl filled it, else curl's own
    // description of the code.
    std::string errorText(CURLcode code) const;

    long responseCode() const;

private:
    void check(CURLcode code, const char* name) const;
    void attachErrorBuffer();

    CURL* m_handle = nullptr;
    std::unique_ptr<std::array<char, CURL_ERROR_SIZE>> m_errors;
};

// A multi handle: one easy handle at a time driven to its end (perform), with a short wait
// between rounds, or many at once driven by the caller (add, remove, and curl's multi calls on
// get()). Its connection cache outlives each transfer, so the control connection of an FTP
// session stays open from one step to the next.
class CurlMulti final
{
public:
    CurlMulti();
    ~CurlMulti();
    CurlMulti(CurlMulti&& other) noexcept;
    CurlMulti& operator=(CurlMulti&& other) noexcept;
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    // Runs the transfer of easy to its end. libcurl 7.88's own wait sleeps a whole second
    // after an FTP passive reply before it opens the data connection; rounds of at most
    // maxWaitMs avoid that stall.
    CURLcode perform(CurlEasy& easy, int maxWaitMs = 20);

    CURLM* get() const { return m_multi; }
    // False when curl refuses the handle; it is then not part of the multi handle.
    bool add(CurlEasy& easy);
    void remove(CurlEasy& easy);

private:
    CURLM* m_multi = nullptr;
};

// A curl_slist of header lines or FTP commands.
class CurlStringList final
{
public:
    CurlStringList() = default;
    ~CurlStringList();
    CurlStringList(CurlStringList&& other) noexcept;
    CurlStringList& operator=(CurlStringList&& other) noexcept;
    CurlStringList(const CurlStringList&) = delete;
    CurlStringList& operator=(const CurlStringList&) = delete;

    void append(const std::string& line);
    curl_slist* get() const { return m_list; }
    bool empty() const { return m_list == nullptr; }

private:
    curl_slist* m_list = nullptr;
};

// A multipart body bound to one easy handle; must not outlive it.
class CurlMime final
{
public:
    explicit CurlMime(const CurlEasy& easy);
    ~CurlMime();
    CurlMime(CurlMime&& other) noexcept;
    CurlMime& operator=(CurlMime&& other) noexcept;
    CurlMime(const CurlMime&) = delete;
    CurlMime& operator=(const CurlMime&) = delete;

    // A plain field, or a file part when fileName is given; the bytes are copied.
    void addPart(const std::string& name, std::string_view data, const std::string* fileName,
        const std::string* contentType);
    curl_mime* get() const { return m_mime; }

private:
    curl_mime* m_mime = nullptr;
};

} // namespace net
