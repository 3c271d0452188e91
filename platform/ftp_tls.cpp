// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/ftp_tls.h"

#include "platform/curl_handle.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <openssl/bio.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace net {

namespace {

// Verifies an FTPS server's certificate with OpenSSL inside the handshake and describes a refused
// one for the user. useTlsCheck turns libcurl's own checks off and registers prepareContext, which
// installs verifyChain on the TLS context. verifyChain accepts a certificate that passes the chain
// and host check or carries the pinned fingerprint; otherwise it fills the refused peer and ends
// the handshake. The TlsCheck is shared by address through all these callbacks, so it must outlive
// the transfers. The helpers turn OpenSSL's names, times and certificates into strings, empty on
// failure.
std::string printed(int (*print)(BIO*, const void*), const void* value)
{
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio)
        return {};
    std::string text;
    if (print(bio, value) > 0) {
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        // data points into the BIO's own buffer, so the text is copied before BIO_free.
        text.assign(data, static_cast<size_t>(size));
    }
    BIO_free(bio);
    return text;
}

// Taking ASN1_STRFLGS_ESC_MSB out of the flags leaves bytes above 127 unescaped, so a Japanese
// name stays readable.
std::string nameText(const X509_NAME* name)
{
    return printed(
        [](BIO* bio, const void* value) {
            return X509_NAME_print_ex(
                bio, static_cast<const X509_NAME*>(value), 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB);
        },
        name);
}

std::string timeText(const ASN1_TIME* time)
{
    return printed(
        [](BIO* bio, const void* value) {
            return ASN1_TIME_print(bio, static_cast<const ASN1_TIME*>(value));
        },
        time);
}

std::string fingerprintOf(X509* certificate)
{
    // With a null pointer i2d_X509 allocates the buffer itself, and OPENSSL_free has to release
    // it.
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate, &der);
    if (length <= 0)
        return {};
    const QByteArray digest
        = QCryptographicHash::hash(QByteArrayView(der, length), QCryptographicHash::Sha256);
    OPENSSL_free(der);
    // Digest bytes 0A FF become "0A:FF". Pins are stored and compared as this exact text, so
    // another form would no longer match those already saved.
    return digest.toHex(':').toUpper().toStdString();
}

bool isAddress(const std::string& host)
{
    ASN1_OCTET_STRING* address = a2i_IPADDRESS(host.c_str());
    if (!address)
        return false;
    ASN1_OCTET_STRING_free(address);
    return true;
}

// OpenSSL calls this in place of its own verification, so it has to run X509_verify_cert itself.
// Returning 1 continues the handshake, 0 ends it.
int verifyChain(X509_STORE_CTX* store, void* argument)
{
    auto* check = static_cast<TlsCheck*>(argument);
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(store);
    // An address such as "[::1]" loses its brackets, which the address parser does not take.
    std::string host = check->host;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    // An address is matched against the certificate's IP entries, a name against its DNS names.
    // This must be set before X509_verify_cert, which then makes the host part of its verdict.
    if (isAddress(host))
        X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
    else
        X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());

    const bool verified = X509_verify_cert(store) == 1;
    // Without a certificate there is nothing to show: refused.kind stays None, and trustAsked asks
    // nothing for that.
    X509* leaf = X509_STORE_CTX_get0_cert(store);
    if (verified || !leaf)
        return verified ? 1 : 0;
    const std::string fingerprint = fingerprintOf(leaf);
    // A matching pin overrides whatever made the verification fail, be it issuer, host or date.
    // The test for empty keeps a fingerprint that could not be computed from matching an unset
    // pin. The error is reset so that the connection's verify result agrees with the acceptance.
    if (!check->pinned.empty() && fingerprint == check->pinned) {
        X509_STORE_CTX_set_error(store, X509_V_OK);
        return 1;
    }
    FtpPeer& peer = check->refused;
    peer.kind = FtpPeer::Kind::Certificate;
    peer.fingerprint = fingerprint;
    peer.subject = nameText(X509_get_subject_name(leaf));
    peer.issuer = nameText(X509_get_issuer_name(leaf));
    peer.notBefore = timeText(X509_get0_notBefore(leaf));
    peer.notAfter = timeText(X509_get0_notAfter(leaf));
    peer.reason = X509_verify_cert_error_string(X509_STORE_CTX_get_error(store));
    return 0;
}

CURLcode prepareContext(CURL*, void* context, void* argument)
{
    auto* ssl = static_cast<SSL_CTX*>(context);
    // libcurl's own check is off (it would end the handshake before the certificate can be
    // shown); this one replaces it and must make a failed check end the handshake.
    SSL_CTX_set_verify(ssl, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_default_verify_paths(ssl);
    SSL_CTX_set_cert_verify_callback(ssl, &verifyChain, argument);
    return CURLE_OK;
}

} // namespace

// These options belong together: with libcurl's two checks off, the context callback is what has
// the certificate checked.
void useTlsCheck(CurlEasy& easy, TlsCheck& check)
{
    check.refused = {};
    easy.set(CURLOPT_SSL_VERIFYPEER, 0L, "CURLOPT_SSL_VERIFYPEER");
    easy.set(CURLOPT_SSL_VERIFYHOST, 0L, "CURLOPT_SSL_VERIFYHOST");
    easy.set(CURLOPT_SSL_CTX_FUNCTION, &prepareContext, "CURLOPT_SSL_CTX_FUNCTION");
    easy.set(CURLOPT_SSL_CTX_DATA, static_cast<void*>(&check), "CURLOPT_SSL_CTX_DATA");
}

} // namespace net
