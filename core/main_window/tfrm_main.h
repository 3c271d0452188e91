// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "core/files/server_entry.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Clock;
class ClickLabel;
class DataTab;
class NavigatorTab;
class QComboBox;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class ServerTab;
class ShortenTab;

namespace Ui {
class TfrmMain;
}
namespace prompts {
class Prompts;
}
namespace settings {
class SettingsStore;
}

// What the main window is given instead of finding it for itself, so tests run it in a
// temporary folder with recorded prompts.
struct MainWindowContext
{
    // Every relative path of the program (".\etc", ".\data", ".\dl.txt") resolves against it.
    QString workingFolder;
    // Null: the window shows real dialogs (QtPrompts).
    prompts::Prompts* prompts = nullptr;
    // Null: the user's store, QSettings("vomra", "ltrvo").
    settings::SettingsStore* settings = nullptr;
    // Null: the machine's clock. The windows that need today's date take it from here.
    const Clock* clock = nullptr;
};

// The main window: the shell (top and bottom strips, the header of "短縮/管理", the page
// controls and timers) with one widget per tab page (ServerTab, NavigatorTab, ShortenTab,
// DataTab), each with its own .ui. Controls carry their names as objectName; the later
// subsystems attach their handlers to the pages' typed controls. FormCreate runs in the
// constructor, FormDestroy in the destructor.
class TfrmMain final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMain)

public:
    explicit TfrmMain(const MainWindowContext& context, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Run state shared with the subsystems; all false after FormCreate.
    bool stopRequest = false;
    bool loginActive = false;
    bool silentCheck = false;

    const QString& workingFolder() const { return m_workingFolder; }
    // A path below the working folder, e.g. workPath("data/datalist.tmp").
    QString workPath(const QString& relative) const;
    prompts::Prompts& prompts() const { return *m_prompts; }
    settings::SettingsStore& settingsStore() const { return *m_settings; }
    const Clock& clock() const { return *m_clock; }

    // The pages of the later subsystems, to attach their handlers to.
    ServerTab& serverTab() const;
    NavigatorTab& navigatorTab() const;
    // The timers of the window: the navigator's wait time-out, the capture monitor and the
    // start-up version check.
    QTimer& TimerTimeout() const;
    QTimer& TimKansi() const;
    QTimer& timerSup() const;
    // The version label of the top strip; the version check takes its clicks.
    ClickLabel* lblVer() const;
    ShortenTab& shortenTab() const;
    DataTab& dataTab() const;
    // The header strip of "短縮/管理": the server selector and the two batch buttons.
    QComboBox* cboSelectSV() const;
    QPushButton* bCSV() const;
    QPushButton* SpeedButton11() const;
    // The outer page control and the one of "短縮/管理".
    QTabWidget* PageControl1() const;
    QTabWidget* PageControl2() const;
    // "短縮/管理" / "短縮処理" in front.
    void showShorteningPage();
    // LvItiran, the server list of the page "サーバー登録".
    QTreeWidget& serverList() const;

    // The rows of LvItiran, in list order.
    std::vector<ServerEntry> serverEntries() const;

    // Brings the window forward: restores it when minimised, raises and activates it. A second
    // start of the program asks for this.
    void bringToFront();

    // The data page tells through this whether its working copy holds changes not uploaded yet.
    void setUnsavedCopyCheck(std::function<bool()> check) { m_unsavedCopy = std::move(check); }
    bool hasUnsavedCopy() const { return m_unsavedCopy && m_unsavedCopy(); }
    // Asked before anything drops the working copy: true when there is nothing unsaved to lose or
    // the user lets it go (the question's default is No).
    bool mayDropDataCopy();
    // mayDropDataCopy, then Dsp_NotStytoku; false (nothing reset) when the user keeps the copy.
    bool dropDataCopy();
    // "編集", "削除", "▲" and "▼" have nothing to work on in an empty list: disabled then. The
    // data page calls it whenever it gives the controls back.
    void holdRowButtonsWithoutRows();

    // While a list upload runs, a close waits for it instead of cancelling its transfers, so the
    // server never keeps half a list. Nested guards count.
    class StoreUnderWay final
    {
    public:
        explicit StoreUnderWay(TfrmMain& window);
        ~StoreUnderWay();
        StoreUnderWay(const StoreUnderWay&) = delete;
        StoreUnderWay& operator=(const StoreUnderWay&) = delete;

    private:
        TfrmMain& m_window;
    };
    bool storeUnderWay() const { return m_stores > 0; }

    // Ends the program for an update: the application quits and the close asks none of its
    // questions and sends nothing, as the updater already runs (the lists and the settings are
    // still written).
    void endForUpdate();
    bool endingWithoutQuestions() const { return m_endingWithoutQuestions; }

signals:
    // Dsp_NotStytoku has emptied the data page: the working copy is gone.
    void dataCopyDropped();

public slots:
    void Dsp_Form();
    void Dsp_NotStytoku();
    void Load_List();
    void Save_List();
    void combdouki();
    void Read_ini();
    void Save_ini();

    void bENDClick();
    void lblVerDblClick();
    void SpeedButton1Click(); // the button SpeedButton2 "カテゴリ追加"
    void SpeedButton3Click(); // "カテゴリ削除"
    void cboSelectSVChange();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter on a focused button presses it, as Space does: a button outside a dialog ignores
    // Enter, which then comes up to the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void loadCategories();
    // The entries of cboCate with the kept bytes of damaged lines (files::CategoryLoad::stored).
    void categoryEntries(QStringList* names, QList<QByteArray>* stored) const;
    void setUpControls();
    void placeCentred();
    void showNoServerHint();
    void tellUnreadablePasswords();

    std::unique_ptr<Ui::TfrmMain> ui;
    QString m_workingFolder;
    std::unique_ptr<settings::SettingsStore> m_ownSettings;
    std::unique_ptr<prompts::Prompts> m_ownPrompts; // may use m_ownSettings

    prompts::Prompts* m_prompts = nullptr;
    settings::SettingsStore* m_settings = nullptr;
    const Clock* m_clock = nullptr;

    QTimer* m_TimerTimeout = nullptr;
    QTimer* m_TimKansi = nullptr;
    QTimer* m_timerSup = nullptr;

    std::function<bool()> m_unsavedCopy;
    int m_stores = 0;
    bool m_endingWithoutQuestions = false;

    // The selector position the user last chose, to tell a change from picking the same server.
    int m_selectorIndex = -1;

    // The list as the last Load_List read it from a damaged or unreadable file: saved unchanged,
    // it would replace that file and the good backup.
    std::vector<ServerEntry> m_damagedLoad;
    bool m_loadWasDamaged = false;
    // Passwords that did not decrypt, told once at start: server names and service pages, and the
    // services' stored texts, kept while their boxes stay empty.
    QStringList m_unreadableServers;
    QStringList m_unreadableServices;
    std::array<QString, 8> m_sealedServicePasswords;
};
