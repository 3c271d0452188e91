// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The redirect's index of the data list on the local Apache (run once with opcache off and
// once with it on): it answers exactly as reading the list does, for damaged lists too, and
// never serves a list that FTP, a hand edit or the upload has replaced.

#include "platform/ftp.h"
#include "tests/server/redirect_answer.h"
#include "tests/server/script_host.h"
#include "tests/support/test_seed.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using namespace script_test;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kPassword = "index test";
// A list is read, not looked up, until it has stayed unchanged this long.
constexpr auto kSettle = std::chrono::milliseconds(2300);
const std::string kLookAtOnce = "php_value opcache.revalidate_freq 0\n";

Answer visit(HttpClient& client, const std::string& url)
{
    const Response r = client.get(url);
    return { r.status, r.header("Location").value_or("") };
}

// Random lists with what hand edits and old tools leave: duplicates, blanks around strings,
// CR LF, lines with too few fields, damaged bytes, targets with quotes, backslashes and
// control characters, and lines longer than one read, whose later pieces count as lines.
class ListMaker
{
public:
    explicit ListMaker(unsigned seed)
        : m_random(seed)
    { }

    std::string key()
    {
        static const std::string chars = "ab0c1";
        std::string text;
        for (int n = pick(1, 3); n > 0; --n)
            text += chars[pick(0, static_cast<int>(chars.size()) - 1)];
        return text;
    }

    std::string target()
    {
        std::string text = "http://example.com/" + std::to_string(pick(0, 99999));
        switch (pick(0, 9)) {
        case 0:
            text += "?q='it''s'\\x\\'";
            break;
        case 1:
            text += "/\x01"
                    "bad";
            break;
        case 2:
            text += "/%E6%97%A5 space/日本";
            break;
        case 3:
            text += "/\"quoted\"&amp;<b>";
            break;
        default:
            break;
        }
        return text;
    }

    std::string line()
    {
        const std::string k = key();
        const std::string t = target();
        switch (pick(0, 15)) {
        case 0:
            return "  " + t + " \t  " + k + " \tmemo\n";
        case 1:
            return t + "\t" + k + "\tmemo\t2020/01/01 00:00:00\t0\tcat\r\n";
        case 2:
            return t + "\n"; // one field
        case 3:
            return "\t" + k + "\n"; // empty target
        case 4:
            return "\n";
        case 5:
            return t + "\t" + k; // no line end (last line only, else it joins the next)
        case 6:
            return t + "\t" + k + "X\n"; // never a short string
        case 7:
            return std::string(8191, 'x') + t + "\t" + k + "\n"; // a line of its own after one read
        case 8:
            return std::string(pick(8100, 8200), 'y') + t + "\t" + k + "\t\n";
        case 9:
            return t + "\t" + k + "\t" + '\0' + "\xff\xfe damaged\r\t\n";
        case 10:
            return t + "\t" + k + " " + k + "\n"; // a blank inside
        case 11:
            return std::string(1, '\0') + "\t" + k + "\n";
        default:
            return t + "\t" + k + "\tmemo\t2020/01/01 00:00:00\t0\tcat\n";
        }
    }

    std::string list(int lines)
    {
        std::string text;
        for (int i = 0; i < lines; ++i) {
            std::string one = line();
            if (one.back() != '\n' && i + 1 < lines)
                one += '\n';
            text += one;
        }
        return text;
    }

    // The same list with every target's first digit changed: the same size.
    static std::string sameSize(std::string text)
    {
        for (std::size_t at = 1; at < text.size(); ++at)
            if (text[at - 1] == '/' && text[at] >= '0' && text[at] <= '8')
                ++text[at];
        return text;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::mt19937 m_random;
};

class RedirectIndex : public testing::Test
{
protected:
    void SetUp() override
    {
        m_env = loadSandboxEnv();
        ASSERT_TRUE(m_env.has_value()) << "the local test host is not running (LINTRAVO_SANDBOX)";
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_site = std::make_unique<Site>(*m_env, std::string("index-") + info->name());
        m_site->install(kPassword);
        // No index is built while opcache may still run settings older than config.php: that
        // is up to its revalidation time after an install. Here it looks at every visit.
        m_site->write(".htaccess", m_site->read(".htaccess") + kLookAtOnce);
    }

    void TearDown() override
    {
        for (Site* site : { m_site.get(), m_oracle.get() }) {
            if (site == nullptr)
                continue;
            fs::permissions(site->dir(), fs::perms::owner_all, fs::perm_options::add);
            const auto problems = site->phpProblems();
            EXPECT_TRUE(problems.empty()) << "PHP wrote to the error log, first: "
                                          << (problems.empty() ? std::string() : problems.front());
        }
    }

    // A second folder whose scripts cannot write beside the list, so they always read it: its
    // answers are those of the scan.
    void makeOracle()
    {
        m_oracle = std::make_unique<Site>(
            *m_env, std::string("oracle-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        m_oracle->install(kPassword);
        m_oracle->write("datalist.php", "");
        fs::permissions(m_oracle->dir(),
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
            fs::perm_options::remove);
    }

    std::unique_ptr<net::FtpClient> ftp()
    {
        auto client = std::make_unique<net::FtpClient>();
        EXPECT_TRUE(client->connect("127.0.0.1", m_env->ftpPort, m_env->ftpUser, m_env->ftpPassword).ok());
        EXPECT_TRUE(client->changeDir("/public_html/" + m_site->name()).ok());
        // As the program's FTP upload sends the list.
        client->setType(net::FtpType::Ascii);
        return client;
    }

    // The index's first line names the stamps of the list and of the settings it was built from.
    bool indexIsOfTheList(const std::string& list = "datalist.php") const { return indexIsOf(*m_site, list); }

    static bool indexIsOf(const Site& site, const std::string& list = "datalist.php")
    {
        if (!site.exists("datalist_index.php"))
            return false;
        const std::string head = splitLines(site.read("datalist_index.php")).front();
        std::string stamps;
        for (const std::string& name : { list, std::string("config.php") }) {
            struct stat st = {};
            if (::stat((site.dir() / name).c_str(), &st) != 0)
                return false;
            stamps += " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtime) + " "
                + std::to_string(st.st_ctime) + " " + std::to_string(st.st_ino);
        }
        return head == "<?php __halt_compiler(); // datalist index 4" + stamps;
    }

    // Sets constants of config.php to other values, as a host's owner may, and waits until the
    // settings count as settled.
    void tune(const std::vector<std::pair<std::string, std::string>>& values)
    {
        std::string config = m_site->read("config.php");
        for (const auto& [name, value] : values) {
            const std::string key = "define('" + name + "', ";
            const auto at = config.find(key);
            ASSERT_NE(at, std::string::npos) << name;
            const auto end = config.find(");", at);
            config.replace(at + key.size(), end - at - key.size(), value);
        }
        m_site->write("config.php", config);
        std::this_thread::sleep_for(kSettle);
    }

    // Whether the host runs PHP with opcache on.
    bool opcacheOn()
    {
        m_site->write("opcache_on.php", "<?php echo ini_get('opcache.enable') ? 'on' : 'off';");
        HttpClient client;
        return client.get(m_site->url() + "opcache_on.php").body == "on";
    }

    // The compiled shards of the index beside the head.
    std::vector<std::string> shards() const
    {
        std::vector<std::string> found;
        for (const std::string& name : m_site->listing())
            if (std::regex_match(name, std::regex(R"(datalist_index_[0-9]+\.php)")))
                found.push_back(name);
        return found;
    }

    std::optional<SandboxEnv> m_env;
    std::unique_ptr<Site> m_site;
    std::unique_ptr<Site> m_oracle;
};

// Every string a visitor might ask for in a list: its trimmed second fields, some with the
// blanks a visitor may type around them, and a few that are in no list.
std::vector<std::string> questions(const std::string& list)
{
    std::set<std::string> asked = { "zz", "0", "c1c1c1", "nothere" };
    for (const std::string& line : splitLines(list)) {
        const auto fields = splitFields(line);
        if (fields.size() < 2)
            continue;
        std::string key = fields[1];
        key.erase(0, key.find_first_not_of(" \r\t\v"));
        key.erase(key.find_last_not_of(" \r\t\v") + 1);
        if (!key.empty()
            && key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string::npos)
            asked.insert(key);
    }
    return { asked.begin(), asked.end() };
}

std::string differences(Site& site, Site& oracle, const std::vector<std::string>& asked)
{
    HttpClient a;
    HttpClient b;
    std::string out;
    int count = 0;
    for (const std::string& s : asked) {
        for (const std::string& form : { s, "index.php?surl=%20" + s + "%0D" }) {
            const Answer got = visit(a, site.url() + form);
            const Answer want = visit(b, oracle.url() + form);
            if (!(got == want) && ++count <= 5)
                out += form + ": index " + (std::ostringstream() << got).str() + ", scan "
                    + (std::ostringstream() << want).str() + "\n";
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " differ:\n" + out;
}

TEST_F(RedirectIndex, AnswersAsTheScanForRandomListsBeforeAndAfterReplacements)
{
    makeOracle();
    const unsigned seed = test_support::testSeed(testing::UnitTest::GetInstance()->random_seed() + 14);
    SCOPED_TRACE(test_support::seedTrace(seed));
    ListMaker maker(seed);
    auto client = ftp();
    struct Round
    {
        const char* how;
        std::function<void(const std::string&)> replace;
    };
    const std::vector<Round> rounds = {
        { "written by hand",
            [&](const std::string& list) {
                m_site->write("datalist.php", list);
            } },
        { "by FTP",
            [&](const std::string& list) {
                ASSERT_TRUE(client->put("datalist.php", list).ok());
            } },
        { "by FTP again",
            [&](const std::string& list) {
                ASSERT_TRUE(client->put("datalist.php", list).ok());
            } },
        { "in place, same size, old modification time",
            [&](const std::string&) {
                const auto path = m_site->dir() / "datalist.php";
                const auto time = fs::last_write_time(path);
                m_site->write("datalist.php", maker.sameSize(m_site->read("datalist.php")));
                fs::last_write_time(path, time);
            } },
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.how);
        round.replace(maker.list(maker.pick(150, 400)));
        const std::string list = m_site->read("datalist.php");
        m_oracle->write("datalist.php", list);
        const auto changed = Clock::now();
        const auto asked = questions(list);
        // Just replaced: an index of the list before must not answer.
        EXPECT_EQ(differences(*m_site, *m_oracle, asked), "");
        std::this_thread::sleep_until(changed + kSettle);
        EXPECT_EQ(differences(*m_site, *m_oracle, asked), "");
        EXPECT_TRUE(indexIsOfTheList()) << "the index was built from the list and answered";
        EXPECT_FALSE(m_oracle->exists("datalist_index.php"));
    }
}

TEST_F(RedirectIndex, ListsThatCannotBeIndexedAreRead)
{
    // A damaged index, and a folder the scripts cannot write to: the visitor gets the list's
    // answer all the same, and nothing is left behind.
    const std::string list = "http://example.com/a\tabc\nhttp://example.com/b\tabc\n";
    m_site->write("datalist.php", list);
    m_site->write("datalist_index.php", "<?php // datalist index 1 2 3 4\nreturn array('1 2 3 4', array(");
    makeOracle();
    m_oracle->write("datalist.php", list);
    std::this_thread::sleep_for(kSettle);
    HttpClient visitor;
    for (Site* site : { m_site.get(), m_oracle.get() }) {
        for (int n = 0; n < 2; ++n)
            EXPECT_EQ(visit(visitor, site->url() + "abc"), (Answer { 302, "http://example.com/a" }))
                << site->name();
        for (const std::string& name : site->listing())
            EXPECT_TRUE(name.rfind("datalist.", 0) != 0 || name == "datalist.php") << "left behind: " << name;
    }
    EXPECT_TRUE(indexIsOfTheList()) << "the damaged index is replaced";
    EXPECT_EQ(splitLines(m_site->read("log/abc/log.php")).size(), 2u);
    EXPECT_FALSE(m_oracle->exists("datalist_index.php"));
    for (const std::string& name : { std::string("datalist_index.php"), std::string("datalist_index_sorted.php"),
             std::string("datalist_index_add.php"), std::string("datalist_index_0.php") })
        EXPECT_EQ(visitor.get(m_site->url() + name).status, 403) << name << " is hidden from the web";

    // The files beside a current head gone or cut short: the visit reads the list and the
    // index is built anew, and the temporary files of a build stopped a day ago go.
    m_site->write("datalist.Ab12Cd", "stopped");
    fs::last_write_time(m_site->dir() / "datalist.Ab12Cd", fs::file_time_type::clock::now() - std::chrono::hours(25));
    m_site->write("datalist.Zz99Yy", "under way");
    for (const char* damage : { "gone", "cut" }) {
        for (const std::string& name : m_site->listing()) {
            if (name.rfind("datalist_index_", 0) != 0)
                continue;
            if (damage == std::string("gone"))
                fs::remove(m_site->dir() / name);
            else
                fs::resize_file(m_site->dir() / name, fs::file_size(m_site->dir() / name) / 2);
        }
        ASSERT_TRUE(indexIsOfTheList());
        EXPECT_EQ(visit(visitor, m_site->url() + "abc"), (Answer { 302, "http://example.com/a" })) << damage;
        EXPECT_EQ(visit(visitor, m_site->url() + "abc"), (Answer { 302, "http://example.com/a" })) << damage;
        EXPECT_TRUE(m_site->exists("datalist_index_sorted.php")) << damage << ": built anew";
    }
    EXPECT_FALSE(m_site->exists("datalist.Ab12Cd"));
    EXPECT_TRUE(m_site->exists("datalist.Zz99Yy"));
}

// A visit the index answers is logged with the line reading the list gives it, whatever the
// visitor sends: escaped, cut, not UTF-8, with a tab, by the script's own address.
TEST_F(RedirectIndex, VisitsAnsweredFromTheIndexAreLoggedAsAnyOther)
{
    const std::string list = "http://example.com/t\tlogme\n";
    m_site->write("datalist.php", list);
    makeOracle();
    m_oracle->write("datalist.php", list);
    m_oracle->write("log/logme/log.php", ""); // its folder takes no new log folders
    std::this_thread::sleep_for(kSettle);
    HttpClient warm;
    for (int n = 0; n < 3; ++n) // built, compiled, then answered from the index
        ASSERT_EQ(visit(warm, m_site->url() + "logme").status, 302);
    ASSERT_TRUE(indexIsOfTheList());
    for (const std::string& line : splitLines(m_site->read("log/logme/log.php"))) {
        const auto fields = splitFields(line);
        ASSERT_EQ(fields.size(), 5u) << line;
        EXPECT_EQ(fields[1] + "|" + fields[4], "/" + m_site->name() + "/logme|127.0.0.1")
            << "the request's values are back after the index was compiled";
    }
    std::string accents;
    while (accents.size() < 1200)
        accents += "\xC3\xA9";
    struct Case
    {
        const char* name;
        std::string path;
        std::string agent;
        std::string referer;
    };
    const std::vector<Case> cases = {
        { "plain", "logme", "Mozilla/5.0 (X11; Linux x86_64)", "" },
        { "escaped", "logme?a=1&b=<2>", "Agent \"q\" & 'single' <b>", "http://from.example/?a=1&c=\"d\"" },
        { "cut inside a character", "logme", "x" + accents, std::string(2000, 'r') },
        { "not UTF-8", "logme", "bad \xFF byte", "http://from.example/\xC3" },
        { "tab", "logme", "tab\there", "" },
        { "script address", "index.php?surl=%20logme&x=1", "", "" },
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (Site* site : { m_site.get(), m_oracle.get() }) {
            HttpClient visitor;
            visitor.setUserAgent(c.agent);
            visitor.setReferer(c.referer);
            ASSERT_EQ(visit(visitor, site->url() + c.path), (Answer { 302, "http://example.com/t" }))
                << c.name;
            std::string line = splitLines(site->read("log/logme/log.php")).back();
            line = line.substr(line.find('\t')); // the time aside
            const std::string own = "/" + site->name() + "/";
            ASSERT_EQ(line.compare(1, own.size(), own), 0) << c.name << ": " << line;
            lines.push_back(line.substr(own.size() + 1));
        }
        EXPECT_EQ(lines[0], lines[1]) << c.name;
    }
    EXPECT_TRUE(indexIsOfTheList());
    EXPECT_FALSE(m_oracle->exists("datalist_index.php"));
}

// The index is built in a fixed budget of memory whatever the list's size: a list of a million
// links with the default memory limit (128 MB), and one of 100,000 with a limit of 16 MB. Every
// visit answers as the list says, never with an error, before the index is built, while the
// first visit builds it and after.
TEST_F(RedirectIndex, ListsOfAMillionLinksAreIndexedWithinTheMemoryLimit)
{
    struct Case
    {
        const char* name;
        int links;
        const char* limit;
    };
    for (const Case& c : { Case { "1,000,000 links, default limit", 1'000'000, nullptr },
             Case { "100,000 links, 16 MB limit", 100'000, "16M" } }) {
        SCOPED_TRACE(c.name);
        Site site(*m_env, std::string("big-") + std::to_string(c.links));
        site.install(kPassword);
        std::string htaccess = site.read(".htaccess") + kLookAtOnce;
        if (c.limit != nullptr)
            htaccess += std::string("php_value memory_limit ") + c.limit + "\n";
        site.write(".htaccess", htaccess);
        // Strings in no order, one taken twice (its first line counts), one whose target cannot
        // be followed.
        const auto key = [](int n) { return "k" + std::to_string((n * 7919L) % 1'000'003); };
        const auto target = [](int n) { return "https://shop.example.com/i/" + std::to_string(n) + "?a=1"; };
        std::string list;
        list.reserve(static_cast<std::size_t>(c.links) * 60);
        for (int n = 0; n < c.links; ++n)
            list += target(n) + "\t" + key(n) + "\tm\t2020/01/01 00:00:00\t0\tc\n";
        list += "https://shop.example.com/again\t" + key(5) + "\n";
        list += "https://shop.example.com/\x01"
                "bad\tbad\nhttps://shop.example.com/good\tbad\n";
        site.write("datalist.php", list);
        list.clear();
        list.shrink_to_fit();
        const std::vector<std::pair<std::string, Answer>> asked = {
            { key(0), { 302, target(0) } },
            { key(5), { 302, target(5) } },
            { key(c.links / 2), { 302, target(c.links / 2) } },
            { key(c.links - 1), { 302, target(c.links - 1) } },
            { "bad", { 404, "" } },
            { "nothere", { 404, "" } },
        };
        HttpClient visitor;
        const auto check = [&](const char* when) {
            for (const auto& [path, want] : asked)
                EXPECT_EQ(visit(visitor, site.url() + path), want) << when << ": " << path;
        };
        check("list just written");
        std::this_thread::sleep_for(kSettle);
        // Visitors alongside the one that builds: they read the list meanwhile.
        std::vector<std::thread> others;
        std::atomic<int> wrong { 0 };
        for (int t = 0; t < 4; ++t)
            others.emplace_back([&] {
                HttpClient other;
                for (const auto& [path, want] : asked)
                    if (!(visit(other, site.url() + path) == want))
                        ++wrong;
            });
        check("index built");
        for (auto& t : others)
            t.join();
        EXPECT_EQ(wrong.load(), 0) << "visits while the index was built";
        check("from the index");
        EXPECT_TRUE(indexIsOf(site));
        for (const std::string& name : site.listing())
            EXPECT_TRUE(name.rfind("datalist.", 0) != 0 || name == "datalist.php") << "left behind: " << name;
        const auto problems = site.phpProblems();
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

// A log of 64 MiB keeps the time and the address of each further visit alone, on both ways.
TEST_F(RedirectIndex, VisitsOfALogAtItsSizeCapAreLoggedShort)
{
    m_site->write("datalist.php", "http://example.com/t\tbig\n");
    m_site->write("log/big/log.php", "");
    const std::uintmax_t cap = std::uintmax_t(64) * 1024 * 1024;
    fs::resize_file(m_site->dir() / "log/big/log.php", cap);
    std::this_thread::sleep_for(kSettle);
    HttpClient visitor;
    visitor.setReferer("http://from.example/");
    for (int n = 0; n < 3; ++n) // built, compiled, then answered from the index
        ASSERT_EQ(visit(visitor, m_site->url() + "big").status, 302);
    std::ifstream in(m_site->dir() / "log/big/log.php", std::ios::binary);
    in.seekg(static_cast<std::streamoff>(cap));
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        const auto fields = splitFields(line);
        ASSERT_EQ(fields.size(), 5u) << line;
        EXPECT_EQ(fields[1] + "|" + fields[2] + "|" + fields[3] + "|" + fields[4], "|||127.0.0.1");
    }
    EXPECT_EQ(lines, 3);
}

// An opcache without room for the index would compile it again on every visit: it is handed
// over only when opcache's status shows room for about twice its size, and no more wasted memory
// than one index or a twentieth of opcache's memory, which a new one may add to.
TEST_F(RedirectIndex, TheIndexIsCompiledOnlyWhereOpcacheHasRoomForIt)
{
    struct Case
    {
        const char* status;
        int size;
        char room;
    };
    const std::vector<Case> cases = {
        { "array('cache_full' => false, 'memory_usage' => array('free_memory' => 100))", 50, '1' },
        { "array('cache_full' => false, 'memory_usage' => array('free_memory' => 99))", 50, '0' },
        { "array('cache_full' => true, 'memory_usage' => array('free_memory' => 1000))", 50, '0' },
        { "array('memory_usage' => array('free_memory' => 100))", 50, '1' },
        { "array('cache_full' => false)", 50, '0' },
        { "array('memory_usage' => array('free_memory' => 100, 'wasted_memory' => 50))", 50, '1' },
        { "array('memory_usage' => array('free_memory' => 100, 'wasted_memory' => 51))", 50, '0' },
        { "array('memory_usage' => array('used_memory' => 1849, 'free_memory' => 100, 'wasted_memory' => 51))", 50,
            '1' },
        { "array('memory_usage' => array('used_memory' => 1848, 'free_memory' => 100, 'wasted_memory' => 103))", 50,
            '0' },
    };
    std::string probe = "<?php\nrequire __DIR__ . '/config.php';\n";
    std::string want;
    for (const Case& c : cases) {
        probe += "echo lt_opcache_has_room(" + std::string(c.status) + ", " + std::to_string(c.size)
            + ") ? '1' : '0';\n";
        want += c.room;
    }
    m_site->write("room.php", probe);
    HttpClient client;
    const Response r = client.get(m_site->url() + "room.php");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, want);
}

// The time of a moment as the server's clock shows it in a zone.
std::string localTime(const char* zone, std::time_t when)
{
    const char* before = std::getenv("TZ");
    const std::string saved = before == nullptr ? std::string() : before;
    setenv("TZ", zone, 1);
    tzset();
    std::tm parts {};
    localtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &parts);
    if (before == nullptr)
        unsetenv("TZ");
    else
        setenv("TZ", saved.c_str(), 1);
    tzset();
    return text;
}

constexpr auto kTick = std::chrono::milliseconds(50);

// The second of the wall clock now plus an offset.
std::time_t secondsAt(std::chrono::milliseconds offset)
{
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + offset);
}

TEST_F(RedirectIndex, VisitsAreLoggedInTheServersTimeZone)
{
    // One zone with summer time, one without; the index keeps the zone's offset for the log.
    for (const char* zone : { "America/New_York", "Asia/Tokyo" }) {
        Site site(*m_env, std::string("zone-") + zone);
        site.install(kPassword);
        site.write(".htaccess", site.read(".htaccess") + "php_value date.timezone \"" + zone + "\"\n");
        site.write("datalist.php", "http://example.com/z\tzone\n");
        std::this_thread::sleep_for(kSettle);
        HttpClient visitor;
        for (int n = 0; n < 3; ++n) {
            // The server's clock and this one may read the second apart by a clock tick.
            const std::time_t before = secondsAt(-kTick);
            ASSERT_EQ(visit(visitor, site.url() + "zone").status, 302);
            const std::time_t after = secondsAt(kTick);
            const auto lines = splitLines(site.read("log/zone/log.php"));
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(n + 1));
            const std::string logged = splitFields(lines.back()).front();
            EXPECT_TRUE(logged == localTime(zone, before) || logged == localTime(zone, after))
                << zone << ": logged " << logged << ", the clock " << localTime(zone, before);
        }
        EXPECT_TRUE(site.phpProblems().empty()) << site.phpProblems().front();
    }
}

// The index holds the names of the list and of the log folder for visits: an edit of them in
// config.php is followed at once, though the list itself has not changed.
TEST_F(RedirectIndex, AnEditOfTheSettingsIsFollowedAtOnce)
{
    // opcache may run the former settings until it looks at the file again, after up to its
    // revalidation time (2 s by default); no index is built from them meanwhile.
    const std::string htaccess = m_site->read(".htaccess");
    m_site->write(".htaccess", htaccess.substr(0, htaccess.size() - kLookAtOnce.size()));
    m_site->write("datalist.php", "http://example.com/first\tabc\n");
    m_site->write("second.php", "http://example.com/second\tabc\n");
    std::this_thread::sleep_for(kSettle + std::chrono::seconds(2));
    HttpClient visitor;
    for (int n = 0; n < 3; ++n) // built, compiled, then answered from the index
        ASSERT_EQ(visit(visitor, m_site->url() + "abc"), (Answer { 302, "http://example.com/first" }));
    ASSERT_TRUE(indexIsOfTheList());

    std::string config = m_site->read("config.php");
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>> {
             { "$pstrDataFile = 'datalist.php';", "$pstrDataFile = 'second.php';" },
             { "$pstrLogDir = './log';", "$pstrLogDir = './visits';" } }) {
        ASSERT_NE(config.find(from), std::string::npos) << from;
        config.replace(config.find(from), from.size(), to);
    }
    m_site->write("config.php", config);
    std::this_thread::sleep_for(kSettle + std::chrono::seconds(2));
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(visit(visitor, m_site->url() + "abc"), (Answer { 302, "http://example.com/second" }));
    EXPECT_TRUE(indexIsOfTheList("second.php"));
    EXPECT_EQ(splitLines(m_site->read("log/abc/log.php")).size(), 3u) << "the visits before the edit";
    EXPECT_EQ(splitLines(m_site->read("visits/abc/log.php")).size(), 3u) << "the visits after it";
}

// A host may read scripts in Shift-JIS (zend.multibyte), where a byte above 127 takes the
// quote or backslash after it into a character: no target may end its string in the compiled
// index and run the rest as code, and every target comes back byte for byte.
TEST_F(RedirectIndex, TargetsStayTextWhereScriptsAreReadInShiftJis)
{
    const std::vector<std::pair<std::string, std::string>> targets = {
        { "quote", "http://example.com/\x95',print(chr(73).chr(78).chr(74)),//" },
        { "backslash", "http://example.com/\x95\\',print(chr(73).chr(78).chr(74)),//" },
        { "dollar", "http://example.com/?a=$x{$y}\"\x81\"" },
        { "octal", "http://example.com/\\101\\x41%E6\xE6\x97\xA5" },
    };
    std::string list;
    for (const auto& [name, target] : targets)
        list += target + "\t" + name + "\n";
    m_site->write(".htaccess",
        m_site->read(".htaccess") + "php_value zend.multibyte 1\nphp_value zend.script_encoding SJIS\n");
    m_site->write("datalist.php", list);
    std::this_thread::sleep_for(kSettle);
    HttpClient visitor;
    for (int n = 0; n < 3; ++n) { // built, compiled, then answered from the index
        for (const auto& [name, target] : targets) {
            const Response r = visitor.get(m_site->url() + name);
            EXPECT_EQ(r.status, 302) << name;
            EXPECT_EQ(r.header("Location").value_or(""), target) << name << ", visit " << n;
            EXPECT_EQ(r.body.find("INJ"), std::string::npos) << name << ": code of the target ran";
        }
    }
    EXPECT_TRUE(indexIsOfTheList());
    const auto compiled = shards();
    EXPECT_EQ(compiled.empty(), !opcacheOn()) << "shards are written where opcache keeps them";
    for (const std::string& name : compiled)
        EXPECT_EQ(m_site->read(name).find_first_not_of(
                      "\n\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2a\x2b\x2c\x2d\x2e\x2f"
                      "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"),
            std::string::npos)
            << name << ": the compiled index is printable ASCII";
}

// Lists whose "keep" links all have a target naming the list's number, and one link of its
// own, gone from the next list.
std::string numberedList(int number)
{
    // The own link first: an FTP write cut short never leaves a shorter string of it.
    std::string text = "http://example.com/" + std::to_string(number) + "/own\town" + std::to_string(number)
        + "\tm\t\t0\t\n";
    for (int n = 0; n < 40; ++n)
        text += "http://example.com/" + std::to_string(number) + "/" + std::to_string(n) + "\tkeep"
            + std::to_string(n) + "\tmemo\t2021/01/01 00:00:00\t0\tcat\n";
    return text;
}

TEST_F(RedirectIndex, RedirectsWhileTheListIsReplacedByFtpAndByTheUpload)
{
    constexpr int kReplacements = 60; // 30 by FTP, 30 by the upload
    constexpr int kClients = 16;
    m_site->write("datalist.php", numberedList(0));
    std::this_thread::sleep_for(kSettle);
    auto client = ftp();
    HttpClient uploader;
    ASSERT_TRUE(login(uploader, m_site->url(), kPassword));

    // [start, end] of every replacement, and whether it wrote in place (FTP) so that a reader
    // may meet a list cut short meanwhile.
    struct Window
    {
        Clock::time_point start;
        Clock::time_point end;
        bool inPlace = false;
    };
    std::vector<Window> windows(kReplacements + 1);
    windows[0].start = windows[0].end = Clock::now() - std::chrono::hours(1);
    std::atomic<int> done { 0 }; // replacements finished, for the visitors to ask for recent "own" links

    struct Visit
    {
        std::string path;
        Clock::time_point sent;
        Clock::time_point received;
        Answer answer;
    };
    std::mutex mutex;
    std::vector<Visit> visits;
    std::atomic<bool> stop { false };
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] {
            HttpClient visitor;
            std::mt19937 random(c);
            std::vector<Visit> mine;
            while (!stop.load()) {
                const int recent = std::max(0, done.load() - static_cast<int>(random() % 3));
                const std::string path = random() % 4 == 0 ? "own" + std::to_string(recent)
                                                           : "keep" + std::to_string(random() % 40);
                Visit v { path, Clock::now(), {}, {} };
                v.answer = visit(visitor, m_site->url() + path);
                v.received = Clock::now();
                mine.push_back(v);
            }
            std::lock_guard<std::mutex> lock(mutex);
            visits.insert(visits.end(), mine.begin(), mine.end());
        });
    }
    for (int k = 1; k <= kReplacements; ++k) {
        // Now and then the list is left long enough to be indexed, so that the next
        // replacement finds an index to make stale.
        std::this_thread::sleep_for(k % 10 == 0 ? kSettle : std::chrono::milliseconds(40));
        windows[k].start = Clock::now();
        windows[k].inPlace = k % 2 == 1;
        if (windows[k].inPlace) {
            EXPECT_TRUE(client->put("datalist.php", numberedList(k)).ok()) << k;
        } else {
            const Response r = uploader.postMultipart(
                m_site->url() + "sync.php", { { "upload_file", "datalist.tmp", numberedList(k) } });
            EXPECT_EQ(r.body, "<p>success</p>") << k;
        }
        windows[k].end = Clock::now();
        done = k;
    }
    std::this_thread::sleep_for(kSettle);
    stop = true;
    for (auto& t : threads)
        t.join();

    // The lists that may answer a visit: those in force at some moment between its sending
    // and its answer.
    std::map<std::string, int> redirected;
    int wrong = 0;
    std::string first;
    for (const Visit& v : visits) {
        std::set<int> possible;
        bool cut = false;
        for (int k = 0; k <= kReplacements; ++k) {
            const bool begun = windows[k].start <= v.received;
            const bool replaced = k < kReplacements && windows[k + 1].end < v.sent;
            if (begun && !replaced)
                possible.insert(k);
            if (k > 0 && windows[k].inPlace && windows[k].start <= v.received && windows[k].end >= v.sent)
                cut = true;
        }
        bool fine = false;
        if (v.answer.status == 302) {
            ++redirected[v.path];
            for (int k : possible) {
                const std::string suffix = v.path.substr(0, 4) == "keep" ? v.path.substr(4) : "own";
                if (v.answer.location == "http://example.com/" + std::to_string(k) + "/" + suffix
                    && (v.path.substr(0, 4) == "keep" || v.path == "own" + std::to_string(k)))
                    fine = true;
            }
        } else if (v.answer.status == 404) {
            // An "own" link of another list, or a list cut short while FTP writes it.
            fine = cut;
            for (int k : possible)
                if (v.path.substr(0, 4) != "keep" && v.path != "own" + std::to_string(k))
                    fine = true;
        }
        if (!fine && ++wrong == 1) {
            first = v.path + " answered " + (std::ostringstream() << v.answer).str() + ", possible lists:";
            for (int k : possible)
                first += " " + std::to_string(k);
        }
    }
    EXPECT_EQ(wrong, 0) << wrong << " of " << visits.size() << " wrong, first: " << first;
    EXPECT_GE(visits.size(), 1000u) << "the visitors ran alongside the replacements";

    // One whole line per redirect in each log.
    const std::regex line(
        R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\t/[^\t]+/(keep|own)\d+\t\t[^\t]*\t127\.0\.0\.1)");
    for (const auto& [path, count] : redirected) {
        const std::string log = m_site->read("log/" + path + "/log.php");
        const auto lines = splitLines(log);
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(count)) << path;
        for (const std::string& l : lines)
            EXPECT_TRUE(std::regex_match(l, line)) << path << ": " << l;
        EXPECT_EQ(log.back(), '\n') << path;
    }
}

TEST_F(RedirectIndex, SixteenClientsOnOneLinkLeaveOneWholeLineEach)
{
    constexpr int kClients = 16;
    constexpr int kEach = 60;
    m_site->write("datalist.php", "http://example.com/hot\thot\n");
    std::this_thread::sleep_for(kSettle);
    std::atomic<int> redirected { 0 };
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] {
            HttpClient visitor;
            // Agents of different lengths, so that merged or torn lines show.
            visitor.setUserAgent(
                "agent-" + std::to_string(c) + "-" + std::string(static_cast<std::size_t>(c) * 60, 'u'));
            for (int n = 0; n < kEach; ++n)
                if (visitor.get(m_site->url() + "hot").status == 302)
                    ++redirected;
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(redirected.load(), kClients * kEach);
    const auto lines = splitLines(m_site->read("log/hot/log.php"));
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kClients * kEach));
    std::map<int, int> perAgent;
    const std::regex whole(
        R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\t/[^\t]+/hot\t\tagent-(\d+)-(u*)\t127\.0\.0\.1)");
    for (const std::string& l : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, whole)) << l.substr(0, 200);
        const int agent = std::stoi(m[1]);
        EXPECT_EQ(m[2].length(), static_cast<std::size_t>(agent) * 60) << "a torn line";
        ++perAgent[agent];
    }
    for (int c = 0; c < kClients; ++c)
        EXPECT_EQ(perAgent[c], kEach) << c;
}

// Every form of the index answers as the scan, through shortenings, which keep the index of the
// list at once, and replacements between them: the shards opcache keeps, many of them, and the
// sorted file on disk, here built from buckets split down to single strings and from the list
// read in small reads, most of them without a line longer than one piece of the scan.
TEST_F(RedirectIndex, AnswersAsTheScanInEveryFormThroughShorteningsAndReplacements)
{
    makeOracle();
    const unsigned seed = test_support::testSeed(testing::UnitTest::GetInstance()->random_seed() + 32);
    SCOPED_TRACE(test_support::seedTrace(seed));
    ListMaker maker(seed);
    HttpClient user;
    ASSERT_TRUE(login(user, m_site->url(), kPassword));
    auto client = ftp();
    const auto follow = [&] { m_oracle->write("datalist.php", m_site->read("datalist.php")); };
    // A shortening of a string of the lists' alphabet (often taken: then nothing is stored), or a
    // drawn one.
    const auto shorten = [&](int n) {
        const std::string chosen = n % 2 == 0 ? maker.key() : std::string();
        const Response r = user.post(m_site->url() + "shorten.php",
            { { "orgurl", "http://example.com/new/" + std::to_string(n) }, { "tinystring", chosen } });
        EXPECT_EQ(r.status, 200);
        EXPECT_TRUE(r.body.find("used string") != std::string::npos || r.body.find("http://127.0.0.1") != std::string::npos)
            << r.body;
        follow();
    };
    struct Form
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> settings;
    };
    const std::vector<Form> forms = {
        { "as installed", {} },
        { "many shards", { { "LT_INDEX_SHARD_ENTRIES", "4" } } },
        { "on disk from small buckets", { { "LT_INDEX_COMPILE_MAX", "0" }, { "LT_INDEX_BUCKET_BYTES", "1024" },
                                            { "LT_INDEX_READ_BYTES", "700" } } },
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        tune(form.settings);
        ASSERT_TRUE(client->put("datalist.php", maker.list(maker.pick(80, 200))).ok());
        follow();
        std::this_thread::sleep_for(kSettle);
        auto asked = questions(m_site->read("datalist.php"));
        EXPECT_EQ(differences(*m_site, *m_oracle, asked), "");
        EXPECT_TRUE(indexIsOfTheList());
        const bool compiled = opcacheOn() && form.name != std::string("on disk from small buckets");
        EXPECT_EQ(!shards().empty(), compiled);
        for (int n = 0; n < 3; ++n) {
            const std::string before = m_site->read("datalist.php");
            // The line of a list without a line end at its end joins the new line: then read.
            const bool follows = indexIsOfTheList() && (before.empty() || before.back() == '\n');
            shorten(n);
            asked = questions(m_site->read("datalist.php"));
            EXPECT_EQ(differences(*m_site, *m_oracle, asked), "") << "shortening " << n;
            if (follows) {
                EXPECT_TRUE(indexIsOfTheList()) << "the index follows the shortening " << n;
            }
        }
        const Response r = user.postMultipart(
            m_site->url() + "sync.php", { { "upload_file", "datalist.tmp", maker.list(maker.pick(80, 200)) } });
        EXPECT_EQ(r.body, "<p>success</p>");
        follow();
        asked = questions(m_site->read("datalist.php"));
        EXPECT_EQ(differences(*m_site, *m_oracle, asked), "") << "just uploaded";
        std::this_thread::sleep_for(kSettle);
        shorten(3);
        asked = questions(m_site->read("datalist.php"));
        EXPECT_EQ(differences(*m_site, *m_oracle, asked), "") << "shortened after the upload";
    }
}

// Redirects tell browsers not to keep them, or the next visit would not be logged; a HEAD request
// gets the same answer and is no visit. On the fast way and on the full way: a browser name too
// long for the fast way, and a list just replaced, which is read.
TEST_F(RedirectIndex, RedirectsAreNotKeptAndHeadRequestsAreNoVisits)
{
    const std::string list = "http://example.com/t\tabc\n";
    m_site->write("datalist.php", list);
    std::this_thread::sleep_for(kSettle);
    HttpClient warm;
    for (int n = 0; n < 3; ++n) // built, compiled, then answered from the index
        ASSERT_EQ(visit(warm, m_site->url() + "abc").status, 302);
    ASSERT_TRUE(indexIsOfTheList());
    struct Case
    {
        const char* name;
        std::string agent;
        bool replaceList;
    };
    const std::vector<Case> cases = {
        { "fast way", "Mozilla/5.0", false },
        { "full way, long browser name", std::string(1100, 'a'), false },
        { "full way, list just replaced", "Mozilla/5.0", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.replaceList)
            m_site->write("datalist.php", list);
        HttpClient visitor;
        visitor.setUserAgent(c.agent);
        for (const std::string& path : { std::string("abc"), std::string("index.php?surl=abc") }) {
            const std::size_t before = splitLines(m_site->read("log/abc/log.php")).size();
            const Response got = visitor.get(m_site->url() + path);
            const Response head = visitor.head(m_site->url() + path);
            for (const Response* r : { &got, &head }) {
                EXPECT_EQ(r->status, 302) << path;
                EXPECT_EQ(r->header("Location").value_or(""), "http://example.com/t") << path;
                EXPECT_EQ(r->header("Cache-Control").value_or(""), "private, no-store") << path;
                EXPECT_EQ(r->body, "") << path;
            }
            EXPECT_EQ(splitLines(m_site->read("log/abc/log.php")).size(), before + 1) << path << ": the GET alone";
        }
        const Response missing = visitor.head(m_site->url() + "nothere");
        EXPECT_EQ(missing.status, 404);
    }
    EXPECT_FALSE(m_site->exists("log/nothere"));
}

} // namespace
