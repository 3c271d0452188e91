// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QWidget>

#include <memory>

class QPushButton;
class QTreeWidget;

namespace Ui {
class ServerTab;
}

// The page "サーバー登録" (TabSheet2): the server list LvItiran and its buttons. The main window
// fills the list (Load_List); the registry attaches the buttons' handlers.
class ServerTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerTab)

public:
    explicit ServerTab(QWidget* parent = nullptr);
    ~ServerTab() override;

    QTreeWidget* LvItiran() const;
    QPushButton* bToroku() const;
    QPushButton* bSvEdit() const;
    QPushButton* bCheck() const;
    QPushButton* bSvDel() const;
    QPushButton* bUP() const;
    QPushButton* bDOWN() const;
    QPushButton* bOut() const;

private:
    std::unique_ptr<Ui::ServerTab> ui;
};
