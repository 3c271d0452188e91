// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The one-instance rule with the real program: a copy of the executable in a folder of its own,
// per-user folders of its own, started and stopped by the test.

#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kStartTimeoutMs = 30000;
const QString kInstanceName = QStringLiteral("EX_lintravoPro");

} // namespace

class SecondInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void secondStartRaisesTheFirstAndEndsWithoutAWindow();
    void secondStartOfTheRealProgramLeavesOneRunning();
    void aCrashedInstanceDoesNotBlockTheNextStart();

private:
    QString path(const QString& relative) const { return QDir(m_root->path()).filePath(relative); }
    QString runtimeFolder() const { return path(QStringLiteral("runtime")); }
    QString programFolder() const { return path(QStringLiteral("program")); }
    std::unique_ptr<QProcess> start();
    bool isListening() const;
    static void stop(QProcess& process);

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_program;
    std::vector<std::unique_ptr<QProcess>> m_started;
};

void SecondInstanceTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(QDir().mkpath(runtimeFolder()));
    // The per-user runtime folder must be the user's alone, as the session gives it.
    QVERIFY(QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QDir().mkpath(programFolder()));
    // The working folder is the executable's folder, so the program runs from a copy.
    m_program = QDir(programFolder()).filePath(QStringLiteral("lintravo"));
    QVERIFY(QFile::copy(QStringLiteral(LINTRAVO_EXECUTABLE), m_program));
}

void SecondInstanceTest::cleanup()
{
    for (const auto& process : m_started)
        stop(*process);
    m_started.clear();
    m_root.reset();
}

std::unique_ptr<QProcess> SecondInstanceTest::start()
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("share")));
    process->setProcessEnvironment(environment);
    process->setProgram(m_program);
    process->start();
    return process;
}

bool SecondInstanceTest::isListening() const
{
    QLocalSocket probe;
    probe.connectToServer(QDir(runtimeFolder()).filePath(kInstanceName + QStringLiteral(".socket")));
    return probe.waitForConnected(1000);
}

void SecondInstanceTest::stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

void SecondInstanceTest::secondStartRaisesTheFirstAndEndsWithoutAWindow()
{
    SingleInstance first(kInstanceName, runtimeFolder());
    QVERIFY(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::activationRequested);

    const auto second = start();
    QVERIFY(second->waitForFinished(kStartTimeoutMs));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(raised.count() == 1 || raised.wait(kStartTimeoutMs));
    QCOMPARE(raised.count(), 1);
    // It ended before any window: the main window would have made its folders.
    QVERIFY(!QFileInfo::exists(QDir(programFolder()).filePath(QStringLiteral("data"))));
    QCOMPARE(second->readAllStandardOutput(), QByteArray());
}

void SecondInstanceTest::secondStartOfTheRealProgramLeavesOneRunning()
{
    m_started.push_back(start());
    QProcess& first = *m_started.back();
    QVERIFY(first.waitForStarted(kStartTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(isListening(), kStartTimeoutMs);
    // The instance listens before its main window exists; the window makes the folders.
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo(QDir(programFolder()).filePath(QStringLiteral("data"))).isDir(), kStartTimeoutMs);

    const auto second = start();
    QVERIFY(second->waitForFinished(kStartTimeoutMs));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
}

void SecondInstanceTest::aCrashedInstanceDoesNotBlockTheNextStart()
{
    {
        const auto crashed = start();
        QTRY_VERIFY_WITH_TIMEOUT(isListening(), kStartTimeoutMs);
        crashed->kill();
        QVERIFY(crashed->waitForFinished(kStartTimeoutMs));
    }
    // Its lock and socket are left behind.
    QVERIFY(QFileInfo::exists(QDir(runtimeFolder()).filePath(kInstanceName + QStringLiteral(".lock"))));
    QVERIFY(!isListening());

    m_started.push_back(start());
    QProcess& next = *m_started.back();
    QTRY_VERIFY_WITH_TIMEOUT(isListening(), kStartTimeoutMs);
    QCOMPARE(next.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(SecondInstanceTest)
#include "second_instance_test.moc"
