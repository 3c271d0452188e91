// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/list_tools.h"

#include "core/files/local_file.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/settings/settings_store.h"
#include "core/shared/messages.h"
#include "core/shared/tag_templates.h"
#include "core/widgets/cb_edit_ex.h"
#include "datalist/kanri_rows.h"
#include "datalist/rules/csv_export.h"
#include "datalist/rules/list_search.h"
#include "datalist/rules/list_sort.h"
#include "platform/prompts.h"
#include "platform/text_trim.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCollator>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>

using namespace datalist;

namespace {

const char16_t kNotFetched[] = u"取得されていません.";

// Index i of the result is the text of column i, so a column number can be used as an index into
// the list as it is.
QStringList textsOf(const QTreeWidgetItem& item)
{
    QStringList texts;
    // The last column is included, so the list holds kHumanCountColumn + 1 texts.
    for (int column = 0; column <= kHumanCountColumn; ++column)
        texts << item.text(column);
    return texts;
}

} // namespace

ListTools::ListTools(TfrmMain& window)
    : QObject(&window)
    , m_window(window)
    , LvKanri(m_window.dataTab().LvKanri())
{
    // The list sorts itself only when asked: rows of a new download keep the server's order.
    LvKanri->setSortingEnabled(false);
    // The header emits sectionClicked only while its sections are clickable, so the sort by a
    // click depends on this flag, which setSortingAllowed switches later.
    LvKanri->header()->setSectionsClickable(true);
    // The arrow shows the order asked for; none while the rows keep the server's order.
    LvKanri->header()->setSortIndicatorShown(true);
    LvKanri->header()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(LvKanri->header(), &QHeaderView::sectionClicked, this, &ListTools::LvKanriColumnClick);

    const DataTab& tab = m_window.dataTab();
    connect(tab.bKensaku(), &QPushButton::clicked, this, &ListTools::bKensakuClick);
    connect(tab.bNkensaku(), &QPushButton::clicked, this, &ListTools::bNkensakuClick);
    connect(tab.bPkensaku(), &QPushButton::clicked, this, &ListTools::bPkensakuClick);
    connect(tab.bSave(), &QPushButton::clicked, this, &ListTools::bSaveClick);
    connect(tab.SpeedButton6(), &QPushButton::clicked, this, &ListTools::SpeedButton6Click);
}

ListTools::~ListTools() = default;

// Entry i belongs to top-level row i. search() relies on this when it turns an index found in
// these texts back into an item.
std::vector<QStringList> ListTools::rowTexts(const QTreeWidget& list)
{
    std::vector<QStringList> rows;
    const int count = list.topLevelItemCount();
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        rows.push_back(textsOf(*list.topLevelItem(i)));
    return rows;
}

// Only the header's flag changes: m_sortKey, the arrow and the rows stay as they are, so the order
// shown still matches the key when sorting is allowed again.
void ListTools::setSortingAllowed(bool allowed)
{
    LvKanri->header()->setSectionsClickable(allowed);
}

void ListTools::LvKanriColumnClick(int column)
{
    // The slot is public and can be called without the header, so the flag is checked here too and
    // not left to the missing signal alone.
    if (!LvKanri->header()->sectionsClickable())
        return;
    // The key holds column and direction in one number: 1 is column 0 ascending, -3 is column 2
    // descending. The sign is free to carry the direction because columns are counted from 1 here.
    m_sortKey = nextSortKey(m_sortKey, column);
    // The header shows the order itself (or none when it goes back to the list's own order).
    if (m_sortKey == 0)
        LvKanri->header()->setSortIndicator(-1, Qt::AscendingOrder);
    else
        LvKanri->header()->setSortIndicator(
            std::abs(m_sortKey) - 1, m_sortKey > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);

    // The rows are taken out, ordered and put back whole; selection and current row stay theirs.
    const QList<QTreeWidgetItem*> selected = LvKanri->selectedItems();
    // Read before the rows are taken out, because the view forgets its current row and its
    // selection once they leave it. The item pointers stay valid, as the items are moved and not
    // deleted.
    QTreeWidgetItem* current = LvKanri->currentItem();
    // takeChildren hands the ownership of the items to this list. Until addTopLevelItems gives
    // them back no widget would delete them, so nothing between the two may return early.
    QList<QTreeWidgetItem*> rows = LvKanri->invisibleRootItem()->takeChildren();
    // The sort is stable, so rows that compare equal keep the order they had before the click.
    std::stable_sort(rows.begin(), rows.end(),
        [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return LvKanriCompare(a, b); });
    LvKanri->addTopLevelItems(rows);
    // NoUpdate moves the current row without touching the selection, which the loop below restores
    // by itself.
    if (current)
        LvKanri->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
}

// True only when a belongs strictly before b. Equal rows give false in both directions, as
// std::stable_sort demands of its comparison.
bool ListTools::LvKanriCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const
{
    // The user's locale orders the texts, upper and lower case apart.
    QCollator collator { QLocale() };
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return compareRows(textsOf(*a), textsOf(*b), m_sortKey, collator) < 0;
}

void ListTools::bKensakuClick()
{
    search(SearchKind::FromTop);
}

void ListTools::bNkensakuClick()
{
    search(SearchKind::Next);
}

void ListTools::bPkensakuClick()
{
    search(SearchKind::Previous);
}

// The three search buttons end here and differ only in kind. searchRows works on copied texts and
// indexes; this method turns its answer into selection, scrolling or a beep.
void ListTools::search(SearchKind kind)
{
    if (LvKanri->topLevelItemCount() == 0)
        return;
    const QString term = text::plainTrimmed(m_window.dataTab().eKensaku()->text());
    QTreeWidgetItem* currentItem = currentRow(*LvKanri);
    // -1 tells searchRows that there is no current row to go on from.
    const int current = currentItem ? LvKanri->indexOfTopLevelItem(currentItem) : -1;
    const SearchResult result = searchRows(rowTexts(*LvKanri), term, kind, current);
    // This step does not depend on a hit: the first row can become the current one and the beep
    // still follow.
    if (result.selectFirstRow)
        LvKanri->setCurrentItem(
            LvKanri->topLevelItem(0), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (result.found < 0) {
        QApplication::beep();
        return;
    }
    QTreeWidgetItem* found = LvKanri->topLevelItem(result.found);
    LvKanri->clearSelection();
    LvKanri->setCurrentItem(found, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    LvKanri->scrollToItem(found);
}

// The order is: refuse an empty list, ask for the path, convert all rows, then write. Each step
// that fails ends the save.
void ListTools::bSaveClick()
{
    prompts::Prompts& prompts = m_window.prompts();
    if (LvKanri->topLevelItemCount() == 0) {
        prompts.message(QString::fromUtf16(kNotFetched));
        return;
    }
    prompts::FileDialog dialog;
    dialog.fileName = defaultCsvName(m_window.cboSelectSV()->currentText());
    dialog.filter = shared::msg::csvFilter.toString();
    dialog.defaultSuffix = shared::msg::csvSuffix.toString();
    const std::optional<QString> path = prompts.saveFile(dialog);
    if (!path)
        return;

    files::SaveResult unwritable;
    // The whole list is turned into bytes before the file is touched, so a list that cannot be
    // converted leaves an existing file as it was. The reason comes back in unwritable.error.
    const std::optional<std::string> bytes = csvExportBytes(rowTexts(*LvKanri), &unwritable,
        m_window.settingsStore().csvFormulaGuard() ? FormulaCells::AsText : FormulaCells::AsTheyAre);
    if (!bytes) {
        prompts.message(unwritable.error);
        return;
    }
    if (!files::detail::writeWhole(*path, *bytes).ok())
        prompts.message(shared::msg::saveFailed.toString());
}

// Copies the bare short URL while rdoCmode1 is checked, otherwise an anchor tag built from the
// URL, the row's memo and the state of chkTargetBlank2.
void ListTools::SpeedButton6Click()
{
    const QTreeWidgetItem* row = currentRow(*LvKanri);
    if (!row) {
        m_window.prompts().message(shared::msg::notSelected.toString());
        return;
    }
    const QString shortUrl = row->text(kShortUrlColumn);
    const QString text = m_window.dataTab().rdoCmode1()->isChecked()
        ? shortUrl
        : shared::anchorTag(
            shortUrl, row->text(kMemoColumn), m_window.dataTab().chkTargetBlank2()->isChecked());
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}
