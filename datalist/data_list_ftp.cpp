// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/data_list_ftp.h"

#include "datalist/rules/kanri_row.h"
#include "platform/text_trim.h"

#include <QFile>
#include <QUuid>

#include <algorithm>
#include <filesystem>

namespace datalist {

namespace {

// The files of a replacement lie beside the list and, like it, are not served to visitors (the
// scripts' .htaccess refuses "datalist_*"). Not "datalist.tmp": that one is the HTTP upload's.
// "datalist.php" steps aside as "datalist_prev.php", "datalist_rules.php" as "datalist_rules_prev.php".
QString previousName(const QString& file)
{
    return file.left(file.size() - 4) + QStringLiteral("_prev.php");
}

// The new list's name: one of this upload's own, so that two programs uploading at once never
// rename each other's file over the list.
QString uploadName()
{
    return QStringLiteral("datalist_upload_") + QUuid::createUuid().toString(QUuid::Id128).left(12)
        + QStringLiteral(".tmp");
}

// The reply of a RETR for a file that does not exist.
constexpr long kFileUnavailable = 550;

std::filesystem::path localPath(const QString& file)
{
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

bool isMissing(const net::FtpResult& result)
{
    return result.failure == net::FtpFailure::Transfer && result.replyCode == kFileUnavailable;
}

} // namespace

DataListFtp::DataListFtp(const DataListFtpSettings& settings, prompts::Prompts& prompts)
    : m_settings(settings)
    , m_prompts(prompts)
{ }

DataListFtp::~DataListFtp()
{
    close();
}

FtpStep DataListFtp::open(const ServerEntry& server)
{
    close();
    const QString host = text::plainTrimmed(server.ftpHost);
    const QString user = text::plainTrimmed(server.ftpUser);
    const QString password = text::plainTrimmed(server.ftpPassword);
    m_path = text::plainTrimmed(server.ftpPath);
    if (host.isEmpty() || user.isEmpty() || password.isEmpty() || m_path.isEmpty())
        return FtpStep::MissingInfo;

    m_ftp = std::make_unique<net::FtpSession>(m_settings, m_prompts);
    switch (m_ftp->open({ host, user, password, server.transport }, m_path)) {
    case net::FtpOpen::Done:
        break;
    case net::FtpOpen::Connect:
        return FtpStep::Connect;
    case net::FtpOpen::Directory:
        return FtpStep::Directory;
    }
    // Text: the server's LF line ends come as the local ones, the local CR LF go as the server's.
    m_ftp->setType(net::FtpType::Ascii);
    return FtpStep::Done;
}

FtpStep DataListFtp::download(const QString& localFile)
{
    if (!m_ftp)
        return FtpStep::Connect;
    net::FtpResult got = m_ftp->getFile(m_file, localPath(localFile));
    if (!got.ok() && isMissing(got) && putBackPrevious())
        got = m_ftp->getFile(m_file, localPath(localFile));
    if (got.ok())
        return FtpStep::Done;
    // A server with no list yet (a fresh installation) has an empty one.
    if (isMissing(got) && absent()) {
        QFile empty(localFile);
        if (empty.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return FtpStep::Done;
    }
    return FtpStep::Transfer;
}

bool DataListFtp::absent()
{
    // Many servers answer 550 as well for a list that is there but cannot be read: taken for
    // none, it would be replaced without what it holds.
    const net::FtpValue<std::vector<std::string>> names = m_ftp->list();
    const std::string wireName = m_ftp->wire(m_file);
    return names.ok() && std::find(names.value.begin(), names.value.end(), wireName) == names.value.end();
}

std::optional<std::string> DataListFtp::current()
{
    if (!m_ftp)
        return std::nullopt;
    net::FtpValue<std::string> got = m_ftp->get(m_file);
    if (!got.ok() && isMissing(got.result) && putBackPrevious())
        got = m_ftp->get(m_file);
    if (got.ok())
        return std::move(got.value);
    if (!isMissing(got.result) || !absent())
        return std::nullopt;
    return std::string();
}

bool DataListFtp::putBackPrevious()
{
    return m_ftp->rename(previousName(m_file), m_file).ok();
}

DataListFtp::Replace DataListFtp::replace(const QString& localFile, const std::string& expected)
{
    if (!m_ftp)
        return Replace::Failed;
    const QString upload = uploadName();
    const auto failed = [this, &upload](Replace outcome) {
        m_ftp->remove(upload);
        return outcome;
    };
    if (!m_ftp->putFile(upload, localPath(localFile)).ok())
        return failed(Replace::Failed);
    // Right before the rename: an entry shortened since the list was read would be lost.
    const std::optional<std::string> now = current();
    if (!now)
        return failed(Replace::Failed);
    if (*now != expected)
        return failed(Replace::Changed);
    if (m_ftp->rename(upload, m_file).ok())
        return Replace::Done;

    // A host that refuses to rename over an existing file (SFTP servers commonly do): the old list
    // steps aside (a leftover of an earlier try goes first), the new one takes its place, the old
    // one goes.
    m_ftp->remove(previousName(m_file));
    if (!m_ftp->rename(m_file, previousName(m_file)).ok())
        return failed(Replace::Failed);
    if (m_ftp->rename(upload, m_file).ok()) {
        m_ftp->remove(previousName(m_file));
        return Replace::Done;
    }
    putBackPrevious();
    return failed(Replace::Failed);
}

void DataListFtp::close()
{
    if (m_ftp)
        m_ftp->disconnect();
    m_ftp.reset();
}

} // namespace datalist
