// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/data_list_ftp.h"

#include "datalist/rules/kanri_row.h"
#include "platform/text_trim.h"

#include <QFile>

#include <filesystem>

namespace datalist {

namespace {

const QString kDataFile = QStringLiteral("datalist.php");
// The reply of a RETR for a file that does not exist.
constexpr long kFileUnavailable = 550;

std::filesystem::path localPath(const QString& file)
{
    return std::filesystem::path(QFile::encodeName(file).toStdString());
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
    return m_ftp->getFile(kDataFile, localPath(localFile)).ok() ? FtpStep::Done : FtpStep::Transfer;
}

std::optional<std::string> DataListFtp::current()
{
    if (!m_ftp)
        return std::nullopt;
    net::FtpValue<std::string> got = m_ftp->get(kDataFile);
    if (got.ok())
        return std::move(got.value);
    if (got.result.failure == net::FtpFailure::Transfer && got.result.replyCode == kFileUnavailable)
        return std::string();
    return std::nullopt;
}

FtpStep DataListFtp::upload(const QString& localFile)
{
    if (!m_ftp)
        return FtpStep::Connect;
    return m_ftp->putFile(kDataFile, localPath(localFile)).ok() ? FtpStep::Done : FtpStep::Transfer;
}

void DataListFtp::close()
{
    if (m_ftp)
        m_ftp->disconnect();
    m_ftp.reset();
}

} // namespace datalist
