// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The image tag dialog "画像選択", opened by "画像挿入" of the real main window (offscreen), with
// pictures uploaded to the FTP server of the local test host and fetched back over HTTP.

#include "shortening/rules/messages.h"
#include "tests/shortening/shortening_window.h"
#include "tests/support/sandbox_test_case.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>

#include <filesystem>

using namespace shortening_test;
namespace msg = shortening::msg;
namespace fs = std::filesystem;

namespace {

// The link target shared by prepareShortening, which types it into eTinyURL, and tag(), which
// writes it into the expected text. Tests that run no real shortening rely on both using the same
// value.
const QString kShortUrl = QStringLiteral("http://127.0.0.1/s/abc1");

// A small picture of one colour, written to path; its bytes.
QByteArray writePicture(const QString& path, const QColor& colour)
{
    // QImage::save makes no folders, and image/picture may not exist yet in a fresh work folder.
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(colour);
    // A picture that cannot be written ends the whole program through qFatal, since later
    // comparisons would have no bytes to compare with.
    if (!picture.save(path, "PNG"))
        qFatal("cannot write %s", qPrintable(path));
    // The bytes are read back from the disk, so a test compares the uploaded copy with the very
    // file the dialog sent.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Spells out the expected tag without help from the dialog, so attribute order and every space
// count in the comparison. The size goes in as given between src and border and must bring its own
// leading space, as in ' width="120" height="80"'. Only the memo is HTML-escaped; src is written
// raw.
QString tag(bool blank, const QString& memo, const QString& src, const QString& size = {})
{
    return QStringLiteral("<a href=\"") + kShortUrl
        + (blank ? QStringLiteral("\" target=\"_blank\"><img src=\"") : QStringLiteral("\"><img src=\""))
        + src + QStringLiteral("\"") + size + QStringLiteral(" border=\"0\" alt=\"") + memo.toHtmlEscaped()
        + QStringLiteral("\"></a>");
}

// The main window as after a shortening: the short URL and the memo the tags are built from.
void prepareShortening(ShorteningWindow& w, const QString& memo = QStringLiteral("本"), bool blank = false)
{
    // The fields are filled directly and no shortening runs, so tests without a server can start
    // from here too.
    w.find<QLineEdit>("eTinyURL")->setText(kShortUrl);
    w.find<QLineEdit>("eBiko")->setText(memo);
    w.find<QCheckBox>("chkTargetBlank")->setChecked(blank);
    // A marker text: a test that finds it again knows that the dialog has not written a tag.
    w.find<QPlainTextEdit>("memTag2")->setPlainText(QStringLiteral("the tag before"));
}

// The pictures lie in image/picture below the work folder of the window. An empty name gives that
// folder with its closing slash, which pictureChoice cuts off again.
QString picturePath(const ShorteningWindow& w, const QString& name)
{
    return QDir(w.workFolder()).filePath(QStringLiteral("image/picture/") + name);
}

// The page in front decides what OK does, so the tab must be turned as well as the address typed;
// text in ePicURL alone would leave OK on the file page.
void showUrlPage(TfrmPIC& pic, const QString& url)
{
    auto* pages = control<QTabWidget>(pic, "PageControl1");
    pages->setCurrentWidget(control<QWidget>(pic, "TabSheet2"));
    control<QLineEdit>(pic, "ePicURL")->setText(url);
}

// Sends mouse events to the button found by its object name, so the dialog is worked through the
// same handlers as under a user's hand.
void click(QWidget& owner, const char* button)
{
    QTest::mouseClick(control<QAbstractButton>(owner, button), Qt::LeftButton);
}

// True only when the program ended by itself within 10 seconds with exit code 0. A program that
// cannot be started also gives false, because waitForFinished then fails.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

} // namespace

// Each test builds its own ShorteningWindow and works the real dialog, mostly through a function
// handed to withPicDialog; the tag in memTag2, the recorded messages and the files on the site are
// then checked from outside. A failing QVERIFY or QCOMPARE inside such a function leaves only that
// function, not the test, so results are often carried out in local variables and checked
// afterwards. A slot ending in _data supplies the rows for the slot of the same name.
class PicDialogTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:

    void startsAsCreatedAndKeepsItsStateBetweenOpenings();
    void uploadsIntoImagesAndBuildsTheTag_data();
    void uploadsIntoImagesAndBuildsTheTag();
    void uploadsIntoAFolderWithAJapaneseName();
    void samePictureNameIsReplaced();
    void urlPageNeedsMoreThanNineBytes_data();
    void urlPageNeedsMoreThanNineBytes();
    void sizeIsCheckedAndWrittenOnlyWhenWanted_data();
    void sizeIsCheckedAndWrittenOnlyWhenWanted();
    void sizeBoxesTakeDigitsAndTheArrowsStayInRange();
    void enterPressesOkOrTheFocusedButton_data();
    void enterPressesOkOrTheFocusedButton();
    void cancelLeavesTheTagAlone();
    void pictureTagCarriesTheDisclosure();
    void ftpFailuresShowTheStepThenTheGeneralMessage_data();
    void ftpFailuresShowTheStepThenTheGeneralMessage();
    void pictureChoice_data();
    void pictureChoice();
    void withoutASelectedServerNothingIsUploaded();
};

void PicDialogTest::startsAsCreatedAndKeepsItsStateBetweenOpenings()
{
    ShorteningWindow w(env(), "pic-state", ShorteningWindow::Servers::None);
    prepareShortening(w);
    TfrmPIC& pic = w.pic();
    QCOMPARE(pic.windowTitle(), QStringLiteral("画像選択"));
    // The negation covers the whole mask: a single one of these hints left on the window fails the
    // check.
    QVERIFY(!(pic.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
    // Equal minimum and maximum sizes mean that the dialog cannot be resized.
    QCOMPARE(pic.minimumSize(), pic.maximumSize());

    // Filled inside the open dialog and compared after it has closed.
    QString shownFirst;
    QVERIFY(withPicDialog(w, [&](TfrmPIC& dialog) {
        QVERIFY(dialog.isModal());
        QCOMPARE(control<QLineEdit>(dialog, "ePIC")->text(), QString());
        QVERIFY(!control<QLabel>(dialog, "lblIngFTP")->isVisible());
        QVERIFY(!control<QCheckBox>(dialog, "chkEditSize")->isChecked());
        // The 100 is only a start value: while chkEditSize is off both boxes are disabled, and
        // urlPageNeedsMoreThanNineBytes shows that no size gets into the tag.
        for (const char* box : { "eWidth", "eHeight" }) {
            QCOMPARE(control<QLineEdit>(dialog, box)->text(), QStringLiteral("100"));
            QVERIFY(!control<QLineEdit>(dialog, box)->isEnabled());
        }
        QCOMPARE(control<QLineEdit>(dialog, "ePicURL")->text(), QStringLiteral("http://"));
        QCOMPARE(control<QTabWidget>(dialog, "PageControl1")->currentIndex(), 0);
        shownFirst = control<QTabWidget>(dialog, "PageControl1")->tabText(0);

        // Page, address and size check are changed without pressing OK. The second opening looks
        // for exactly these three.
        showUrlPage(dialog, QStringLiteral("http://kept/"));
        click(dialog, "chkEditSize");
    }));
    QCOMPARE(shownFirst, QStringLiteral("ファイルから"));

    // Opened again, nothing is reset.
    QVERIFY(withPicDialog(w, [&](TfrmPIC& dialog) {
        QCOMPARE(control<QTabWidget>(dialog, "PageControl1")->currentIndex(), 1);
        QCOMPARE(control<QLineEdit>(dialog, "ePicURL")->text(), QStringLiteral("http://kept/"));
        QVERIFY(control<QCheckBox>(dialog, "chkEditSize")->isChecked());
        QVERIFY(control<QLineEdit>(dialog, "eWidth")->isEnabled());
    }));
    // Two openings without OK must not touch the tag.
    QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(), QStringLiteral("the tag before"));
}

void PicDialogTest::uploadsIntoImagesAndBuildsTheTag_data()
{
    // False makes the upload create the folder itself; true puts a file into it first, which must
    // still be there afterwards.
    QTest::addColumn<bool>("imagesThere");
    QTest::newRow("images made when missing") << false;
    QTest::newRow("images used when present") << true;
}

void PicDialogTest::uploadsIntoImagesAndBuildsTheTag()
{
    QFETCH(bool, imagesThere);
    ShorteningWindow w(env(), "pic-upload");
    if (imagesThere)
        w.site().write("images/keep.txt", "kept");
    // The whole road: a real shortening gives the short URL the tag links to.
    w.find<QCheckBox>("chkTargetBlank")->setChecked(true);
    // The memo holds double quotes on purpose. Unescaped they would end the alt attribute early,
    // so the expected tag has them as entities.
    w.shorten(
        QStringLiteral("http://example.com/book"), QStringLiteral("pic1"), QStringLiteral("表紙 \"1\""));
    QCOMPARE(w.prompts().messages(), QStringList());
    const QString shortUrl = w.find<QLineEdit>("eTinyURL")->text();
    // The site's URL brings its own closing slash: "pic1" here and "images/" further down are
    // appended straight to it.
    QCOMPARE(shortUrl, QString::fromStdString(w.site().url()) + QStringLiteral("pic1"));

    const QString path = picturePath(w, QStringLiteral("cover-1.png"));
    const QByteArray bytes = writePicture(path, Qt::red);
    // The answer must be queued before the dialog opens, because bSansyo asks for its file through
    // these prompts and no real file dialog appears.
    w.prompts().answerOpenFile(path);

    // Starts with the failing value, so a function that stops before its last line cannot pass as
    // a closed dialog.
    bool stayedOpen = true;
    QVERIFY(withPicDialog(w, [&](TfrmPIC& dialog) {
        click(dialog, "bSansyo");
        // Below the program folder the path shows relative to it.
        QCOMPARE(control<QLineEdit>(dialog, "ePIC")->text(),
            QDir::toNativeSeparators(QStringLiteral("./image/picture/cover-1.png")));
        QVERIFY(!control<QLabel>(dialog, "Image1")->pixmap().isNull());
        click(dialog, "bOk");
        // The upload is over when the click returns, so the visibility already tells whether OK
        // was accepted.
        stayedOpen = dialog.isVisible();
    }));
    QVERIFY(!stayedOpen);
    QCOMPARE(w.prompts().messages(), QStringList());
    QCOMPARE(w.pic().result(), int(QDialog::Accepted));

    // On the server the picture keeps only its file name; the local folders are dropped.
    const QString src = QString::fromStdString(w.site().url()) + QStringLiteral("images/cover-1.png");
    QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(),
        QStringLiteral("<a href=\"") + shortUrl + QStringLiteral("\" target=\"_blank\"><img src=\"") + src
            + QStringLiteral("\" border=\"0\" alt=\"表紙 &quot;1&quot;\"></a>"));
    // Fetching the src address itself proves that the tag points to the uploaded file. A PNG has
    // line-end bytes in its signature, so comparing all bytes would also show a transfer that
    // converts line ends.
    script_test::HttpClient browser;
    const script_test::Response picture = browser.get(src.toStdString());
    QCOMPARE(picture.status, 200L);
    QCOMPARE(QByteArray::fromStdString(picture.body), bytes);
    // Holds for both rows: the earlier file survives where it was written, and is absent where it
    // was not.
    QCOMPARE(w.site().exists("images/keep.txt"), imagesThere);
}

// The same FTP values as the installer's and the data list's: a folder with a Japanese name works
// for the picture upload too.
void PicDialogTest::uploadsIntoAFolderWithAJapaneseName()
{
    // The name has a space besides the Japanese letters, so both kinds of character have to pass
    // through the FTP path. QString::fromStdString reads these bytes as UTF-8.
    const std::string folder = "画像 フォルダ";
    // The function receives a ready server entry and returns the list the window works with; here
    // only the FTP path is changed.
    ShorteningWindow w(env(), "pic-japanese", [&](ServerEntry server) {
        server.ftpPath += QString::fromStdString(folder) + QStringLiteral("/");
        return std::vector<ServerEntry> { server };
    });
    // Writing a file makes the folder exist on the site. The upload creates images by itself, but
    // a missing script folder is an error, as the "folder missing" row below shows.
    w.site().write(folder + "/keep.txt", "kept");
    prepareShortening(w);
    const QString path = picturePath(w, QStringLiteral("jp.png"));
    const QByteArray bytes = writePicture(path, Qt::yellow);
    w.prompts().answerOpenFile(path);
    QVERIFY(withPicDialog(w, [](TfrmPIC& dialog) {
        click(dialog, "bSansyo");
        click(dialog, "bOk");
    }));
    QCOMPARE(w.prompts().messages(), QStringList());
    QCOMPARE(QByteArray::fromStdString(w.site().read(folder + "/images/jp.png")), bytes);
}

void PicDialogTest::samePictureNameIsReplaced()
{
    ShorteningWindow w(env(), "pic-replace");
    prepareShortening(w);
    const QString first = picturePath(w, QStringLiteral("a.png"));
    // The second picture has the same file name in another folder. As the remote name is the file
    // name alone, both uploads aim at images/a.png.
    QTemporaryDir elsewhere;
    const QString second = QDir(elsewhere.path()).filePath(QStringLiteral("a.png"));
    writePicture(first, Qt::red);
    // Only the second picture's bytes are kept, since the blue one must have taken the place of
    // the red one.
    const QByteArray newer = writePicture(second, Qt::blue);

    // OK closes the dialog, so each round queues one answer and opens it anew.
    for (const QString& path : { first, second }) {
        w.prompts().answerOpenFile(path);
        QVERIFY(withPicDialog(w, [](TfrmPIC& dialog) {
            click(dialog, "bSansyo");
            click(dialog, "bOk");
        }));
    }
    QCOMPARE(w.prompts().messages(), QStringList());
    // Outside the program folder the path shows as it is.
    QCOMPARE(control<QLineEdit>(w.pic(), "ePIC")->text(), QDir::toNativeSeparators(second));
    QCOMPARE(QByteArray::fromStdString(w.site().read("images/a.png")), newer);
}

void PicDialogTest::urlPageNeedsMoreThanNineBytes_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("only the initial http:// (7 bytes)") << QStringLiteral("http://") << false;
    QTest::newRow("9 bytes") << QStringLiteral("http://ab") << false;
    QTest::newRow("10 bytes") << QStringLiteral("http://a/b") << true;
    QTest::newRow("blanks count, the address is trimmed") << QStringLiteral(" http://a ") << true;
}

void PicDialogTest::urlPageNeedsMoreThanNineBytes()
{
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    ShorteningWindow w(env(), "pic-url", ShorteningWindow::Servers::None);
    prepareShortening(w, QStringLiteral("m"), true);

    bool stayedOpen = false;
    QString focused;
    QVERIFY(withPicDialog(w, [&](TfrmPIC& dialog) {
        showUrlPage(dialog, url);
        // The focus is put on OK first, so finding ePicURL focused afterwards shows that the
        // refusal moved it there.
        control<QWidget>(dialog, "bOk")->setFocus();
        click(dialog, "bOk");
        stayedOpen = dialog.isVisible();
        // Must be read while the dialog is still open; focusWidget may be null, which gives an
        // empty name.
        focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
    }));
    // The dialog closes exactly when the address was accepted; after a refusal the user can
    // correct it in place.
    QCOMPARE(stayedOpen, !accepted);
    if (accepted) {
        QCOMPARE(w.prompts().messages(), QStringList());
        // The size boxes show 100, but no size was wanted.
        QCOMPARE(
            w.find<QPlainTextEdit>("memTag2")->toPlainText(), tag(true, QStringLiteral("m"), url.trimmed()));
    } else {
        QCOMPARE(w.prompts().messages(), QStringList { msg::pictureUrlMissing.toString() });
        QCOMPARE(focused, QStringLiteral("ePicURL"));
        QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(), QStringLiteral("the tag before"));
    }
}

void PicDialogTest::pictureTagCarriesTheDisclosure()
{
    ShorteningWindow w(env(), "pic-disclose", ShorteningWindow::Servers::None);
    prepareShortening(w, QStringLiteral("m"), true);
    // The entries are chosen by position, so reordering either list changes the expected tag: here
    // index 3 stands for the sponsored rel and index 2 for the label in front of the link.
    w.find<QComboBox>("cboTagRel")->setCurrentIndex(3);
    w.find<QComboBox>("cboTagLabel")->setCurrentIndex(2);
    QVERIFY(withPicDialog(w, [&](TfrmPIC& dialog) {
        showUrlPage(dialog, QStringLiteral("http://a/b.png"));
        click(dialog, "bOk");
    }));
    // tag() knows neither a label nor a rel attribute, so this text is written out in full.
    QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(),
        QStringLiteral("[広告] <a href=\"") + kShortUrl
            + QStringLiteral(
                "\" target=\"_blank\" rel=\"sponsored noopener\"><img src=\"http://a/b.png\" border=\"0\" "
                "alt=\"m\"></a>"));
}

void PicDialogTest::sizeIsCheckedAndWrittenOnlyWhenWanted_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("message"); // empty: the tag is built

    QTest::newRow("width empty") << QString() << QStringLiteral("80") << msg::widthMissing.toString();
    // A single blank counts as no width. With both values missing, only the width message may
    // appear, because the test expects a list of exactly one message.
    QTest::newRow("both empty: width first")
        << QStringLiteral(" ") << QString() << msg::widthMissing.toString();
    QTest::newRow("height empty") << QStringLiteral("120") << QString() << msg::heightMissing.toString();
    QTest::newRow("both given") << QStringLiteral("120") << QStringLiteral("80") << QString();
}

void PicDialogTest::sizeIsCheckedAndWrittenOnlyWhenWanted()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, message);
    ShorteningWindow w(env(), "pic-size", ShorteningWindow::Servers::None);
    prepareShortening(w, QStringLiteral("alt"));

    QVERIFY(withPicDialog(w, [&](TfrmPIC& dialog) {
        // Ticking this makes the size count; without it empty boxes would not be checked at all.
        click(dialog, "chkEditSize");
        // setText goes past any filter on typed keys, so the blank of the second row gets into a
        // box that takes only digits from the keyboard.
        control<QLineEdit>(dialog, "eWidth")->setText(width);
        control<QLineEdit>(dialog, "eHeight")->setText(height);
        // The size is checked before the page: an unusable URL is not reached.
        showUrlPage(
            dialog, message.isEmpty() ? QStringLiteral("http://pics.example/p.gif") : QStringLiteral("x"));
        click(dialog, "bOk");
    }));
    if (message.isEmpty()) {
        QCOMPARE(w.prompts().messages(), QStringList());
        QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(),
            tag(false, QStringLiteral("alt"), QStringLiteral("http://pics.example/p.gif"),
                QStringLiteral(" width=\"120\" height=\"80\"")));
    } else {
        // A refused size gives this one message and nothing about the URL "x", which the page
        // check would refuse as too short.
        QCOMPARE(w.prompts().messages(), QStringList { message });
        QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(), QStringLiteral("the tag before"));
    }
}

void PicDialogTest::enterPressesOkOrTheFocusedButton_data()
{
    // A QByteArray, because control() is called with a plain character pointer for the object
    // name.
    QTest::addColumn<QByteArray>("focused");
    QTest::addColumn<bool>("built"); // OK was pressed: the tag is built
    QTest::newRow("in the URL box") << QByteArray("ePicURL") << true;
    QTest::newRow("in the width box") << QByteArray("eWidth") << true;
    QTest::newRow("in the height box") << QByteArray("eHeight") << true;
    QTest::newRow("on the size check box") << QByteArray("chkEditSize") << true;
    QTest::newRow("on Cancel") << QByteArray("bCancel") << false;
}

void PicDialogTest::enterPressesOkOrTheFocusedButton()
{
    QFETCH(QByteArray, focused);
    QFETCH(bool, built);
    ShorteningWindow w(env(), "pic-enter", ShorteningWindow::Servers::None);
    prepareShortening(w, QStringLiteral("alt"));

    bool ended = false;
    QVERIFY(withPicDialog(w, [&](TfrmPIC& dialog) {
        // The size boxes are disabled until this is ticked and could not take the focus, so the
        // width and height rows depend on it.
        click(dialog, "chkEditSize");
        control<QLineEdit>(dialog, "eWidth")->setText(QStringLiteral("120"));
        control<QLineEdit>(dialog, "eHeight")->setText(QStringLiteral("80"));
        showUrlPage(dialog, QStringLiteral("http://pics.example/p.gif"));
        QWidget* target = control<QWidget>(dialog, focused.constData());
        target->setFocus();
        // The key goes to the focused widget itself. From a text box or the check box it has to
        // end in OK; on bCancel it has to press that button, which closes the dialog with the tag
        // unchanged.
        QTest::keyClick(target, Qt::Key_Return);
        ended = !dialog.isVisible();
        // If the key had no effect the dialog would stay open, so it is closed here; ended remains
        // false and still fails the test.
        if (!ended)
            dialog.reject();
    }));
    QVERIFY(ended);
    QCOMPARE(w.prompts().messages(), QStringList());
    QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(),
        built ? tag(false, QStringLiteral("alt"), QStringLiteral("http://pics.example/p.gif"),
            QStringLiteral(" width=\"120\" height=\"80\""))
              : QStringLiteral("the tag before"));
}

void PicDialogTest::sizeBoxesTakeDigitsAndTheArrowsStayInRange()
{
    ShorteningWindow w(env(), "pic-arrows", ShorteningWindow::Servers::None);
    TfrmPIC& pic = w.pic();
    auto* width = control<QLineEdit>(pic, "eWidth");
    // Both UpDown controls have children called "up" and "down", so a button has to be looked up
    // inside its own control and not in the whole dialog.
    auto* up = control<QAbstractButton>(*control<QWidget>(pic, "UpDown_Width"), "up");
    auto* down = control<QAbstractButton>(*control<QWidget>(pic, "UpDown_Width"), "down");
    auto* heightDown = control<QAbstractButton>(*control<QWidget>(pic, "UpDown_height"), "down");

    // Shown directly instead of through withPicDialog: show() returns at once, and the steps below
    // can run in the test itself, where a failed check ends it.
    pic.show();
    QVERIFY(!width->isEnabled());
    QVERIFY(!up->isEnabled());
    click(pic, "chkEditSize");
    QVERIFY(width->isEnabled());
    QVERIFY(up->isEnabled());
    QVERIFY(heightDown->isEnabled());

    // The box starts with 100, and typed digits would be added to that.
    width->clear();
    width->setFocus();
    // Of the six keys only 1 and 2 are taken; the letters, the minus sign and the blank are
    // dropped, which leaves "12".
    QTest::keyClicks(width, QStringLiteral("a1-2 b"));
    QCOMPARE(width->text(), QStringLiteral("12"));

    // The arrows keep the value between 1 and 999. From 998 three presses up give 999 and stay
    // there; from 2 three presses down give 1 and stay. A value already outside is brought back to
    // the nearest end: 5000 with one press up becomes 999, not 5001, and 0 with one press down
    // becomes 1.
    const struct
    {
        QString typed;
        QAbstractButton* arrow;
        int presses;
        QString after;
    } steps[] = {
        { QStringLiteral("12"), up, 1, QStringLiteral("13") },
        { QStringLiteral("998"), up, 3, QStringLiteral("999") },
        { QStringLiteral("2"), down, 3, QStringLiteral("1") },
        { QStringLiteral("5000"), up, 1, QStringLiteral("999") },
        { QStringLiteral("0"), down, 1, QStringLiteral("1") },
    };
    for (const auto& step : steps) {
        // The text is set afresh for each row, so no step depends on the one before.
        width->setText(step.typed);
        for (int i = 0; i < step.presses; ++i)
            QTest::mouseClick(step.arrow, Qt::LeftButton);
        QCOMPARE(width->text(), step.after);
    }
    // The presses on the width arrows must not have moved the height. Its own arrow then takes it
    // from 100 to 99, so each pair works on its own box.
    QCOMPARE(control<QLineEdit>(pic, "eHeight")->text(), QStringLiteral("100"));
    QTest::mouseClick(heightDown, Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(pic, "eHeight")->text(), QStringLiteral("99"));

    // Unticking has to lock the boxes and arrows again, not only leave the size out of the tag.
    click(pic, "chkEditSize");
    QVERIFY(!width->isEnabled());
    QVERIFY(!heightDown->isEnabled());
    pic.hide();
}

void PicDialogTest::cancelLeavesTheTagAlone()
{
    ShorteningWindow w(env(), "pic-cancel", ShorteningWindow::Servers::None);
    prepareShortening(w);
    w.find<QPlainTextEdit>("memTag2")->setPlainText(QStringLiteral("edited by hand"));
    bool stayedOpen = true;
    QVERIFY(withPicDialog(w, [&](TfrmPIC& dialog) {
        // The address is good enough for OK to build a tag, so the unchanged text is owed to
        // Cancel.
        showUrlPage(dialog, QStringLiteral("http://pics.example/p.gif"));
        click(dialog, "bCancel");
        stayedOpen = dialog.isVisible();
    }));
    QVERIFY(!stayedOpen);
    QCOMPARE(w.pic().result(), int(QDialog::Rejected));
    QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(), QStringLiteral("edited by hand"));
    // The records include file dialogs, which messages() leaves out, so this says that nothing at
    // all was asked or shown.
    QCOMPARE(w.prompts().records().size(), 0);
}

void PicDialogTest::ftpFailuresShowTheStepThenTheGeneralMessage_data()
{
    // These words are compared literally in the test. A new row needs its own branch there, or
    // expected stays empty.
    QTest::addColumn<QString>("failure");
    QTest::newRow("connection") << QStringLiteral("connect");
    QTest::newRow("folder missing") << QStringLiteral("folder");
    QTest::newRow("images cannot be made") << QStringLiteral("mkdir");
    QTest::newRow("images made but cannot be entered") << QStringLiteral("enter");
    QTest::newRow("transfer refused") << QStringLiteral("transfer");
}

void PicDialogTest::ftpFailuresShowTheStepThenTheGeneralMessage()
{
    QFETCH(QString, failure);
    // Declared before the window because the function passed to its constructor writes to it by
    // reference.
    QString expected;
    ShorteningWindow w(env(), "pic-fail", [&](ServerEntry server) {
        if (failure == u"connect") {
            // A refused login is reported with the same message as a failed connection.
            server.ftpPassword += QStringLiteral("-wrong");
            expected = msg::ftpConnectFailed.toString();
        } else if (failure == u"folder") {
            // The path has no closing slash here, but the upload adds one before it changes
            // folder, so the message shows the path with the slash.
            server.ftpPath += QStringLiteral("missing");
            expected = msg::ftpEnterFolderFailed(server.ftpPath + QStringLiteral("/"));
        }
        return std::vector<ServerEntry> { server };
    });
    const fs::path site = w.site().dir();
    const fs::path images = site / "images";
    // The FTP server runs as another account than a test run as root: permissions and default
    // ACLs of the site folder decide what it may do there.
    if (failure == u"mkdir") {
        // Read and search rights without write: the FTP server can enter the folder but cannot
        // make images in it.
        fs::permissions(site,
            fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec
                | fs::perms::others_read | fs::perms::others_exec);
        expected = msg::ftpMakeImagesFailed.toString();
    } else if (failure == u"enter") {
        // Looked up before the folder is touched, because a skip leaves the test at once and would
        // bypass the clean-up further down.
        if (QStandardPaths::findExecutable(QStringLiteral("setfacl")).isEmpty())
            QSKIP("setfacl (package acl) is needed to make a folder that cannot be entered");
        // A folder made in the site gets no search right for its owner, the FTP server's account.
        QVERIFY(run(QStringLiteral("setfacl"),
            { QStringLiteral("-d"), QStringLiteral("-m"), QStringLiteral("u::rw-"),
                QString::fromStdString(site.string()) }));
        expected = msg::ftpEnterImagesFailed.toString();
    } else if (failure == u"transfer") {
        // The folder is made beforehand and loses its write right, so entering it works and only
        // the transfer fails.
        fs::create_directory(images);
        fs::permissions(images,
            fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec
                | fs::perms::others_read | fs::perms::others_exec);
        expected = msg::ftpTransferFailed(QStringLiteral("p.png"));
    }
    prepareShortening(w);
    const QString path = picturePath(w, QStringLiteral("p.png"));
    writePicture(path, Qt::green);
    w.prompts().answerOpenFile(path);

    // All three start with the failing value, so they count only if the function ran to its end.
    bool stayedOpen = false;
    bool markHidden = false;
    bool buttonsEnabled = false;
    QVERIFY(withPicDialog(w, [&](TfrmPIC& dialog) {
        click(dialog, "bSansyo");
        click(dialog, "bOk");
        stayedOpen = dialog.isVisible();
        // isHidden asks for the label's own state; isVisible would also be false merely because a
        // parent is not shown.
        markHidden = control<QLabel>(dialog, "lblIngFTP")->isHidden();
        // After a failure both buttons must be usable, so that the user can try again or leave.
        buttonsEnabled = control<QWidget>(dialog, "bOk")->isEnabled()
            && control<QWidget>(dialog, "bCancel")->isEnabled();
    }));
    // Give the test host's folder back its rights before anything can fail.
    fs::permissions(site,
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec);
    // Some failures leave no images folder, and fs::permissions throws on a missing path.
    if (fs::exists(images))
        fs::permissions(images, fs::perms::owner_all);
    // The permissions call does not remove a default ACL, and folders made later in the site would
    // inherit it. The result is not checked, so the checks below still run.
    if (failure == u"enter")
        run(QStringLiteral("setfacl"), { QStringLiteral("-k"), QString::fromStdString(site.string()) });

    // Exactly two messages in this order: the step that failed, then the general one.
    QCOMPARE(w.prompts().messages(), (QStringList { expected, msg::pictureUploadFailed.toString() }));
    QVERIFY(stayedOpen);
    QVERIFY(markHidden);
    QVERIFY(buttonsEnabled);
    QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(), QStringLiteral("the tag before"));
    // Above all for the refused transfer, which must leave no file behind, not even an empty one.
    QVERIFY(!fs::exists(images / "p.png"));
    // The folder was made exactly when the failure came after making it.
    QCOMPARE(fs::exists(images), failure == u"enter" || failure == u"transfer");
}

void PicDialogTest::pictureChoice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FTP data incomplete") << QStringLiteral("no-ftp");
    QTest::newRow("double-byte file name") << QStringLiteral("double-byte");
    QTest::newRow("chosen file gone") << QStringLiteral("gone");
    QTest::newRow("file that is no picture") << QStringLiteral("no-picture");
}

void PicDialogTest::pictureChoice()
{
    QFETCH(QString, kind);
    ShorteningWindow w(env(), "pic-choice", [&](ServerEntry server) {
        // A blank user name counts as missing, so the server is selected but its FTP data is
        // incomplete.
        if (kind == u"no-ftp")
            server.ftpUser = QStringLiteral(" ");
        return std::vector<ServerEntry> { server };
    });
    prepareShortening(w);
    TfrmPIC& pic = w.pic();
    auto* shown = control<QLineEdit>(pic, "ePIC");
    auto* preview = control<QLabel>(pic, "Image1");
    const QString good = picturePath(w, QStringLiteral("good.png"));
    writePicture(good, Qt::red);
    // A picture chosen before, so that what a choice empties is seen.
    shown->setText(QStringLiteral("./image/picture/good.png"));
    // Red serves as a mark: the last branch recognises this picture by its colour.
    preview->setPixmap(QPixmap(good));

    // Stays empty for "no-ftp", where no answer is queued because no file dialog may open.
    QString chosen;
    if (kind == u"double-byte") {
        chosen = picturePath(w, QStringLiteral("画像.png"));
        // The file really exists, so the refusal can only come from its name.
        writePicture(chosen, Qt::blue);
    } else if (kind == u"gone") {
        // Only a path: nothing is written there.
        chosen = picturePath(w, QStringLiteral("gone.png"));
    } else if (kind == u"no-picture") {
        // The name passes the check and the file exists, but its content cannot be loaded as an
        // image.
        chosen = picturePath(w, QStringLiteral("text.png"));
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    if (!chosen.isEmpty())
        w.prompts().answerOpenFile(chosen);

    QVERIFY(withPicDialog(w, [](TfrmPIC& dialog) { click(dialog, "bSansyo"); }));

    QStringList dialogs;
    for (const auto& record : w.prompts().records()) {
        if (record.kind == prompts::RecordingPrompts::Kind::OpenFile) {
            // picturePath with an empty name ends in a slash, while the dialog's start folder has
            // none, hence the cut.
            QCOMPARE(record.file.folder, picturePath(w, QString()).chopped(1));
            QCOMPARE(record.file.filter, QStringLiteral("画像ファイル (*.gif *.jpg *.jpeg *.png)"));
            QVERIFY(record.file.kind == prompts::FileKind::Picture);
            dialogs << record.file.folder;
        }
    }
    // The FTP data is checked before the file dialog, so the earlier choice stays as it was.
    if (kind == u"no-ftp") {
        QCOMPARE(w.prompts().messages(), QStringList { msg::ftpInfoMissing.toString() });
        QCOMPARE(dialogs.size(), 0);
        QCOMPARE(shown->text(), QStringLiteral("./image/picture/good.png"));
    } else if (kind == u"double-byte") {
        // By now a file has been chosen, and its refusal empties both the path and the preview.
        QCOMPARE(w.prompts().messages(), QStringList { msg::pictureNameNotHalfWidth.toString() });
        QCOMPARE(shown->text(), QString());
        QVERIFY(preview->pixmap().isNull());
    } else if (kind == u"gone") {
        // A file that has vanished empties the same two, but without a message.
        QCOMPARE(w.prompts().messages(), QStringList());
        QCOMPARE(shown->text(), QString());
        QVERIFY(preview->pixmap().isNull());
    } else {
        // The path is taken; the preview keeps the picture it had, without a word.
        QCOMPARE(w.prompts().messages(), QStringList());
        QCOMPARE(shown->text(), QDir::toNativeSeparators(QStringLiteral("./image/picture/text.png")));
        // One pixel is enough, as writePicture fills the whole picture with one colour.
        QCOMPARE(preview->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    }
}

void PicDialogTest::withoutASelectedServerNothingIsUploaded()
{
    ShorteningWindow w(env(), "pic-noserver");
    prepareShortening(w, QStringLiteral("m"));
    const QString path = picturePath(w, QStringLiteral("p.png"));
    writePicture(path, Qt::red);
    // Chosen while the server was selected; then the selection is gone.
    w.prompts().answerOpenFile(path);
    QVERIFY(withPicDialog(w, [](TfrmPIC& dialog) { click(dialog, "bSansyo"); }));
    // Index -1 means that no entry of the box is selected.
    w.find<QComboBox>("cboSelectSV")->setCurrentIndex(-1);
    // Drops the record of the first choice, so that the counts below cover only the second
    // opening.
    w.prompts().clear();

    bool stayedOpen = false;
    QVERIFY(withPicDialog(w, [&](TfrmPIC& dialog) {
        // The path from the first opening is still in ePIC, so OK is refused for want of a server
        // and not for want of a picture.
        click(dialog, "bSansyo");
        click(dialog, "bOk");
        // Taken before the URL page is used, because the OK there closes the dialog.
        stayedOpen = dialog.isVisible();
        // A picture on the web needs no server.
        showUrlPage(dialog, QStringLiteral("http://pics.example/p.gif"));
        click(dialog, "bOk");
    }));
    QVERIFY(stayedOpen);
    // One message for bSansyo and one for OK on the file page; OK on the URL page adds none.
    QCOMPARE(
        w.prompts().messages(), (QStringList { msg::notSelected.toString(), msg::notSelected.toString() }));
    QCOMPARE(w.prompts().records().size(), 2); // no file dialog
    QVERIFY(!w.site().exists("images"));
    QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(),
        tag(false, QStringLiteral("m"), QStringLiteral("http://pics.example/p.gif")));
}

int main(int argc, char* argv[])
{
    return runIsolated<PicDialogTest>(argc, argv);
}

#include "pic_dialog_test.moc"
