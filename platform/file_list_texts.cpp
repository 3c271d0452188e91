// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/file_list_texts.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeView>

namespace prompts {

namespace {

// Columns of QFileSystemModel.
constexpr int kKindColumn = 2;
constexpr int kTimeColumn = 3;

// Changes the text of two columns only. An identity proxy keeps rows and columns, so the column
// numbers match the source model's.
class JapaneseFileList final : public QIdentityProxyModel
{
public:
    explicit JapaneseFileList(QObject* parent)
        : QIdentityProxyModel(parent)
    { }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Null while the source is no QFileSystemModel; every cell then takes the base class's
        // answer.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole
            && (index.column() == kKindColumn || index.column() == kTimeColumn)) {
            // fileInfo() needs an index of the source model, not one of this proxy.
            const QFileInfo file = files->fileInfo(mapToSource(index));
            return index.column() == kKindColumn ? fileKind(file) : fileTime(file.lastModified());
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

QString fileKind(const QFileInfo& file)
{
    // Tested before the suffix, or a folder "photos.old" would be listed as "OLD ファイル".
    if (file.isDir())
        return QStringLiteral("フォルダー");
    // Only what follows the last dot counts: "a.tar.gz" gives "GZ ファイル", "README" the bare word.
    const QString suffix = file.suffix();
    return suffix.isEmpty() ? QStringLiteral("ファイル") : suffix.toUpper() + QStringLiteral(" ファイル");
}

QString fileTime(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd HH:mm")) : QString();
}

void useJapaneseFileList(QFileDialog& dialog)
{
    // Comes first, because the proxy and the child lookups below need Qt's own widgets, which a
    // native dialog lacks.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new JapaneseFileList(&dialog));
    // The name takes what the size, kind and time leave; none of them is cut.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        // Left on, this would override the resize mode set for the last column below.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column <= kTimeColumn; ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // Takes the larger value per dimension: a hint of 600 x 500 becomes 720 x 500.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(720, 440)));
    // The places list starts wide enough for "コンピュータ".
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
        splitter->setSizes({ 130, 590 });
}

} // namespace prompts
