// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/data_page.h"

#include "core/files/local_file.h"
#include "core/main_window/selected_server.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tabs/shorten_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/shared/messages.h"
#include "datalist/http_upload_pieces.h"
#include "datalist/kanri_rows.h"
#include "datalist/list_counts.h"
#include "datalist/rules/access_count_rules.h"
#include "datalist/rules/edit_rules.h"
#include "datalist/rules/kanri_row.h"
#include "datalist/rules/messages.h"
#include "datalist/rules/short_string.h"
#include "datalist/rules/upload_rules.h"
#include "datalist/tfrm_sub2.h"
#include "platform/blocking_call.h"
#include "platform/clock.h"
#include "platform/ftp_messages.h"
#include "platform/prompts.h"
#include "platform/text_trim.h"
#include "server/client/script_client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

using namespace datalist;
namespace smsg = shared::msg;

namespace {

constexpr int kServerPage = 1;
constexpr long kNotFound = 404;
// Tries of an upload whose server list changes between the read and the replacement each time.
constexpr int kReplaceTries = 3;
constexpr long kForbidden = 403;

// The upload request of HTTP mode, as the script's own upload form sends it.
constexpr const char* kUploadAccept = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                                      "application/vnd.ms-excel, application/msword, "
                                      "application/x-shockwave-flash, */*";

// The answer of sync.php?mode=dl on a server without a list.
bool isNotFound(const net::HttpResult& answer)
{
    return answer.failure == net::HttpFailure::Status && answer.status == kNotFound;
}

std::vector<std::string> bodyLines(const std::string& body)
{
    return files::detail::splitLines(body);
}

std::vector<KanriRow> rowsOf(const std::vector<std::string>& lines, const QString& scriptUrl)
{
    std::vector<KanriRow> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines) {
        if (std::optional<KanriRow> row = buildRow(line, scriptUrl))
            rows.push_back(std::move(*row));
    }
    return rows;
}

std::vector<std::string> linesOf(const std::vector<KanriRow>& rows, const QString& scriptUrl)
{
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const KanriRow& row : rows)
        lines.push_back(buildLine(row, scriptUrl));
    return lines;
}

// The stamp of a list as read, which the replacing script compares with its list: the SHA-1 of
// the bytes, in hexadecimal. No list reads as empty.
std::string listStamp(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha1)
        .toHex()
        .toStdString();
}

} // namespace

DataPage::DataPage(TfrmMain& window, ScriptClient& client, TfrmSub2& editor)
    : QObject(&window)
    , m_window(window)
    , IdHTTP1(client)
    , frmSub2(editor)
    , LvKanri(m_window.dataTab().LvKanri())
    , m_rows(m_window.dataTab().kanri())
{
    const DataTab& tab = m_window.dataTab();
    connect(tab.bDL(), &QPushButton::clicked, this, &DataPage::bDLClick);
    connect(tab.bUL(), &QPushButton::clicked, this, &DataPage::bULClick);
    connect(tab.bEdit(), &QPushButton::clicked, this, &DataPage::bEditClick);
    connect(tab.bDEL(), &QPushButton::clicked, this, &DataPage::bDELClick);
    connect(tab.bUE(), &QPushButton::clicked, this, &DataPage::bUEClick);
    connect(tab.bSITA(), &QPushButton::clicked, this, &DataPage::bSITAClick);
    connect(LvKanri, &QAbstractItemView::doubleClicked, this, &DataPage::LvKanriDblClick);
    connect(&m_window, &TfrmMain::dataCopyDropped, this, [this] { m_copy.drop(); });
    // The window outlives the page in every run; the guard keeps a late question harmless all the same.
    m_window.setUnsavedCopyCheck([page = QPointer<DataPage>(this)] { return page && page->unsavedCopy(); });

    // The progress of the counts, beside the upload button while they come in.
    m_countProgress = tab.lblCountProgress();
}

DataPage::~DataPage() = default;

std::vector<std::string> DataPage::rowLines(const QString& scriptUrl) const
{
    // A long list takes a while: built on a worker while the window paints. Nothing changes the
    // rows meanwhile, as input waits and the data controls are off.
    return net::runBlocking([this, &scriptUrl] { return linesOf(m_rows.rows(), scriptUrl); });
}

bool DataPage::unsavedCopy() const
{
    return net::runBlocking([this] { return m_copy.unsaved(linesOf(m_rows.rows(), m_copyScriptUrl)); });
}

std::string DataPage::originOf(const ServerEntry& server)
{
    return text::plainTrimmed(server.scriptUrl).toStdString();
}

void DataPage::setDataControls(bool enabled)
{
    const DataTab& tab = m_window.dataTab();
    QWidget* const controls[] = { m_window.cboSelectSV(), tab.bDL(), tab.bEdit(), tab.bDEL(), tab.bUL(),
        tab.bKaiseki(), tab.bSave(), tab.bUE(), tab.bSITA(), tab.bLinkCheck(), tab.bLOGDEL() };
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

void DataPage::setIdle(Idle idle)
{
    setDataControls(true);
    m_window.dataTab().bUL()->setEnabled(idle == Idle::UploadPending);
    m_window.holdRowButtonsWithoutRows();
}

void DataPage::showServerPage()
{
    m_window.PageControl1()->setCurrentIndex(kServerPage);
    auto* servers = (&m_window.serverList());
    const int index = m_window.cboSelectSV()->currentIndex();
    if (QTreeWidgetItem* row = servers->topLevelItem(index))
        servers->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataPage::reportFtpFailure(FtpStep step, const QString& path, bool onUpload)
{
    prompts::Prompts& prompts = m_window.prompts();
    const Idle after = onUpload ? Idle::UploadPending : m_afterFailedDownload;
    switch (step) {
    case FtpStep::Done:
        return;
    case FtpStep::MissingInfo:
        prompts.message(msg::ftpInfoMissing.toString());
        break;
    case FtpStep::Connect:
        prompts.message(net::msg::ftpConnectFailed.toString());
        break;
    case FtpStep::Directory:
        prompts.message(net::msg::ftpEnterFolderFailed(path));
        break;
    case FtpStep::Transfer:
        prompts.message(onUpload ? net::msg::ftpTransferFailed(msg::dataListName.toString())
                                 : msg::downloadFailed.toString());
        setIdle(after);
        return;
    }
    setIdle(after);
    showServerPage();
}

std::optional<ServerEntry> DataPage::checkedServer(Idle afterFailedCheck)
{
    prompts::Prompts& prompts = m_window.prompts();
    const shared::ServerSelection selection = shared::selectedServer(m_window);
    if (const std::optional<QString> refused = selection.refusal()) {
        prompts.message(*refused);
        return std::nullopt;
    }
    setDataControls(false);
    if (!IdHTTP1.check_proc(text::plainTrimmed(selection.entry->scriptUrl))) {
        prompts.message(smsg::scriptNotRunning.toString());
        setIdle(afterFailedCheck);
        return std::nullopt;
    }
    return selection.entry;
}

// ---------------------------------------------------------------- download

void DataPage::bDLClick()
{
    if (!m_window.mayDropDataCopy())
        return;
    // The copy stays until the new list is here: a download that fails loses nothing, and the
    // copy keeps the upload state it had.
    m_afterFailedDownload = m_window.dataTab().bUL()->isEnabled() ? Idle::UploadPending : Idle::UploadOff;
    IdHTTP1.reset_client();
    const std::optional<ServerEntry> checked = checkedServer(m_afterFailedDownload);
    if (!checked)
        return;
    const ServerEntry& server = *checked;
    const QString scriptUrl = text::plainTrimmed(server.scriptUrl);

    std::vector<std::string> lines;
    const bool byFtp = m_window.dataTab().chkUseFTP()->isChecked();
    if (!(byFtp ? downloadByFtp(server, lines) : downloadByHttp(server, lines)))
        return;

    std::vector<KanriRow> rows = net::runBlocking([&lines, &scriptUrl] { return rowsOf(lines, scriptUrl); });
    std::vector<std::string>().swap(lines);
    m_copy.drop();
    m_uploaded = false;
    m_rows.setRows(std::move(rows));
    // The rules come along where they can be read; where not, an upload keeps the server's.
    m_rules.downloaded(fetchRules(server, byFtp, m_ftpSettings, m_window.prompts(), IdHTTP1).value_or(
        QMap<QString, link_rules::Rule>()));
    markRuleRows(m_rows, m_rules);

    accesscount_proc(server);
    net::runBlocking([this, &server, &scriptUrl] {
        m_copy.downloaded(originOf(server), linesOf(m_rows.rows(), scriptUrl));
        // The download's own lines, requests and answers are gone now.
        if (m_rows.rows().size() >= kLongList)
            returnFreedMemory();
    });
    m_copyScriptUrl = scriptUrl;

    m_window.prompts().message(msg::downloadDone.toString());
    setIdle(Idle::UploadPending);
}

bool DataPage::downloadByFtp(const ServerEntry& server, std::vector<std::string>& lines)
{
    DataListFtp ftp(m_ftpSettings, m_window.prompts());
    FtpStep step = ftp.open(server);
    const QString dlFile = m_window.workPath(QStringLiteral("dl.txt"));
    if (step == FtpStep::Done)
        step = ftp.download(dlFile);
    ftp.close();
    if (step != FtpStep::Done) {
        reportFtpFailure(step, ftp.path(), false);
        return false;
    }
    const files::detail::Lines read
        = net::runBlocking([&dlFile] { return files::detail::readLines(dlFile); });
    if (!read.exists || !read.error.isEmpty()) {
        m_window.prompts().message(msg::downloadFailed.toString());
        setIdle(m_afterFailedDownload);
        return false;
    }
    lines = read.lines;
    return true;
}

bool DataPage::downloadByHttp(const ServerEntry& server, std::vector<std::string>& lines)
{
    prompts::Prompts& prompts = m_window.prompts();
    const QString scriptUrl = text::plainTrimmed(server.scriptUrl);
    if (!IdHTTP1.script_login(scriptUrl, server.authPassword)) {
        prompts.message(smsg::loginError.toString());
        setIdle(m_afterFailedDownload);
        return false;
    }
    const net::HttpResult answer = IdHTTP1.get(ScriptClient::requestBase(scriptUrl) + "sync.php?mode=dl");
    // The script answers 404 while the server has no list yet (a fresh installation): an empty one.
    if (!answer.ok() && !isNotFound(answer)) {
        IdHTTP1.reset_client();
        prompts.message(smsg::loginError.toString());
        setIdle(m_afterFailedDownload);
        return false;
    }
    // An empty list is a list like any other: "取得完了" with no rows.
    const QString dlFile = m_window.workPath(QStringLiteral("dl.txt"));
    const files::SaveResult saved = net::runBlocking([&answer, &lines, &dlFile] {
        lines = answer.ok() ? bodyLines(answer.body) : std::vector<std::string>();
        return files::detail::writeWhole(dlFile, files::detail::joinLines(lines));
    });
    if (!saved.ok()) {
        prompts.message(saved.error);
        setIdle(m_afterFailedDownload);
        return false;
    }
    return true;
}

void DataPage::accesscount_proc(const ServerEntry& server)
{
    const QString scriptUrl = text::plainTrimmed(server.scriptUrl);
    // Silent: without a login the counts stay empty and the download still ends well.
    if (!IdHTTP1.script_login(scriptUrl, server.authPassword))
        return;

    const std::vector<std::string> shortStrings = net::runBlocking([this] {
        std::vector<std::string> strings;
        strings.reserve(m_rows.rows().size());
        for (const KanriRow& row : m_rows.rows())
            strings.push_back(shortStringOf(row.texts[kShortUrlColumn]).toStdString());
        return strings;
    });

    m_countProgress->setText(msg::countProgress(0, static_cast<int>(shortStrings.size())));
    m_countProgress->show();
    // Every line as "アクセス数" and people's visits beside it, from the logs of one fetch.
    const ListCounts counts = fetchListCounts(IdHTTP1, scriptUrl, shortStrings, m_window.clock().today(),
        { m_countSettings }, [this](int done, int total) { m_countProgress->setText(msg::countProgress(done, total)); });
    m_countProgress->hide();

    // Both counts in one change of the list each.
    auto [texts, humans] = net::runBlocking([&counts] {
        std::vector<QString> numbers;
        std::vector<QString> people;
        numbers.reserve(counts.counts.size());
        people.reserve(counts.humans.size());
        for (const int count : counts.counts)
            numbers.push_back(QString::number(count));
        for (const std::optional<std::int64_t>& count : counts.humans)
            people.push_back(count ? QString::number(*count) : QString());
        return std::pair { std::move(numbers), std::move(people) };
    });
    addHumanCountColumn(*LvKanri, m_rows);
    m_rows.setColumn(kAccessCountColumn, std::move(texts));
    m_rows.setColumn(kHumanCountColumn, std::move(humans));
}

// ---------------------------------------------------------------- upload

void DataPage::bULClick()
{
    const TfrmMain::StoreUnderWay storing(m_window);
    IdHTTP1.reset_client();
    // Only the copy downloaded from this server in this run replaces its list.
    const shared::ServerSelection selection = shared::selectedServer(m_window);
    if (!selection.refusal() && !m_copy.cameFrom(originOf(*selection.entry))) {
        m_window.prompts().message(msg::noCopyToUpload.toString());
        m_window.dataTab().bUL()->setEnabled(false);
        return;
    }
    const std::optional<ServerEntry> checked = checkedServer(Idle::UploadPending);
    if (!checked)
        return;
    const ServerEntry& server = *checked;
    const std::vector<std::string> lines = rowLines(text::plainTrimmed(server.scriptUrl));

    const bool byFtp = m_window.dataTab().chkUseFTP()->isChecked();
    if (!(byFtp ? uploadByFtp(server, lines) : uploadByHttp(server, lines)))
        return;

    net::runBlocking([this, &lines] { m_copy.uploaded(lines); });
    if (!storeRules(server, byFtp, m_ftpSettings, m_window.prompts(), IdHTTP1, m_rules,
            m_window.workPath(QStringLiteral("data/datalist.tmp")), m_window.workPath(QStringLiteral("data/rules.tmp")))) {
        m_window.prompts().message(msg::rulesUploadFailed.toString());
        setIdle(Idle::UploadPending);
        return;
    }
    m_window.prompts().message(msg::uploadDone.toString());
    if (m_copy.kept() > 0)
        m_window.prompts().message(msg::keptAddedEntries(m_copy.kept()));
    setIdle(Idle::UploadOff);
    m_uploaded = true;
}

bool DataPage::writeUploadFile(
    const std::vector<std::string>& rowLines, std::string_view serverList, const char* lineEnd)
{
    const QString path = m_window.workPath(QStringLiteral("data/datalist.tmp"));
    // Merging and writing a long list takes a while: on a worker while the window paints.
    const files::SaveResult saved = net::runBlocking([&] {
        return files::detail::writeWhole(path, uploadFile(m_copy.upload(rowLines, serverList), lineEnd));
    });
    if (!saved.ok())
        m_window.prompts().message(saved.error);
    return saved.ok();
}

bool DataPage::uploadByFtp(const ServerEntry& server, const std::vector<std::string>& rowLines)
{
    DataListFtp ftp(m_ftpSettings, m_window.prompts());
    const FtpStep opened = ftp.open(server);
    if (opened != FtpStep::Done) {
        ftp.close();
        reportFtpFailure(opened, ftp.path(), true);
        return false;
    }
    const QString file = m_window.workPath(QStringLiteral("data/datalist.tmp"));
    // The list is replaced whole: what the server has beyond the copy and the user's deletions
    // goes along. Read again when it changes before the new one is in place.
    for (int attempt = 0; attempt < kReplaceTries; ++attempt) {
        const std::optional<std::string> current = ftp.current();
        if (!current)
            break;
        if (!writeUploadFile(rowLines, *current, "\r\n")) {
            ftp.close();
            setIdle(Idle::UploadPending);
            return false;
        }
        const DataListFtp::Replace replaced = ftp.replace(file, *current);
        if (replaced == DataListFtp::Replace::Done) {
            ftp.close();
            return true;
        }
        if (replaced == DataListFtp::Replace::Failed)
            break;
    }
    ftp.close();
    reportFtpFailure(FtpStep::Transfer, ftp.path(), true);
    return false;
}

bool DataPage::uploadByHttp(const ServerEntry& server, const std::vector<std::string>& rowLines)
{
    prompts::Prompts& prompts = m_window.prompts();
    const QString scriptUrl = text::plainTrimmed(server.scriptUrl);
    if (!IdHTTP1.script_login(scriptUrl, server.authPassword)) {
        prompts.message(smsg::loginError.toString());
        setIdle(Idle::UploadPending);
        return false;
    }
    const std::string base = ScriptClient::requestBase(scriptUrl);
    for (int attempt = 0; attempt < kReplaceTries; ++attempt) {
        switch (sendHttpUpload(base, rowLines)) {
        case Sent::Done:
            return true;
        case Sent::Failed:
            setIdle(Idle::UploadPending);
            return false;
        case Sent::Stale:
            break;
        }
    }
    prompts.message(msg::uploadFailed.toString());
    setIdle(Idle::UploadPending);
    return false;
}

DataPage::Sent DataPage::sendHttpUpload(const std::string& base, const std::vector<std::string>& rowLines)
{
    // The list is replaced whole: what the server has beyond the copy and the user's deletions
    // goes along. A server without a list answers 404.
    const net::HttpResult current = IdHTTP1.get(base + "sync.php?mode=dl");
    if (!current.ok() && !(current.failure == net::HttpFailure::Status && current.status == kNotFound)) {
        IdHTTP1.reset_client();
        return Sent::Failed;
    }
    static const std::string noList;
    const std::string& read = current.ok() ? current.body : noList;
    if (!writeUploadFile(rowLines, read, "\n"))
        return Sent::Failed;
    // Reading a long list back and its stamp take a while: on a worker while the window paints.
    const QString path = m_window.workPath(QStringLiteral("data/datalist.tmp"));
    std::string data;
    std::string stamp;
    const bool readBack = net::runBlocking([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        data = file.readAll().toStdString();
        stamp = listStamp(read);
        return true;
    });
    if (!readBack)
        return Sent::Failed;
    // A list above the server's limits goes in pieces; one below them in the one request as ever.
    const std::optional<UploadLimits> limits = askUploadLimits(IdHTTP1, base);
    const long long room = limits ? pieceRoom(*limits) : 0;
    if (room > 0 && data.size() > static_cast<std::size_t>(room)) {
        switch (sendInPieces(IdHTTP1, base, data, stamp, room)) {
        case PiecesSent::Done:
            return Sent::Done;
        case PiecesSent::Stale:
            return Sent::Stale;
        case PiecesSent::RequestFailed:
            IdHTTP1.reset_client();
            return Sent::Failed;
        case PiecesSent::Refused:
            m_window.prompts().message(msg::uploadFailed.toString());
            return Sent::Failed;
        }
    }

    net::MultipartPart part;
    part.name = "upload_file";
    part.data = data;
    part.fileName = "data\\datalist.tmp";
    part.contentType = QMimeDatabase()
                           .mimeTypeForFile(QStringLiteral("datalist.tmp"), QMimeDatabase::MatchExtension)
                           .name()
                           .toStdString();
    net::HttpClient& http = IdHTTP1.http();
    const std::string usualAccept = http.settings().accept;
    http.setReferer(base + "upload.php");
    http.setAccept(kUploadAccept);
    http.setHeader("Accept-Language", "ja");
    http.setHeader("Pragma", "no-cache");
    // The stamp of the list read: the script refuses to replace a list that changed since.
    const net::HttpResult answer = IdHTTP1.postMultipart(base + "sync.php?stamp=" + stamp, { part });
    if (!answer.ok()) {
        // Scripts that report no limits refuse a list above them with "Forbidden".
        if (!limits && answer.failure == net::HttpFailure::Status && answer.status == kForbidden)
            m_window.prompts().message(msg::tooLargeForScripts.toString());
        IdHTTP1.reset_client();
        return Sent::Failed;
    }
    // The next requests of this conversation go out as usual again.
    http.setReferer("");
    http.setAccept(usualAccept);
    http.setHeader("Accept-Language", "");
    http.setHeader("Pragma", "");
    if (answer.body.find(">stale<") != std::string::npos)
        return Sent::Stale;
    if (answer.body.find(">success<") == std::string::npos) {
        m_window.prompts().message(msg::uploadFailed.toString());
        return Sent::Failed;
    }
    return Sent::Done;
}

// ---------------------------------------------------------------- editing

void DataPage::noteLocalEdit()
{
    // The reminder after a target change asks for "▲更新": after an upload, an edit makes the copy
    // pending again.
    if (m_uploaded)
        m_window.dataTab().bUL()->setEnabled(true);
}

void DataPage::bEditClick()
{
    const int index = currentRow(*LvKanri);
    if (m_rows.count() == 0 || index < 0) {
        m_window.prompts().message(smsg::notSelected.toString());
        return;
    }
    const auto* categories = m_window.shortenTab().cboCate();
    QStringList names;
    for (int i = 0; i < categories->count(); ++i)
        names.push_back(categories->itemText(i));
    KanriRow row = m_rows.row(index);
    const QString shortString = shortStringOf(row.texts[kShortUrlColumn]);
    link_rules::Rule rule = m_rules.rule(shortString);
    if (!frmSub2.editRow(row, names, &rule))
        return;
    // The dialog is modal, but a row deleted meanwhile by a late handler must not be written over.
    if (index < m_rows.count()) {
        m_rows.setRow(index, std::move(row));
        if (rule != m_rules.rule(shortString))
            m_rules.edit(shortString, rule);
        markRuleRows(m_rows, m_rules);
        noteLocalEdit();
    }
}

void DataPage::LvKanriDblClick()
{
    if (m_window.dataTab().bEdit()->isEnabled())
        bEditClick();
}

void DataPage::bDELClick()
{
    const int index = currentRow(*LvKanri);
    if (m_rows.count() == 0 || index < 0) {
        m_window.prompts().message(smsg::notSelected.toString());
        return;
    }
    if (!m_window.prompts().ask({ msg::deleteQuestion.toString() }))
        return;
    if (index >= m_rows.count())
        return;
    m_copy.deleted(lineShortString(buildLine(m_rows.row(index), m_copyScriptUrl)));
    m_rows.removeRows(index, 1);
    noteLocalEdit();
}

void DataPage::bUEClick()
{
    moveCurrent(true);
}

void DataPage::bSITAClick()
{
    moveCurrent(false);
}

void DataPage::moveCurrent(bool up)
{
    const int index = currentRow(*LvKanri);
    if (index < 0)
        return;
    const int target = movedIndex(index, m_rows.count(), up ? MoveDirection::Up : MoveDirection::Down);
    // The selection moves along with the row.
    m_rows.moveRow(index, target);
    noteLocalEdit();
}
