// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "registry/ftp_text.h"

#include "platform/codepage.h"

namespace registry {

std::string ftpBytes(const QString& text)
{
    const codepage::Cp932Result local = codepage::toCp932(text);
    return local.ok() ? local.bytes : text.toStdString();
}

} // namespace registry
