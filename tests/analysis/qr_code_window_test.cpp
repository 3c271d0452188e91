// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The dialog "QRコード" through the real main window: from the button beside the short URL's
// copy button after a real shortening on the local test host, and from the context menu of a
// row of the data list; the picture copied and saved reads back as the short URL.

#include "shortening/qr/qr_code_dialog.h"
#include "shortening/qr/qr_view.h"
#include "shortening/rules/messages.h"
#include "tests/analysis/row_menu_driver.h"
#include "tests/datalist/data_page_window.h"
#include "tests/shortening/qr/qr_decode.h"
#include "tests/support/sandbox_test_case.h"

#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace datapage_test;
namespace msg = shortening::msg;

namespace {

// Drives the QR code dialog through the real main window and checks its pictures by decoding them,
// so a code that looks right but reads as something else fails. Pictures from the view, the
// clipboard and the dialog pass through a PNG in the window's work folder before they are read
// back. Each test builds its own window, finds the dialog as its child and hands withModal one
// lambda that opens it and one that works in it while it is open. Answers for the save prompt are
// queued before the dialog opens.
QString decodedImage(const QImage& image, const QString& folder, const QString& name)
{
    const QString path = folder + u'/' + name;
    // A failed save yields a text that equals no short URL, so the caller's comparison fails and
    // shows the cause.
    if (!image.save(path, "PNG"))
        return QStringLiteral("(not saved)");
    return qr_test::decodePng(path);
}

// The short URL the page shows after a shortening with that string.
QString shortenOnPage(DataPageWindow& w, const QString& target, const QString& shortString)
{
    // The fields and the button sit on the first page of both tab controls, and a simulated click
    // needs its widget shown.
    w.find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    w.find<QTabWidget>("PageControl2")->setCurrentIndex(0);
    w.find<QLineEdit>("eOrgURL")->setText(target);
    w.find<QLineEdit>("eTinyString")->setText(shortString);
    QTest::mouseClick(w.find<QPushButton>("bShortn"), Qt::LeftButton);
    // Read straight after the click without waiting, so this relies on the shortening being
    // finished when mouseClick returns.
    return w.find<QLineEdit>("eTinyURL")->text();
}

} // namespace

class QrCodeWindowTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:

    void buttonBesideTheCopyButtonShowsTheShortUrl();
    void rowMenuShowsTheCodeOfTheRowWithoutARequest();
    void failedSaveIsToldAndCancelWritesNothing();
};

void QrCodeWindowTest::buttonBesideTheCopyButtonShowsTheShortUrl()
{
    DataPageWindow w(env(), "qr-page");
    auto* bCopy = w.find<QPushButton>("bCopy");
    auto* bQRCode = w.find<QToolButton>("bQRCode");
    QBoxLayout* row = nullptr;
    // indexOf gives -1 for a widget the layout does not hold directly, so the match is the layout
    // that has bCopy as its own item.
    for (QBoxLayout* layout : w.window().findChildren<QBoxLayout*>())
        if (layout->indexOf(bCopy) >= 0)
            row = layout;
    QVERIFY(row);
    // If bQRCode were in another layout its index would be -1, which can't equal the copy button's
    // index plus one, since that is at least 1.
    QCOMPARE(row->indexOf(bQRCode), row->indexOf(bCopy) + 1);
    QCOMPARE(bQRCode->toolTip(), QStringLiteral("QRコード"));
    QVERIFY(!bQRCode->isEnabled());

    const QString shortUrl
        = shortenOnPage(w, QStringLiteral("http://example.com/qr?a=1&b=2"), QStringLiteral("qrpage1"));
    QCOMPARE(shortUrl, QString::fromStdString(w.site().url()) + QStringLiteral("qrpage1"));
    QVERIFY(bQRCode->isEnabled());

    // The dialog is a child of the window before it is first opened, so it can be handed to
    // withModal ahead of the click.
    auto* dialog = w.window().findChild<QrCodeDialog*>();
    QVERIFY(dialog);
    const QString saved = w.workFolder() + QStringLiteral("/saved.png");
    w.prompts().answerSaveFile(saved);
    // Carried out of the lambda, because a failing QCOMPARE returns just from the function it
    // stands in and the test would go on.
    QString caption, label, onClipboard;
    QList<QString> grabbed;
    QList<int> modulePixels;
    QStringList notes;
    const bool opened = withModal(
        *dialog, [&] { QTest::mouseClick(bQRCode, Qt::LeftButton); },
        [&] {
            caption = dialog->windowTitle();
            label = dialog->findChild<QLabel*>(QStringLiteral("lblQRURL"))->text();
            auto* view = dialog->findChild<QrView*>(QStringLiteral("imgQRCode"));
            // Crisp at any size: every module a whole number of pixels, read back at each.
            for (const QSize size : { QSize(300, 380), QSize(520, 600) }) {
                dialog->resize(size);
                // Lets the new size reach the view before its module size is read and it is
                // grabbed.
                QCoreApplication::processEvents();
                modulePixels << view->modulePixels();
                grabbed << decodedImage(
                    view->grab().toImage(), w.workFolder(), QStringLiteral("view%1.png").arg(size.width()));
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("bCopyImage")), Qt::LeftButton);
            onClipboard = decodedImage(
                QGuiApplication::clipboard()->image(), w.workFolder(), QStringLiteral("clip.png"));
            notes << w.window().statusBar()->currentMessage();
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("bSavePng")), Qt::LeftButton);
            notes << w.window().statusBar()->currentMessage();
        });
    // Must come before modulePixels[1]: had the dialog not opened, the lists would be empty.
    QVERIFY(opened);
    QCOMPARE(caption, QStringLiteral("QRコード"));
    QCOMPARE(label, shortUrl);
    QCOMPARE(grabbed, QList<QString>({ shortUrl, shortUrl }));
    QVERIFY2(modulePixels[1] > modulePixels[0], "the code grows with the dialog");
    QCOMPARE(onClipboard, shortUrl);
    QCOMPARE(notes,
        QStringList({ QStringLiteral("画像をクリップボードにコピーしました."),
            QDir::toNativeSeparators(saved) + QStringLiteral(" に保存しました.") }));
    QCOMPARE(qr_test::decodePng(saved), shortUrl);

    QList<prompts::FileDialog> saves;
    for (const prompts::RecordingPrompts::Record& record : w.prompts().records())
        if (record.kind == prompts::RecordingPrompts::Kind::SaveFile)
            saves << record.file;
    QCOMPARE(saves.size(), 1);
    const prompts::FileDialog asked = saves.front();
    // The proposed name is the short string plus .png, not the whole URL.
    QCOMPARE(asked.fileName, QStringLiteral("qrpage1.png"));
    QCOMPARE(asked.filter, QStringLiteral("PNGファイル(*.png)"));
    QCOMPARE(asked.defaultSuffix, QStringLiteral("png"));
    QVERIFY(asked.kind == prompts::FileKind::QrPicture);
    QVERIFY(w.prompts().messages().isEmpty());

    // A new shortening empties the box first: no code of the old URL meanwhile.
    w.find<QLineEdit>("eTinyURL")->clear();
    // clear() emits textChanged but not textEdited, so the button has to follow changes made by
    // code as well as typing.
    QVERIFY(!bQRCode->isEnabled());
}

void QrCodeWindowTest::rowMenuShowsTheCodeOfTheRowWithoutARequest()
{
    DataPageWindow w(env(), "qr-row");
    const int first = w.addRow({ QStringLiteral("first1"), QStringLiteral("http://example.com/1") });
    const int row = w.addRow({ QStringLiteral("qrrow2"), QStringLiteral("http://example.com/2") });
    w.showDataPage();
    QCOMPARE(row_menu_test::rowMenuEntries(w.list(), row),
        QStringList({ QStringLiteral("QRコード"), QStringLiteral("参照元・ブラウザ"),
            QStringLiteral("この警告を無視") }));
    // The row clicked counts, also when it is the second of two selected.
    w.selectAlso(first);
    w.selectAlso(row);

    auto* dialog = w.window().findChild<QrCodeDialog*>();
    // Taken after the rows and the page are set up, so requests made by that don't count against
    // the dialog.
    const auto requestsBefore = w.site().webAccessLog().size();
    QString decoded;
    QVERIFY(withModal(
        *dialog,
        [&] { QVERIFY(row_menu_test::chooseFromRowMenu(w.list(), row, QStringLiteral("QRコード"))); },
        [&] { decoded = decodedImage(dialog->picture(), w.workFolder(), QStringLiteral("row.png")); }));
    QCOMPARE(decoded, QString::fromStdString(w.site().url()) + QStringLiteral("qrrow2"));
    QCOMPARE(w.selectedRows(), QList<int>({ row }));
    QCOMPARE(w.site().webAccessLog().size(), requestsBefore);
    QVERIFY(w.prompts().messages().isEmpty());

    // Chosen with no row selected (a right click below the rows).
    w.list().clearSelection();
    // chooseFromRowMenu needs a row to click on, so the action is triggered directly here.
    w.window().findChild<QAction*>(QStringLiteral("mnuQRCode"))->trigger();
    QCOMPARE(w.prompts().messages(), QStringList({ msg::notSelected.toString() }));
}

void QrCodeWindowTest::failedSaveIsToldAndCancelWritesNothing()
{
    DataPageWindow w(env(), "qr-save");
    const int row = w.addRow({ QStringLiteral("qrsave1"), QStringLiteral("http://example.com/") });
    w.showDataPage();
    w.selectAlso(row);
    auto* dialog = w.window().findChild<QrCodeDialog*>();
    // One answer for each click on bSavePng below: one cancels, the other names a folder that does
    // not exist.
    w.prompts().answerSaveFile(std::nullopt);
    w.prompts().answerSaveFile(w.workFolder() + QStringLiteral("/no/such/folder/x.png"));
    QVERIFY(withModal(
        *dialog, [&] { w.window().findChild<QAction*>(QStringLiteral("mnuQRCode"))->trigger(); },
        [&] {
            auto* save = dialog->findChild<QPushButton*>(QStringLiteral("bSavePng"));
            QTest::mouseClick(save, Qt::LeftButton);
            QTest::mouseClick(save, Qt::LeftButton);
        }));
    // Two clicks, one message: a cancelled prompt stays silent.
    QCOMPARE(w.prompts().messages(), QStringList({ msg::saveFailed.toString() }));
    // decodedImage writes PNGs to this same folder, so a call to it in this test would make the
    // check fail.
    QVERIFY(QDir(w.workFolder()).entryList({ QStringLiteral("*.png") }).isEmpty());
}

int main(int argc, char* argv[])
{
    return runIsolated<QrCodeWindowTest>(argc, argv);
}

#include "qr_code_window_test.moc"
