// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/qt_prompts.h"

#include "platform/file_list_texts.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace prompts {

namespace {

// Shows the program's prompts as modal Qt dialogs, each call blocking until the user has answered.
// Message boxes get their buttons by hand, so captions and the default and escape buttons are the
// program's own. openFile and saveFile both go through QtPrompts::fileDialog, which finds the
// start folder and remembers the chosen one, while runFileDialog runs the dialog itself and asks
// confirmReplace before a save over an existing file. Cancelling gives nullopt, or false for a
// question.
bool confirmReplace(QWidget* parent, const QString& path)
{
    QMessageBox box(QMessageBox::Warning, QString::fromUtf16(kQuestionCaption),
        QStringLiteral("%1 は既に存在します.\n上書きしますか?").arg(QFileInfo(path).fileName()),
        QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QString::fromUtf16(kYesButton), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QString::fromUtf16(kNoButton), QMessageBox::NoRole);
    // No is both default and escape button, so neither Enter nor closing the box overwrites a file
    // by accident.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// QFileDialog is set up by hand so the default suffix and overwrite question are honoured on
// every platform.
std::optional<QString> runFileDialog(
    QWidget* parent, const FileDialog& options, const QString& folder, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, options.title, folder, options.filter);
    useJapaneseFileList(dialog);
    dialog.setAcceptMode(mode);
    // A save that must hit an existing file uses ExistingFile mode, in which the dialog itself
    // rejects a new name.
    const bool saveOverExisting = mode == QFileDialog::AcceptSave && options.mustExist;
    dialog.setFileMode(mode == QFileDialog::AcceptOpen || saveOverExisting ? QFileDialog::ExistingFile
                                                                           : QFileDialog::AnyFile);
    if (!options.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(options.defaultSuffix);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    // The program's own question, in the program's words, instead of the toolkit's.
    if (mode == QFileDialog::AcceptSave)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Answering No to the replace question shows the same dialog again for another name; only
    // cancelling leaves without a path.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // The default suffix is already in this path: "list" typed with suffix "csv" is checked as
        // "list.csv", the name that would be overwritten.
        const QString chosen = dialog.selectedFiles().constFirst();
        const bool replaces = mode == QFileDialog::AcceptSave && QFileInfo::exists(chosen);
        if (!replaces || !options.confirmOverwrite || confirmReplace(&dialog, chosen))
            return chosen;
    }
}

} // namespace

// folders may be null, which turns remembering off; otherwise it must outlive this object, as
// every file dialog uses it.
QtPrompts::QtPrompts(QWidget* parent, FolderMemory* folders)
    : m_parent(parent)
    , m_folders(folders)
{ }

void QtPrompts::message(const QString& text)
{
    QMessageBox box(
        QMessageBox::NoIcon, QString::fromUtf16(kApplicationTitle), text, QMessageBox::NoButton, m_parent);
    // Otherwise Qt guesses the format, and text that looks like HTML would be rendered instead of
    // shown as written.
    box.setTextFormat(Qt::PlainText);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool QtPrompts::ask(const Question& question)
{
    QMessageBox box(
        QMessageBox::Information, question.caption, question.text, QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText);
    const bool okCancel = question.buttons == QuestionButtons::OkCancel;
    QPushButton* yes = okCancel ? box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole)
                                : box.addButton(QString::fromUtf16(kYesButton), QMessageBox::YesRole);
    QPushButton* no = okCancel ? box.addButton(QString::fromUtf16(kCancelButton), QMessageBox::RejectRole)
                               : box.addButton(QString::fromUtf16(kNoButton), QMessageBox::NoRole);
    box.setDefaultButton(question.defaultNo ? no : yes);
    // Escape stays on No or Cancel even when Yes is the default, so closing the box returns false.
    box.setEscapeButton(no);
    box.exec();
    // Compared by button, since exec returns no standard button code for buttons added by hand.
    return box.clickedButton() == yes;
}

std::optional<QString> QtPrompts::inputBox(
    const QString& caption, const QString& prompt, const QString& defaultValue)
{
    QInputDialog dialog(m_parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultValue);
    // Qt's own captions would be English; the rest of the program speaks Japanese.
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QString::fromUtf16(kCancelButton));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An empty text confirmed with OK is still a value, distinct from the nullopt of a cancelled
    // box.
    return dialog.textValue();
}

std::optional<QString> QtPrompts::openFile(const FileDialog& dialog)
{
    return fileDialog(dialog, false);
}

std::optional<QString> QtPrompts::saveFile(const FileDialog& dialog)
{
    return fileDialog(dialog, true);
}

std::optional<QString> QtPrompts::fileDialog(const FileDialog& dialog, bool save)
{
    // The Unremembered kind neither reads nor changes the folder memory.
    const bool remembers = m_folders && dialog.kind != FileKind::Unremembered;
    // A folder that does not exist would make Qt start elsewhere and offer the folder's last name
    // as the file name: startFolder only gives folders that exist.
    const QString folder
        = startFolder(remembers ? m_folders->lastFolder(dialog.kind) : QString(), dialog.folder);
    const std::optional<QString> chosen
        = runFileDialog(m_parent, dialog, folder, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Stored only after a choice, so a cancelled dialog leaves the memory alone. Choosing
    // /home/u/lists/a.csv remembers /home/u/lists.
    if (chosen && remembers)
        m_folders->rememberFolder(dialog.kind, QFileInfo(*chosen).absolutePath());
    return chosen;
}

std::optional<QColor> QtPrompts::chooseColor(const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, m_parent);
    // getColor reports a cancelled dialog as an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace prompts
