// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The link check through the program's windows against scripted peers on 127.0.0.1, plain and
// TLS with a self-signed certificate: which rows are marked, the count, the stop, and the state
// of the data page's controls afterwards.

#include "core/settings/settings_store.h"
#include "datalist/link_check.h"
#include "datalist/link_rules/link_messages.h"
#include "platform/codepage.h"
#include "tests/analysis/row_menu_driver.h"
#include "tests/datalist/list_window.h"
#include "tests/platform/http_test_peer.h"

#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include <atomic>

using list_test::ListWindow;
using list_test::Row;
using testpeer::HttpPeer;
using testpeer::PeerConnection;
using testpeer::PeerRequest;

namespace {

const QString kBroken = QStringLiteral("リンク切れ");

// /ok, /missing, /error, /to-ok, /to-missing, /hop/N (N redirects to /hop/N-1 ... /hop/0, which
// answers), /stall (never answers), /to-ftp; with a delay of ?ms=N first.
void answerTarget(const PeerRequest& request, PeerConnection& connection, const HttpPeer* tls)
{
    const std::string path = request.path();
    const auto delay = request.target.find("ms=");
    if (delay != std::string::npos)
        connection.pause(std::stoi(request.target.substr(delay + 3)));
    if (path == "/ok")
        connection.send(testpeer::answer(200, "fine"));
    else if (path == "/missing")
        connection.send(testpeer::answer(404, "missing"));
    else if (path == "/error")
        connection.send(testpeer::answer(500, "error"));
    else if (path == "/to-ok")
        connection.send(testpeer::answer(302, "", { "Location: /ok" }));
    else if (path == "/to-missing")
        connection.send(testpeer::answer(301, "", { "Location: /missing" }));
    else if (path == "/to-tls" && tls)
        connection.send(testpeer::answer(302, "", { "Location: " + tls->url("/ok") }));
    else if (path == "/to-ftp")
        connection.send(testpeer::answer(302, "", { "Location: ftp://127.0.0.1/file" }));
    else if (path.rfind("/hop/", 0) == 0) {
        const int left = std::stoi(path.substr(5));
        if (left == 0)
            connection.send(testpeer::answer(200, "arrived"));
        else
            connection.send(testpeer::answer(302, "", { "Location: /hop/" + std::to_string(left - 1) }));
    } else if (path == "/stall")
        connection.pause(60000);
    else
        connection.send(testpeer::answer(404, "unknown"));
}

QString at(const HttpPeer& peer, const std::string& path)
{
    return QString::fromStdString(peer.url(path));
}

net::BulkSettings testSettings()
{
    net::BulkSettings settings = LinkCheck::defaultSettings();
    settings.http.readTimeout = std::chrono::seconds(1);
    return settings;
}

bool idle(ListWindow& w)
{
    return w.find<QPushButton>("bLinkCheck")->isEnabled();
}

} // namespace

class LinkCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void marksTheRowsWhoseTargetCannotBeFetched();
    void emptyListEndsAtOnceWithACountOfNothing();
    void stopLeavesLaterRowsUnmarkedAndShowsNoMessage();
    void uploadButtonGetsItsStateBack_data();
    void uploadButtonGetsItsStateBack();
    void firstBrokenRowScrolledIntoView();
    void listKeptStillWhileChecking();
    void verdictsBeyondBrokenOnSeveralSites();
    void dismissedMarkStaysUntilTheTargetChanges();
};

void LinkCheckTest::marksTheRowsWhoseTargetCannotBeFetched()
{
    HttpPeer tls([](const PeerRequest& r, PeerConnection& c) { answerTarget(r, c, nullptr); },
        testpeer::PeerTransport::Tls);
    HttpPeer plain([&tls](const PeerRequest& r, PeerConnection& c) { answerTarget(r, c, &tls); });
    const QString refused = QStringLiteral("http://127.0.0.1:%1/ok").arg(testpeer::unusedPort());
    // Short string, target, broken?
    const QList<std::pair<QString, bool>> targets = {
        { at(plain, "/ok?ms=300"), false }, // answers last of all
        { at(plain, "/missing"), true },
        { at(plain, "/error"), true },
        { at(plain, "/to-ok"), false },
        { at(plain, "/to-missing"), true },
        { at(plain, "/hop/15"), false }, // 15 redirects in a row are followed
        { at(plain, "/hop/16"), true }, // 16 are too many
        { refused, true },
        { at(plain, "/stall"), true }, // no data within the read time-out
        { QStringLiteral("file:///etc/hostname"), true },
        { QStringLiteral("ftp://127.0.0.1/file"), true },
        { at(plain, "/to-ftp"), true },
        { at(tls, "/ok"), false }, // self-signed certificate
        { at(tls, "/missing"), true },
        { at(plain, "/to-tls"), false },
    };
    ListWindow w;
    auto* check = w.window().findChild<LinkCheck*>();
    QVERIFY(check);
    check->setSettings(testSettings());
    QList<Row> rows;
    for (int i = 0; i < targets.size(); ++i)
        rows.append({ QStringLiteral("r%1").arg(i), {}, {}, targets[i].first });
    w.download(rows);
    w.rows->setText(0, 6, kBroken); // a mark of the last check goes first

    w.click("bLinkCheck");
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), 15000);
    int broken = 0;
    for (int i = 0; i < targets.size(); ++i) {
        QCOMPARE(w.rows->text(i, 6), targets[i].second ? kBroken : QString());
        // The whole row is red, the short URL in view too; the mark of the last check went with it.
        for (int column : { 0, 6 })
            QCOMPARE(w.rows->index(i, column).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red),
                targets[i].second);
        broken += targets[i].second;
    }
    QCOMPARE(w.m_prompts.messages(),
        QStringList({ QStringLiteral("チェック完了\nリンク切れ件数: %1件").arg(broken) }));
    QVERIFY(!w.find<QPushButton>("bTeisi")->isEnabled());
    QVERIFY(w.find<QLabel>("lblChkUrl")->isHidden());
    QVERIFY(w.find<QLabel>("lblNoLinkCnt")->isHidden());
    // Nothing went to the ftp:// address of the redirect or the file.
    for (const PeerRequest& request : plain.requests())
        QVERIFY(request.path() != "/file");
}

void LinkCheckTest::firstBrokenRowScrolledIntoView()
{
    HttpPeer plain([](const PeerRequest& r, PeerConnection& c) { answerTarget(r, c, nullptr); });
    ListWindow w;
    w.window().resize(900, 500);
    QList<Row> rows;
    for (int i = 0; i < 80; ++i)
        rows.append({ QStringLiteral("k%1").arg(i), {}, {}, at(plain, i == 70 ? "/missing" : "/ok") });
    w.download(rows);
    QCOMPARE(w.list->verticalScrollBar()->value(), 0);
    w.click("bLinkCheck");
    QVERIFY(idle(w));
    const QRect row = w.list->visualRect(w.rows->index(70, 0));
    QVERIFY2(row.top() >= 0 && row.bottom() < w.list->viewport()->height(),
        qPrintable(QStringLiteral("%1..%2").arg(row.top()).arg(row.bottom())));
}

void LinkCheckTest::emptyListEndsAtOnceWithACountOfNothing()
{
    ListWindow w;
    w.click("bLinkCheck");
    QCOMPARE(w.m_prompts.messages(), QStringList({ QStringLiteral("チェック完了\nリンク切れ件数: 0件") }));
    QVERIFY(idle(w));
}

void LinkCheckTest::stopLeavesLaterRowsUnmarkedAndShowsNoMessage()
{
    HttpPeer plain([](const PeerRequest& r, PeerConnection& c) { answerTarget(r, c, nullptr); });
    ListWindow w;
    auto* check = w.window().findChild<LinkCheck*>();
    net::BulkSettings settings = testSettings();
    settings.http.readTimeout = std::chrono::seconds(30);
    check->setSettings(settings);
    QList<Row> rows;
    for (int i = 0; i < 3; ++i)
        rows.append({ QStringLiteral("m%1").arg(i), {}, {}, at(plain, "/missing") });
    for (int i = 0; i < 10; ++i)
        rows.append({ QStringLiteral("s%1").arg(i), {}, {}, at(plain, "/stall") });
    rows.append({ QStringLiteral("late"), {}, {}, at(plain, "/missing?ms=800") });
    w.download(rows);

    QTimer stopper;
    stopper.setInterval(5);
    connect(&stopper, &QTimer::timeout, [&] {
        if (w.find<QLabel>("lblNoLinkCnt")->text() == QStringLiteral("3")) {
            stopper.stop();
            QVERIFY(w.find<QLabel>("lblNoLinkCnt")->isVisible());
            // The answered rows are gone from it: what it shows is still open.
            const QString open = w.find<QLabel>("lblChkUrl")->text();
            QVERIFY2(QRegularExpression(
                         QStringLiteral(R"(^\(\d+件\) http://127\.0\.0\.1:\d+/(stall|missing\?ms=800)$)"))
                         .match(open)
                         .hasMatch(),
                qPrintable(open));
            QTest::mouseClick(w.find<QPushButton>("bTeisi"), Qt::LeftButton);
        }
    });
    stopper.start();
    w.click("bLinkCheck");
    QVERIFY(idle(w)); // the click returns once the check is over
    QVERIFY(w.window().stopRequest);
    QTest::qWait(1000); // the late 404 would have come in by now
    for (int i = 0; i < w.rows->count(); ++i)
        QCOMPARE(w.rows->text(i, 6), i < 3 ? kBroken : QString());
    QVERIFY(w.m_prompts.messages().isEmpty());
}

void LinkCheckTest::uploadButtonGetsItsStateBack_data()
{
    QTest::addColumn<bool>("uploadPending");
    QTest::newRow("upload pending") << true;
    QTest::newRow("nothing to upload") << false;
}

void LinkCheckTest::uploadButtonGetsItsStateBack()
{
    QFETCH(bool, uploadPending);
    HttpPeer plain([](const PeerRequest& r, PeerConnection& c) { answerTarget(r, c, nullptr); });
    ListWindow w;
    w.download({ { "a", {}, {}, at(plain, "/ok?ms=300") } });
    w.find<QPushButton>("bUL")->setEnabled(uploadPending);
    const char* const held[]
        = { "bLinkCheck", "bDL", "bEdit", "bDEL", "bUL", "bUE", "bSITA", "bSave", "bKaiseki" };
    QStringList enabledDuring;
    QTimer::singleShot(100, [&] {
        for (const char* name : held)
            if (w.find<QPushButton>(name)->isEnabled())
                enabledDuring << QString::fromLatin1(name);
        if (w.find<QComboBox>("cboSelectSV")->isEnabled())
            enabledDuring << QStringLiteral("cboSelectSV");
        if (!w.find<QPushButton>("bTeisi")->isEnabled())
            enabledDuring << QStringLiteral("bTeisi off");
        if (!w.find<QPushButton>("bLOGDEL")->isEnabled())
            enabledDuring << QStringLiteral("bLOGDEL off");
    });
    w.click("bLinkCheck");
    QCOMPARE(enabledDuring, QStringList());
    QCOMPARE(w.find<QPushButton>("bUL")->isEnabled(), uploadPending);
    for (const char* name : held)
        if (std::string(name) != "bUL")
            QVERIFY2(w.find<QPushButton>(name)->isEnabled(), name);
    QVERIFY(w.find<QComboBox>("cboSelectSV")->isEnabled());
    QVERIFY(w.list->header()->sectionsClickable());
}

// The order stays while the check runs, and a list emptied meanwhile (a shortening on the other
// page) ends the check without marks on rows that are gone.
void LinkCheckTest::listKeptStillWhileChecking()
{
    HttpPeer plain([](const PeerRequest& r, PeerConnection& c) { answerTarget(r, c, nullptr); });
    ListWindow w;
    w.download(
        { { "b", {}, {}, at(plain, "/missing?ms=300") }, { "a", {}, {}, at(plain, "/missing?ms=300") } });
    QStringList orderDuring;
    QTimer::singleShot(100, [&] {
        w.clickHeader(0);
        orderDuring = w.column(0);
        w.window().Dsp_NotStytoku();
    });
    w.click("bLinkCheck");
    QCOMPARE(orderDuring, QStringList({ "http://s.example/b", "http://s.example/a" }));
    QCOMPARE(w.rows->count(), 0);
    QVERIFY(w.m_prompts.messages().isEmpty());
    QVERIFY(idle(w));
}

// --- Verdicts beyond broken, on sites of their own host names ---

namespace {

// The sites of the verdict tests, told apart by the Host header: a network's link host and its
// own pages, an advertiser, a site that turns the old user agent away (over TLS), one that is
// busy on the first try.
class Sites
{
public:
    Sites()
        : m_tls(
            [this](const PeerRequest& r, PeerConnection& c) { answer(r, c); }, testpeer::PeerTransport::Tls)
        , m_plain([this](const PeerRequest& r, PeerConnection& c) { answer(r, c); })
    { }

    QString http(const char* host, const char* path) const
    {
        return QStringLiteral("http://%1:%2%3")
            .arg(QLatin1String(host))
            .arg(m_plain.port())
            .arg(QLatin1String(path));
    }
    QString https(const char* host, const char* path) const
    {
        return QStringLiteral("https://%1:%2%3")
            .arg(QLatin1String(host))
            .arg(m_tls.port())
            .arg(QLatin1String(path));
    }

    // The check's settings: every host of the sites on 127.0.0.1, short waits.
    net::BulkSettings settings() const
    {
        net::BulkSettings settings = testSettings();
        settings.retryPause = std::chrono::milliseconds(200);
        for (const char* host : kHosts) {
            settings.resolve.push_back(
                std::string(host) + ":" + std::to_string(m_plain.port()) + ":127.0.0.1");
            settings.resolve.push_back(std::string(host) + ":" + std::to_string(m_tls.port()) + ":127.0.0.1");
        }
        return settings;
    }

    std::vector<PeerRequest> requests() const
    {
        std::vector<PeerRequest> all = m_plain.requests();
        for (const PeerRequest& request : m_tls.requests())
            all.push_back(request);
        return all;
    }

    static constexpr const char* kHosts[]
        = { "px.a8.test", "www.a8.test", "shop.advertiser.test", "picky.test", "busy.test" };

private:
    void answer(const PeerRequest& request, PeerConnection& connection)
    {
        const std::string host = request.header("Host").substr(0, request.header("Host").find(':'));
        const std::string path = request.path();
        const std::string utf8Html = "Content-Type: text/html; charset=UTF-8";
        if (host == "px.a8.test" && path == "/to-shop")
            connection.send(testpeer::answer(
                302, "", { "Location: " + http("shop.advertiser.test", "/item").toStdString() }));
        else if (host == "px.a8.test" && path == "/to-ended")
            connection.send(
                testpeer::answer(302, "", { "Location: " + http("www.a8.test", "/ended").toStdString() }));
        else if (host == "www.a8.test" && path == "/ended")
            connection.send(testpeer::answer(200,
                "<html><head><title>" + codepage::toCp932(QStringLiteral("広告主一覧｜A8")).bytes
                    + "</title>",
                { "Content-Type: text/html; charset=Shift_JIS" }));
        else if (host == "shop.advertiser.test" && path == "/item")
            connection.send(testpeer::answer(200, "<title>商品ページ</title>", { utf8Html }));
        else if (host == "shop.advertiser.test" && path == "/gone")
            connection.send(
                testpeer::answer(200, "<title>お探しのページは見つかりません</title>", { utf8Html }));
        else if (host == "picky.test")
            connection.send(request.header("User-Agent").find("MSIE") != std::string::npos
                    ? testpeer::answer(403, "forbidden")
                    : testpeer::answer(200, "<title>ok</title>", { utf8Html }));
        else if (host == "busy.test")
            connection.send(m_busyAnswered++ == 0 ? testpeer::answer(503, "busy")
                                                  : testpeer::answer(200, "<title>ok</title>", { utf8Html }));
        else
            connection.send(testpeer::answer(404, "missing"));
    }

    std::atomic<int> m_busyAnswered { 0 };
    HttpPeer m_tls;
    HttpPeer m_plain;
};

// The tooltip the list shows when the mouse rests on the row.
QString tooltipOf(ListWindow& w, int row)
{
    const QPoint at = w.list->visualRect(w.rows->index(row, 0)).center();
    QHelpEvent help(QEvent::ToolTip, at, w.list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(w.list->viewport(), &help);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}

bool orange(ListWindow& w, int row)
{
    return w.rows->index(row, 1).data(Qt::ForegroundRole).value<QColor>() == QColor(0xC0, 0x60, 0x00);
}

LinkCheck& checkOf(ListWindow& w, const Sites& sites, const QTemporaryDir& cache)
{
    auto* check = w.window().findChild<LinkCheck*>();
    check->setSettings(sites.settings());
    check->setHistoryFolder(cache.path());
    // The network of the sites, as the user would set its hosts.
    w.m_program.settingsStore()->writeLinkCheckText("a8_links", QStringLiteral("px.a8.test"));
    w.m_program.settingsStore()->writeLinkCheckText("a8_domains", QStringLiteral("a8.test"));
    return *check;
}

// Chooses "この警告を無視" from the row's menu; false when the menu does not offer it.
bool ignoreFromRowMenu(ListWindow& w, int row)
{
    return row_menu_test::chooseFromRowMenu(
        *w.list, row, linkcheck::msg::ignoreWarningEntry.toString());
}

} // namespace

void LinkCheckTest::verdictsBeyondBrokenOnSeveralSites()
{
    Sites sites;
    QTemporaryDir cache;
    ListWindow w;
    checkOf(w, sites, cache);
    w.download({ { "shop", {}, {}, sites.http("px.a8.test", "/to-shop") },
        { "ended", {}, {}, sites.http("px.a8.test", "/to-ended") },
        { "picky", {}, {}, sites.https("picky.test", "/page") },
        { "busy", {}, {}, sites.http("busy.test", "/once") },
        { "gone", {}, {}, sites.http("shop.advertiser.test", "/gone") },
        { "missing", {}, {}, sites.http("shop.advertiser.test", "/missing") } });

    w.click("bLinkCheck");
    QVERIFY(idle(w));
    QCOMPARE(w.m_prompts.messages(),
        QStringList({ QStringLiteral("チェック完了\nリンク切れ件数: 1件\n要確認件数: 2件") }));
    // The mark column keeps its one meaning; a row worth a look is orange, with why in its tooltip.
    QCOMPARE(w.column(6), QStringList({ {}, {}, {}, {}, {}, kBroken }));
    const bool lookedAt[] = { false, true, false, false, true, false };
    for (int row = 0; row < 6; ++row)
        QCOMPARE(orange(w, row), lookedAt[row]);
    QCOMPARE(w.rows->index(5, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY2(tooltipOf(w, 0).startsWith(QStringLiteral("良好\n最終URL：")
                 + sites.http("shop.advertiser.test", "/item")
                 + QStringLiteral("\nタイトル：商品ページ\nチェック日時：")),
        qPrintable(tooltipOf(w, 0)));
    QVERIFY2(tooltipOf(w, 1).startsWith(
                 QStringLiteral("要確認：A8.netのページで終わり、広告主のサイトに届いていません\n最終URL：")
                 + sites.http("www.a8.test", "/ended") + QStringLiteral("\nタイトル：広告主一覧｜A8\n")),
        qPrintable(tooltipOf(w, 1)));
    QVERIFY2(tooltipOf(w, 4).startsWith(QStringLiteral("要確認：タイトルが「お探しのページ」を含みます")),
        qPrintable(tooltipOf(w, 4)));
    QVERIFY2(tooltipOf(w, 5).startsWith(QStringLiteral("リンク切れ：ステータス 404")),
        qPrintable(tooltipOf(w, 5)));

    // The check asked as a browser does, in Japanese; the busy site was asked twice.
    int busyAsked = 0;
    for (const PeerRequest& request : sites.requests()) {
        QCOMPARE(request.header("Accept-Language"), std::string("ja"));
        QVERIFY(request.header("User-Agent").find("MSIE") == std::string::npos);
        busyAsked += request.header("Host").rfind("busy.test", 0) == 0;
    }
    QCOMPARE(busyAsked, 2);

    // With the program's own headers the picky site refuses (after one more try); the message
    // names what went bad since the last check, and the tooltip tells the new verdict.
    QVERIFY(w.m_program.settingsStore()->writeLinkCheckBrowserAgent(false).ok());
    w.m_prompts.clear();
    w.click("bLinkCheck");
    QVERIFY(idle(w));
    QCOMPARE(w.m_prompts.messages(),
        QStringList({ QStringLiteral(
            "チェック完了\nリンク切れ件数: 2件\n要確認件数: 2件\n\n前回のチェックから変わったもの:\n"
            "http://s.example/picky: 良好 → リンク切れ") }));
    QCOMPARE(w.rows->text(2, 6), kBroken);
    QVERIFY2(tooltipOf(w, 2).startsWith(QStringLiteral("リンク切れ：ステータス 403")),
        qPrintable(tooltipOf(w, 2)));
    int pickyAsked = 0;
    for (const PeerRequest& request : sites.requests())
        pickyAsked += request.header("Host").rfind("picky.test", 0) == 0;
    QCOMPARE(pickyAsked, 3);
}

void LinkCheckTest::dismissedMarkStaysUntilTheTargetChanges()
{
    Sites sites;
    QTemporaryDir cache;
    ListWindow w;
    checkOf(w, sites, cache);
    w.download({ { "shop", {}, {}, sites.http("px.a8.test", "/to-shop") },
        { "ended", {}, {}, sites.http("px.a8.test", "/to-ended") } });
    w.click("bLinkCheck");
    QVERIFY(idle(w));
    QVERIFY(orange(w, 1));
    // Only a marked row offers the entry.
    QVERIFY(!ignoreFromRowMenu(w, 0));
    QVERIFY(ignoreFromRowMenu(w, 1));
    QVERIFY(!orange(w, 1));
    QVERIFY2(tooltipOf(w, 1).contains(QStringLiteral("（この警告は無視されています）")),
        qPrintable(tooltipOf(w, 1)));
    QVERIFY(!ignoreFromRowMenu(w, 1));

    // The next check, in a new run of the program too, leaves it dismissed.
    ListWindow again;
    checkOf(again, sites, cache);
    again.download({ { "shop", {}, {}, sites.http("px.a8.test", "/to-shop") },
        { "ended", {}, {}, sites.http("px.a8.test", "/to-ended") } });
    // The downloaded rows tell their last check before any new one.
    QVERIFY2(
        tooltipOf(again, 0).startsWith(QStringLiteral("良好\n最終URL：")), qPrintable(tooltipOf(again, 0)));
    QVERIFY2(tooltipOf(again, 1).contains(QStringLiteral("（この警告は無視されています）")),
        qPrintable(tooltipOf(again, 1)));
    again.click("bLinkCheck");
    QVERIFY(idle(again));
    QCOMPARE(
        again.m_prompts.messages(), QStringList({ QStringLiteral("チェック完了\nリンク切れ件数: 0件") }));
    QVERIFY(!orange(again, 1));

    // A new target brings the warning back.
    again.rows->setText(1, 1, sites.http("px.a8.test", "/to-ended?campaign=2"));
    again.m_prompts.clear();
    again.click("bLinkCheck");
    QVERIFY(idle(again));
    QVERIFY(orange(again, 1));
    QCOMPARE(again.m_prompts.messages(),
        QStringList({ QStringLiteral("チェック完了\nリンク切れ件数: 0件\n要確認件数: 1件") }));
}

int main(int argc, char* argv[])
{
    return test_support::runIsolated<LinkCheckTest>(argc, argv);
}

#include "link_check_test.moc"
