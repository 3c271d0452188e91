// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// A fresh working folder and key folder per test, and readable failure output for Qt types.

#include "core/files/server_entry.h"
#include "platform/secret.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Gives file tests a temporary working folder with byte-exact reading and writing, and prints Qt
// strings and server entries legibly when an expectation fails. GoogleTest finds the PrintTo
// overloads by argument type, so they stand in the global namespace beside those types. A fixture
// derived from WorkFolder gets its folders and key folder from SetUp before the test body runs.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral("|")).toStdString() << ']';
}

inline void PrintTo(const ServerEntry& e, std::ostream* os)
{
    *os << '{'
        << QStringList { e.name, e.scriptUrl, e.authPassword, e.ftpHost, e.ftpUser, e.ftpPassword, e.ftpPath }
               .join(QStringLiteral("|"))
               .toStdString()
        << '}';
}

class WorkFolder : public ::testing::Test
{
protected:
    // A fixture that overrides this must call it first: writeBytes does not create folders, so
    // data and etc have to exist.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("etc")));
        secret::setKeyFolder(m_dir.filePath(QStringLiteral("key")));
    }

    QString work() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // A file that cannot be opened yields "<missing>", which shows up in the failed comparison
    // instead of passing for an empty file.
    std::string readBytes(const QString& relative) const
    {
        QFile file(path(relative));
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll().toStdString();
    }

    // Replaces earlier content and, without text mode, leaves CRLF and NUL bytes as given. A
    // failed ASSERT leaves only this helper; the test itself goes on.
    void writeBytes(const QString& relative, const std::string& bytes) const
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    bool exists(const QString& relative) const { return QFile::exists(path(relative)); }

private:
    QTemporaryDir m_dir;
};
