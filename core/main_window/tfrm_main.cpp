// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/main_window/tfrm_main.h"

#include "ui_tfrm_main.h"

#include "core/files/category_list.h"
#include "core/files/server_list.h"
#include "core/main_window/server_rows.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tabs/kanri_model.h"
#include "core/main_window/tabs/navigator_tab.h"
#include "core/main_window/tabs/server_tab.h"
#include "core/main_window/tabs/shorten_tab.h"
#include "core/settings/settings_store.h"
#include "core/shared/messages.h"
#include "platform/blocking_call.h"
#include "platform/clock.h"
#include "platform/private_folder.h"
#include "platform/prompts.h"
#include "platform/qt_prompts.h"
#include "platform/secret.h"
#include "platform/transfer_limits.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

static_assert(settings::kServiceCount == NavigatorTab::kServiceCount, "one login page per service");

// How often a put-off close looks again whether the request is over.
constexpr int kCloseRetryMs = 100;

const char16_t kDropUnsavedCopy[] = u"未更新の変更があります。破棄しますか？";

QString text16(const char16_t* value)
{
    return QString::fromUtf16(value);
}

// Tab sizes of the two outer page controls (a longer caption widens its tab rather than being
// cut), and grid lines for the report-view lists.
const char* const kStyleSheet = R"(
QTabWidget#PageControl1 > QTabBar::tab { height: 24px; min-width: 150px; }
QTabWidget#PageControl2 > QTabBar::tab { height: 20px; min-width: 100px; }
QTreeView#LvKanri::item, QTreeWidget#LvItiran::item {
    border-right: 1px solid palette(midlight); border-bottom: 1px solid palette(midlight);
}
/* With a border of its own an item no longer gets the style's selection colours. */
QTreeView#LvKanri::item:selected, QTreeWidget#LvItiran::item:selected {
    background: palette(highlight); color: palette(highlighted-text);
}
)";

} // namespace

TfrmMain::TfrmMain(const MainWindowContext& context, QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfrmMain>())
    , m_workingFolder(QDir(context.workingFolder).absolutePath())
    , m_clock(context.clock ? context.clock : &systemClock())
{
    ui->setupUi(this);

    if (context.settings) {
        m_settings = context.settings;
    } else {
        m_ownSettings = std::make_unique<settings::SettingsStore>();
        m_settings = m_ownSettings.get();
    }
    if (context.prompts) {
        m_prompts = context.prompts;
    } else {
        // File dialogs start where the user last chose that kind of file.
        m_ownPrompts = std::make_unique<prompts::QtPrompts>(this, m_settings);
        m_prompts = m_ownPrompts.get();
    }

    setUpControls();
    FormCreate();
    // However the size is asked for (a stored size, the window system), no control slides under
    // another: the layout's own minimum, fixed before the first show.
    setMinimumSize(minimumSizeHint());
    // Typing at once goes to the long URL: the program opens on the shortening page.
    shortenTab().eOrgURL()->setFocus(Qt::OtherFocusReason);
}

TfrmMain::~TfrmMain()
{
    FormDestroy();
}

ServerTab& TfrmMain::serverTab() const
{
    return *ui->TabSheet2;
}

NavigatorTab& TfrmMain::navigatorTab() const
{
    return *ui->TabSheet5;
}

QTimer& TfrmMain::TimerTimeout() const
{
    return *m_TimerTimeout;
}

QTimer& TfrmMain::TimKansi() const
{
    return *m_TimKansi;
}

QTimer& TfrmMain::timerSup() const
{
    return *m_timerSup;
}

ClickLabel* TfrmMain::lblVer() const
{
    return ui->lblVer;
}

DataTab& TfrmMain::dataTab() const
{
    return *ui->TabSheet4;
}

ShortenTab& TfrmMain::shortenTab() const
{
    return *ui->TabSheet3;
}

QComboBox* TfrmMain::cboSelectSV() const
{
    return ui->cboSelectSV;
}

QPushButton* TfrmMain::bCSV() const
{
    return ui->bCSV;
}

QPushButton* TfrmMain::SpeedButton11() const
{
    return ui->SpeedButton11;
}

QTabWidget* TfrmMain::PageControl1() const
{
    return ui->PageControl1;
}

QTabWidget* TfrmMain::PageControl2() const
{
    return ui->PageControl2;
}

void TfrmMain::showShorteningPage()
{
    ui->PageControl1->setCurrentIndex(0);
    ui->PageControl2->setCurrentIndex(0);
}

QTreeWidget& TfrmMain::serverList() const
{
    return *ui->TabSheet2->LvItiran();
}

QString TfrmMain::workPath(const QString& relative) const
{
    return QDir(m_workingFolder).filePath(relative);
}

void TfrmMain::setUpControls()
{
    setStyleSheet(QString::fromLatin1(kStyleSheet));

    m_TimerTimeout = new QTimer(this);
    m_TimerTimeout->setObjectName(QStringLiteral("TimerTimeout"));
    m_TimerTimeout->setInterval(60000);
    m_TimKansi = new QTimer(this);
    m_TimKansi->setObjectName(QStringLiteral("TimKansi"));
    m_TimKansi->setInterval(1000);
    m_TimKansi->start();
    // Fires once as soon as the message loop runs; switching itself off is the single shot.
    m_timerSup = new QTimer(this);
    m_timerSup->setObjectName(QStringLiteral("timerSup"));
    m_timerSup->setInterval(1);
    m_timerSup->setSingleShot(true);

    connect(ui->bEND, &QPushButton::clicked, this, &TfrmMain::bENDClick);
    connect(ui->lblVer, &ClickLabel::doubleClicked, this, &TfrmMain::lblVerDblClick);
    connect(shortenTab().SpeedButton2(), &QPushButton::clicked, this, &TfrmMain::SpeedButton1Click);
    connect(shortenTab().SpeedButton3(), &QPushButton::clicked, this, &TfrmMain::SpeedButton3Click);
    // activated comes from the user only; the rebuilds of combdouki do not count as a change.
    connect(ui->cboSelectSV, &QComboBox::activated, this, &TfrmMain::cboSelectSVChange);
    connect(shortenTab().bOpenServers(), &QPushButton::clicked, this,
        [this] { ui->PageControl1->setCurrentWidget(ui->TabSheet2); });
}

void TfrmMain::FormCreate()
{
    // The keyboard routing for the navigator's browser is installed by the navigator itself.
    m_timerSup->stop();
    silentCheck = false;
    const QDir folder(m_workingFolder);
    files::makePrivateFolder(folder.filePath(QStringLiteral("etc")));
    files::makePrivateFolder(folder.filePath(QStringLiteral("data")));
    Dsp_Form();
    Load_List();
    Read_ini();
    loadCategories();
    tellUnreadablePasswords();
    stopRequest = false;
    loginActive = false;
    // The navigator attaches its browser handlers when it is wired to this window.
    m_timerSup->start();
}

void TfrmMain::FormDestroy()
{
    Save_List();
    Save_ini();
}

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focused = focusWidget();
    // Push and tool buttons only: a check box or radio button is no command to run.
    auto* button = qobject_cast<QAbstractButton*>(focused);
    const bool command = qobject_cast<QPushButton*>(focused) || qobject_cast<QToolButton*>(focused);
    if (enter && command && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && !event->isAutoRepeat() && button->isEnabled() && button->isVisible()) {
        event->accept();
        button->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // A list upload is let finish or fail first: cancelled part way, the server could keep a cut
    // list. The close comes back once the upload's handler has returned.
    if (storeUnderWay()) {
        event->ignore();
        QTimer::singleShot(kCloseRetryMs, this, &QWidget::close);
        return;
    }
    // A close box pressed while a request runs ends the request; the close itself waits until
    // the handler that waited for it has returned, so that nothing is taken from under it.
    if (net::blockingCallUnderWay()) {
        event->ignore();
        net::cancelTransfers();
        QTimer::singleShot(kCloseRetryMs, this, &QWidget::close);
        return;
    }
    // The close goes on (the backup question of the data page comes here with its own work), so
    // its own requests run again.
    net::resumeTransfers();
    event->accept();
}

void TfrmMain::Dsp_Form()
{
    ui->cboSelectSV->clear();
    m_selectorIndex = -1;
    serverList().clear();
    dataTab().kanri().clear();

    shortenTab().eOrgURL()->clear();
    shortenTab().eTinyString()->clear();
    shortenTab().eBiko()->clear();
    shortenTab().eTinyURL()->clear();
    dataTab().eKensaku()->clear();
    shortenTab().chkTargetBlank()->setChecked(false);
    dataTab().chkTargetBlank2()->setChecked(false);
    dataTab().rdoCmode1()->setChecked(true);

    dataTab().bDL()->setEnabled(true);
    dataTab().bEdit()->setEnabled(true);
    dataTab().bUL()->setEnabled(false);
    dataTab().bTeisi()->setEnabled(false);
    holdRowButtonsWithoutRows();

    const NavigatorTab& navigator = navigatorTab();
    navigator.eURL()->setText(QStringLiteral("http://"));
    for (std::size_t i = 0; i < NavigatorTab::kServiceCount; ++i) {
        navigator.idBox(i)->clear();
        navigator.passwordBox(i)->clear();
    }

    // A long tag breaks at the box edge, not only between words.
    for (QPlainTextEdit* tag : { shortenTab().memTag1(), shortenTab().memTag2() }) {
        tag->clear();
        tag->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        tag->setWordWrapMode(QTextOption::WrapAnywhere);
    }

    dataTab().chkUseFTP()->setChecked(true);
    dataTab().chkUseFTP()->setEnabled(false);
    // Ticked but greyed would read as broken without a word why.
    dataTab().chkUseFTP()->setToolTip(shared::msg::ftpModeFixed.toString());

    for (QTabWidget* pages :
        { ui->PageControl1, ui->PageControl2, shortenTab().PageControl3(), navigator.PageControl4() })
        pages->setCurrentIndex(0);

    for (QLabel* progress : { dataTab().lblChkUrlCaption(), dataTab().lblChkUrl(),
             dataTab().lblNoLinkCntCaption(), dataTab().lblNoLinkCnt() })
        progress->hide();
}

void TfrmMain::Dsp_NotStytoku()
{
    dataTab().kanri().clear();
    dataTab().bDL()->setEnabled(true);
    dataTab().bEdit()->setEnabled(false);
    dataTab().bDEL()->setEnabled(false);
    dataTab().bUL()->setEnabled(false);
    holdRowButtonsWithoutRows();
    emit dataCopyDropped();
}

void TfrmMain::holdRowButtonsWithoutRows()
{
    if (dataTab().kanri().count() > 0)
        return;
    for (QPushButton* button : { dataTab().bEdit(), dataTab().bDEL(), dataTab().bUE(), dataTab().bSITA() })
        button->setEnabled(false);
}

bool TfrmMain::mayDropDataCopy()
{
    if (!m_unsavedCopy || !m_unsavedCopy())
        return true;
    prompts::Question question { QString::fromUtf16(kDropUnsavedCopy) };
    question.defaultNo = true;
    return prompts().ask(question);
}

bool TfrmMain::dropDataCopy()
{
    if (!mayDropDataCopy())
        return false;
    Dsp_NotStytoku();
    return true;
}

void TfrmMain::endForUpdate()
{
    m_endingWithoutQuestions = true;
    QCoreApplication::quit();
}

TfrmMain::StoreUnderWay::StoreUnderWay(TfrmMain& window)
    : m_window(window)
{
    ++m_window.m_stores;
}

TfrmMain::StoreUnderWay::~StoreUnderWay()
{
    --m_window.m_stores;
}

std::vector<ServerEntry> TfrmMain::serverEntries() const
{
    std::vector<ServerEntry> entries;
    const int count = serverList().topLevelItemCount();
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        entries.push_back(server_rows::entryOf(*serverList().topLevelItem(i)));
    return entries;
}

void TfrmMain::Load_List()
{
    serverList().clear();
    const files::ServerListLoad loaded = files::loadServerList(m_workingFolder);
    if (loaded.exists) {
        for (const ServerEntry& entry : loaded.entries)
            serverList().addTopLevelItem(server_rows::makeRow(entry));
        combdouki();
    }
    showNoServerHint();
    m_loadWasDamaged = loaded.damaged();
    m_damagedLoad = m_loadWasDamaged ? loaded.entries : std::vector<ServerEntry> {};
    m_unreadableServers = loaded.unreadablePasswords;
    if (!loaded.report.ok())
        prompts().message(loaded.report.message());
}

void TfrmMain::Save_List()
{
    const std::vector<ServerEntry> entries = serverEntries();
    // Until the user restores or changes the list, a damaged file and the backup stay as they are.
    if (m_loadWasDamaged && entries == m_damagedLoad)
        return;
    const files::SaveResult saved = files::saveServerList(m_workingFolder, entries);
    if (!saved.ok()) {
        prompts().message(saved.error);
        return;
    }
    m_loadWasDamaged = false;
    m_damagedLoad.clear();
}

void TfrmMain::tellUnreadablePasswords()
{
    if (m_unreadableServers.isEmpty() && m_unreadableServices.isEmpty())
        return;
    QString text = QStringLiteral("保存されているパスワードを読めませんでした. ") + secret::unreadableReason()
        + QStringLiteral("\n次のパスワードは入力し直すまで使えません. 保存されている形のまま残すので, "
                         "元の鍵ファイルを戻せば読めるようになります.");
    if (!m_unreadableServers.isEmpty())
        text += QStringLiteral("\nサーバー: ") + m_unreadableServers.join(QStringLiteral(", "));
    if (!m_unreadableServices.isEmpty())
        text += QStringLiteral("\nサービス: ") + m_unreadableServices.join(QStringLiteral(", "));
    prompts().message(text);
}

void TfrmMain::combdouki()
{
    QComboBox* selector = ui->cboSelectSV;
    const int previous = selector->currentIndex();
    const QSignalBlocker rebuilding(selector);
    selector->clear();
    const int count = serverList().topLevelItemCount();
    for (int i = 0; i < count; ++i)
        selector->addItem(serverList().topLevelItem(i)->data(0, Qt::UserRole).toString());
    selector->setCurrentIndex(files::selectorPositionAfterRebuild(previous, count));
    m_selectorIndex = selector->currentIndex();
    showNoServerHint();
}

void TfrmMain::showNoServerHint()
{
    // Without a server nothing on the page works: the hint leads to where one is registered.
    shortenTab().showNoServerHint(serverList().topLevelItemCount() == 0);
}

void TfrmMain::cboSelectSVChange()
{
    const int index = ui->cboSelectSV->currentIndex();
    if (index == m_selectorIndex)
        return;
    if (!mayDropDataCopy()) {
        // The copy stays, and with it the server it came from.
        const QSignalBlocker keeping(ui->cboSelectSV);
        ui->cboSelectSV->setCurrentIndex(m_selectorIndex);
        return;
    }
    m_selectorIndex = index;
    Dsp_NotStytoku();
}

void TfrmMain::Read_ini()
{
    const settings::ReadResult read = m_settings->read();
    const settings::Values& values = read.values;
    QStringList problems;

    shortenTab().chkTargetBlank()->setChecked(values.targetBlank);

    QComboBox* selector = ui->cboSelectSV;
    const int count = selector->count();
    if (count > 0) {
        const QSignalBlocker restoring(selector);
        selector->setCurrentIndex(settings::selectorPositionFromStored(values.svindex, count));
        m_selectorIndex = selector->currentIndex();
    }
    const files::SaveResult position = m_settings->writeSelectorPosition(
        settings::storedSelectorPosition(selector->currentIndex(), count));
    if (!position.ok())
        problems << position.error;

    if (values.copyMode == 2)
        dataTab().rdoCmode2()->setChecked(true);
    else
        dataTab().rdoCmode1()->setChecked(true);
    dataTab().chkTargetBlank2()->setChecked(values.targetBlank2);
    // FTP mode is the only mode, whatever the store says.
    dataTab().chkUseFTP()->setChecked(true);

    const NavigatorTab& navigator = navigatorTab();
    for (std::size_t i = 0; i < settings::kServices.size(); ++i) {
        navigator.idBox(i)->setText(values.logins[i].id);
        navigator.passwordBox(i)->setText(values.logins[i].password);
        m_sealedServicePasswords[i] = values.logins[i].sealedPassword;
    }
    m_unreadableServices = read.unreadablePasswords;

    // The stored top and left are the frame's (a window at 0, 0 keeps its title bar on the
    // screen); the size is the inner one, so a window reopens as large as it was closed.
    if (const std::optional<settings::Placement> placement = settings::restoredPlacement(values.window)) {
        move(placement->left, placement->top);
        resize(placement->width, placement->height);
    } else
        placeCentred();

    if (!read.report.ok())
        problems.prepend(read.report.message());
    if (!problems.isEmpty())
        prompts().message(problems.join(QLatin1Char('\n')));
}

void TfrmMain::placeCentred()
{
    resize(800, 700);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), available);
    // A screen smaller than the window keeps the title bar reachable.
    move(std::max(centred.left(), available.left()), std::max(centred.top(), available.top()));
}

void TfrmMain::Save_ini()
{
    settings::Values values;
    values.targetBlank = shortenTab().chkTargetBlank()->isChecked();
    values.svindex
        = settings::storedSelectorPosition(ui->cboSelectSV->currentIndex(), ui->cboSelectSV->count());
    values.targetBlank2 = dataTab().chkTargetBlank2()->isChecked();
    values.copyMode = dataTab().rdoCmode1()->isChecked() ? 1 : 2;
    values.useFtp = dataTab().chkUseFTP()->isChecked();
    const NavigatorTab& navigator = navigatorTab();
    for (std::size_t i = 0; i < settings::kServices.size(); ++i) {
        values.logins[i].id = navigator.idBox(i)->text();
        values.logins[i].password = navigator.passwordBox(i)->text();
        values.logins[i].sealedPassword = m_sealedServicePasswords[i];
    }
    // A minimised or maximised window keeps the place it returns to.
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    const QPoint corner = normal ? pos() : normalGeometry().topLeft();
    const QSize inner = normal ? size() : normalGeometry().size();
    values.window = settings::Placement { corner.y(), corner.x(), inner.height(), inner.width() };

    const files::SaveResult saved = m_settings->write(values);
    if (!saved.ok())
        prompts().message(saved.error);
}

void TfrmMain::loadCategories()
{
    const files::CategoryLoad loaded = files::loadCategoriesAtStart(m_workingFolder);
    shortenTab().cboCate()->clear();
    for (qsizetype i = 0; i < loaded.names.size(); ++i)
        shortenTab().cboCate()->addItem(
            loaded.names.at(i), i < loaded.stored.size() ? loaded.stored.at(i) : QByteArray());
    if (shortenTab().cboCate()->count() > 0)
        shortenTab().cboCate()->setCurrentIndex(0);
    if (!loaded.report.ok())
        prompts().message(loaded.report.message());
}

void TfrmMain::categoryEntries(QStringList* names, QList<QByteArray>* stored) const
{
    for (int i = 0; i < shortenTab().cboCate()->count(); ++i) {
        *names << shortenTab().cboCate()->itemText(i);
        *stored << shortenTab().cboCate()->itemData(i).toByteArray();
    }
}

void TfrmMain::SpeedButton1Click()
{
    const QString answer
        = prompts()
              .inputBox(text16(files::kCategoryInputCaption), text16(files::kCategoryInputPrompt), QString())
              .value_or(QString());
    if (!files::acceptsNewCategory(answer))
        return;
    QStringList names;
    QList<QByteArray> stored;
    categoryEntries(&names, &stored);
    if (files::isCategoryEntry(names, answer)) {
        prompts().message(files::categoryInUse(answer));
        return;
    }
    names << answer;
    // The list changes only once it is on disk, so the box and the file never disagree.
    const files::SaveResult saved = files::saveCategories(m_workingFolder, names, stored);
    if (!saved.ok()) {
        prompts().message(saved.error);
        return;
    }
    shortenTab().cboCate()->addItem(answer);
    shortenTab().cboCate()->setCurrentIndex(shortenTab().cboCate()->count() - 1);
}

void TfrmMain::SpeedButton3Click()
{
    const int index = shortenTab().cboCate()->currentIndex();
    if (index < 0)
        return;
    QStringList names;
    QList<QByteArray> stored;
    categoryEntries(&names, &stored);
    if (!files::canDeleteCategory(names, index)) {
        prompts().message(text16(files::kCategoryDeleteRefused));
        return;
    }
    names.removeAt(index);
    stored.removeAt(index);
    const files::SaveResult saved = files::saveCategories(m_workingFolder, names, stored);
    if (!saved.ok()) {
        prompts().message(saved.error);
        return;
    }
    shortenTab().cboCate()->removeItem(index);
}

void TfrmMain::lblVerDblClick()
{
    files::SaveResult failure;
    if (files::restoreServerBackup(m_workingFolder, &failure))
        Load_List();
    else if (!failure.ok())
        prompts().message(failure.error);
}

void TfrmMain::bENDClick()
{
    close();
}

void TfrmMain::bringToFront()
{
    if (isMinimized())
        showNormal();
    else if (!isVisible())
        show();
    raise();
    activateWindow();
}
