// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QByteArray>
#include <QObject>

#include <string>

class NavigatorPage;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TfrmEbooks;
class TfrmMain;

// The link capture of the navigator: the monitor TimKansi shows bGetUrl while the main view
// shows a link page of the service selected in PageControl4, and a click takes the link and its
// memo into the shortening page (Melzo: the e-book dialog to choose one). The monitor starts
// with the navigator's views, at the first show of its page. The window, the navigator page and
// the dialog outlive it.
class CapturePage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CapturePage)

public:
    CapturePage(TfrmMain& window, NavigatorPage& navigator, TfrmEbooks& frmEbooks);
    ~CapturePage() override;

    // The monitor has read the source of the page on show.
    bool monitorHasSource() const { return m_sourceDocument == m_document; }

public slots:
    void TimKansiTimer();
    void bGetUrlClick();

private:
    void watchMainView();
    void kansi(int index);
    void readSourceForMonitor();
    void GetUrl08(const QByteArray& source);

    TfrmMain& m_window;
    NavigatorPage& m_navigator;
    TfrmEbooks& frmEbooks;
    QPushButton* bGetUrl = nullptr;
    QTabWidget* PageControl4 = nullptr;
    QLineEdit* eOrgURL = nullptr;
    QLineEdit* eBiko = nullptr;
    QLineEdit* eTinyURL = nullptr;

    // The monitor reads the source in the background, so a slow page never holds the window up.
    // The bytes a server delivered do not change while their document is shown, so each
    // document is read once, after it has loaded, and judged by that answer every second: a
    // read saves the page, and a navigation that starts meanwhile is cancelled by the engine.
    // For the same reason nothing is read while an auto-login drives the view.
    bool m_reading = false;
    int m_document = 0; // counts the documents of the main view
    int m_sourceDocument = -1; // the document m_lastSource was read from
    std::string m_lastSource;
    bool m_capturing = false;
};
