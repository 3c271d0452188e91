// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>

class QTabBar;
class QTabWidget;
class TfrmMain;

// Keeps the user on the sub-tab "短縮データ管理" while a downloaded copy waits for upload: the
// tab changes of the two page controls that the user asks for (a click, the wheel or a key on
// the tabs, Ctrl+Tab) are refused with a message. The program's own page switches pass.
class PageGuards final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageGuards)

public:
    explicit PageGuards(TfrmMain& window);
    ~PageGuards() override;

    // The page control holding "短縮処理" and "短縮データ管理", and the main one.
    void PageControl2Changing(bool& allowChange);
    void PageControl1Changing(bool& allowChange);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool uploadPendingOnDataPage() const;
    // Whether the event would change the page of `pages`, coming through its tab bar or itself.
    bool changesPage(QTabWidget& pages, QObject* watched, QEvent* event) const;

    TfrmMain& m_window;
    QTabWidget* PageControl1 = nullptr;
    QTabWidget* PageControl2 = nullptr;
};
