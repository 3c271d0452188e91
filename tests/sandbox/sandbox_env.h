// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Where the local test host listens and keeps its folders, as tests/sandbox/sandbox
// wrote them into $LINTRAVO_SANDBOX/sandbox.env. Standard library only.

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

struct SandboxEnv
{
    int webPort = 0;
    int ftpPort = 0;
    std::string ftpUser;
    std::string ftpPassword;
    std::string ftpRoot; // local path of the FTP user's root
    std::string webRoot; // local path of ftpRoot + "/public_html", served at baseUrl
    std::string baseUrl; // "http://127.0.0.1:<webPort>/"
    std::string errorLog; // Apache's error log, where PHP warnings and notices go
    std::string sessionDir; // PHP's session files
    std::string runUser; // the account both servers run as
    std::map<std::string, std::string> values; // every KEY=VALUE line as read
};

// The host's values, or nothing when LINTRAVO_SANDBOX is unset or its file is
// missing or incomplete (a test then skips or fails with its own message).
inline std::optional<SandboxEnv> loadSandboxEnv()
{
    const char* dir = std::getenv("LINTRAVO_SANDBOX");
    if (dir == nullptr || *dir == '\0')
        return std::nullopt;
    std::ifstream in(std::string(dir) + "/sandbox.env");
    if (!in)
        return std::nullopt;

    SandboxEnv env;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        env.values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    auto get = [&env](const char* key) {
        const auto it = env.values.find(key);
        return it == env.values.end() ? std::string() : it->second;
    };
    auto port = [&get](const char* key) {
        const std::string text = get(key);
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        return (text.empty() || *end != '\0' || value <= 0 || value > 65535) ? 0 : static_cast<int>(value);
    };
    env.webPort = port("WEB_PORT");
    env.ftpPort = port("FTP_PORT");
    env.ftpUser = get("FTP_USER");
    env.ftpPassword = get("FTP_PASSWORD");
    env.ftpRoot = get("FTP_ROOT");
    env.webRoot = get("WEB_ROOT");
    env.baseUrl = get("BASE_URL");
    env.errorLog = get("ERROR_LOG");
    env.sessionDir = get("SESSION_DIR");
    env.runUser = get("RUN_USER");
    if (env.webPort == 0 || env.ftpPort == 0 || env.webRoot.empty() || env.baseUrl.empty())
        return std::nullopt;
    return env;
}

// A script folder name of one test's own: the parts joined, every other character than a letter
// or digit made "-", and the process id appended, so tests in parallel never share a folder.
inline std::string uniqueSiteName(std::string_view prefix, std::string_view testName)
{
    std::string name;
    for (const unsigned char c : std::string(prefix) + std::string(testName))
        name += std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '-';
    return name + "-" + std::to_string(::getpid());
}
