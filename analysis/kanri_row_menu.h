// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QPoint;
class QTreeWidget;
class QrCodeDialog;
class ScriptClient;
class TfrmMain;
class VisitorsDialog;

// The context menu of a row of the data list LvKanri: "QRコード" shows the code of the row's
// short URL, "参照元・ブラウザ" fetches its access log once and shows where its visitors came
// from. The menu opens over a row, which becomes the current row. The window, the client and
// the dialogs outlive it.
class KanriRowMenu final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KanriRowMenu)

public:
    KanriRowMenu(TfrmMain& window, ScriptClient& client, QrCodeDialog& qrDialog, VisitorsDialog& visitors);
    ~KanriRowMenu() override;

public slots:
    void LvKanriContextPopup(const QPoint& position);
    void mnuQRCodeClick();
    void mnuVisitorsClick();

private:
    TfrmMain& m_window;
    ScriptClient& IdHTTP1;
    QrCodeDialog& m_qrDialog;
    VisitorsDialog& m_visitors;
    QTreeWidget* LvKanri = nullptr;
    QMenu* m_menu = nullptr;
    QAction* mnuQRCode = nullptr;
    QAction* mnuVisitors = nullptr;
};
