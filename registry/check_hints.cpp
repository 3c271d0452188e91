// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "registry/check_hints.h"

#include "platform/ftp.h"
#include "platform/ftp_text.h"
#include "platform/text_trim.h"

namespace registry {

bool offersFtps(const ServerEntry& server, const net::FtpOptions& options)
{
    const QString host = text::plainTrimmed(server.ftpHost);
    if (host.isEmpty())
        return false;
    net::FtpSettings settings;
    settings.transport = net::FtpTransport::Ftps;
    settings.readTimeout = options.timeout;
    net::FtpClient probe(settings);
    const int port = options.port > 0 ? options.port : net::standardPort(net::FtpTransport::Ftps);
    const net::FtpEndpoint endpoint = net::splitFtpHost(host.toStdString(), port);
    const net::FtpResult result
        = probe.connect(endpoint.host, endpoint.port, net::ftpBytes(text::plainTrimmed(server.ftpUser)),
            net::ftpBytes(text::plainTrimmed(server.ftpPassword)));
    probe.disconnect();
    switch (result.failure) {
    case net::FtpFailure::None:
    case net::FtpFailure::Untrusted: // TLS is there; its certificate is asked about when it is used
    case net::FtpFailure::Login: // refused after AUTH TLS
        return true;
    default:
        return false;
    }
}

} // namespace registry
