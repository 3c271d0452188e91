// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/ftp_text.h"

#include "platform/codepage.h"

namespace net {

std::string ftpBytes(const QString& text)
{
    const codepage::Cp932Result local = codepage::toCp932(text);
    return local.ok() ? local.bytes : text.toStdString();
}

} // namespace net
