// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/server/script_host.h"

#include "server/templates/server_templates.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <curl/curl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace script_test {

namespace {

// Gives the script tests a libcurl-based HTTP client, a disposable site folder on the local test
// host, and helpers to log in and to take texts apart. The client's request methods end in
// perform, which configures one long-lived curl handle, lets two callbacks fill the Response, and
// then detaches the handle from that call's data; cookies stay in the handle and carry a login
// from one request to the next. Site creates its folder on construction, fills it from the server
// templates when install is called, and removes it on destruction. Its log readers filter by
// folder name, because the logs are shared. The token helper needs a client that has already
// logged in.
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl may call this several times per answer, with data that has no terminating zero.
// Returning anything but the full byte count would abort the transfer.
size_t collectBody(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Receives one header line per call, line end included. The blank line closing the block has no
// colon and is dropped.
size_t collectHeader(char* data, size_t size, size_t count, void* user)
{
    auto* response = static_cast<Response*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // With an interim "100 Continue" before the real answer, only the headers of the last block
    // remain.
    if (line.rfind("HTTP/", 0) == 0) {
        response->headers.clear(); // a new status line starts a new header block
        return size * count;
    }
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        const auto start = value.find_first_not_of(' ');
        value = start == std::string::npos ? std::string() : value.substr(start);
        response->headers.emplace_back(line.substr(0, colon), value);
    }
    return size * count;
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can have for bytes above 127.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Binary mode keeps CRLF visible to the tests. A file that cannot be opened gives an empty string.
std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

// Ignores case and returns the first match, so later headers of the same name have to be read from
// the list itself. A header present without a value gives an empty string, an absent one nullopt.
std::optional<std::string> Response::header(const std::string& name) const
{
    const std::string wanted = lower(name);
    for (const auto& [key, value] : headers)
        if (lower(key) == wanted)
            return value;
    return std::nullopt;
}

std::vector<std::string> Response::headerNames() const
{
    std::vector<std::string> names;
    for (const auto& header : headers)
        names.push_back(header.first);
    return names;
}

// The global initialisation has to come before the first handle is made.
HttpClient::HttpClient()
{
    globalInit();
    m_curl = curl_easy_init();
    if (m_curl == nullptr)
        throw std::runtime_error("curl_easy_init failed");
    curl_easy_setopt(m_curl, CURLOPT_COOKIEFILE, ""); // cookie engine on, nothing loaded
}

HttpClient::~HttpClient()
{
    curl_easy_cleanup(m_curl);
}

// Returns an empty string both for an unknown cookie and for one with an empty value. If several
// paths or domains hold the name, the last one listed wins.
std::string HttpClient::cookie(const std::string& name) const
{
    struct curl_slist* cookies = nullptr;
    std::string value;
    if (curl_easy_getinfo(m_curl, CURLINFO_COOKIELIST, &cookies) == CURLE_OK) {
        for (auto* item = cookies; item != nullptr; item = item->next) {
            // Netscape format: domain, flag, path, secure, expiry, name, value.
            std::vector<std::string> fields;
            std::string field;
            std::istringstream in(item->data);
            while (std::getline(in, field, '\t'))
                fields.push_back(field);
            if (fields.size() >= 7 && fields[5] == name)
                value = fields[6];
        }
        // libcurl hands over ownership of the list, so it is freed here after the values have been
        // copied.
        curl_slist_free_all(cookies);
    }
    return value;
}

void HttpClient::setCookie(const std::string& name, const std::string& value)
{
    const std::string line = "127.0.0.1\tFALSE\t/\tFALSE\t0\t" + name + "\t" + value;
    curl_easy_setopt(m_curl, CURLOPT_COOKIELIST, line.c_str());
}

// Files take precedence over a body, and with neither the request is a GET or, with m_headOnly
// set, a HEAD. The content type counts only together with a body.
Response HttpClient::perform(const std::string& url, const std::string* body, const std::string& contentType,
    const std::vector<FilePart>* files)
{
    Response response;
    CURL* curl = m_curl;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Redirects go back to the caller as they are, so a test can see a 302 and its Location.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, m_userAgent.c_str());
    // The handle outlives the request, so an empty setting must be passed as nullptr to remove the
    // value of an earlier one. The same holds for the source interface below.
    curl_easy_setopt(curl, CURLOPT_REFERER, m_referer.empty() ? nullptr : m_referer.c_str());
    curl_easy_setopt(curl, CURLOPT_INTERFACE, m_source.empty() ? nullptr : m_source.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    // Matches every host, so proxy variables in the environment have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    // An empty list stays nullptr, and setting that as the header option means no additional
    // headers.
    struct curl_slist* headerList = nullptr;
    for (const std::string& header : m_extraHeaders)
        headerList = curl_slist_append(headerList, header.c_str());
    curl_mime* mime = nullptr;
    if (files != nullptr) {
        mime = curl_mime_init(curl);
        for (const auto& file : *files) {
            curl_mimepart* part = curl_mime_addpart(mime);
            curl_mime_name(part, file.fieldName.c_str());
            curl_mime_filename(part, file.fileName.c_str());
            curl_mime_type(part, "application/octet-stream");
            // libcurl copies the content here. The explicit size lets it contain zero bytes.
            curl_mime_data(part, file.content.data(), file.content.size());
        }
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    } else if (body != nullptr) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy this data, so the caller's string must live until the transfer
        // ends. The size is set separately for bodies with zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
        headerList = curl_slist_append(headerList, ("Content-Type: " + contentType).c_str());
    } else {
        // The order matters: choosing GET also switches the no-body option off, so it has to come
        // before that option is set for a HEAD.
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_NOBODY, m_headOnly ? 1L : 0L);
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);

    const CURLcode code = curl_easy_perform(curl);
    // This means the exchange completed, not that the server was content: a 404 or 500 also
    // arrives here with its status.
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        // Status 0 marks a transfer that failed, for instance a refused connection or the 30
        // second limit. The buffer's text is preferred as the more specific one.
        response.status = 0;
        response.error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
    }
    // Back to a plain GET for the next request, keeping cookies and connections.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
    // This buffer and the two data pointers below refer to locals of this call and must not stay
    // in the handle once it returns.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    // Freed only now that the handle no longer refers to either; both calls accept nullptr.
    curl_slist_free_all(headerList);
    curl_mime_free(mime);
    return response;
}

Response HttpClient::get(const std::string& url)
{
    return perform(url, nullptr, {}, nullptr);
}

// The flag holds for this one call. Left set, it would turn later GETs into HEADs.
Response HttpClient::head(const std::string& url)
{
    m_headOnly = true;
    Response response = perform(url, nullptr, {}, nullptr);
    m_headOnly = false;
    return response;
}

// Keeps the fields' order and duplicates. For example { "a", "1 2" } and { "b", "&" } become
// "a=1+2&b=%26". No fields at all still makes a POST, with an empty body.
Response HttpClient::post(
    const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty())
            body += '&';
        body += formEncode(name) + '=' + formEncode(value);
    }
    return perform(url, &body, "application/x-www-form-urlencoded", nullptr);
}

// Sends the body byte for byte, so any encoding is up to the caller.
Response HttpClient::postRaw(const std::string& url, const std::string& body, const std::string& contentType)
{
    return perform(url, &body, contentType, nullptr);
}

// No content type is passed because libcurl writes the multipart header itself, including the
// boundary it chose.
Response HttpClient::postMultipart(const std::string& url, const std::vector<FilePart>& files)
{
    return perform(url, nullptr, {}, &files);
}

// Works on bytes, so UTF-8 characters come out as several escapes. The byte 0xE3 gives "%E3": its
// upper four bits are 14, the digit E, and its lower four are 3.
std::string formEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Starts from an empty folder, even if one of that name was left behind.
Site::Site(const SandboxEnv& env, const std::string& name)
    : m_env(env)
{
    m_name = uniqueSiteName("", name);
    m_dir = fs::path(env.webRoot) / m_name;
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_url = env.baseUrl + m_name + "/";
    std::error_code ignored;
    // Remembers where the shared error log ends now, so that phpProblems reports only what is
    // written after this point. If the size cannot be read, reading starts at the beginning.
    m_errorLogStart = env.errorLog.empty() ? 0 : fs::file_size(env.errorLog, ignored);
    if (ignored)
        m_errorLogStart = 0;
}

// Uses the overload with an error code, because an exception must not leave a destructor.
Site::~Site()
{
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
}

// Writes the templates directly into the folder, without FTP. With translateLineEnds the CRLF
// pairs become single line feeds; otherwise the bytes stay as the template delivers them. Throws
// at the first name that yields no content, leaving the files written before it in place.
void Site::install(const std::string& password, bool translateLineEnds, bool shortAddresses)
{
    for (const QString& name : server_templates::installOrder()) {
        QByteArray bytes
            = server_templates::installableFile(name, QString::fromUtf8(password.c_str()), shortAddresses);
        if (bytes.isEmpty())
            throw std::runtime_error("no template " + name.toStdString());
        if (translateLineEnds)
            bytes.replace("\r\n", "\n");
        write(name.toStdString(), bytes.toStdString());
    }
}

bool Site::exists(const std::string& relative) const
{
    return fs::exists(m_dir / relative);
}

std::string Site::read(const std::string& relative) const
{
    return slurp(m_dir / relative);
}

// Creates missing parent folders and replaces an existing file. Binary mode keeps the line ends as
// given.
void Site::write(const std::string& relative, const std::string& content) const
{
    const fs::path path = m_dir / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Includes subfolders and their contents as paths relative to the site, with "/" between the
// parts. Sorting is needed because directory iteration has no defined order.
std::vector<std::string> Site::listing() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(m_dir))
        names.push_back(fs::relative(entry.path(), m_dir).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Site::phpProblems() const
{
    std::vector<std::string> problems;
    if (m_env.errorLog.empty())
        return problems;
    std::ifstream in(m_env.errorLog, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(m_errorLogStart));
    std::string line;
    const std::string folder = "/" + m_name + "/";
    while (std::getline(in, line)) {
        // Other sites write to the same log, so a line counts only if it also names this site's
        // folder.
        if (line.find("PHP ") != std::string::npos && line.find(folder) != std::string::npos)
            problems.push_back(line);
    }
    return problems;
}

// Returns nothing when the sandbox variable is not set.
std::vector<std::string> Site::webAccessLog() const
{
    const char* sandbox = std::getenv("LINTRAVO_SANDBOX");
    if (!sandbox)
        return {};
    const std::string file = std::string(sandbox) + "/apache/access.log";
    // The leading blank ties the match to the path after the request method, so a Referer naming
    // this site does not count by itself.
    const std::string path = " /" + m_name + "/";
    const auto read = [&] {
        std::vector<std::string> lines;
        std::ifstream log(file);
        for (std::string line; std::getline(log, line);) {
            if (line.find(path) != std::string::npos)
                lines.push_back(line);
        }
        return lines;
    };
    // Apache writes a request's line after its answer has gone out: the lines count once they
    // have stopped growing for a moment.
    std::vector<std::string> lines = read();
    // Up to 20 rounds of 30 ms, about 0.6 seconds at most. Comparing sizes is enough, as new lines
    // are only appended.
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::vector<std::string> again = read();
        if (again.size() == lines.size())
            break;
        lines = std::move(again);
    }
    return lines;
}

// Runs the four steps on the client's own cookies and stops at the first one that fails. On
// success the client stays logged in for the requests that follow.
bool login(HttpClient& client, const std::string& siteUrl, const std::string& password)
{
    if (client.get(siteUrl + "logout.php").status != 200)
        return false;
    const Response form = client.get(siteUrl + "login.php");
    if (form.body.find("action=\"login.php\"") == std::string::npos)
        return false;
    const Response posted = client.post(siteUrl + "login.php", { { "password", password } });
    // A 2xx is no proof of a login, since a wrong password can be answered with the login page and
    // status 200. The shortening page fetched next decides.
    if (posted.status != 302 && (posted.status < 200 || posted.status > 299))
        return false;
    const Response page = client.get(siteUrl + "shorten.php");
    return page.status == 200 && page.body.find("action=\"shorten.php\"") != std::string::npos;
}

// Cuts the value out of the page's hidden field: from name="token" value="abc" it returns abc.
// Without the field, as on the redirect a logged-out client gets, the result is empty.
std::string sessionToken(HttpClient& client, const std::string& siteUrl)
{
    const std::string page = client.get(siteUrl + "shorten.php").body;
    const std::string field = "name=\"token\" value=\"";
    const auto start = page.find(field);
    if (start == std::string::npos)
        return {};
    const auto from = start + field.size();
    return page.substr(from, page.find('"', from) - from);
}

// A line feed ends a line rather than separating two: "a\nb\n" gives two entries, "a\n\nb" gives
// three with an empty one in the middle, and an empty text gives none. A carriage return stays in
// its line.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Here the tab separates, so empty fields count, also at the end: "a\t\t" gives three fields and
// an empty line gives one empty field. Column numbers therefore stay stable when values are
// missing.
std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const auto end = line.find('\t', start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return fields;
}

} // namespace script_test
