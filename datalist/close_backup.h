// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>

class LinkCheck;
class ScriptClient;
class TfrmMain;

// The backup offered when the main window closes: asks, and on Yes has the server copy its data
// list to its backup file. Sees the window's close before the window does; the window, the
// script client and the link check outlive it.
class CloseBackup final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloseBackup)

public:
    CloseBackup(TfrmMain& window, ScriptClient& client, LinkCheck& linkCheck);
    ~CloseBackup() override;

    void FormClose();
    // True when the server reports the copy made.
    bool ServerBackUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Offer
    {
        NotYet,
        Asking, // the question or the backup is under way
        Made, // this close goes on without asking again
    };

    void setBackupControls(bool enabled);

    TfrmMain& m_window;
    ScriptClient& IdHTTP1;
    LinkCheck& m_linkCheck;
    Offer m_offer = Offer::NotYet;
};
