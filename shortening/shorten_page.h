// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QColor>
#include <QObject>

class ScriptClient;
class TfrmMain;
class TfrmPIC;
namespace shortening {
enum class TagTool;
}

// The page "短縮処理" of the main window: one shortening on the selected server, the three copy
// buttons, the tag tools of the anchor tag and the image button. Attaches its handlers to the
// window's controls; the window, the script client and the image dialog outlive it.
class ShortenPage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShortenPage)

public:
    // client is the main window's script client, shared with every other server operation.
    ShortenPage(TfrmMain& window, ScriptClient& client, TfrmPIC& picDialog);
    ~ShortenPage() override;

public slots:
    void bShortnClick();
    void bCopyClick();
    void bCopyTag1Click();
    void bCopyTag2Click();
    void bStrongClick();
    void bbClick();
    void buClick();
    void bsClick();
    void bdaiClick();
    void bcolorClick();
    void SpeedButton10Click();

private:
    void wrapFocused(shortening::TagTool tool, const QString& colorCode = {});

    TfrmMain& m_window;
    ScriptClient& IdHTTP1;
    TfrmPIC& frmPIC;
    // ColorDialog1 opens with the colour chosen last.
    QColor m_lastColor = Qt::black;
};
