// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/list_tools.h"

#include "core/files/local_file.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tabs/shorten_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/settings/settings_store.h"
#include "core/shared/messages.h"
#include "core/shared/tag_templates.h"
#include "core/widgets/cb_edit_ex.h"
#include "core/widgets/status_note.h"
#include "core/widgets/to_clipboard.h"
#include "datalist/kanri_rows.h"
#include "datalist/rules/csv_export.h"
#include "datalist/rules/list_search.h"
#include "datalist/rules/list_sort.h"
#include "platform/blocking_call.h"
#include "platform/prompts.h"
#include "platform/text_trim.h"

#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include <cstdlib>

using namespace datalist;

namespace {

const char16_t kNotFetched[] = u"取得されていません.";

} // namespace

ListTools::ListTools(TfrmMain& window)
    : QObject(&window)
    , m_window(window)
    , LvKanri(m_window.dataTab().LvKanri())
    , m_rows(m_window.dataTab().kanri())
{
    // The list sorts only when asked: rows of a new download keep the server's order.
    LvKanri->setSortingEnabled(false);
    LvKanri->header()->setSectionsClickable(true);
    // The arrow shows the order asked for; none while the rows keep the server's order.
    LvKanri->header()->setSortIndicatorShown(true);
    LvKanri->header()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(LvKanri->header(), &QHeaderView::sectionClicked, this, &ListTools::LvKanriColumnClick);

    const DataTab& tab = m_window.dataTab();
    connect(tab.bKensaku(), &QPushButton::clicked, this, &ListTools::bKensakuClick);
    connect(tab.bNkensaku(), &QPushButton::clicked, this, &ListTools::bNkensakuClick);
    connect(tab.bPkensaku(), &QPushButton::clicked, this, &ListTools::bPkensakuClick);
    // Enter in the search box searches on from the selected row (from the top without one), and
    // the box keeps the focus so that the next Enter finds the next match.
    tab.eKensaku()->setEnterMovesFocus(false);
    connect(tab.eKensaku(), &QLineEdit::returnPressed, this,
        [this] { currentRow(*LvKanri) ? bNkensakuClick() : bKensakuClick(); });
    connect(tab.bSave(), &QPushButton::clicked, this, &ListTools::bSaveClick);
    connect(tab.SpeedButton6(), &QPushButton::clicked, this, &ListTools::SpeedButton6Click);
}

ListTools::~ListTools() = default;

void ListTools::setSortingAllowed(bool allowed)
{
    LvKanri->header()->setSectionsClickable(allowed);
}

void ListTools::LvKanriColumnClick(int column)
{
    if (!LvKanri->header()->sectionsClickable())
        return;
    m_sortKey = nextSortKey(m_sortKey, column);
    // The header shows the order itself (or none when it goes back to the list's own order).
    if (m_sortKey == 0)
        LvKanri->header()->setSortIndicator(-1, Qt::AscendingOrder);
    else
        LvKanri->header()->setSortIndicator(
            std::abs(m_sortKey) - 1, m_sortKey > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);

    // A long list takes a while to order: on a worker while the window paints. The rows then
    // move as a whole; selection and current row stay with theirs.
    const int key = m_sortKey;
    const QLocale locale;
    const std::vector<int> order = net::runBlocking([this, key, &locale] {
        // The user's locale orders the texts, upper and lower case apart.
        QCollator collator { locale };
        collator.setCaseSensitivity(Qt::CaseSensitive);
        return sortedOrder(m_rows.rows(), key, collator);
    });
    m_rows.reorder(order);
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

void ListTools::search(SearchKind kind)
{
    if (m_rows.count() == 0)
        return;
    const QString term = text::plainTrimmed(m_window.dataTab().eKensaku()->text());
    const SearchResult result = searchRows(m_rows.rows(), term, kind, currentRow(*LvKanri));
    if (result.selectFirstRow)
        selectOnly(*LvKanri, 0);
    if (result.found < 0) {
        QApplication::beep();
        return;
    }
    selectOnly(*LvKanri, result.found);
    LvKanri->scrollTo(m_rows.index(result.found, 0));
}

void ListTools::bSaveClick()
{
    prompts::Prompts& prompts = m_window.prompts();
    if (m_rows.count() == 0) {
        prompts.message(QString::fromUtf16(kNotFetched));
        return;
    }
    prompts::FileDialog dialog;
    dialog.fileName = defaultCsvName(m_window.cboSelectSV()->currentText());
    dialog.filter = shared::msg::csvFilter.toString();
    dialog.defaultSuffix = shared::msg::csvSuffix.toString();
    dialog.kind = prompts::FileKind::DataCsv;
    const std::optional<QString> path = prompts.saveFile(dialog);
    if (!path)
        return;

    files::SaveResult unwritable;
    const FormulaCells formulas
        = m_window.settingsStore().csvFormulaGuard() ? FormulaCells::AsText : FormulaCells::AsTheyAre;
    // A long list takes a while to convert and write: on a worker while the window paints.
    enum class Saved
    {
        Done,
        Unwritable,
        Failed,
    };
    const Saved saved = net::runBlocking([&] {
        const std::optional<std::string> bytes = csvExportBytes(m_rows.rows(), &unwritable, formulas);
        if (!bytes)
            return Saved::Unwritable;
        return files::detail::writeWhole(*path, *bytes).ok() ? Saved::Done : Saved::Failed;
    });
    if (saved == Saved::Unwritable)
        prompts.message(unwritable.error);
    else if (saved == Saved::Failed)
        prompts.message(shared::msg::saveFailed.toString());
    else
        widgets::showStatusNote(m_window, shared::msg::saved(QDir::toNativeSeparators(*path)));
}

void ListTools::SpeedButton6Click()
{
    const int row = currentRow(*LvKanri);
    if (row < 0) {
        m_window.prompts().message(shared::msg::notSelected.toString());
        return;
    }
    const QString& shortUrl = m_rows.text(row, kShortUrlColumn);
    const QString text = m_window.dataTab().rdoCmode1()->isChecked()
        ? shortUrl
        : shared::anchorTag(shortUrl, m_rows.text(row, kMemoColumn),
            m_window.dataTab().chkTargetBlank2()->isChecked(), m_window.shortenTab().tagDisclosure());
    widgets::toClipboard(m_window, text);
}
