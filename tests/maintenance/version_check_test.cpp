// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The version check on the real main window: the label, the silent check after start-up and
// the check on a click, against a scripted update server on 127.0.0.1, and the hand-over to a
// stand-in updater that records how it was started.

#include "core/main_window/tfrm_main.h"
#include "core/settings/settings_store.h"
#include "core/widgets/click_label.h"
#include "maintenance/version_check.h"
#include "platform/recording_prompts.h"
#include "tests/platform/http_test_peer.h"
#include "tests/support/isolated_gui_main.h"
#include "tests/support/program_windows.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <memory>
#include <mutex>

namespace {

const QString kNoNewVersion = QStringLiteral("新しいバージョンはありません.");
const QString kUpdateQuestion = QStringLiteral("新しいバージョンがあります. 更新しますか？");

// What the update server answers for the version list; the usage log always answers.
struct ListAnswer
{
    int status = 200;
    std::string body;
    bool silent = false; // accepts and never answers
    std::string location = {}; // sent as a redirect's Location
};

} // namespace

class VersionCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_program = std::make_unique<test_support::ProgramWindows>();
        m_prompts = &m_program->prompts();
        m_store = m_program->settingsStore();
        m_ended = 0;
        m_requestsBefore = m_peer.requests().size();
        m_certificates = m_program->workPath("update-server.pem");
        QFile pem(m_certificates);
        QVERIFY(pem.open(QIODevice::WriteOnly));
        pem.write(QByteArray::fromStdString(testpeer::tlsCertificatePem()));
        setList({ 200, "150\r\n" });
    }

    void cleanup()
    {
        m_check = nullptr;
        m_window = nullptr;
        m_store = nullptr;
        m_prompts = nullptr;
        m_program.reset();
    }

    void labelShowsTheOwnVersion()
    {
        openWindow(false);
        QCOMPARE(label()->text(), QStringLiteral("Ver 1.50"));
    }

    // The timer of the start-up fires by itself: the usage request, then the list, each with the
    // program's headers, and the question although the start-up check shows no other message.
    void startUpAsksWhenTheServerOffersANewerVersion()
    {
        setList({ 200, "151\r\nrelease notes\r\n" });
        m_store->writeUpdateServer(QString::fromStdString(m_peer.url("/")));
        openWindow(true);
        QTRY_COMPARE(m_prompts->questions(), QStringList { kUpdateQuestion });
        const prompts::RecordingPrompts::Record& asked = m_prompts->records().constLast();
        QCOMPARE(asked.caption, QStringLiteral("更新"));
        QVERIFY(asked.defaultNo);
        QVERIFY(m_prompts->messages().isEmpty());
        QVERIFY(!m_window->silentCheck);

        const std::vector<testpeer::PeerRequest> requests = newRequests();
        QCOMPARE(requests.size(), std::size_t(2));
        QCOMPARE(requests[0].target, std::string("/hozon/uselog.php"));
        QCOMPARE(requests[1].target, std::string("/up/uplist.html"));
        for (const testpeer::PeerRequest& request : requests) {
            QCOMPARE(request.method, std::string("GET"));
            QCOMPARE(request.header("User-Agent"),
                std::string("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"));
            QCOMPARE(request.header("Accept"), std::string("text/html, */*"));
        }
        // No was the answer: the program runs on.
        QCOMPARE(m_ended, 0);
    }

    void noNewerVersion_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("the same version") << 200 << QByteArray("150\r\n") << false << true;
        QTest::newRow("an older one") << 200 << QByteArray("149") << false << true;
        QTest::newRow("a decimal fraction") << 200 << QByteArray("1.51\r\n") << false << true;
        QTest::newRow("letters before the digits") << 200 << QByteArray("ver151\r\n") << false << true;
        QTest::newRow("an empty list") << 200 << QByteArray() << false << true;
        QTest::newRow("not found") << 404 << QByteArray("151") << false << true;
        QTest::newRow("no answer in time") << 200 << QByteArray("151") << true << true;
        QTest::newRow("nobody listening") << 200 << QByteArray("151") << false << false;
    }

    // Silent after start-up, the message on a click; never the question.
    void noNewerVersion()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, silent);
        QFETCH(bool, reachable);
        setList({ status, body.toStdString(), silent });
        const std::string server
            = reachable ? m_peer.url("") : "https://127.0.0.1:" + std::to_string(testpeer::unusedPort());
        m_store->writeUpdateServer(QString::fromStdString(server));
        openWindow(false);

        m_check->timerSupTimer();
        QVERIFY(m_prompts->records().isEmpty());

        QTest::mouseClick(label(), Qt::LeftButton);
        QCOMPARE(m_prompts->messages(), QStringList { kNoNewVersion });
        QVERIFY(m_prompts->questions().isEmpty());
        QCOMPARE(m_ended, 0);
    }

    void yesStartsTheUpdaterAndEndsTheProgram()
    {
        setList({ 200, "151" });
        m_store->writeUpdateServer(QString::fromStdString(m_peer.url("")));
        writeUpdater();
        openWindow(false);
        m_prompts->answerQuestion(true);

        QTest::mouseClick(label(), Qt::LeftButton);
        QCOMPARE(m_prompts->questions(), QStringList { kUpdateQuestion });
        QVERIFY(m_prompts->messages().isEmpty());
        QCOMPARE(m_ended, 1);

        QFile record(QDir(m_program->workFolder()).filePath("started.txt"));
        QTRY_VERIFY(record.exists() && record.size() > 0);
        QTRY_COMPARE(lines(record).size(), 3);
        const QStringList started = lines(record);
        QCOMPARE(QFileInfo(started.at(0)).canonicalFilePath(),
            QFileInfo(m_program->workFolder()).canonicalFilePath());
        QCOMPARE(started.at(1), QString::fromStdString(m_peer.url("/up/")));
        QCOMPARE(started.at(2), QCoreApplication::applicationFilePath());
    }

    void yesWithoutAnUpdaterTellsWhereTheUpdateIsAndRunsOn()
    {
        setList({ 200, "151" });
        m_store->writeUpdateServer(QString::fromStdString(m_peer.url("")));
        openWindow(false);
        m_prompts->answerQuestion(true);

        QTest::mouseClick(label(), Qt::LeftButton);
        QCOMPARE(m_prompts->messages().size(), 1);
        QVERIFY(m_prompts->messages().first().contains(QString::fromStdString(m_peer.url("/up/"))));
        QCOMPARE(m_ended, 0);
    }

    void noChangesNothing()
    {
        setList({ 200, "151" });
        m_store->writeUpdateServer(QString::fromStdString(m_peer.url("")));
        writeUpdater();
        openWindow(false);
        m_prompts->answerQuestion(false);

        QTest::mouseClick(label(), Qt::LeftButton);
        QCOMPARE(m_prompts->questions(), QStringList { kUpdateQuestion });
        QVERIFY(m_prompts->messages().isEmpty());
        QCOMPARE(m_ended, 0);
        QTest::qWait(200);
        QVERIFY(!QFile::exists(QDir(m_program->workFolder()).filePath("started.txt")));
    }

    // A version list over plain HTTP could come from anyone on the way: such a server is never
    // asked, and a click says what the setting needs.
    void aPlainHttpServerIsNeverAsked()
    {
        const QString server = QString::fromStdString(m_plain.url("/"));
        m_store->writeUpdateServer(server);
        writeUpdater();
        m_prompts->answerQuestion(true);
        openWindow(true);
        QTRY_VERIFY(!m_window->findChild<QTimer*>(QStringLiteral("timerSup"))->isActive());
        QVERIFY(m_prompts->records().isEmpty());

        QTest::mouseClick(label(), Qt::LeftButton);
        QCOMPARE(m_prompts->messages(),
            QStringList {
                QStringLiteral("更新サーバーは https:// で始まるアドレスで設定してください.\n") + server });
        QVERIFY(m_prompts->questions().isEmpty());
        QVERIFY(m_plain.requests().empty());
        QCOMPARE(m_ended, 0);
    }

    // Nor is it reached through a redirect of the TLS server.
    void aRedirectToPlainHttpIsNotFollowed()
    {
        setList({ 302, "", false, m_plain.url("/up/uplist.html") });
        m_store->writeUpdateServer(QString::fromStdString(m_peer.url("")));
        openWindow(false);
        QTest::mouseClick(label(), Qt::LeftButton);
        QCOMPARE(m_prompts->messages(), QStringList { kNoNewVersion });
        QVERIFY(m_plain.requests().empty());
    }

    // Without an update server set, nothing is requested: not at start-up, not on a click.
    void noServerSetRequestsNothing()
    {
        openWindow(true);
        QTRY_VERIFY(!m_window->findChild<QTimer*>(QStringLiteral("timerSup"))->isActive());
        QTest::qWait(50);
        QVERIFY(m_prompts->records().isEmpty());

        QTest::mouseClick(label(), Qt::LeftButton);
        QCOMPARE(m_prompts->messages(), QStringList { QStringLiteral("更新サーバーが設定されていません.") });
        QVERIFY(newRequests().empty());
    }

private:
    void setList(ListAnswer answer)
    {
        const std::lock_guard lock(m_mutex);
        m_list = std::move(answer);
    }

    void serve(const testpeer::PeerRequest& request, testpeer::PeerConnection& connection)
    {
        if (request.path() != "/up/uplist.html") {
            connection.send(testpeer::answer(200, "logged"));
            return;
        }
        ListAnswer list;
        {
            const std::lock_guard lock(m_mutex);
            list = m_list;
        }
        if (list.silent) {
            connection.pause(3000);
            return;
        }
        connection.send(testpeer::answer(list.status, list.body,
            list.location.empty() ? std::vector<std::string> {}
                                  : std::vector<std::string> { "Location: " + list.location }));
    }

    // startUp false: the start-up timer is held, so a test runs the start-up check itself.
    void openWindow(bool startUp)
    {
        WindowSettings settings;
        settings.versionCheck = VersionCheck::Timeouts { std::chrono::seconds(1), std::chrono::seconds(1),
            m_certificates.toStdString() };
        settings.endForUpdate = [this] {
            ++m_ended;
        };
        ApplicationWindows& windows = m_program->open(settings);
        m_window = &windows.frmMain();
        m_check = &windows.versionCheck();
        if (!startUp)
            m_window->findChild<QTimer*>(QStringLiteral("timerSup"))->stop();
        m_window->show();
    }

    // The requests the shared peer received in this test.
    std::vector<testpeer::PeerRequest> newRequests() const
    {
        std::vector<testpeer::PeerRequest> all = m_peer.requests();
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(m_requestsBefore));
        return all;
    }

    ClickLabel* label() const { return m_window->findChild<ClickLabel*>(QStringLiteral("lblVer")); }

    // Records its folder and its arguments, one a line.
    void writeUpdater()
    {
        QFile script(QDir(m_program->workFolder()).filePath("quorvel"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(
            "#!/bin/sh\n{ pwd; printf '%s\\n' \"$@\"; } > started.tmp && mv started.tmp started.txt\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

    static QStringList lines(QFile& file)
    {
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QStringList result
            = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        file.close();
        return result;
    }

    std::mutex m_mutex;
    ListAnswer m_list;
    // The update server over TLS, as the program requires, trusted through the test's own
    // certificate; and a plain HTTP one that offers a newer version to whoever asks.
    testpeer::HttpPeer m_peer { [this](const testpeer::PeerRequest& request,
                                    testpeer::PeerConnection& connection) { serve(request, connection); },
        testpeer::PeerTransport::Tls };
    testpeer::HttpPeer m_plain { [](const testpeer::PeerRequest&, testpeer::PeerConnection& connection) {
        connection.send(testpeer::answer(200, "151\r\n"));
    } };
    std::unique_ptr<test_support::ProgramWindows> m_program;
    prompts::RecordingPrompts* m_prompts = nullptr;
    settings::SettingsStore* m_store = nullptr;
    TfrmMain* m_window = nullptr;
    VersionCheck* m_check = nullptr;
    int m_ended = 0;
    std::size_t m_requestsBefore = 0;
    QString m_certificates;
};

int main(int argc, char* argv[])
{
    return test_support::runIsolated<VersionCheckTest>(argc, argv);
}

#include "version_check_test.moc"
