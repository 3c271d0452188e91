// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The program's own controls, driven by real key presses and clicks.

#include "core/widgets/cb_edit_ex.h"
#include "core/widgets/click_label.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Types text key by key as the keyboard delivers it, Japanese characters included.
void type(QWidget* widget, const QString& text)
{
    // A QChar is one UTF-16 unit, so a character outside the basic plane would arrive as two
    // events. Qt::Key_unknown leaves the widget only the event's text to go by.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs typedInput with
// typedInput_data by name, so renaming one without the other leaves typedInput without its rows.
class WidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void arrowsAndEnterMoveTheFocus();
    void typedInput_data();
    void typedInput();
    void textSetByTheProgramIsNotLimited();
    void labelClicks();
};

void WidgetsTest::arrowsAndEnterMoveTheFocus()
{
    // Lives on the stack and owns the layout and the three boxes, which go with it at the end of
    // the test.
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new CBEditEx(&form);
    auto* middle = new CBEditEx(&form);
    auto* last = new CBEditEx(&form);
    layout->addWidget(first);
    layout->addWidget(middle);
    layout->addWidget(last);
    form.show();
    QApplication::setActiveWindow(&form);
    // Key focus belongs to the active window; without this wait the focus checks below could run
    // before the window system has caught up.
    QVERIFY(QTest::qWaitForWindowActive(&form));

    middle->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), middle);
    QTest::keyClick(middle, Qt::Key_Up);
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Down);
    QTRY_COMPARE(QApplication::focusWidget(), middle);

    // Enter still reaches the box's own handler before the focus moves on.
    QSignalSpy entered(middle, &QLineEdit::returnPressed);
    QTest::keyClick(middle, Qt::Key_Return);
    QCOMPARE(entered.count(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), last);
    // The keypad's Enter is a key of its own with its own modifier; from the last box the focus
    // wraps round to the first.
    QTest::keyClick(last, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE(QApplication::focusWidget(), first);
}

void WidgetsTest::typedInput_data()
{
    QTest::addColumn<bool>("digitsOnly");
    // 0 means no limit.
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no limits") << false << 0 << QStringLiteral("ab1あ") << QStringLiteral("ab1あ");
    // The full-width ４ is a digit to Unicode but is dropped too: of the typed text just 1, 2 and 3
    // stay.
    QTest::newRow("digits only drops the rest")
        << true << 0 << QStringLiteral("1a2-3 ４") << QStringLiteral("123");
    QTest::newRow("single-byte text stops at the byte limit")
        << false << 20 << QStringLiteral("abcdefghijklmnopqrstuvwxyz")
        << QStringLiteral("abcdefghijklmnopqrst");
    QTest::newRow("double-byte characters count two bytes")
        << false << 20 << QStringLiteral("あいうえおかきくけこさし")
        << QStringLiteral("あいうえおかきくけこ");
    QTest::newRow("half-width katakana counts one byte")
        << false << 4 << QStringLiteral("ｱｲｳｴｵ") << QStringLiteral("ｱｲｳｴ");
    // abc takes 3 bytes and あ takes 2, which fills the 5; い would make 7 and is refused whole.
    QTest::newRow("a double-byte character that no longer fits is refused")
        << false << 5 << QStringLiteral("abcあい") << QStringLiteral("abcあ");
    // The dropped letter uses up no bytes, so 3 still fits as the third byte, and 4 and 5 are
    // refused.
    QTest::newRow("both limits") << true << 3 << QStringLiteral("12a345") << QStringLiteral("123");
}

void WidgetsTest::typedInput()
{
    QFETCH(bool, digitsOnly);
    QFETCH(int, maxBytes);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    CBEditEx edit;
    edit.setDigitsOnly(digitsOnly);
    edit.setMaxBytes(maxBytes);
    type(&edit, typed);
    QCOMPARE(edit.text(), expected);
}

void WidgetsTest::textSetByTheProgramIsNotLimited()
{
    CBEditEx edit;
    edit.setMaxBytes(4);
    edit.setDigitsOnly(true);
    // 31 characters without a digit break both limits at once; setText lets them through because
    // the limits apply to typing.
    edit.setText(QStringLiteral("memo filled in by the navigator"));
    QCOMPARE(edit.text(), QStringLiteral("memo filled in by the navigator"));
    // Switching the limits off lets anything be typed again.
    edit.clear();
    edit.setMaxBytes(0);
    edit.setDigitsOnly(false);
    type(&edit, QStringLiteral("abcdef"));
    QCOMPARE(edit.text(), QStringLiteral("abcdef"));
}

void WidgetsTest::labelClicks()
{
    ClickLabel label;
    label.setText(QStringLiteral("Ver 1.50"));
    label.resize(55, 18);
    label.show();
    QSignalSpy clicked(&label, &ClickLabel::clicked);
    QSignalSpy doubleClicked(&label, &ClickLabel::doubleClicked);

    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(doubleClicked.count(), 0);

    // The first press of a double click is a click, the second is the double click only.
    QTest::mouseClick(&label, Qt::LeftButton);
    // The two clicks counted below come from the two mouseClick calls; the double click itself
    // adds none.
    QTest::mouseDClick(&label, Qt::LeftButton);
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(clicked.count(), 2);

    QTest::mouseClick(&label, Qt::RightButton);
    QCOMPARE(clicked.count(), 2);
}

QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
