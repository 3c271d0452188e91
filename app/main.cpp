// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Lintravo Pro"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lintravo Pro"));
    window.resize(800, 700);
    window.show();
    return app.exec();
}
