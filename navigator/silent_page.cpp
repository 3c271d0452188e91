// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/silent_page.h"

#include <QWebEngineCertificateError>

SilentPage::SilentPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    // A page with a certificate that does not check out is never shown, whatever it is.
    connect(this, &QWebEnginePage::certificateError, this,
        [](QWebEngineCertificateError error) { error.rejectCertificate(); });
}

SilentPage::~SilentPage() = default;

QWebEnginePage* SilentPage::createWindow(WebWindowType)
{
    return newWindow ? newWindow() : nullptr;
}

bool SilentPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (isMainFrame && beforeNavigate)
        beforeNavigate(url);
    return true;
}

void SilentPage::javaScriptAlert(const QUrl&, const QString&) { }

bool SilentPage::javaScriptConfirm(const QUrl&, const QString&)
{
    return false;
}

bool SilentPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    return false;
}
