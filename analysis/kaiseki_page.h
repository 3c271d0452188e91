// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>

class ScriptClient;
class TfrmKaiseki;
class TfrmMain;

// The button "時系列アクセス数" of the data page: fetches the access log of the current row once
// and shows it hour by hour in the graph window. The window, the client and the graph outlive it.
class KaisekiPage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KaisekiPage)

public:
    KaisekiPage(TfrmMain& window, ScriptClient& client, TfrmKaiseki& graph);
    ~KaisekiPage() override;

public slots:
    void bKaisekiClick();

private:
    TfrmMain& m_window;
    ScriptClient& IdHTTP1;
    TfrmKaiseki& frmKaiseki;
};
