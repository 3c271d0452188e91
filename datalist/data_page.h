// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "core/files/server_entry.h"
#include "datalist/access_count_fetch.h"
#include "datalist/data_list_ftp.h"
#include "datalist/link_rules_copy.h"
#include "datalist/rules/working_copy.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QTreeView;
class ScriptClient;
class TfrmMain;
class TfrmSub2;

namespace datalist {
class KanriModel;
}

// The sub-tab "短縮データ管理" of the main window: download of the selected server's data list
// with its access counts, upload of the working copy, and editing, deleting and moving rows.
// Attaches its handlers to the window's controls; the window, the script client and the editor
// outlive it.
class DataPage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataPage)

public:
    // client is the main window's script client, shared with every other server operation.
    DataPage(TfrmMain& window, ScriptClient& client, TfrmSub2& editor);
    ~DataPage() override;

public slots:
    void bDLClick();
    void bULClick();
    void bEditClick();
    void LvKanriDblClick();
    void bDELClick();
    void bUEClick();
    void bSITAClick();

private:
    enum class Idle
    {
        UploadOff,
        UploadPending,
    };

    // The selected server once the operation may go on: refusals told, data controls disabled,
    // the scripts checked (a failed check leaves the controls idle as given).
    std::optional<ServerEntry> checkedServer(Idle afterFailedCheck);
    void accesscount_proc(const ServerEntry& server);
    bool downloadByFtp(const ServerEntry& server, std::vector<std::string>& lines);
    bool downloadByHttp(const ServerEntry& server, std::vector<std::string>& lines);
    bool uploadByFtp(const ServerEntry& server, const std::vector<std::string>& rowLines);
    bool uploadByHttp(const ServerEntry& server, const std::vector<std::string>& rowLines);
    // One try of the HTTP replacement: read the server's list, merge, send with its stamp.
    enum class Sent
    {
        Done,
        Stale, // the server's list changed since it was read: read, merge and send again
        Failed,
    };
    Sent sendHttpUpload(const std::string& base, const std::vector<std::string>& rowLines);
    // The upload's file: the rows, then what the server's list has beyond them and the deletions.
    bool writeUploadFile(
        const std::vector<std::string>& rowLines, std::string_view serverList, const char* lineEnd);
    // The message of an FTP step that failed and the idle state after it: an upload's copy stays
    // pending, as nothing was replaced; a download's copy stays as it was.
    void reportFtpFailure(datalist::FtpStep step, const QString& path, bool onUpload);
    // The copy's lines as an upload writes them, rows in display order.
    std::vector<std::string> rowLines(const QString& scriptUrl) const;
    // The copy holds changes the server does not have.
    bool unsavedCopy() const;
    static std::string originOf(const ServerEntry& server);

    void setDataControls(bool enabled);
    void setIdle(Idle idle);
    void showServerPage();
    void noteLocalEdit();
    void moveCurrent(bool up);

    TfrmMain& m_window;
    ScriptClient& IdHTTP1;
    TfrmSub2& frmSub2;
    QTreeView* LvKanri = nullptr;
    datalist::KanriModel& m_rows;
    QLabel* m_countProgress = nullptr;
    datalist::DataListFtpSettings m_ftpSettings;
    datalist::CountFetchSettings m_countSettings;

    // The upload state a failed download gives back: the one its copy had before.
    Idle m_afterFailedDownload = Idle::UploadOff;
    // The downloaded copy in LvKanri: its server, the user's deletions, its last matched lines.
    datalist::WorkingCopy m_copy;
    QString m_copyScriptUrl;
    // After a successful upload the copy is the server's list; an edit makes it pending again.
    bool m_uploaded = false;
    // The rules of the copy's short URLs, edited in the editor and stored after the list.
    datalist::LinkRulesCopy m_rules;
};
