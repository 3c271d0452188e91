// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The folders file dialogs remember per kind of file; apart from the prompts so that the
// settings store, which keeps them, needs no GUI library.

#include <QString>

namespace prompts {

// The kinds of file whose dialogs each remember the folder the user last chose one in.
enum class FileKind
{
    Unremembered,
    ShortenCsv, // the CSV batch's input and result
    ServerList, // the server list export
    DataCsv, // the data list export
    VisitorsCsv, // the visitors' breakdown
    QrPicture, // the QR code's PNG
    Picture, // the picture of the image tag
};

// Where the user last chose a file of each kind; the settings store keeps it between runs.
class FolderMemory
{
public:
    virtual ~FolderMemory() = default;
    // Empty when none is remembered.
    virtual QString lastFolder(FileKind kind) const = 0;
    virtual void rememberFolder(FileKind kind, const QString& folder) = 0;
};

} // namespace prompts
