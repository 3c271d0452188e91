// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/file_list_texts.h"
#include "platform/qt_prompts.h"
#include "platform/recording_prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using prompts::QtPrompts;
using prompts::RecordingPrompts;

// Opens real QtPrompts dialogs, operates them as a user would and checks what they show and
// return; two further tests cover the file list texts and the scripted RecordingPrompts, with no
// dialog. A prompt blocks until its dialog closes, so withDialog runs a timer beside it that hands
// the open dialog to the test's act function. That function notes what it sees in captured locals
// and closes the dialog, and the test compares the notes once the prompt has returned. A slot
// ending in _data supplies the rows for the slot it is named after.
class TestPrompts final : public QObject
{
    Q_OBJECT

private slots:
    void messageHasTheTitleAndOneOkButton();
    void questionHasItsCaptionIconAndButtons_data();
    void questionHasItsCaptionIconAndButtons();
    void questionWithItsOwnCaptionAndNoAsDefault();
    void okCancelQuestion_data();
    void okCancelQuestion();
    void inputBoxAnswerOrCancel_data();
    void inputBoxAnswerOrCancel();
    void saveDialogAddsTheDefaultSuffix();
    void openDialogTakesOnlyAnExistingFile();
    void saveDialogOverAnExistingFileAsksFirst_data();
    void saveDialogOverAnExistingFileAsksFirst();
    void fileDialogStartsInTheLastFolderOfItsKind_data();
    void fileDialogStartsInTheLastFolderOfItsKind();
    void fileListSpeaksJapanese();
    void colourDialogAnswerOrCancel();
    void recordingPromptsRecordAndAnswerInOrder();

private:
    // Runs act on the modal dialog that the call opens, while the call waits for it.
    template<typename Call> auto withDialog(std::function<void(QWidget*)> act, Call call);
};

// act has to bring the dialog to a close at some point, or call does not return. It may run
// several times for one dialog, and for different dialogs in turn, so it has to cope with being
// repeated.
template<typename Call> auto TestPrompts::withDialog(std::function<void(QWidget*)> act, Call call)
{
    // Acts again on every tick while the dialog stays open: a file dialog fills its list in the
    // background and may ignore an accept that comes before it has seen the file.
    bool acted = false;
    QTimer poll;
    poll.setInterval(20);
    // The ticks arrive through the event loop that the modal dialog runs while call is blocked.
    // Capturing by reference works because the timer is a local and stops before the captured
    // variables go.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            acted = true;
            act(dialog);
        }
    });
    poll.start();
    auto result = call();
    poll.stop();
    // This only logs. The test itself fails through its own comparisons, as the values act should
    // have noted keep their starting values.
    if (!acted)
        qWarning("no modal dialog appeared");
    return result;
}

// Compares the whole caption, including the ampersand that marks the shortcut key, so "はい(&Y)" has
// to be given in full. The result is null when no button matches; inputBoxAnswerOrCancel uses that
// to report a missing button.
QPushButton* buttonWithText(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void TestPrompts::messageHasTheTitleAndOneOkButton()
{
    QtPrompts prompts;
    QString caption;
    QString text;
    QStringList buttons;
    // Starts as an icon the box must not have, so the NoIcon check below cannot pass on an
    // untouched value.
    QMessageBox::Icon icon = QMessageBox::Critical;
    withDialog(
        [&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* button : box->buttons())
                buttons.append(button->text());
            // The click ends the prompt, so everything to be noted is read before it.
            box->buttons().constFirst()->click();
        },
        [&] {
            prompts.message(QStringLiteral("サーバーが一件も登録されていません."));
            // withDialog stores and returns the result of the call, which cannot be void, hence
            // the dummy value.
            return 0;
        });
    QCOMPARE(caption, QStringLiteral("Lintravo Pro"));
    QCOMPARE(text, QStringLiteral("サーバーが一件も登録されていません."));
    QCOMPARE(buttons, QStringList { QStringLiteral("OK") });
    QCOMPARE(icon, QMessageBox::NoIcon);
}

// press holds a full button caption, or the word "escape" for the key. Escape has to count as No.
void TestPrompts::questionHasItsCaptionIconAndButtons_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << QStringLiteral("はい(&Y)") << true;
    QTest::newRow("no") << QStringLiteral("いいえ(&N)") << false;
    QTest::newRow("escape") << QStringLiteral("escape") << false;
}

void TestPrompts::questionHasItsCaptionIconAndButtons()
{
    QFETCH(QString, press);
    QFETCH(bool, answer);
    QtPrompts prompts;
    QString caption;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
    const bool result = withDialog(
        [&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            caption = box->windowTitle();
            icon = box->icon();
            for (QAbstractButton* button : box->buttons())
                buttons.append(button->text());
            // Without a default button the text stays empty, and the comparison below fails
            // instead of a null pointer being followed.
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (press == QLatin1String("escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else
                buttonWithText(box, press)->click();
        },
        [&] { return prompts.question(QStringLiteral("削除しても宜しいですか?")); });
    QCOMPARE(result, answer);
    QCOMPARE(caption, QStringLiteral("情報"));
    QCOMPARE(icon, QMessageBox::Information);
    // Both lists are sorted, so the check does not depend on the order in which the box lists its
    // buttons.
    buttons.sort();
    QStringList expected { QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)") };
    expected.sort();
    QCOMPARE(buttons, expected);
    QCOMPARE(defaultButton, QStringLiteral("はい(&Y)"));
}

void TestPrompts::questionWithItsOwnCaptionAndNoAsDefault()
{
    QtPrompts prompts;
    QString caption;
    QString defaultButton;
    const bool result = withDialog(
        [&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            caption = box->windowTitle();
            defaultButton = box->defaultButton()->text();
            // Return presses the default button, so the false result shows that No is not just
            // marked as the default but also acts as it.
            QTest::keyClick(box, Qt::Key_Return);
        },
        [&] {
            // The true asks for No as the default button; the text before it replaces the usual
            // caption.
            return prompts.ask({ QStringLiteral("新しいバージョンがあります. 更新しますか？"),
                QStringLiteral("更新"), true });
        });
    QCOMPARE(caption, QStringLiteral("更新"));
    QCOMPARE(defaultButton, QStringLiteral("いいえ(&N)"));
    QCOMPARE(result, false);
}

void TestPrompts::okCancelQuestion_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("answer");
    QTest::newRow("OK") << QStringLiteral("OK") << true;
    QTest::newRow("cancel") << QStringLiteral("キャンセル") << false;
}

void TestPrompts::okCancelQuestion()
{
    QFETCH(QString, press);
    QFETCH(bool, answer);
    QtPrompts prompts;
    QString caption;
    QStringList buttons;
    const bool result = withDialog(
        [&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            caption = box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                buttons.append(button->text());
            buttonWithText(box, press)->click();
        },
        [&] {
            // Only the text is given, so the caption has to come out as the usual "情報".
            prompts::Question question { QStringLiteral("一度に短縮できるCSVは10行までです.") };
            question.buttons = prompts::QuestionButtons::OkCancel;
            return prompts.ask(question);
        });
    QCOMPARE(result, answer);
    QCOMPARE(caption, QStringLiteral("情報"));
    buttons.sort();
    // The expected list is written in sorted order already: the Latin "OK" comes before the
    // katakana.
    QCOMPARE(buttons, QStringList({ QStringLiteral("OK"), QStringLiteral("キャンセル") }));
}

// The spaces around the first text show that the answer is not trimmed. An accepted empty line has
// to differ from a cancelled box, and the last row types a text to show that cancelling drops it.
void TestPrompts::inputBoxAnswerOrCancel_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typed");
    QTest::newRow("typed and accepted") << true << QStringLiteral(" 新カテゴリ ");
    QTest::newRow("accepted empty") << true << QString();
    QTest::newRow("cancelled") << false << QStringLiteral("ignored");
}

void TestPrompts::inputBoxAnswerOrCancel()
{
    QFETCH(bool, accept);
    QFETCH(QString, typed);
    QtPrompts prompts;
    QString caption;
    bool missingButton = false;
    const std::optional<QString> answer = withDialog(
        [&](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            QVERIFY(input);
            caption = input->windowTitle();
            input->findChild<QLineEdit*>()->setText(typed);
            // The buttons carry Japanese captions like every other dialog of the program.
            if (QPushButton* press
                = buttonWithText(input, accept ? QStringLiteral("OK") : QStringLiteral("キャンセル"))) {
                press->click();
            } else {
                // Rejecting the dialog lets the prompt return, so a missing button is reported by
                // the QVERIFY2 below and does not leave the test waiting.
                missingButton = true;
                input->reject();
            }
        },
        [&] { return prompts.inputBox(QStringLiteral("カテゴリ名"), QString(), QString()); });
    QCOMPARE(caption, QStringLiteral("カテゴリ名"));
    QVERIFY2(!missingButton, "the input box lacks its OK or キャンセル button");
    // The accepted empty row needs an optional that holds an empty string; one without a value
    // would not compare equal.
    if (accept)
        QCOMPARE(answer, std::optional<QString>(typed));
    else
        QVERIFY(!answer.has_value());
}

void TestPrompts::saveDialogAddsTheDefaultSuffix()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QtPrompts prompts;
    const std::optional<QString> chosen = withDialog(
        [&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files);
            QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave);
            // As a user types it: the name without its suffix.
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("出力"));
            // QFileDialog declares accept as protected. Called through the QDialog base it is
            // reachable, and being virtual it still runs the file dialog's own version.
            static_cast<QDialog*>(files)->accept();
        },
        [&] {
            return prompts.saveFile({ QString(), dir.path(), QStringLiteral("短縮サーバーリスト"),
                QStringLiteral("csvファイル (*.csv)"), QStringLiteral("csv"), true });
        });
    QCOMPARE(chosen.value_or(QStringLiteral("<cancelled>")), dir.filePath(QStringLiteral("出力.csv")));
}

void TestPrompts::openDialogTakesOnlyAnExistingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile existing(dir.filePath(QStringLiteral("in.csv")));
    // Opening for writing creates the empty file that the dialog has to find.
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    QtPrompts prompts;
    // Starts as the mode that must not be found, so the check below proves that the dialog was
    // read.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    const std::optional<QString> chosen = withDialog(
        [&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files);
            mode = files->fileMode();
            // fileName returns the full path the QFile was made with, so the entry does not depend
            // on the folder the dialog shows.
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(existing.fileName());
            static_cast<QDialog*>(files)->accept();
        },
        [&] {
            return prompts.openFile({ QString(), dir.path(), QString(), QStringLiteral("csvファイル (*.csv)"),
                QStringLiteral("csv"), true });
        });
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QCOMPARE(chosen.value_or(QStringLiteral("<cancelled>")), existing.fileName());
}

// The folders a user's settings and home hold for one case of the start folder.
struct FolderMemoryOfATest final : prompts::FolderMemory
{
    // A kind with no entry gives an empty string, which stands for nothing remembered.
    QString lastFolder(prompts::FileKind kind) const override { return folders.value(int(kind)); }
    void rememberFolder(prompts::FileKind kind, const QString& folder) override
    {
        folders[int(kind)] = folder;
    }
    QHash<int, QString> folders;
};

// The rows follow the order of preference: the remembered folder, the given one, Documents, then
// the home folder. Paths are relative to the temporary home, and an empty expected path means the
// home itself.
void TestPrompts::fileDialogStartsInTheLastFolderOfItsKind_data()
{
    QTest::addColumn<QString>("remembered"); // below the temporary home; empty: none
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("documents"); // the home has a Documents folder
    QTest::addColumn<QString>("expected");
    QTest::newRow("the remembered folder") << "csv"
                                           << "given" << true << "csv";
    QTest::newRow("remembered one gone: the given one") << "gone"
                                                        << "given" << true << "given";
    // A folder that does not exist must not turn into a file name ("picture" of "image/picture").
    QTest::newRow("nothing that exists: Documents") << "gone"
                                                    << "image/picture" << true << "Documents";
    QTest::newRow("nothing remembered, no Documents: home") << ""
                                                            << "" << false << "";
}

void TestPrompts::fileDialogStartsInTheLastFolderOfItsKind()
{
    QFETCH(QString, remembered);
    QFETCH(QString, given);
    QFETCH(bool, documents);
    QFETCH(QString, expected);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QDir homeDir(home.path());
    // Only these two folders are made, so "gone" and "image/picture" in the rows name folders that
    // do not exist.
    for (const QString& folder : { QStringLiteral("csv"), QStringLiteral("given") })
        QVERIFY(homeDir.mkpath(folder));
    if (documents)
        QVERIFY(homeDir.mkpath(QStringLiteral("Documents")));
    // The environment belongs to the whole process, so the old values are kept and put back after
    // the dialog.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Documents is found below HOME when the user's folder list names none.
    qputenv("HOME", home.path().toLocal8Bit());
    // This folder is not created, so the folder list of the user running the test cannot decide
    // where Documents is.
    qputenv("XDG_CONFIG_HOME", homeDir.filePath(QStringLiteral("config")).toLocal8Bit());
    const QString otherFolder = homeDir.filePath(QStringLiteral("given"));

    FolderMemoryOfATest memory;
    if (!remembered.isEmpty())
        memory.folders[int(prompts::FileKind::ShortenCsv)] = homeDir.filePath(remembered);
    // Another kind remembers a folder that exists. In the last two rows the dialog would start
    // there if the kinds were mixed up, and the check of the start folder would fail.
    memory.folders[int(prompts::FileKind::QrPicture)] = otherFolder;
    QtPrompts prompts(nullptr, &memory);
    QString folder;
    // Starts as a text that is not empty, so the later check for an empty name proves that the
    // field was read.
    QString name = QStringLiteral("<unread>");
    const std::optional<QString> chosen = withDialog(
        [&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files);
            // Read on the first tick only: afterwards the name field holds what this function
            // typed, and the dialog may have moved to another folder.
            if (folder.isEmpty()) {
                folder = files->directory().absolutePath();
                name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            }
            // A full path, as the start folder differs from row to row while the file chosen is
            // the same.
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(homeDir.filePath(QStringLiteral("given/result.csv")));
            static_cast<QDialog*>(files)->accept();
        },
        [&] {
            prompts::FileDialog dialog;
            dialog.folder = given.isEmpty() ? QString() : homeDir.filePath(given);
            dialog.filter = QStringLiteral("csvファイル(*.csv)");
            dialog.kind = prompts::FileKind::ShortenCsv;
            return prompts.saveFile(dialog);
        });
    // Put back before the comparisons, because a failing QCOMPARE leaves the function at once and
    // would skip it.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(folder, QDir(homeDir.filePath(expected)).absolutePath());
    QCOMPARE(name, QString());
    // The folder of the file chosen is remembered for that kind alone.
    QCOMPARE(
        chosen.value_or(QStringLiteral("<cancelled>")), homeDir.filePath(QStringLiteral("given/result.csv")));
    // The chosen file lies in "given", so that folder replaces whatever was remembered for this
    // kind, including "csv" in the first row.
    QCOMPARE(memory.folders.value(int(prompts::FileKind::ShortenCsv)), otherFolder);
    QCOMPARE(memory.folders.value(int(prompts::FileKind::QrPicture)), otherFolder);
    QVERIFY(!memory.folders.contains(int(prompts::FileKind::DataCsv)));
}

// The two paths below /x need not exist, as their kind follows from the suffix or the lack of one;
// the folder case uses a real folder. Times are padded to two digits and lose their seconds, so
// 9:05:07 reads "09:05".
void TestPrompts::fileListSpeaksJapanese()
{
    QCOMPARE(prompts::fileKind(QFileInfo(QDir::tempPath())), QStringLiteral("フォルダー"));
    QCOMPARE(prompts::fileKind(QFileInfo(QStringLiteral("/x/photo.png"))), QStringLiteral("PNG ファイル"));
    QCOMPARE(prompts::fileKind(QFileInfo(QStringLiteral("/x/README"))), QStringLiteral("ファイル"));
    QCOMPARE(
        prompts::fileTime(QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7))), QStringLiteral("2026/12/01 09:05"));
}

// mustExist switches the dialog between the ExistingFile and AnyFile modes. The question before
// overwriting has to come in both, so each answer is tried with each mode.
void TestPrompts::saveDialogOverAnExistingFileAsksFirst_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("mustExist");
    QTest::newRow("replace it") << true << true;
    QTest::newRow("keep it: the dialog comes back") << false << true;
    QTest::newRow("any name: replace it") << true << false;
    QTest::newRow("any name: keep it") << false << false;
}

void TestPrompts::saveDialogOverAnExistingFileAsksFirst()
{
    QFETCH(bool, replace);
    QFETCH(bool, mustExist);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile existing(dir.filePath(QStringLiteral("list.csv")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    QtPrompts prompts;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QStringList asked;
    const std::optional<QString> chosen = withDialog(
        [&](QWidget* dialog) {
            // The question opens on top of the file dialog and is then the active modal window, so
            // each tick handles whichever of the two is in front.
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                asked << box->text();
                // The text was added just before, so the size is 1 at the first question. In the
                // "keep" rows that one gets No, the file dialog comes back and is accepted again,
                // and the second question gets Yes.
                buttonWithText(box,
                    asked.size() == 1 && !replace ? QStringLiteral("いいえ(&N)") : QStringLiteral("はい(&Y)"))
                    ->click();
            } else if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                mode = files->fileMode();
                files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(existing.fileName());
                static_cast<QDialog*>(files)->accept();
            }
        },
        [&] {
            prompts::FileDialog dialog { QString(), dir.path(), QStringLiteral("list.csv"),
                QStringLiteral("csvファイル(*.csv)"), QStringLiteral("csv"), true };
            dialog.mustExist = mustExist;
            return prompts.saveFile(dialog);
        });
    QCOMPARE(mode, mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // One question when the first answer is Yes, two when it is No and the file is offered again.
    QCOMPARE(asked.size(), replace ? 1 : 2);
    // The question names the file without its folder.
    QCOMPARE(asked.first(), QStringLiteral("list.csv は既に存在します.\n上書きしますか?"));
    // The "keep" rows also end with Yes, so every row returns the same path.
    QCOMPARE(chosen.value_or(QStringLiteral("<cancelled>")), existing.fileName());
}

void TestPrompts::colourDialogAnswerOrCancel()
{
    QtPrompts prompts;
    const std::optional<QColor> chosen = withDialog(
        [&](QWidget* dialog) {
            auto* colours = qobject_cast<QColorDialog*>(dialog);
            QVERIFY(colours);
            QCOMPARE(colours->currentColor(), QColor(Qt::red));
            // Differs from the starting red, so the answer cannot be the initial colour handed
            // back.
            colours->setCurrentColor(Qt::blue);
            colours->accept();
        },
        [&] { return prompts.chooseColor(Qt::red); });
    QCOMPARE(chosen, std::optional<QColor>(QColor(Qt::blue)));

    // Cancelling has to give no value at all, not the red that the dialog started with.
    const std::optional<QColor> cancelled
        = withDialog([&](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); },
            [&] { return prompts.chooseColor(Qt::red); });
    QVERIFY(!cancelled.has_value());
}

void TestPrompts::recordingPromptsRecordAndAnswerInOrder()
{
    RecordingPrompts prompts;
    // One answer is scripted for questions and one for input boxes. The second question and the
    // save dialog below find none left and have to act as if declined.
    prompts.answerQuestion(true);
    prompts.answerInput(QStringLiteral("a"));

    prompts.message(QStringLiteral("one"));
    QCOMPARE(prompts.question(QStringLiteral("q1")), true);
    QCOMPARE(prompts.question(QStringLiteral("q2")), false); // unscripted: No
    // The scripted "a" is returned rather than the default "d", which is only recorded.
    QCOMPARE(prompts.inputBox(QStringLiteral("カテゴリ名"), QString(), QStringLiteral("d")),
        std::optional<QString>(QStringLiteral("a")));
    QVERIFY(!prompts.saveFile({}).has_value());

    QCOMPARE(prompts.messages(), QStringList { QStringLiteral("one") });
    QCOMPARE(prompts.questions(), (QStringList { QStringLiteral("q1"), QStringLiteral("q2") }));
    // The two are the question "q2" and the save dialog.
    QCOMPARE(prompts.unscripted(), 2);
    // All kinds of prompt share one list in the order of the calls: the message, two questions,
    // the input box and the save dialog. The input box is therefore at index 3.
    QCOMPARE(prompts.records().size(), 5);
    QCOMPARE(prompts.records().at(0).caption, QStringLiteral("Lintravo Pro"));
    QCOMPARE(prompts.records().at(1).caption, QStringLiteral("情報"));
    QCOMPARE(prompts.records().at(3).caption, QStringLiteral("カテゴリ名"));
    QCOMPARE(prompts.records().at(3).defaultValue, QStringLiteral("d"));
}

// QTEST_MAIN creates the QApplication that the dialogs need. The include after it brings in the
// generated meta-object code, needed here because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestPrompts)
#include "prompts_test.moc"
