// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QWidget>

#include <array>
#include <cstddef>
#include <memory>

class CBEditEx;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace Ui {
class NavigatorTab;
}

// The page "ASPナビゲーター" (TabSheet5): the service pages of PageControl4 with their login boxes,
// the address box and browser buttons of Panel5, and the placeholders WebBrowser1 to
// WebBrowser3 that the navigator replaces by its browser views when the page first shows.
class NavigatorTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigatorTab)

public:
    static constexpr std::size_t kServiceCount = 8;

    explicit NavigatorTab(QWidget* parent = nullptr);
    ~NavigatorTab() override;

    QTabWidget* PageControl4() const;
    CBEditEx* eURL() const;
    QToolButton* bBack() const;
    QToolButton* bGo() const;
    QToolButton* bRef() const;
    QToolButton* bStop() const;
    QPushButton* bLogin() const;
    QPushButton* bGetUrl() const;
    QWidget* WebBrowser1() const;
    QWidget* WebBrowser2() const;
    QWidget* WebBrowser3() const;
    // The main view's load under way (hidden while nothing loads) and what the auto-login is
    // doing (empty while idle).
    QProgressBar* loadProgress() const { return m_loadProgress; }
    QLabel* loginState() const { return m_loginState; }

    // The login ID and password boxes of the service at that page of PageControl4.
    CBEditEx* idBox(std::size_t service) const { return m_idBoxes.at(service); }
    CBEditEx* passwordBox(std::size_t service) const { return m_passwordBoxes.at(service); }

private:
    std::unique_ptr<Ui::NavigatorTab> ui;
    std::array<CBEditEx*, kServiceCount> m_idBoxes {};
    std::array<CBEditEx*, kServiceCount> m_passwordBoxes {};
    QProgressBar* m_loadProgress = nullptr;
    QLabel* m_loginState = nullptr;
};
