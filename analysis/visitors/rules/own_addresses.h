// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The addresses the user's own program had as each server saw it, with the days it had them, so
// that the user's own test clicks are told apart from visitors. Kept per server in a file of the
// per-user configuration folder that no other user reads ("own-addresses", lines "script URL TAB
// address TAB first day TAB last day", days as yyyy-MM-dd).

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>
#include <vector>

namespace visitors {

struct OwnAddress
{
    QString address;
    QDate first;
    QDate last;

    bool operator==(const OwnAddress&) const = default;
};

using OwnAddresses = std::vector<OwnAddress>;

// The most addresses kept per server; the one seen longest ago goes first.
inline constexpr std::size_t kMaxOwnAddresses = 100;

// The form the scripts log with address privacy on: an IPv4 address with its last byte 0 (/24),
// an IPv6 address with all but its first 48 bits 0 (/48), in the short form; any other text as it
// is.
QString truncatedAddress(QStringView address);

// Whether a visit logged with that address on that day came from the user's own program: the
// address, or its truncated form, was the program's on that day.
bool isOwnVisit(const OwnAddresses& own, QStringView logAddress, const QDate& day);

// The address of the scripts' answer to "logget.php?mode=address": the line after the marker line
// ">address<", when it looks like an address. nullopt for any other answer (scripts without the
// request answer with a page of their own).
std::optional<QString> readAddressAnswer(std::string_view body);

// Notes that the server saw the program with that address today. An empty address is ignored.
void rememberOwnAddress(OwnAddresses& own, const QString& address, const QDate& today);

class OwnAddressStore final
{
public:
    // folder empty: the per-user configuration folder of the program.
    explicit OwnAddressStore(QString folder = {});

    // The addresses kept for the server of that script URL; none when the file is missing.
    OwnAddresses load(const QString& scriptUrl) const;
    // Replaces what is kept for that server. False when the file cannot be written.
    bool save(const QString& scriptUrl, const OwnAddresses& own) const;

private:
    QString file() const;
    QString m_folder;
};

} // namespace visitors
