// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// "e-Book一覧" on the real main window: the chosen book goes to the shortening page.

#include "core/main_window/tfrm_main.h"
#include "navigator/tfrm_ebooks.h"
#include "platform/recording_prompts.h"
#include "tests/support/isolated_gui_main.h"
#include "tests/support/program_windows.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

// Drives the book list dialog directly, without a browser page or the capture button: the tests
// hand it books through showBooks, open it and click in it. What was chosen is then read from the
// main window, in the link and memo fields and in the current pages of the two tab controls. Each
// test gets a new program from init and gives it up in cleanup, so nothing carries over between
// tests. The dialog has to be filled before it is opened, which openWithTwoBooks does for most
// cases.
class TfrmEbooksTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Cleared before the program opens, because it runs on the user's store and would
        // otherwise start with what an earlier test had saved.
        QSettings(QStringLiteral("vomra"), QStringLiteral("ltrvo")).clear();
        m_program = std::make_unique<test_support::ProgramWindows>(test_support::ProgramWindows::Store::User);
        m_prompts = &m_program->prompts();
        m_main = &m_program->open().frmMain();
        m_dialog = &m_program->windows().frmEbooks();
        // Another page is on top, as when the user looked at the navigator.
        tabs("PageControl1")->setCurrentIndex(2);
        tabs("PageControl2")->setCurrentIndex(1);
    }

    // The raw pointers lead into objects the program owns, so they are dropped before it is
    // destroyed.
    void cleanup()
    {
        m_dialog = nullptr;
        m_main = nullptr;
        m_prompts = nullptr;
        m_program.reset();
    }

    void looksAsDesigned()
    {
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("e-Book一覧"));
        QCOMPARE(m_dialog->size(), QSize(663, 272));
        QVERIFY(m_dialog->isModal());
        // Without a name, findChild returns the first label it meets, so a further label in the
        // dialog could make this check read the wrong one.
        QCOMPARE(
            m_dialog->findChild<QLabel*>()->text(), QStringLiteral("短縮したいE-Bookを選択してください."));
        QTreeWidget* list = books();
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("E-Book"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("URL"));
        QCOMPARE(list->columnWidth(0), 360);
        QCOMPARE(list->columnWidth(1), 240);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list->topLevelItemCount(), 0);
        QCOMPARE(button("bOK")->text(), QStringLiteral("短縮"));
        QCOMPARE(button("bCancel")->text(), QStringLiteral("キャンセル"));
    }

    // The test selects no row itself: the one selected row must come from filling or opening the
    // list.
    void okTakesTheFirstBookSelectedAtOpening()
    {
        openWithTwoBooks();
        QCOMPARE(books()->selectedItems().size(), 1);
        QTest::mouseClick(button("bOK"), Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        expectTaken(QStringLiteral("http://www.melzo.test/r/1"), QStringLiteral("痩せる習慣"));
    }

    void doubleClickTakesThatBook()
    {
        openWithTwoBooks();
        QTreeWidget* list = books();
        const QRect row = list->visualItemRect(list->topLevelItem(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        // OK is not pressed here, so the double-click alone has to accept the dialog and pass the
        // book on.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(!m_dialog->isVisible());
        expectTaken(QStringLiteral("http://www.melzo.test/r/2"), QStringLiteral("副業入門"));
    }

    void cancelTakesNothing()
    {
        openWithTwoBooks();
        QTest::mouseClick(button("bCancel"), Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(field("eOrgURL")->text().isEmpty());
        QVERIFY(field("eBiko")->text().isEmpty());
        // Still the page set by init; a taken book would have moved it to 0.
        QCOMPARE(tabs("PageControl1")->currentIndex(), 2);
    }

    void anEmptyListSaysNothingIsSelectedAndStaysOpen()
    {
        // Two books are shown first so that the empty list has something to replace: showBooks
        // must remove old rows, not just add none.
        openWithTwoBooks();
        m_dialog->reject();
        m_dialog->showBooks({});
        m_dialog->open();
        QCOMPARE(books()->topLevelItemCount(), 0);
        QTest::mouseClick(button("bOK"), Qt::LeftButton);
        QCOMPARE(m_prompts->messages(), QStringList { QStringLiteral("選択されていません.") });
        QVERIFY(m_dialog->isVisible());
        QVERIFY(field("eOrgURL")->text().isEmpty());
        // The refused OK left the dialog open, so the test closes it before cleanup destroys the
        // program.
        m_dialog->reject();
    }

private:
    void openWithTwoBooks()
    {
        m_dialog->showBooks({ { QStringLiteral("痩せる習慣"), QStringLiteral("http://www.melzo.test/r/1") },
            { QStringLiteral("副業入門"), QStringLiteral("http://www.melzo.test/r/2") } });
        // Unlike exec(), open() returns at once, so the tests can click in the dialog from their
        // own code with no timer. Waiting for exposure makes sure the rows are laid out before
        // their positions are used.
        m_dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
        QCOMPARE(books()->topLevelItemCount(), 2);
    }

    // init left the two controls on pages 2 and 1, so index 0 in both shows that taking the book
    // switched them.
    void expectTaken(const QString& link, const QString& memo)
    {
        QCOMPARE(field("eOrgURL")->text(), link);
        QCOMPARE(field("eBiko")->text(), memo);
        QCOMPARE(tabs("PageControl1")->currentIndex(), 0);
        QCOMPARE(tabs("PageControl2")->currentIndex(), 0);
    }

    QTreeWidget* books() const { return m_dialog->findChild<QTreeWidget*>(QStringLiteral("LvItiran")); }
    // Searches the dialog, while field and tabs search the main window; a name that does not exist
    // there gives a null pointer.
    QPushButton* button(const char* name) const
    {
        return m_dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QLineEdit* field(const char* name) const
    {
        return m_main->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QTabWidget* tabs(const char* name) const
    {
        return m_main->findChild<QTabWidget*>(QString::fromLatin1(name));
    }

    // Owns the windows and prompts that the three pointers below refer to.
    std::unique_ptr<test_support::ProgramWindows> m_program;
    prompts::RecordingPrompts* m_prompts = nullptr;
    TfrmMain* m_main = nullptr;
    TfrmEbooks* m_dialog = nullptr;
};

int main(int argc, char* argv[])
{
    return test_support::runIsolated<TfrmEbooksTest>(argc, argv);
}

#include "tfrm_ebooks_test.moc"
