// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Test double: records every prompt and returns scripted answers in order. A prompt without a
// scripted answer gets No / cancel and is counted in unscripted(), so a test can fail on it.

#include "platform/prompts.h"

#include <QList>

#include <deque>

namespace prompts {

class RecordingPrompts final : public Prompts
{
public:
    enum class Kind
    {
        Message,
        Question,
        Input,
        OpenFile,
        SaveFile,
        Color
    };

    struct Record
    {
        Kind kind;
        QString caption; // message: kApplicationTitle; question: its caption; dialogs: title
        QString text; // message or question text; input box: its prompt
        bool defaultNo = false;
        FileDialog file; // OpenFile / SaveFile only
        QString defaultValue; // Input only; Color: the initial colour's name
        QuestionButtons buttons = QuestionButtons::YesNo; // Question only
    };

    void message(const QString& text) override;
    bool ask(const Question& question) override;
    std::optional<QString> inputBox(
        const QString& caption, const QString& prompt, const QString& defaultValue) override;
    std::optional<QString> openFile(const FileDialog& dialog) override;
    std::optional<QString> saveFile(const FileDialog& dialog) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;

    // Scripted answers, each queue used in order.
    void answerQuestion(bool yes) { m_questions.push_back(yes); }
    void answerInput(std::optional<QString> answer) { m_inputs.push_back(std::move(answer)); }
    void answerOpenFile(std::optional<QString> path) { m_openFiles.push_back(std::move(path)); }
    void answerSaveFile(std::optional<QString> path) { m_saveFiles.push_back(std::move(path)); }
    void answerColor(std::optional<QColor> color) { m_colors.push_back(std::move(color)); }

    const QList<Record>& records() const { return m_records; }
    // Texts of the plain messages shown, in order.
    QStringList messages() const;
    // Texts of the questions asked, in order.
    QStringList questions() const;
    int unscripted() const { return m_unscripted; }
    void clear();

private:
    template<typename T> T next(std::deque<T>& queue, T fallback);

    QList<Record> m_records;
    std::deque<bool> m_questions;
    std::deque<std::optional<QString>> m_inputs;
    std::deque<std::optional<QString>> m_openFiles;
    std::deque<std::optional<QString>> m_saveFiles;
    std::deque<std::optional<QColor>> m_colors;
    int m_unscripted = 0;
};

} // namespace prompts
