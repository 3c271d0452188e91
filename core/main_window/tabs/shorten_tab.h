// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "core/shared/tag_templates.h"

#include <QWidget>

#include <memory>

class CBEditEx;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace Ui {
class ShortenTab;
}

// The page "短縮処理" (TabSheet3): the long URL, the category with its two buttons, the short
// string and memo, "短縮", and the result pages of PageControl3 with their copy buttons, the
// QR code button, the tag tools and the image button. The shortening attaches its handlers.
class ShortenTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShortenTab)

public:
    explicit ShortenTab(QWidget* parent = nullptr);
    ~ShortenTab() override;

    CBEditEx* eOrgURL() const;
    QComboBox* cboCate() const;
    QPushButton* SpeedButton2() const;
    QPushButton* SpeedButton3() const;
    CBEditEx* eTinyString() const;
    CBEditEx* eBiko() const;
    QPushButton* bShortn() const;
    QCheckBox* chkTargetBlank() const;
    QComboBox* cboTagRel() const;
    QComboBox* cboTagLabel() const;
    QLineEdit* eTagLabel() const;
    // The rel and label chosen for the tags; the data page's copy follows them too.
    shared::Disclosure tagDisclosure() const;
    QTabWidget* PageControl3() const;
    CBEditEx* eTinyURL() const;
    QPushButton* bCopy() const;
    QToolButton* bQRCode() const;
    QPlainTextEdit* memTag1() const;
    QPushButton* bCopyTag1() const;
    QToolButton* bStrong() const;
    QToolButton* bb() const;
    QToolButton* bu() const;
    QToolButton* bs() const;
    QToolButton* bdai() const;
    QToolButton* bcolor() const;
    QPlainTextEdit* memTag2() const;
    QPushButton* bCopyTag2() const;
    QPushButton* SpeedButton10() const;
    // The hint at the top of the page while no server is registered, with its button that opens
    // the page "サーバー登録".
    void showNoServerHint(bool show);
    QPushButton* bOpenServers() const;

private:
    std::unique_ptr<Ui::ShortenTab> ui;
};
