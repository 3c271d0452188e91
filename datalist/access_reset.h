// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>

class ScriptClient;
class TfrmMain;

// The button "アクセス初期化" of the data page: asks the server to empty the access log of the
// current row and shows its count as 0. The window and the script client outlive it.
class AccessReset final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccessReset)

public:
    AccessReset(TfrmMain& window, ScriptClient& client);
    ~AccessReset() override;

public slots:
    void bLOGDELClick();

private:
    TfrmMain& m_window;
    ScriptClient& IdHTTP1;
};
