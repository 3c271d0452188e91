// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The installer option file on any bytes: setting the option reads back as set, and every other
// line of the file stays, in its order.

#include "core/files/installer_option.h"
#include "core/files/local_file.h"
#include "platform/text/text_helpers.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

#include <QByteArray>

namespace {

// A key line of the option, its name trimmed of bytes 0 to 32 as the file's reader does.
bool isOptionLine(const std::string& line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    const std::string name = text::PlainTrim(std::string_view(line.data(), equals));
    return QByteArray(name.data(), static_cast<qsizetype>(name.size()))
               .compare("AUTOINST", Qt::CaseInsensitive)
        == 0;
}

std::vector<std::string> withoutOptionLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> kept;
    for (const std::string& line : lines)
        if (!isOptionLine(line))
            kept.push_back(line);
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const bool ticked = input.number() % 2 == 1;
    const std::vector<std::string> lines = files::detail::splitLines(input.rest());
    files::autoInstallIn(lines);

    const std::vector<std::string> written = files::withAutoInstall(lines, ticked);
    fuzz::check(files::autoInstallIn(written) == ticked);
    // Written out and read again as the file would be.
    fuzz::check(files::detail::splitLines(files::detail::joinLines(written)) == written);
    std::vector<std::string> others = withoutOptionLines(written);
    const std::vector<std::string> before = withoutOptionLines(lines);
    if (others.size() == before.size() + 1 && others.back() == "[ENV]")
        others.pop_back();
    fuzz::check(others == before);
    return 0;
}
