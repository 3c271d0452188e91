// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "platform/prompts.h"

class QWidget;

namespace prompts {

// Real modal dialogs, owned by the given window (which must outlive this object). File dialogs
// start where the folder memory says (when there is one) and tell it the folder chosen.
class QtPrompts final : public Prompts
{
public:
    explicit QtPrompts(QWidget* parent = nullptr, FolderMemory* folders = nullptr);

    void message(const QString& text) override;
    bool ask(const Question& question) override;
    std::optional<QString> inputBox(
        const QString& caption, const QString& prompt, const QString& defaultValue) override;
    std::optional<QString> openFile(const FileDialog& dialog) override;
    std::optional<QString> saveFile(const FileDialog& dialog) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;

private:
    std::optional<QString> fileDialog(const FileDialog& dialog, bool save);

    QWidget* m_parent;
    FolderMemory* m_folders;
};

} // namespace prompts
