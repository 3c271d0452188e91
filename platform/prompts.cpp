// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace prompts {

// Gives the interface's destructor its one definition and picks the folder in which a file dialog
// opens.
Prompts::~Prompts() = default;

QString startFolder(const QString& remembered, const QString& given)
{
    for (const QString& folder :
        { remembered, given, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) }) {
        // isDir also passes over a remembered path that now names a file.
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

} // namespace prompts
