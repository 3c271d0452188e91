// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class NavigatorPage;
class QPushButton;
class QLineEdit;
class QTabWidget;

namespace navigator {

// bLogin "オートログイン": logs the user in to the service of the selected tab in the main view,
// with the primitives of the navigator page.
class AutoLogin final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AutoLogin)

public:
    explicit AutoLogin(NavigatorPage& page);
    ~AutoLogin() override;

public slots:
    void bLoginClick();

private:
    void login_proc01();
    void login_proc02();
    void login_proc03();
    void login_proc04();
    void login_proc05();
    void login_proc06();
    void login_proc07();
    void login_proc08();

    // A8.net and Moba8: log out, load the top page, fill, click, look for the logout link.
    void logoutFirstLogin(const QString& host, const QString& buttonType, const QString& buttonName);
    // The ID and the password into their inputs, only while the main view shows a page of
    // "https://" + host; false (nothing filled) on any other page.
    bool fillLogin(const QString& host, const QString& idType, const QString& idName, const QString& id,
        const QString& passwordName, const QString& password);
    // The page source; an error leaves the text as it was.
    void readSource(QByteArray& source);
    void fail();
    QString idText() const;
    QString passwordText() const;
    QString trimmedId() const;
    QString trimmedPassword() const;

    NavigatorPage& m_page;
    QTabWidget* PageControl4 = nullptr;
    QPushButton* bLogin = nullptr;
    // The service of the running procedure, chosen at the click.
    int m_service = 0;
    // "ログインできません." has been shown for the running procedure.
    bool m_failShown = false;
};

} // namespace navigator
