// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/data_list_ftp.h"

#include "datalist/rules/kanri_row.h"
#include "platform/ftp.h"
#include "platform/ftp_text.h"
#include "platform/text_trim.h"

#include <QFile>

#include <filesystem>

namespace datalist {

namespace {

const std::string kDataFile = "datalist.php";
// The reply of a RETR for a file that does not exist.
constexpr long kFileUnavailable = 550;

std::filesystem::path localPath(const QString& file)
{
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

} // namespace

DataListFtp::DataListFtp(const DataListFtpSettings& settings)
    : m_settings(settings)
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

    net::FtpSettings settings;
    settings.readTimeout = m_settings.timeout;
    m_ftp = std::make_unique<net::FtpClient>(settings);
    const net::FtpEndpoint endpoint = net::splitFtpHost(host.toStdString(), m_settings.port);
    if (!m_ftp->connect(endpoint.host, endpoint.port, net::ftpBytes(user), net::ftpBytes(password)).ok())
        return FtpStep::Connect;
    if (!m_ftp->changeDir(net::ftpBytes(m_path)).ok())
        return FtpStep::Directory;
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
