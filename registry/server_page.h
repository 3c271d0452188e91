// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>

class QTreeWidget;
class ScriptClient;
class TfrmMain;
class TfrmSub1;

// The behaviour of the page "サーバー登録" (ServerTab): the handlers of its buttons (register,
// edit, check, delete, move up and down, CSV export). Every operation works on the first
// selected row of LvItiran in list order. Owned by the page.
class ServerPage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerPage)

public:
    // client is the main window's script client, shared with every server operation; the
    // registration dialog is given it too.
    ServerPage(TfrmMain& main, TfrmSub1& registration, ScriptClient& client);
    ~ServerPage() override;

public slots:
    void bTorokuClick();
    void bSvEditClick();
    void bCheckClick();
    void bSvDelClick();
    void bUPClick();
    void bDOWNClick();
    void bOutClick();

private:
    // The first selected row in list order, or -1.
    int currentRow() const;
    // The common precondition of edit, check and delete; false after its message.
    bool haveCurrentRow();
    void moveCurrentRow(bool up);

    TfrmMain& m_main;
    TfrmSub1& m_registration;
    ScriptClient& m_client;
    QTreeWidget* m_list = nullptr;
};
