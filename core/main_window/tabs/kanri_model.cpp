// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/main_window/tabs/kanri_model.h"

#include <QColor>

#include <algorithm>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace datalist {

namespace {

// Keeps the data list's rows in display order and answers the view's questions about them cell by
// cell. Changes to the rows go through methods that alter m_rows and tell the view, with the begin
// and end calls around a change of shape and dataChanged after a change of content. Marks and
// tints are not stored but asked of callbacks while a row is painted. Rows replaced by setRows go
// to dispose, which frees a long list on a second thread that the destructor waits for.
const char16_t* const kCaptions[kKanriColumnCount] = {
    u"短縮URL",
    u"転送先URL",
    u"アクセス数",
    u"カテゴリ",
    u"備考",
    u"タイムスタンプ",
    u"リンク切れ",
};

QVariant alignmentOf(int column)
{
    if (column == kAccessCountColumn || column == kHumanCountColumn)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

} // namespace

KanriModel::KanriModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

KanriModel::~KanriModel()
{
    // Destroying a std::thread that is still joinable ends the program, so the last disposal is
    // waited for.
    if (m_disposer.joinable())
        m_disposer.join();
}

int KanriModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children: a valid parent gets 0, which keeps the table flat.
    return parent.isValid() ? 0 : count();
}

int KanriModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (m_humanCaption.isEmpty() ? kKanriColumnCount : kShownColumnCount);
}

QVariant KanriModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count() || index.column() >= columnCount())
        return {};
    const KanriRow& shown = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(shown, index.column());
    case Qt::TextAlignmentRole:
        return alignmentOf(index.column());
    case Qt::DecorationRole:
        if (index.column() == kShortUrlColumn && m_marked && m_marked(shown))
            return m_markIcon;
        return {};
    case Qt::ToolTipRole:
        if (index.column() == kShortUrlColumn && m_marked && m_marked(shown))
            return m_markTip;
        return {};
    case Qt::ForegroundRole:
        // The mark sits in the last column, often out of view: the whole row turns red.
        if (!shown.texts[kLinkMarkColumn].isEmpty())
            return QColor(Qt::red);
        // Reached only without a link mark, so red wins over the tint; an invalid QVariant leaves
        // the view's default colour.
        return m_tint ? m_tint(shown) : QVariant();
    default:
        return {};
    }
}

QVariant KanriModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (section == kHumanCountColumn && role == Qt::ToolTipRole)
        return m_humanTip;
    if (role == Qt::DisplayRole)
        return section == kHumanCountColumn ? m_humanCaption : QString::fromUtf16(kCaptions[section]);
    if (role == Qt::TextAlignmentRole)
        return alignmentOf(section);
    return {};
}

bool KanriModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The range must lie wholly in the list: with 10 rows, row 8 and count 2 pass, count 3 is
    // refused. The parameter hides count(), hence this->.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > this->count())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}

const QString& KanriModel::text(int index, int column) const
{
    return cellText(row(index), column);
}

void KanriModel::setRows(std::vector<KanriRow> rows)
{
    beginResetModel();
    // The old rows are only swapped out during the reset and freed after it, so the view gets the
    // new list without waiting for that.
    std::vector<KanriRow> old = std::exchange(m_rows, std::move(rows));
    endResetModel();
    dispose(std::move(old));
}

void KanriModel::clear()
{
    setRows({});
}

void KanriModel::appendRow(KanriRow row)
{
    beginInsertRows(QModelIndex(), count(), count());
    m_rows.push_back(std::move(row));
    endInsertRows();
}

void KanriModel::setRow(int index, KanriRow row)
{
    m_rows[static_cast<std::size_t>(index)] = std::move(row);
    emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
}

void KanriModel::showHumanCounts(const QString& caption, const QString& tip)
{
    // Works once: later calls change neither caption nor tooltip. An empty caption is refused
    // because columnCount() takes it to mean that the column is absent.
    if (!m_humanCaption.isEmpty() || caption.isEmpty())
        return;
    beginInsertColumns(QModelIndex(), kHumanCountColumn, kHumanCountColumn);
    // Must be set between the begin and end calls, since it is what makes columnCount() grow.
    m_humanCaption = caption;
    m_humanTip = tip;
    endInsertColumns();
}

void KanriModel::setShortUrlMark(std::function<bool(const KanriRow&)> marked, QIcon icon, QString tip)
{
    m_marked = std::move(marked);
    m_markIcon = std::move(icon);
    m_markTip = std::move(tip);
    if (count() > 0)
        emit dataChanged(index(0, kShortUrlColumn), index(count() - 1, kShortUrlColumn),
            { Qt::DecorationRole, Qt::ToolTipRole });
}

void KanriModel::setRowTint(std::function<QVariant(const KanriRow&)> tint)
{
    // Emits nothing: rows take the new tint at their next painting, or through repaintRow.
    m_tint = std::move(tint);
}

void KanriModel::repaintRow(int index)
{
    emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1), { Qt::ForegroundRole });
}

void KanriModel::setText(int index, int column, const QString& text)
{
    cellText(m_rows[static_cast<std::size_t>(index)], column) = text;
    // The mark colours the whole row.
    const int first = column == kLinkMarkColumn ? 0 : column;
    emit dataChanged(this->index(index, first), this->index(index, column));
}

void KanriModel::setColumn(int column, std::vector<QString> texts)
{
    // The shorter side decides: 5 texts for 8 rows change the first 5, and surplus texts are
    // ignored.
    const std::size_t rows = std::min(texts.size(), m_rows.size());
    if (rows == 0)
        return;
    for (std::size_t i = 0; i < rows; ++i)
        cellText(m_rows[i], column) = std::move(texts[i]);
    const int first = column == kLinkMarkColumn ? 0 : column;
    emit dataChanged(index(0, first), index(static_cast<int>(rows) - 1, column));
}

void KanriModel::reorder(const std::vector<int>& order)
{
    // Only the length is checked; order must name each row exactly once, as its values index the
    // rows directly.
    if (order.size() != m_rows.size())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The inverse of order: for {2, 0, 1} it becomes {1, 2, 0}, so the row at 0 goes to position
    // 1.
    std::vector<int> newPosition(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        newPosition[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    // Read only after layoutAboutToBeChanged, because views store their selection as persistent
    // indexes in answer to that signal.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.push_back(index(newPosition[static_cast<std::size_t>(old.row())], old.column()));
    changePersistentIndexList(before, after);

    std::vector<KanriRow> sorted;
    sorted.reserve(m_rows.size());
    for (const int from : order)
        sorted.push_back(std::move(m_rows[static_cast<std::size_t>(from)]));
    m_rows.swap(sorted);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void KanriModel::dispose(std::vector<KanriRow> rows)
{
    // A shorter list is freed right here, with the parameter: 9999 rows stay on the calling
    // thread, 10000 go to the other.
    if (rows.size() < kLongList)
        return;
    // One list at a time: a list replaced again waits for the one before.
    if (m_disposer.joinable())
        m_disposer.join();
    m_disposer = std::thread([gone = std::move(rows)]() mutable {
        // Frees the rows before the trim; left to the lambda's own destruction, they would go only
        // after it. Changing the capture needs mutable.
        std::vector<KanriRow>().swap(gone);
        returnFreedMemory();
    });
}

void returnFreedMemory()
{
#if defined(__GLIBC__)
    // The 0 asks for no spare room to be kept at the top of the heap; without glibc the function
    // does nothing.
    malloc_trim(0);
#endif
}

void KanriModel::moveRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= count() || to >= count())
        return;
    // beginMoveRows names the position before which the row goes, counted before the move.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    KanriRow moved = std::move(m_rows[static_cast<std::size_t>(from)]);
    m_rows.erase(m_rows.begin() + from);
    // Here to counts after the removal: moving 1 to 3 in A B C D announces 4 above, leaves A C D,
    // and inserting at 3 gives A C D B.
    m_rows.insert(m_rows.begin() + to, std::move(moved));
    endMoveRows();
}

} // namespace datalist
