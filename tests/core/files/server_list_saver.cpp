// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Not a test: saves one of two server lists after the other, as fast as it can, until it is
// killed. server_list_kill_test kills it at random moments and looks at what is left.
//   server_list_saver WORKING_FOLDER KEY_FOLDER

#include "core/files/server_list.h"
#include "platform/secret.h"
#include "tests/core/files/server_list_kill_lists.h"

#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: server_list_saver WORKING_FOLDER KEY_FOLDER\n");
        return 2;
    }
    const QString work = QString::fromLocal8Bit(argv[1]);
    secret::setKeyFolder(QString::fromLocal8Bit(argv[2]));
    const std::vector<ServerEntry> lists[] = { kill_lists::list('a'), kill_lists::list('b') };
    for (unsigned round = 0;; ++round) {
        const files::SaveResult saved = files::saveServerList(work, lists[round % 2]);
        if (!saved.ok()) {
            std::fprintf(stderr, "%s\n", saved.error.toLocal8Bit().constData());
            return 1;
        }
    }
}
