// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/link_check.h"

#include "core/main_window/selected_server.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tabs/kanri_model.h"
#include "core/main_window/tfrm_main.h"
#include "core/settings/settings_store.h"
#include "datalist/link_rules/link_messages.h"
#include "datalist/link_rules/page_title.h"
#include "datalist/list_tools.h"
#include "core/shared/kanri_columns.h"
#include "datalist/rules/messages.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTreeView>

using namespace datalist;
using linkcheck::Verdict;

namespace {

// What a current desktop browser sends; some sites turn away the program's old one.
constexpr const char* kBrowserAgent
    = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 "
      "Safari/537.36";
constexpr const char* kBrowserAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// The statuses of a site that refuses a burst of requests or a moment's overload rather than
// the page: worth one more try before the target counts as broken.
const std::vector<long> kRetriedStatuses { 403, 405, 429, 503 };

QString patternText(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll());
    // First use: the defaults, as a file the user can edit.
    const QString defaults = linkcheck::defaultPatternText();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(defaults.toUtf8());
        out.commit();
    }
    return defaults;
}

} // namespace

LinkCheck::LinkCheck(TfrmMain& window, ListTools& listTools)
    : QObject(&window)
    , m_window(window)
    , m_listTools(listTools)
    , LvKanri(m_window.dataTab().LvKanri())
    , m_rows(m_window.dataTab().kanri())
    , m_settings(defaultSettings())
    , m_historyFolder(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                          .filePath(QStringLiteral("linkcheck")))
{
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, &LinkCheck::showProgress);
    connect(m_window.dataTab().bLinkCheck(), &QPushButton::clicked, this, &LinkCheck::bLinkCheckClick);
    connect(m_window.dataTab().bTeisi(), &QPushButton::clicked, this, &LinkCheck::bTeisiClick);
    // Rows that go away while the check runs must not be marked: the check ends first.
    connect(&m_rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, &LinkCheck::listChanging);
    connect(&m_rows, &QAbstractItemModel::modelAboutToBeReset, this, &LinkCheck::listChanging);
    m_rows.setRowTint([this](const KanriRow& row) { return suspectTint(row); });
    showTooltipsOf(*LvKanri, m_rows,
        [this](const QString& shortUrl, const QString& target) { return tooltipFor(shortUrl, target); });
}

LinkCheck::~LinkCheck() = default;

std::array<QPushButton*, 8> LinkCheck::heldButtons() const
{
    const DataTab& tab = m_window.dataTab();
    return { tab.bLinkCheck(), tab.bDL(), tab.bEdit(), tab.bDEL(), tab.bUE(), tab.bSITA(), tab.bSave(),
        tab.bKaiseki() };
}

net::BulkSettings LinkCheck::defaultSettings()
{
    net::BulkSettings settings;
    settings.http.readTimeout = std::chrono::seconds(15);
    settings.http.maxRedirects = 15;
    settings.verifyTls = false;
    settings.maxInFlight = 16;
    settings.maxPerHost = 4;
    settings.deadline = std::chrono::seconds(60);
    settings.maxBodyBytes = 0;
    // The title is in the head of a page; 64 KB holds it on any page that has one.
    settings.htmlPrefixBytes = 64 * 1024;
    settings.retryStatuses = kRetriedStatuses;
    settings.retryPause = std::chrono::milliseconds(3000);
    return settings;
}

net::BulkSettings LinkCheck::runSettings() const
{
    net::BulkSettings settings = m_settings;
    // The check's own headers only: the scripts' requests keep the program's.
    if (m_window.settingsStore().linkCheckBrowserAgent()) {
        settings.http.userAgent = kBrowserAgent;
        settings.http.accept = kBrowserAccept;
        settings.extraHeaders.push_back("Accept-Language: ja");
    }
    // The title is found on the worker: the window gets a few bytes instead of each page's head.
    settings.digest = [](const net::HttpResult& result) {
        return result.ok() ? linkcheck::pageTitle(result.body, result.contentType).toStdString()
                           : std::string();
    };
    return settings;
}

QString LinkCheck::patternFile() const
{
    return QDir(m_window.workingFolder()).filePath(QStringLiteral("data/linkcheck_rules.txt"));
}

QString LinkCheck::historyPath() const
{
    const shared::ServerSelection selection = shared::selectedServer(m_window);
    return selection.entry ? linkcheck::historyFile(m_historyFolder, selection.entry->scriptUrl) : QString();
}

void LinkCheck::bLinkCheckClick()
{
    if (m_fetch)
        return;
    auto* bUL = m_window.dataTab().bUL();
    auto* cboSelectSV = m_window.cboSelectSV();
    auto* bTeisi = m_window.dataTab().bTeisi();
    auto* lblChkUrl = m_window.dataTab().lblChkUrl();
    auto* lblNoLinkCnt = m_window.dataTab().lblNoLinkCnt();
    QLabel* const progress[] = { m_window.dataTab().lblChkUrlCaption(), lblChkUrl,
        m_window.dataTab().lblNoLinkCntCaption(), lblNoLinkCnt };

    const bool uploadPending = bUL->isEnabled();
    const bool selectorEnabled = cboSelectSV->isEnabled();
    for (QPushButton* button : heldButtons())
        button->setEnabled(false);
    bUL->setEnabled(false);
    // The list stays as it is while the check runs: no other server, no new order.
    cboSelectSV->setEnabled(false);
    m_listTools.setSortingAllowed(false);

    // The rules of this check: the networks' hosts from the settings, the user's patterns.
    settings::SettingsStore& store = m_window.settingsStore();
    m_networks
        = linkcheck::affiliateNetworks([&store](const char* key) { return store.readLinkCheckText(key); });
    const linkcheck::PatternTable patterns = linkcheck::parsePatterns(patternText(patternFile()));
    m_patterns = patterns.patterns;
    if (!patterns.badLines.isEmpty())
        m_window.prompts().message(linkcheck::msg::unreadablePatterns(patternFile(), patterns.badLines));
    const QString historyAt = historyPath();
    m_history = linkcheck::readHistory(historyAt);
    m_historyRead = historyAt;
    const linkcheck::History before = m_history;
    m_checkTime = QDateTime::currentDateTimeUtc();

    // libcurl needs no warm-up request before the first TLS address.
    // The rows stay still while the check runs: a request's index is its row.
    m_checked = rowsToCheck(m_rows);
    m_warned.clear();
    m_suspects.clear();
    std::vector<std::string> targets;
    targets.reserve(m_checked.size());
    for (const CheckRow& row : m_checked)
        targets.push_back(row.target.toStdString());

    m_window.stopRequest = false;
    m_stopped = false;
    m_broken = 0;
    m_suspect = 0;
    m_inFlight.clear();
    m_listChanged = false;
    bTeisi->setEnabled(true);
    lblNoLinkCnt->setText(QStringLiteral("0"));
    lblChkUrl->clear();
    for (QLabel* label : progress)
        label->show();

    m_fetch = std::make_unique<net::BulkGet>(std::move(targets), runSettings());
    QEventLoop loop;
    m_loop = &loop;
    connect(m_fetch.get(), &net::BulkGet::started, this, [this](int index) {
        m_inFlight.push_back(index);
        progressChanged();
    });
    connect(m_fetch.get(), &net::BulkGet::done, this, [this](int index, const net::HttpResult& result) {
        std::erase(m_inFlight, index);
        progressChanged();
        judgeRow(index, result);
    });
    connect(m_fetch.get(), &net::BulkGet::finished, &loop, &QEventLoop::quit);
    m_progressDirty = false;
    m_progressTimer.start();
    m_fetch->start();
    // Every event is handled meanwhile, the stop button's click too.
    loop.exec();
    m_loop = nullptr;
    m_progressTimer.stop();
    m_fetch.reset();
    // The first broken row in view, unless the rows went away meanwhile.
    if (!m_listChanged)
        scrollToFirstMark(*LvKanri, m_rows);
    if (!historyAt.isEmpty())
        linkcheck::writeHistory(historyAt, m_history);
    QStringList order;
    for (const CheckRow& row : m_checked)
        order << row.shortUrl;
    m_checked.clear();
    m_inFlight.clear();

    bTeisi->setEnabled(false);
    for (QLabel* label : progress)
        label->hide();
    for (QPushButton* button : heldButtons())
        button->setEnabled(true);
    // An emptied list is no copy to upload: giving "▲更新" back would offer to replace the
    // server's list with nothing.
    bUL->setEnabled(uploadPending && !m_listChanged);
    cboSelectSV->setEnabled(selectorEnabled);
    m_listTools.setSortingAllowed(true);
    // The check's own flag: an auto-login started meanwhile clears the window's.
    const bool stopped = m_stopped;
    emit checkEnded();
    if (!stopped)
        m_window.prompts().message(linkcheck::msg::linkCheckDone(
            m_broken, m_suspect, linkcheck::turnedBad(before, m_history, order)));
}

void LinkCheck::bTeisiClick()
{
    m_window.stopRequest = true;
    m_stopped = true;
    if (m_fetch)
        m_fetch->stop();
}

void LinkCheck::judgeRow(int index, const net::HttpResult& result)
{
    // Answers that come in after a stop are not shown.
    if (m_stopped || static_cast<std::size_t>(index) >= m_checked.size())
        return;
    const CheckRow& row = m_checked[static_cast<std::size_t>(index)];
    linkcheck::CheckedPage page;
    page.fetched = result.ok();
    page.status = result.status;
    page.finalUrl = QString::fromStdString(result.finalUrl);
    if (page.fetched)
        page.title = QString::fromStdString(result.body); // the digest: the title
    const linkcheck::Judgement judgement = linkcheck::judge(row.target, page, m_networks, m_patterns);

    linkcheck::HistoryEntry& entry = m_history[row.shortUrl];
    // A dismissal lasts as long as the target it was given for.
    if (entry.dismissedTarget != row.target)
        entry.dismissedTarget.clear();
    entry.checkedAt = m_checkTime;
    entry.verdict = judgement.verdict;
    entry.target = row.target;
    entry.finalUrl = page.finalUrl;
    entry.title = page.title;
    entry.reason = judgement.reason;
    if (judgement.verdict == Verdict::Broken && page.status > 0)
        entry.reason = QStringLiteral("ステータス %1").arg(page.status);

    const bool quiet = linkcheck::dismissed(m_history, row.shortUrl, row.target);
    const Verdict shown = quiet ? Verdict::Good : judgement.verdict;
    // A good row stays as the start of the check left it.
    if (shown == Verdict::Good)
        return;
    if (shown == Verdict::Suspect)
        m_suspects.insert(row.shortUrl);
    showVerdict(m_rows, row.index, shown);
    m_warned.insert(row.shortUrl);
    if (shown == Verdict::Broken)
        ++m_broken;
    else
        ++m_suspect;
    progressChanged();
}

bool LinkCheck::warningShown(const QString& shortUrl) const
{
    return !m_fetch && m_warned.count(shortUrl) > 0;
}

void LinkCheck::dismissWarning(const QString& shortUrl, const QString& target)
{
    if (!warningShown(shortUrl))
        return;
    linkcheck::History& known = history();
    known[shortUrl].dismissedTarget = target;
    if (!m_historyRead.isEmpty() && !linkcheck::writeHistory(m_historyRead, known))
        m_window.prompts().message(linkcheck::msg::historyUnwritable(m_historyRead));
    m_warned.erase(shortUrl);
    m_suspects.erase(shortUrl);
    if (const int row = rowOfShortUrl(m_rows, shortUrl); row >= 0)
        showVerdict(m_rows, row, Verdict::Good);
}

linkcheck::History& LinkCheck::history()
{
    // During a check the history in memory is ahead of the file.
    const QString path = historyPath();
    if (!m_fetch && path != m_historyRead) {
        m_history = linkcheck::readHistory(path);
        m_historyRead = path;
    }
    return m_history;
}

QString LinkCheck::tooltipFor(const QString& shortUrl, const QString& target)
{
    const linkcheck::History& known = history();
    const auto it = known.find(shortUrl);
    if (it == known.end())
        return {};
    return linkcheck::historyTooltip(it->second, linkcheck::dismissed(known, shortUrl, target));
}

void LinkCheck::progressChanged()
{
    m_progressDirty = true;
}

void LinkCheck::showProgress()
{
    if (m_stopped || !m_progressDirty)
        return;
    m_progressDirty = false;
    m_window.dataTab().lblNoLinkCnt()->setText(QString::number(m_broken));
    QLabel* lblChkUrl = m_window.dataTab().lblChkUrl();
    // The longest open request is the one a user waits for.
    if (m_inFlight.empty())
        lblChkUrl->clear();
    else
        lblChkUrl->setText(msg::checkingUrls(static_cast<int>(m_inFlight.size()),
            m_checked[static_cast<std::size_t>(m_inFlight.front())].target));
}

QVariant LinkCheck::suspectTint(const KanriRow& row) const
{
    return m_suspects.count(row.texts[kShortUrlColumn]) > 0 ? suspectColour() : QVariant();
}

void LinkCheck::listChanging()
{
    m_warned.clear();
    if (!m_fetch)
        return;
    m_listChanged = true;
    bTeisiClick();
}
