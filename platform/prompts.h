// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Every message box, question, input box, file and colour dialog goes through this interface, so a
// window test runs without a modal dialog and asserts the exact text a user would see.
// QtPrompts (qt_prompts.h) shows real dialogs; RecordingPrompts (recording_prompts.h) records.

#include "platform/folder_memory.h"

#include <QColor>
#include <QString>

#include <optional>

namespace prompts {

inline constexpr char16_t kApplicationTitle[] = u"Lintravo Pro";
inline constexpr char16_t kQuestionCaption[] = u"情報";
inline constexpr char16_t kYesButton[] = u"はい(&Y)";
inline constexpr char16_t kNoButton[] = u"いいえ(&N)";
inline constexpr char16_t kCancelButton[] = u"キャンセル";

enum class QuestionButtons
{
    YesNo, // kYesButton and kNoButton
    OkCancel, // "OK" and kCancelButton; OK counts as Yes
};

struct Question
{
    QString text;
    QString caption = QString::fromUtf16(kQuestionCaption);
    bool defaultNo = false; // the No button is the default button
    QuestionButtons buttons = QuestionButtons::YesNo;
};

struct FileDialog
{
    QString title; // empty: the platform's default title
    // First folder when none is remembered for the kind; empty or missing: Documents, else home.
    QString folder;
    QString fileName; // proposed file name
    QString filter; // Qt form, e.g. "csvファイル (*.csv)"
    QString defaultSuffix; // appended when the user types a name without one, e.g. "csv"
    bool confirmOverwrite = true; // save dialogs only
    bool mustExist = false; // save dialogs: only a file that exists already is accepted
    FileKind kind = FileKind::Unremembered;
};

// The folder a file dialog opens in: the first that exists of the remembered one, the given one,
// the user's Documents folder and the home folder. The program's own working folder is never
// offered: for an installed program it is a hidden per-user folder.
QString startFolder(const QString& remembered, const QString& given);

class Prompts
{
public:
    virtual ~Prompts();

    // Plain message: caption kApplicationTitle, no icon, one OK button.
    virtual void message(const QString& text) = 0;
    // Yes/No (or OK/Cancel) with the information icon; true for Yes (OK). Closing the box
    // counts as No.
    virtual bool ask(const Question& question) = 0;
    // One-line input box with the buttons "OK" and kCancelButton; nullopt when cancelled.
    virtual std::optional<QString> inputBox(
        const QString& caption, const QString& prompt, const QString& defaultValue)
        = 0;
    // An existing file's path, or nullopt when cancelled.
    virtual std::optional<QString> openFile(const FileDialog& dialog) = 0;
    // The chosen path, or nullopt when cancelled.
    virtual std::optional<QString> saveFile(const FileDialog& dialog) = 0;
    // nullopt when cancelled.
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;

    // The standard question: caption "情報", Yes default.
    bool question(const QString& text) { return ask(Question { text }); }
};

} // namespace prompts
