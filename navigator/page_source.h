// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;

namespace navigator {

struct SourceRead
{
    enum Status
    {
        Read, // bytes holds the source
        NoDocument, // nothing loaded, or not an HTML document: the caller's text stays as it is
        Failed, // the browser could not give the source
    };
    Status status = Failed;
    QByteArray bytes;
};

// Reads the source of a page as the bytes the server delivered, in the encoding it used. The
// page is saved in the single-HTML format, which writes the main resource as received (taken
// from the cache, not fetched again) into a private folder; reads of one profile run one at a time.
class PageSource final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageSource)

public:
    PageSource(QWebEngineProfile& profile, QObject* parent);
    ~PageSource() override;

    // done runs once, later, on the user-interface thread.
    void read(QWebEnginePage& page, std::function<void(const SourceRead&)> done);

private:
    struct Request
    {
        QPointer<QWebEnginePage> page;
        std::function<void(const SourceRead&)> done;
    };

    void startNext();
    void saveCurrent();
    bool awaitLoad(QWebEnginePage& page);
    void onDownload(QWebEngineDownloadRequest* download);
    void finish(const SourceRead& result);
    void fallBackLater();
    void fallBackToDocument();

    QTemporaryDir m_folder;
    std::deque<Request> m_queue;
    bool m_busy = false;
    QString m_savePath;
    int m_saves = 0;
    // Tells a late answer of an ended read from the present one.
    int m_generation = 0;
    QMetaObject::Connection m_loadWait;
    // Ends a read the engine never answers.
    QTimer m_guard;
};

} // namespace navigator
