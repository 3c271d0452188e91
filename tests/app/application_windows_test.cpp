// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The windows as the program builds them: every dialog in its place and the pages of the later
// subsystems answering on the main window's buttons.

#include "app/application_windows.h"
#include "platform/blocking_call.h"
#include "platform/recording_prompts.h"
#include "tests/support/isolated_gui_main.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <thread>

class ApplicationWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_work = std::make_unique<QTemporaryDir>();
        QVERIFY(m_work->isValid());
        QSettings(QStringLiteral("vomra"), QStringLiteral("ltrvo")).clear();
        m_prompts = std::make_unique<prompts::RecordingPrompts>();
    }

    void cleanup()
    {
        m_prompts.reset();
        m_work.reset();
    }

    void dialogsAreCreatedInTheirOrderWithTheirCaptions()
    {
        ApplicationWindows windows(MainWindowContext { m_work->path(), m_prompts.get(), nullptr });
        QStringList classes;
        QStringList captions;
        for (QObject* child : windows.frmMain().children()) {
            if (auto* dialog = qobject_cast<QDialog*>(child)) {
                classes << QString::fromLatin1(dialog->metaObject()->className());
                captions << dialog->windowTitle();
            }
        }
        // The six dialogs in their order, then the QR code and the visitors' breakdown.
        QCOMPARE(classes,
            QStringList({ "TfrmSub1", "TfrmSub2", "TfrmPIC", "TfrmKaiseki", "TfrmEbooks", "TfrmDouji",
                "QrCodeDialog", "VisitorsDialog" }));
        QCOMPARE(captions,
            QStringList({ "サーバー登録", "短縮データ編集", "画像選択", "アクセスカウント", "e-Book一覧",
                "短縮URL同時生成(３種類)", "QRコード", "参照元・ブラウザ" }));
        QCOMPARE(windows.frmMain().windowTitle(), QStringLiteral("Lintravo Pro"));
    }

    // Tab from the long URL goes through every box of the page and never types a tab character;
    // every multi-line box of every window passes the focus on.
    void tabPassesThroughTheMultiLineBoxes()
    {
        ApplicationWindows windows(MainWindowContext { m_work->path(), m_prompts.get(), nullptr });
        TfrmMain& main = windows.frmMain();
        const QList<QPlainTextEdit*> plainBoxes = main.findChildren<QPlainTextEdit*>();
        QVERIFY(!plainBoxes.isEmpty());
        for (QPlainTextEdit* box : plainBoxes)
            QVERIFY2(box->tabChangesFocus(), qPrintable(box->objectName()));
        for (QTextEdit* box : main.findChildren<QTextEdit*>())
            QVERIFY2(box->tabChangesFocus(), qPrintable(box->objectName()));

        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto* result = main.findChild<QTabWidget*>(QStringLiteral("PageControl3"));
        result->setCurrentIndex(1);
        auto* tag = main.findChild<QPlainTextEdit*>(QStringLiteral("memTag1"));
        tag->setFocus();
        QTRY_VERIFY(tag->hasFocus());
        QTest::keyClick(tag, Qt::Key_Tab);
        QVERIFY(!tag->hasFocus());
        QCOMPARE(tag->toPlainText(), QString());
    }

    // With no server registered, each wired operation refuses with the same words; a button that
    // nobody wired would stay silent.
    void serverOperationsAreWiredToTheirButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("shortening") << QStringLiteral("bShortn");
        QTest::newRow("csv batch") << QStringLiteral("bCSV");
        QTest::newRow("server edit") << QStringLiteral("bSvEdit");
        QTest::newRow("server check") << QStringLiteral("bCheck");
        QTest::newRow("server delete") << QStringLiteral("bSvDel");
    }

    void serverOperationsAreWiredToTheirButtons()
    {
        QFETCH(QString, button);
        ApplicationWindows windows(MainWindowContext { m_work->path(), m_prompts.get(), nullptr });
        auto* pushButton = windows.frmMain().findChild<QPushButton*>(button);
        QVERIFY2(pushButton, qPrintable(button));
        pushButton->click();
        QCOMPARE(
            m_prompts->messages(), QStringList { QStringLiteral("サーバーが一件も登録されていません.") });
    }

    // The version label and the capture button answer as their pages attached them: no update
    // server is set, and nothing is on show in the navigator.
    void versionLabelAndCaptureButtonAreWired()
    {
        ApplicationWindows windows(MainWindowContext { m_work->path(), m_prompts.get(), nullptr });
        TfrmMain& main = windows.frmMain();
        auto* lblVer = main.findChild<QLabel*>(QStringLiteral("lblVer"));
        QCOMPARE(lblVer->text(), QStringLiteral("Ver 1.50"));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTest::mouseClick(lblVer, Qt::LeftButton);
        QCOMPARE(m_prompts->messages(), QStringList { QStringLiteral("更新サーバーが設定されていません.") });
        QVERIFY(main.findChild<QPushButton*>(QStringLiteral("bGetUrl"))->isHidden());
    }

    // Closing is not user input, so it reaches the window during a request; the handler that
    // waits must still find its window, which closes once the request is over.
    void closeDuringARequestWaitsForItsEnd()
    {
        ApplicationWindows windows(MainWindowContext { m_work->path(), m_prompts.get(), nullptr });
        TfrmMain& main = windows.frmMain();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        bool visibleWhenTheRequestEnded = false;
        QTimer::singleShot(20, &main, &QWidget::close);
        net::runBlocking([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
        visibleWhenTheRequestEnded = main.isVisible();

        QVERIFY(visibleWhenTheRequestEnded);
        QTRY_VERIFY(!main.isVisible());
    }

    // Yes to an update ends the program while the updater runs: the windows close without the
    // backup question and its requests, and the lists and settings are written as at any end.
    void endingForAnUpdateAsksNoCloseQuestions()
    {
        auto windows = std::make_unique<ApplicationWindows>(
            MainWindowContext { m_work->path(), m_prompts.get(), nullptr });
        TfrmMain& main = windows->frmMain();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        main.endForUpdate();
        // The application's quit closes the windows; here the test does, as the loop is its own.
        main.close();

        QCOMPARE(m_prompts->questions(), QStringList());
        QVERIFY(!main.isVisible());
        windows.reset();
        QVERIFY(QFile::exists(QDir(m_work->path()).filePath(QStringLiteral("data/server.lst"))));
    }

private:
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<prompts::RecordingPrompts> m_prompts;
};

int main(int argc, char* argv[])
{
    return test_support::runIsolated<ApplicationWindowsTest>(argc, argv);
}

#include "application_windows_test.moc"
