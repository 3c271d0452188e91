// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// An upload whose web server process is killed at a random moment, over and over: the data
// list is always the old one or the new one, whole.

#include "tests/server/scripts_fixture.h"
#include "tests/support/test_seed.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace script_test;
using Clock = std::chrono::steady_clock;

namespace {

// Rounds of the test; LINTRAVO_KILL_ROUNDS sets another number.
int rounds()
{
    const char* text = std::getenv("LINTRAVO_KILL_ROUNDS");
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : 200;
}

// A data list of about `bytes` bytes whose every line names its list.
std::string listNamed(const std::string& name, std::size_t bytes)
{
    std::string list;
    for (int i = 0; list.size() < bytes; ++i)
        list += "http://example.com/" + name + "/" + std::to_string(i) + "\t" + name + std::to_string(i)
            + "\tmemo of " + name + "\t2020/01/01 00:00:00\t0\tcat\n";
    return list;
}

// The web server's main process, which starts a new child for every one killed.
std::string apacheMain()
{
    const char* sandbox = std::getenv("LINTRAVO_SANDBOX");
    std::ifstream in(std::string(sandbox ? sandbox : "") + "/apache/apache.pid");
    std::string pid;
    in >> pid;
    return pid;
}

std::vector<std::string> childrenOf(const std::string& parent)
{
    std::ifstream in("/proc/" + parent + "/task/" + parent + "/children");
    std::vector<std::string> children;
    for (std::string pid; in >> pid;)
        children.push_back(pid);
    return children;
}

// The child of the web server that holds the server's end of the connection from our local
// port, or 0.
pid_t serverOfConnection(const std::string& apache, int webPort, int clientPort)
{
    std::ifstream tcp("/proc/net/tcp");
    std::string line;
    std::getline(tcp, line);
    std::string inode;
    char local[64];
    char remote[64];
    while (std::getline(tcp, line)) {
        std::istringstream in(line);
        std::string slot, localText, remoteText, state, queues, timer, retransmits, uid, timeout, node;
        in >> slot >> localText >> remoteText >> state >> queues >> timer >> retransmits >> uid >> timeout
            >> node;
        std::snprintf(local, sizeof local, "0100007F:%04X", webPort);
        std::snprintf(remote, sizeof remote, "0100007F:%04X", clientPort);
        if (localText == local && remoteText == remote) {
            inode = node;
            break;
        }
    }
    if (inode.empty() || inode == "0")
        return 0;
    const std::string wanted = "socket:[" + inode + "]";
    for (const std::string& child : childrenOf(apache)) {
        std::error_code error;
        for (const auto& fd : fs::directory_iterator("/proc/" + child + "/fd", error)) {
            std::error_code ignored;
            if (fs::read_symlink(fd.path(), ignored).string() == wanted)
                return static_cast<pid_t>(std::stol(child));
        }
    }
    return 0;
}

// One multipart upload of `list` over a socket of its own, so that its local port is known. With
// holdLastByte, the request's last byte waits for release(): the server process can be found while
// it waits, and the moment of a kill then counts from the end of the request.
class RawUpload
{
public:
    RawUpload(const SandboxEnv& env, const std::string& path, const std::string& cookie,
        const std::string& list, bool holdLastByte = false)
        : m_released(!holdLastByte)
    {
        const std::string boundary = "----lintravo-kill-boundary";
        const std::string body = "--" + boundary
            + "\r\nContent-Disposition: form-data; name=\"upload_file\"; filename=\"datalist.tmp\"\r\n"
              "Content-Type: application/octet-stream\r\n\r\n"
            + list + "\r\n--" + boundary + "--\r\n";
        m_request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(env.webPort)
            + "\r\nCookie: " + cookie
            + "\r\nConnection: close\r\nContent-Type: multipart/form-data; boundary=" + boundary
            + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(env.webPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return;
        sockaddr_in own {};
        socklen_t length = sizeof own;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&own), &length);
        m_port = ntohs(own.sin_port);
        m_thread = std::thread([this] { run(); });
    }

    ~RawUpload()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int localPort() const { return m_port; }
    bool done() const { return m_done; }
    void release() { m_released = true; }
    // The whole answer, once done; cut short when the server process died.
    std::string answer()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_answer;
    }

private:
    void run()
    {
        std::size_t sent = 0;
        while (sent < m_request.size()) {
            if (sent + 1 == m_request.size())
                while (!m_released)
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
            const std::size_t chunk = m_released ? m_request.size() - sent : m_request.size() - 1 - sent;
            const ssize_t n = ::send(m_fd, m_request.data() + sent, chunk, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(m_fd, buffer, sizeof buffer, 0)) > 0)
            m_answer.append(buffer, static_cast<std::size_t>(n));
        m_done = true;
    }

    std::string m_request;
    std::string m_answer;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_done { false };
    std::atomic<bool> m_released;
    std::thread m_thread;
};

bool succeeded(const std::string& answer)
{
    return answer.rfind("HTTP/1.1 200", 0) == 0 && answer.find("<p>success</p>") != std::string::npos;
}

TEST_F(Scripts, UploadsKilledAtRandomMomentsLeaveTheOldListOrTheNewOne)
{
    const std::vector<std::string> lists = { listNamed("first", 4 << 20), listNamed("second", 4 << 20) };
    site().write("datalist.php", lists[1]);
    auto client = loggedIn();
    const std::string cookie = "PHPSESSID=" + client->cookie("PHPSESSID");
    const std::string path = U().substr(env().baseUrl.size() - 1) + "sync.php";

    // Uploads left alone, for how long one takes: the quickest of three, since a first one on a
    // busy machine is slow and moments drawn from it would mostly come after the upload.
    // Counted from the request's end, as the moments of the kills are.
    auto plain = std::chrono::microseconds::max();
    for (int i = 0; i < 3; ++i) {
        RawUpload upload(env(), path, cookie, lists[0], true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto start = Clock::now();
        upload.release();
        while (!upload.done())
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        plain = std::min(plain, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
        ASSERT_TRUE(succeeded(upload.answer()));
    }
    ASSERT_EQ(dataList(), lists[0]);

    const std::string apache = apacheMain();
    ASSERT_FALSE(apache.empty());
    if (childrenOf(apache).empty())
        GTEST_SKIP() << "the web server's children cannot be listed (/proc/PID/task/PID/children)";
    const unsigned seed = test_support::testSeed(std::random_device {}());
    SCOPED_TRACE(test_support::seedTrace(seed));
    std::mt19937 random(seed);
    // The moments are drawn up to a span that starts at half as much again as the quickest upload
    // and follows the uploads as they come: longer after a kill, shorter after one that ended
    // first. Uploads after kills meet new, slower server processes, and the machine's load
    // changes, so a fixed span can put nearly all moments before or after the uploads' ends.
    double span = static_cast<double>(plain.count()) * 3 / 2;
    int killed = 0;
    int keptOld = 0;
    int tookNew = 0;
    const int total = rounds();
    for (int round = 0; round < total; ++round) {
        const std::string& old = lists[round % 2];
        const std::string& fresh = lists[(round + 1) % 2];
        RawUpload upload(env(), path, cookie, fresh, true);
        ASSERT_NE(upload.localPort(), 0);
        // The child that took the connection, found while it waits for the request's end.
        pid_t server = 0;
        for (int tries = 0; server == 0 && !upload.done() && tries < 20000; ++tries)
            server = serverOfConnection(apache, env().webPort, upload.localPort());
        const auto began = Clock::now();
        upload.release();
        std::uniform_int_distribution<long> moment(0, static_cast<long>(span));
        std::this_thread::sleep_until(began + std::chrono::microseconds(moment(random)));
        const bool kill = server > 0 && !upload.done() && ::kill(server, SIGKILL) == 0;
        if (kill)
            ++killed;
        span *= kill ? 1.1 : 0.9;
        const bool answered = succeeded(upload.answer());
        const std::string now = dataList();
        ASSERT_TRUE(now == old || now == fresh)
            << "round " << round << ": a list of " << now.size() << " bytes, neither old nor new";
        if (answered) {
            ASSERT_EQ(now, fresh) << "round " << round << ": success was answered";
        }
        if (now == old) {
            ++keptOld;
            site().write("datalist.php", fresh); // the next round starts from the other list
        } else {
            ++tookNew;
        }
    }
    RecordProperty("killed", killed);
    std::cout << total << " uploads, " << killed << " server processes killed, " << keptOld
              << " left the old list, " << tookNew << " put the new one in place\n";
    EXPECT_GT(killed, total / 8) << "the kills should land during the uploads";
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(tookNew, 0);
    // And the next upload is not hindered by what a killed one left behind.
    EXPECT_TRUE(succeeded(RawUpload(env(), path, cookie, lists[0]).answer()));
    EXPECT_EQ(dataList(), lists[0]);
}

} // namespace
