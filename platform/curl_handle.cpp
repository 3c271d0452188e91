// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/curl_handle.h"

#include <mutex>
#include <new>
#include <utility>

namespace net {

// Wraps libcurl's easy, multi, string list and mime handles so that each is freed once by its
// owner. A move takes the raw pointer and leaves null behind, which the destructors accept. Easy
// and multi constructors go through the global init first, and a failed setup call surfaces as
// CurlSetupError, while transfer results come back as CURLcode. An easy handle runs either by
// itself or through CurlMulti::perform, which adds it, drives it and takes it out again.
void ensureCurlGlobalInit()
{
    static std::once_flag once;
    // If the lambda throws, call_once leaves the flag unset, so the next handle made tries the
    // init again.
    std::call_once(once, [] {
        const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK)
            throw CurlSetupError(std::string("curl_global_init: ") + curl_easy_strerror(code), code);
        // No curl_global_cleanup: handles may still be closing while static objects go away,
        // and the process ends right after.
    });
}

CurlEasy::CurlEasy()
    : m_errors(std::make_unique<std::array<char, CURL_ERROR_SIZE>>())
{
    // Has to come before curl_easy_init, which would otherwise run the global init by itself,
    // outside the once flag.
    ensureCurlGlobalInit();
    m_handle = curl_easy_init();
    if (!m_handle)
        throw CurlSetupError("curl_easy_init failed", CURLE_FAILED_INIT);
    attachErrorBuffer();
}

// The handle is cleaned up in the body, before the members go, so the error buffer still exists
// while curl closes its connections.
CurlEasy::~CurlEasy()
{
    if (m_handle)
        curl_easy_cleanup(m_handle);
}

CurlEasy::CurlEasy(CurlEasy&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
    , m_errors(std::move(other.m_errors))
{ }

// The old handle is closed before its buffer is replaced, because curl holds a raw pointer into
// that buffer until the cleanup is done.
CurlEasy& CurlEasy::operator=(CurlEasy&& other) noexcept
{
    if (this != &other) {
        if (m_handle)
            curl_easy_cleanup(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_errors = std::move(other.m_errors);
    }
    return *this;
}

void CurlEasy::attachErrorBuffer()
{
    (*m_errors)[0] = '\0';
    set(CURLOPT_ERRORBUFFER, m_errors->data(), "CURLOPT_ERRORBUFFER");
}

// Write and progress callbacks and the data pointers set with them are gone after this and must be
// set again before the next transfer.
void CurlEasy::reset()
{
    curl_easy_reset(m_handle);
    attachErrorBuffer();
}

CURLcode CurlEasy::perform()
{
    // curl leaves the buffer alone when it has nothing to add, so text from an earlier failure
    // would otherwise be reported for this one.
    clearError();
    return curl_easy_perform(m_handle);
}

std::string CurlEasy::errorText(CURLcode code) const
{
    // The null check covers a moved-from object, whose buffer went to the new owner.
    if (m_errors && (*m_errors)[0] != '\0')
        return std::string(m_errors->data());
    return curl_easy_strerror(code);
}

// Zero when no response code has arrived, for example after a failed connect.
long CurlEasy::responseCode() const
{
    long code = 0;
    if (curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK)
        return 0;
    return code;
}

void CurlEasy::check(CURLcode code, const char* name) const
{
    if (code != CURLE_OK)
        throw CurlSetupError(std::string(name) + ": " + curl_easy_strerror(code), code);
}

CurlMulti::CurlMulti()
{
    ensureCurlGlobalInit();
    m_multi = curl_multi_init();
    if (!m_multi)
        throw CurlSetupError("curl_multi_init failed", CURLE_FAILED_INIT);
}

CurlMulti::~CurlMulti()
{
    if (m_multi)
        curl_multi_cleanup(m_multi);
}

CurlMulti::CurlMulti(CurlMulti&& other) noexcept
    : m_multi(std::exchange(other.m_multi, nullptr))
{ }

CurlMulti& CurlMulti::operator=(CurlMulti&& other) noexcept
{
    if (this != &other) {
        if (m_multi)
            curl_multi_cleanup(m_multi);
        m_multi = std::exchange(other.m_multi, nullptr);
    }
    return *this;
}

// Errors of the multi interface itself are mapped to CURLcode, so callers handle one kind of
// result. A handle that could not be added returns early, without the remove at the end.
CURLcode CurlMulti::perform(CurlEasy& easy, int maxWaitMs)
{
    easy.clearError();
    if (!add(easy))
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running) {
        const CURLMcode step = curl_multi_perform(m_multi, &running);
        if (step != CURLM_OK) {
            result = step == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
            break;
        }
        if (!running)
            break;
        long timeout = -1;
        curl_multi_timeout(m_multi, &timeout);
        // curl's timeout is -1 when it has no suggestion. With maxWaitMs 20, a timeout of -1 or
        // 500 waits 20 ms and one of 5 waits 5 ms; the poll returns earlier when a socket is
        // ready.
        const int wait = timeout < 0 || timeout > maxWaitMs ? maxWaitMs : static_cast<int>(timeout);
        if (curl_multi_poll(m_multi, nullptr, 0, wait, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    int left = 0;
    // The transfer's own result arrives as a message, not from curl_multi_perform. It must be read
    // before remove, which discards the messages of the handle.
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy.get())
            result = message->data.result;
    remove(easy);
    return result;
}

bool CurlMulti::add(CurlEasy& easy)
{
    return curl_multi_add_handle(m_multi, easy.get()) == CURLM_OK;
}

void CurlMulti::remove(CurlEasy& easy)
{
    curl_multi_remove_handle(m_multi, easy.get());
}

CurlStringList::~CurlStringList()
{
    curl_slist_free_all(m_list);
}

CurlStringList::CurlStringList(CurlStringList&& other) noexcept
    : m_list(std::exchange(other.m_list, nullptr))
{ }

CurlStringList& CurlStringList::operator=(CurlStringList&& other) noexcept
{
    if (this != &other) {
        curl_slist_free_all(m_list);
        m_list = std::exchange(other.m_list, nullptr);
    }
    return *this;
}

void CurlStringList::append(const std::string& line)
{
    // On failure curl returns null and leaves the old list intact, so m_list is overwritten only
    // after the check and stays owned. The first append starts from null and creates the list.
    curl_slist* grown = curl_slist_append(m_list, line.c_str());
    if (!grown)
        throw std::bad_alloc();
    m_list = grown;
}

CurlMime::CurlMime(const CurlEasy& easy)
    : m_mime(curl_mime_init(easy.get()))
{
    if (!m_mime)
        throw CurlSetupError("curl_mime_init failed", CURLE_OUT_OF_MEMORY);
}

CurlMime::~CurlMime()
{
    curl_mime_free(m_mime);
}

CurlMime::CurlMime(CurlMime&& other) noexcept
    : m_mime(std::exchange(other.m_mime, nullptr))
{ }

CurlMime& CurlMime::operator=(CurlMime&& other) noexcept
{
    if (this != &other) {
        curl_mime_free(m_mime);
        m_mime = std::exchange(other.m_mime, nullptr);
    }
    return *this;
}

// Name, file name and type are passed as C strings and end at their first NUL; data goes with its
// size and may hold zero bytes. If a later step throws, the part already added stays in the body.
void CurlMime::addPart(const std::string& name, std::string_view data, const std::string* fileName,
    const std::string* contentType)
{
    curl_mimepart* part = curl_mime_addpart(m_mime);
    if (!part)
        throw CurlSetupError("curl_mime_addpart failed", CURLE_OUT_OF_MEMORY);
    auto check = [](CURLcode code, const char* what) {
        if (code != CURLE_OK)
            throw CurlSetupError(std::string(what) + ": " + curl_easy_strerror(code), code);
    };
    check(curl_mime_name(part, name.c_str()), "curl_mime_name");
    // An empty view may carry no pointer; curl wants one for a zero-length part.
    check(curl_mime_data(part, data.empty() ? "" : data.data(), data.size()), "curl_mime_data");
    if (fileName)
        check(curl_mime_filename(part, fileName->c_str()), "curl_mime_filename");
    if (contentType)
        check(curl_mime_type(part, contentType->c_str()), "curl_mime_type");
}

} // namespace net
