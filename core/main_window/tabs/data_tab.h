// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QWidget>

#include <memory>

class CBEditEx;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace datalist {
class KanriModel;
}

namespace Ui {
class DataTab;
}

// The page "短縮データ管理" (TabSheet4): the data list LvKanri with its buttons, the progress of
// the counts and of the link check, the copy group, the search and the FTP mode. The data
// management, the list tools, the link check, the reset, the backup and the graph attach their
// handlers.
class DataTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataTab)

public:
    explicit DataTab(QWidget* parent = nullptr);
    ~DataTab() override;

    QPushButton* bDL() const;
    QPushButton* bUL() const;
    QLabel* lblCountProgress() const;
    QPushButton* bEdit() const;
    QPushButton* bDEL() const;
    QPushButton* bUE() const;
    QPushButton* bSITA() const;
    QPushButton* bLOGDEL() const;
    QPushButton* bKaiseki() const;
    QTreeView* LvKanri() const;
    // The rows LvKanri shows.
    datalist::KanriModel& kanri() const;
    QPushButton* bSave() const;
    QPushButton* bLinkCheck() const;
    QPushButton* bTeisi() const;
    QLabel* lblChkUrlCaption() const;
    QLabel* lblChkUrl() const;
    QLabel* lblNoLinkCntCaption() const;
    QLabel* lblNoLinkCnt() const;
    QRadioButton* rdoCmode1() const;
    QRadioButton* rdoCmode2() const;
    QCheckBox* chkTargetBlank2() const;
    QPushButton* SpeedButton6() const;
    CBEditEx* eKensaku() const;
    QPushButton* bKensaku() const;
    QPushButton* bNkensaku() const;
    QPushButton* bPkensaku() const;
    QCheckBox* chkUseFTP() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kUrlColumnWidth = 200;
    void shareWidthChange(int change);

    std::unique_ptr<Ui::DataTab> ui;
    datalist::KanriModel* m_kanri = nullptr;
};
