// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QPoint;
class QTreeView;
class TfrmMain;

// What the entries of the row menu open. The dialogs belong to other subsystems, so whoever
// creates the windows gives them here.
struct KanriRowActions
{
    // Shows the QR code of the current row's short URL.
    std::function<void(const QString& shortUrl)> showQrCode;
    // Fetches the current row's access log and shows where its visitors came from. setBusy(true)
    // once the server is asked, setBusy(false) after a refusal; the menu ends the busy state after.
    std::function<void(const std::function<void(bool busy)>& setBusy)> showVisitors;
    // The link check's mark of the row with that short URL can be dismissed, and dismisses it
    // for the row's present target.
    std::function<bool(const QString& shortUrl)> warningShown;
    std::function<void(const QString& shortUrl, const QString& target)> dismissWarning;
};

// The context menu of a row of the data list LvKanri: "QRコード" shows the code of the row's
// short URL, "参照元・ブラウザ" fetches its access log once and shows where its visitors came
// from, "この警告を無視" dismisses the link check's mark of the row until its target changes. The
// menu opens over a row, which becomes the current row. The window outlives it.
class KanriRowMenu final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KanriRowMenu)

public:
    KanriRowMenu(TfrmMain& window, KanriRowActions actions);
    ~KanriRowMenu() override;

public slots:
    void LvKanriContextPopup(const QPoint& position);
    void mnuQRCodeClick();
    void mnuVisitorsClick();
    void mnuIgnoreWarningClick();

private:
    TfrmMain& m_window;
    KanriRowActions m_actions;
    QTreeView* LvKanri = nullptr;
    QMenu* m_menu = nullptr;
    QAction* mnuQRCode = nullptr;
    QAction* mnuVisitors = nullptr;
    QAction* mnuIgnoreWarning = nullptr;
};
