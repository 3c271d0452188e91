// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QWebEnginePage>

#include <functional>

// A page of the navigator's views in silent mode: the page's own dialogs (alert, confirm,
// prompt) are suppressed, and a certificate error is never accepted. New windows and
// navigations are handed to the owner's handlers.
class SilentPage final : public QWebEnginePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SilentPage)

public:
    SilentPage(QWebEngineProfile* profile, QObject* parent);
    ~SilentPage() override;

    // The page in which a new window opens; without a handler no window opens.
    std::function<QWebEnginePage*()> newWindow;
    // Told of every navigation before it starts; the navigation always goes on.
    std::function<void(const QUrl&)> beforeNavigate;

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
        QString* result) override;
};
