// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "maintenance/version_check.h"

#include "core/main_window/tfrm_main.h"
#include "core/settings/settings_store.h"
#include "core/widgets/click_label.h"
#include "maintenance/messages.h"
#include "maintenance/updater_launch.h"
#include "maintenance/version_rules.h"
#include "platform/prompts.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

namespace msg = maintenance::msg;

// Looks for a newer published version, on a timer tick after start-up or a click on the version
// label, and hands over to the updater if the user agrees. Both ways end in lblVerClick; the
// timer's way sets the window's silentCheck around it, which mutes the messages about a missing
// server or no new version, but not the question or a failed updater start. The two clients differ
// only in their read timeout.
net::HttpSettings clientSettings(std::chrono::seconds readTimeout, const std::string& testCertificates)
{
    net::HttpSettings settings;
    settings.readTimeout = readTimeout;
    // Redirects too stay on TLS.
    settings.tlsOnly = true;
    settings.trustedCertificates = testCertificates;
    return settings;
}

} // namespace

VersionCheck::VersionCheck(TfrmMain& window, std::function<void()> endProgram)
    : VersionCheck(window, std::move(endProgram), Timeouts {})
{ }

// The window is the Qt parent and so deletes this object.
VersionCheck::VersionCheck(TfrmMain& window, std::function<void()> endProgram, Timeouts timeouts)
    : QObject(&window)
    , m_window(window)
    , m_endProgram(std::move(endProgram))
    , IdHTTP2(clientSettings(timeouts.versionList, timeouts.testCertificates))
    , IdHTTP3(clientSettings(timeouts.usageLog, timeouts.testCertificates))
{
    ClickLabel* lblVer = window.lblVer();
    lblVer->setText(maintenance::versionLabel());
    connect(lblVer, &ClickLabel::clicked, this, &VersionCheck::lblVerClick);
    // Armed at the end of the window's start-up; it fires once the message loop runs.
    connect(&window.timerSup(), &QTimer::timeout, this, &VersionCheck::timerSupTimer);
}

VersionCheck::~VersionCheck() = default;

void VersionCheck::timerSupTimer()
{
    // Stopped first, so that a repeating timer cannot start a second check while this one waits
    // for an answer.
    m_window.timerSup().stop();
    const QString base = maintenance::updateServerBase(m_window.settingsStore().updateServer());
    if (base.isEmpty())
        return;
    // The answer and any failure are of no interest.
    IdHTTP3.get(maintenance::usageLogAddress(base).toStdString());
    // Reset by the caller because lblVerClick returns from several places; left set, it would mute
    // later clicks on the label.
    m_window.silentCheck = true;
    lblVerClick();
    m_window.silentCheck = false;
}

void VersionCheck::lblVerClick()
{
    const QString setting = m_window.settingsStore().updateServer();
    const QString base = maintenance::updateServerBase(setting);
    // An empty base covers both a missing setting and a refused one; the setting itself tells
    // which message fits.
    if (base.isEmpty()) {
        if (!m_window.silentCheck)
            m_window.prompts().message(
                setting.isEmpty() ? msg::noUpdateServer.toString() : msg::updateServerNotHttps(setting));
        return;
    }
    const net::HttpResult list = IdHTTP2.get(maintenance::versionListAddress(base).toStdString());
    // A failed request ends like an up-to-date version. The body is looked at only after ok().
    if (!list.ok() || !maintenance::isNewerVersion(maintenance::publishedVersion(list.body))) {
        noNewVersion();
        return;
    }

    prompts::Question question { msg::updateQuestion.toString() };
    question.caption = msg::updateCaption.toString();
    // No is preselected, so a hasty Enter does not end the program.
    question.defaultNo = true;
    if (!m_window.prompts().ask(question))
        return;

    // Used twice: for the updater's command, and in the failure message as the place to fetch the
    // version by hand.
    const QString updateFolder = maintenance::updateFolderAddress(base);
    const maintenance::UpdaterCommand command = maintenance::updaterCommand(
        m_window.workingFolder(), updateFolder, QCoreApplication::applicationFilePath());
    // The program ends only when the updater has really taken over.
    if (!maintenance::startUpdater(command)) {
        m_window.prompts().message(msg::updaterNotStarted(maintenance::updaterFileName(), updateFolder));
        return;
    }
    m_endProgram();
}

void VersionCheck::noNewVersion()
{
    // A silent check that finds nothing ends without a word.
    if (!m_window.silentCheck)
        m_window.prompts().message(msg::noNewVersion.toString());
}
