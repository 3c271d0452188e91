// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// One running instance per user and name. The first instance holds a lock file and listens on
// a local socket beside it; a later start finds the lock taken, asks the first one through the
// socket to come forward, and is told to end. A lock left by a crashed process is taken over.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // folder: where the lock and the socket live; empty = the per-user runtime folder.
    explicit SingleInstance(const QString& name, const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first instance (and now holds the lock for its life).
    // False when another instance runs; that one has then been asked to come forward.
    bool acquire();

    QString lockPath() const;
    QString socketPath() const;

signals:
    // Another start asked this (first) instance to bring its window forward.
    void activationRequested();

private:
    void notifyRunningInstance() const;
    void onNewConnection();

    QString m_name;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
