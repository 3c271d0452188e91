// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/page_source.h"

#include "navigator/dom_scripts.h"

#include <QDir>
#include <QFile>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace navigator {

namespace {

// Longer than any page of a service takes to load; a read that takes longer has failed.
constexpr int kReadGuardMs = 90000;

bool isHtmlType(const QString& type)
{
    return type == QLatin1String("text/html") || type == QLatin1String("application/xhtml+xml");
}

} // namespace

PageSource::PageSource(QWebEngineProfile& profile, QObject* parent)
    : QObject(parent)
{
    connect(&profile, &QWebEngineProfile::downloadRequested, this, &PageSource::onDownload);
    m_guard.setSingleShot(true);
    m_guard.setInterval(kReadGuardMs);
    connect(&m_guard, &QTimer::timeout, this, [this] { finish({ SourceRead::Failed, {} }); });
}

PageSource::~PageSource() = default;

void PageSource::read(QWebEnginePage& page, std::function<void(const SourceRead&)> done)
{
    m_queue.push_back({ &page, std::move(done) });
    if (!m_busy)
        startNext();
}

void PageSource::startNext()
{
    if (m_queue.empty()) {
        m_busy = false;
        return;
    }
    m_busy = true;
    m_guard.start();
    QWebEnginePage* page = m_queue.front().page;
    if (!page) {
        finish({ SourceRead::Failed, {} });
        return;
    }
    const QUrl address = page->url();
    if (address.isEmpty() || address == QUrl(QStringLiteral("about:blank"))) {
        finish({ SourceRead::NoDocument, {} });
        return;
    }
    saveCurrent();
}

bool PageSource::awaitLoad(QWebEnginePage& page)
{
    // A page still loading is read once it has loaded, so the source is never the one before
    // and a save never meets a navigation.
    if (!page.isLoading())
        return false;
    m_loadWait = connect(&page, &QWebEnginePage::loadFinished, this, [this] {
        disconnect(m_loadWait);
        saveCurrent();
    });
    return true;
}

void PageSource::saveCurrent()
{
    QPointer<QWebEnginePage> page = m_queue.front().page;
    if (!page) {
        finish({ SourceRead::Failed, {} });
        return;
    }
    if (awaitLoad(*page))
        return;
    const int generation = m_generation;
    page->runJavaScript(contentTypeScript(), QWebEngineScript::ApplicationWorld,
        [this, page, generation](const QVariant& type) {
            if (generation != m_generation)
                return;
            if (!page) {
                finish({ SourceRead::Failed, {} });
                return;
            }
            if (!isHtmlType(type.toString())) {
                finish({ SourceRead::NoDocument, {} });
                return;
            }
            if (!m_folder.isValid()) {
                fallBackToDocument();
                return;
            }
            if (awaitLoad(*page))
                return;
            m_savePath = QDir(m_folder.path()).filePath(QStringLiteral("source-%1.html").arg(++m_saves));
            page->save(m_savePath, QWebEngineDownloadRequest::SingleHtmlSaveFormat);
        });
}

void PageSource::onDownload(QWebEngineDownloadRequest* download)
{
    if (!download->isSavePageDownload() || m_savePath.isEmpty())
        return;
    const QString path
        = QDir::cleanPath(QDir(download->downloadDirectory()).filePath(download->downloadFileName()));
    if (path != QDir::cleanPath(m_savePath))
        return;
    const int generation = m_generation;
    const auto collect = [this, download, path, generation] {
        if (generation != m_generation || !download->isFinished())
            return;
        m_savePath.clear();
        if (download->state() != QWebEngineDownloadRequest::DownloadCompleted) {
            fallBackLater();
            return;
        }
        QFile file(path);
        // The answer to a post is not kept for saving; the engine then writes no file.
        if (!file.exists()) {
            fallBackLater();
            return;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            finish({ SourceRead::Failed, {} });
            return;
        }
        const QByteArray bytes = file.readAll();
        file.close();
        file.remove();
        finish({ SourceRead::Read, bytes });
    };
    if (download->isFinished())
        collect();
    else
        connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, collect);
}

void PageSource::fallBackLater()
{
    // A page being destroyed ends its save from inside its destructor, where asking it for its
    // document crashes the engine; from the event loop the page is either whole or gone.
    const int generation = m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_generation)
            fallBackToDocument();
    });
}

void PageSource::fallBackToDocument()
{
    // Only where the engine has no delivered bytes to save (the answer to a post): the
    // document's own serialisation, as UTF-8. It differs from what the server sent (entities, letter case of
    // tags); the markers the callers look for are plain ASCII.
    QPointer<QWebEnginePage> page = m_queue.front().page;
    if (!page) {
        finish({ SourceRead::Failed, {} });
        return;
    }
    const int generation = m_generation;
    page->toHtml([this, page, generation](const QString& html) {
        if (generation != m_generation)
            return;
        finish(page && !html.isEmpty() ? SourceRead { SourceRead::Read, html.toUtf8() } : SourceRead {});
    });
}

void PageSource::finish(const SourceRead& result)
{
    if (m_queue.empty())
        return;
    m_guard.stop();
    disconnect(m_loadWait);
    m_savePath.clear();
    ++m_generation;
    Request request = std::move(m_queue.front());
    m_queue.pop_front();
    // The next read starts from the event loop, not inside the caller's callback.
    QTimer::singleShot(0, this, &PageSource::startNext);
    if (request.done)
        request.done(result);
}

} // namespace navigator
