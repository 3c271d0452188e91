// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The files the program installs into a server's script folder.
namespace server_templates {

// The file names in the order of installation: ".htaccess", "index.php", "config.php",
// "logout.php", "login.php", "shorten.php", "rules.php" (before sync.php, which loads it),
// "sync.php", "logget.php", "logdel.php".
QStringList installOrder();

// The template as it is built in (UTF-8, LF line ends); empty for an unknown name.
QByteArray templateText(const QString& name);

// The bytes the installer writes into its temporary folder for this file: UTF-8 with
// CR LF after every line, the last one included. In "config.php" every placeholder
// assignment of the login password (`$pstrPassword = "` four digits `";`) is replaced
// by one holding `password` with leading and trailing characters of code 32 or less
// removed, in a form PHP neither interpolates nor executes, whatever the characters;
// with shortAddresses its address privacy is on (`$pbShortAddress = true;`): the logs keep
// visitors' addresses cut to their network. Empty for an unknown name.
QByteArray installableFile(const QString& name, const QString& password, bool shortAddresses = false);

// The replacement of the placeholder assignment for an already trimmed password.
QByteArray passwordAssignment(const QString& trimmedPassword);

} // namespace server_templates
