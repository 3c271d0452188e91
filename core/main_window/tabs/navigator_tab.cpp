// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/main_window/tabs/navigator_tab.h"

#include "ui_navigator_tab.h"

#include "core/widgets/password_mask.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QQuickWidget>
#include <QStyle>

NavigatorTab::NavigatorTab(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::NavigatorTab>())
{
    ui->setupUi(this);
    m_idBoxes = { ui->eITid, ui->eICid, ui->eAMid, ui->eA8id, ui->eYAid, ui->eM8id, ui->eATid, ui->eMZid };
    m_passwordBoxes = { ui->eITpass, ui->eICpass, ui->eAMpass, ui->eA8pass, ui->eYApass, ui->eM8pass,
        ui->eATpass, ui->eMZpass };

    // Yahoo! Auctions and Moba8 keep their pages (the service index counts them) but are not shown.
    ui->PageControl4->setTabVisible(ui->PageControl4->indexOf(ui->TabSheet13), false);
    ui->PageControl4->setTabVisible(ui->PageControl4->indexOf(ui->TabSheet14), false);
    for (CBEditEx* edit : m_idBoxes)
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    for (CBEditEx* edit : m_passwordBoxes)
        widgets::maskWithStars(*edit);

    // The browser views, made the first time this page shows, draw through a Qt Quick scene (on
    // OpenGL where the platform has it). A window takes the kind of its native surface from its
    // children when it is first created; made later, the views would make it replace its native
    // window (the whole window flickers). This child of the same kind, never shown, gives the
    // window that kind from the start.
    auto* const surfaceKind = new QQuickWidget(this);
    surfaceKind->setObjectName(QStringLiteral("browserSurfaceKind"));
    surfaceKind->hide();

    // Stands for the navigator's page until the navigator puts its browser views in.
    QPalette blank = ui->WebBrowser1->palette();
    blank.setColor(QPalette::Window, Qt::white);
    ui->WebBrowser1->setPalette(blank);
    ui->bBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    ui->bGo->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    ui->bRef->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ui->bStop->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));

    // Under the buttons: a thin bar while a page loads, and the auto-login's state beside it.
    auto* const row = new QHBoxLayout;
    m_loadProgress = new QProgressBar(ui->Panel5);
    m_loadProgress->setObjectName(QStringLiteral("pbLoad"));
    m_loadProgress->setRange(0, 100);
    m_loadProgress->setTextVisible(false);
    m_loadProgress->setFixedHeight(6);
    m_loadProgress->hide();
    m_loginState = new QLabel(ui->Panel5);
    m_loginState->setObjectName(QStringLiteral("lLoginState"));
    row->addWidget(m_loginState);
    row->addWidget(m_loadProgress, 1);
    ui->vbox12->addLayout(row);
}

NavigatorTab::~NavigatorTab() = default;

QTabWidget* NavigatorTab::PageControl4() const
{
    return ui->PageControl4;
}

CBEditEx* NavigatorTab::eURL() const
{
    return ui->eURL;
}

QToolButton* NavigatorTab::bBack() const
{
    return ui->bBack;
}

QToolButton* NavigatorTab::bGo() const
{
    return ui->bGo;
}

QToolButton* NavigatorTab::bRef() const
{
    return ui->bRef;
}

QToolButton* NavigatorTab::bStop() const
{
    return ui->bStop;
}

QPushButton* NavigatorTab::bLogin() const
{
    return ui->bLogin;
}

QPushButton* NavigatorTab::bGetUrl() const
{
    return ui->bGetUrl;
}

QWidget* NavigatorTab::WebBrowser1() const
{
    return ui->WebBrowser1;
}

QWidget* NavigatorTab::WebBrowser2() const
{
    return ui->WebBrowser2;
}

QWidget* NavigatorTab::WebBrowser3() const
{
    return ui->WebBrowser3;
}
