// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
// What the keyboard and the eye meet first: where the cursor starts, and that no control slides
// under another however small the window is made.
#include "core/main_window/tfrm_main.h"
#include "platform/recording_prompts.h"
#include "tests/support/isolated_gui_main.h"
#include "tests/support/program_windows.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

// Named controls of one parent whose rectangles cross, as "a / b".
QStringList overlappingSiblings(const QWidget& root)
{
    const auto named = [&root](const QWidget* w) {
        // The navigator's hidden receiving view lies behind its main view on purpose.
        return w->isVisibleTo(&root) && !w->objectName().isEmpty()
            && !w->objectName().startsWith(QLatin1String("qt_"))
            && w->objectName() != QLatin1String("WebBrowser2");
    };
    QStringList found;
    const QList<QWidget*> all = root.findChildren<QWidget*>();
    for (const QWidget* a : all) {
        if (!named(a))
            continue;
        for (const QWidget* b : all)
            if (a < b && named(b) && a->parentWidget() == b->parentWidget()
                && a->geometry().intersects(b->geometry()))
                found << a->objectName() + QStringLiteral(" / ") + b->objectName();
    }
    return found;
}

// Shows every page of the two outer page controls in turn.
QStringList overlapsOnEveryPage(TfrmMain& window)
{
    auto* top = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* sub = window.findChild<QTabWidget*>(QStringLiteral("PageControl2"));
    QStringList found;
    for (int t = 0; t < top->count(); ++t) {
        top->setCurrentIndex(t);
        for (int s = 0; s < sub->count(); ++s) {
            sub->setCurrentIndex(s);
            QApplication::processEvents();
            found << overlappingSiblings(window);
        }
    }
    found.removeDuplicates();
    return found;
}

} // namespace

class WindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QSettings(QStringLiteral("vomra"), QStringLiteral("ltrvo")).clear();
        m_program = std::make_unique<test_support::ProgramWindows>(test_support::ProgramWindows::Store::User);
        m_window = &m_program->open().frmMain();
    }
    void cleanup()
    {
        m_window = nullptr;
        m_program.reset();
    }

    void theCursorStartsInTheLongUrlBox()
    {
        m_window->show();
        QApplication::setActiveWindow(m_window);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QCOMPARE(QApplication::focusWidget(), m_window->findChild<QLineEdit*>(QStringLiteral("eOrgURL")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("http://example.jp/"));
        QCOMPARE(m_window->findChild<QLineEdit*>(QStringLiteral("eOrgURL"))->text(),
            QStringLiteral("http://example.jp/"));
    }

    // Stored by an earlier run or asked for by the window system: either way before the layout
    // has said how small the window may be.
    void nothingOverlapsAtTheSmallestSize()
    {
        m_window->resize(1, 1);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QApplication::processEvents();
        QVERIFY2(m_window->width() > 1 && m_window->height() > 1, "the window has no minimum size");
        const QStringList found = overlapsOnEveryPage(*m_window);
        QVERIFY2(found.isEmpty(),
            qPrintable(QStringLiteral("at %1 x %2: %3")
                           .arg(m_window->width())
                           .arg(m_window->height())
                           .arg(found.join(QStringLiteral(", ")))));
    }

    // At the designed size the server list shows its first columns with whole captions.
    void serverListCaptionsAreWholeAtTheDesignedSize()
    {
        m_window->resize(800, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_window->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        QApplication::processEvents();
        auto* list = m_window->findChild<QTreeWidget*>(QStringLiteral("LvItiran"));
        const QHeaderView* header = list->header();
        const int visible = header->viewport()->width();
        QStringList whole;
        for (int column = 0; column < header->count(); ++column) {
            const int left = header->sectionViewportPosition(column);
            if (left >= visible)
                break;
            const QString caption = list->headerItem()->text(column);
            // The caption with the style's margin on each side.
            const int needed = header->fontMetrics().horizontalAdvance(caption)
                + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            QVERIFY2(
                std::min(visible, left + header->sectionSize(column)) - left >= needed, qPrintable(caption));
            whole << caption;
        }
        QVERIFY2(whole.contains(QStringLiteral("FTPホスト")), qPrintable(whole.join(QLatin1Char(' '))));
    }

private:
    std::unique_ptr<test_support::ProgramWindows> m_program;
    TfrmMain* m_window = nullptr;
};

int main(int argc, char* argv[])
{
    return test_support::runIsolated<WindowLayoutTest>(argc, argv);
}

#include "window_layout_test.moc"
