// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/recording_prompts.h"

#include <utility>

namespace prompts {

// Answers each prompt without showing a dialog: the call is recorded first, then the reply is
// taken from the front of the queue for that kind of prompt. The queues are independent, so a
// script fixes the order within one kind but not between kinds. An empty queue yields the fallback
// (No or cancel) and raises the unscripted count, whereas a scripted cancel is consumed like any
// other answer and is not counted.
template<typename T> T RecordingPrompts::next(std::deque<T>& queue, T fallback)
{
    if (queue.empty()) {
        ++m_unscripted;
        return fallback;
    }
    // Swapped out rather than moved: g++ 12 takes a moved-from optional<QString> for uninitialised.
    std::swap(fallback, queue.front());
    queue.pop_front();
    return fallback;
}

void RecordingPrompts::message(const QString& text)
{
    // A message returns nothing, so it has no queue and cannot raise the unscripted count.
    m_records.append({ Kind::Message, QString::fromUtf16(kApplicationTitle), text, false, {}, {} });
}

bool RecordingPrompts::ask(const Question& question)
{
    m_records.append(
        { Kind::Question, question.caption, question.text, question.defaultNo, {}, {}, question.buttons });
    return next(m_questions, false);
}

std::optional<QString> RecordingPrompts::inputBox(
    const QString& caption, const QString& prompt, const QString& defaultValue)
{
    m_records.append({ Kind::Input, caption, prompt, false, {}, defaultValue });
    return next(m_inputs, std::optional<QString> {});
}

std::optional<QString> RecordingPrompts::openFile(const FileDialog& dialog)
{
    m_records.append({ Kind::OpenFile, dialog.title, {}, false, dialog, {} });
    return next(m_openFiles, std::optional<QString> {});
}

std::optional<QString> RecordingPrompts::saveFile(const FileDialog& dialog)
{
    m_records.append({ Kind::SaveFile, dialog.title, {}, false, dialog, {} });
    return next(m_saveFiles, std::optional<QString> {});
}

std::optional<QColor> RecordingPrompts::chooseColor(const QColor& initial)
{
    // QColor::name() gives "#rrggbb" without alpha, so a half-transparent red is recorded as
    // "#ff0000".
    m_records.append({ Kind::Color, {}, {}, false, {}, initial.name() });
    return next(m_colors, std::optional<QColor> {});
}

QStringList RecordingPrompts::messages() const
{
    QStringList texts;
    for (const Record& record : m_records) {
        if (record.kind == Kind::Message)
            texts.append(record.text);
    }
    return texts;
}

QStringList RecordingPrompts::questions() const
{
    QStringList texts;
    for (const Record& record : m_records) {
        if (record.kind == Kind::Question)
            texts.append(record.text);
    }
    return texts;
}

// Drops leftover answers as well as records; otherwise an unused answer would be given to the
// first prompt of the next scenario.
void RecordingPrompts::clear()
{
    m_records.clear();
    m_questions.clear();
    m_inputs.clear();
    m_openFiles.clear();
    m_saveFiles.clear();
    m_colors.clear();
    m_unscripted = 0;
}

} // namespace prompts
