// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/visitors_dialog.h"

#include "ui_visitors_dialog.h"

#include "analysis/visitors/rules/rule_answers.h"
#include "core/files/local_file.h"
#include "core/shared/messages.h"
#include "core/widgets/status_note.h"
#include "platform/clock.h"
#include "platform/prompts.h"

#include <QDir>
#include <QHeaderView>

namespace {

QString damagedNote(qint64 lines)
{
    return QStringLiteral("※ 記録の読み取れない %1 行は数えていません.").arg(lines);
}

} // namespace

// The .ui form supplies most widgets. The list of rules is built here by hand and stays hidden
// until showLog gets a rules log.
VisitorsDialog::VisitorsDialog(prompts::Prompts& prompts, const Clock& clock, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::VisitorsDialog>())
    , m_prompts(prompts)
    , m_clock(clock)
{
    // Creates the widgets behind the ui pointers, so it has to run before any of the lines below
    // touch them.
    ui->setupUi(this);
    // The program speaks Japanese, whatever the system locale is.
    ui->calVisitDay->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    // The name column takes the spare width and the count column fits its numbers. Stretching the
    // last section is turned off because it would override the mode set for column 1.
    for (QTreeWidget* list :
        { ui->LvVisitClasses, ui->LvVisitSites, ui->LvVisitBrowsers, ui->LvVisitDevices, ui->LvListTop }) {
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        list->header()->setStretchLastSection(false);
    }
    ui->LvVisitSites->setMinimumWidth(300);
    m_rulesList = new QTreeWidget(this);
    m_rulesList->setObjectName(QStringLiteral("LvVisitRules"));
    m_rulesList->setHeaderLabels({ QStringLiteral("転送ルール"), QStringLiteral("アクセス数") });
    m_rulesList->setRootIsDecorated(false);
    m_rulesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rulesList->hide();
    ui->hboxVisitLists->addWidget(m_rulesList);

    // Choosing a day, by a click or by the keys, shows that day.
    connect(ui->calVisitDay, &QCalendarWidget::selectionChanged, this, [this] {
        // Checking a button that is already checked emits no toggled signal, so the recount is
        // called directly. Otherwise checking it emits toggled, and the handler below recounts.
        if (ui->rdoVisitDay->isChecked())
            Dsp_Breakdown();
        else
            ui->rdoVisitDay->setChecked(true);
    });
    for (QRadioButton* choice : { ui->rdoVisitDay, ui->rdoVisit7, ui->rdoVisit30, ui->rdoVisit90, ui->rdoVisitAll })
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            // Moving from one choice to another emits toggled twice, off for the old button and on
            // for the new one. Reacting to on alone gives one recount per change.
            if (on)
                Dsp_Breakdown();
        });
    connect(ui->bVisitCsv, &QPushButton::clicked, this, &VisitorsDialog::bVisitCsvClick);
    connect(ui->bVisitClose, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here because the header only forward-declares Ui::VisitorsDialog, and unique_ptr needs
// the complete type to delete it.
VisitorsDialog::~VisitorsDialog() = default;

void VisitorsDialog::showLog(
    const QString& shortUrl, const QString& targetUrl, const QString& logText, const visitors::OwnAddresses& own,
    const QString& rulesLog)
{
    m_own = own;
    m_rulesLog = rulesLog;
    // The dialog is reused, so a log without rules has to hide the list that an earlier one may
    // have shown.
    m_rulesList->setVisible(!rulesLog.isEmpty());
    m_shortUrl = shortUrl;
    ui->lblVisitURL1->setText(shortUrl);
    ui->lblVisitURL2->setText(targetUrl);
    m_log = visitors::readVisitLog(logText);
    // Entry i is the class of visit i in m_log, so the two are always replaced together, and m_own
    // must be set before.
    m_classes = visitors::visitorClasses(m_log, m_own);
    ui->lblVisitDamaged->setText(m_log.damaged > 0 ? damagedNote(m_log.damaged) : QString());
    ui->lblVisitDamaged->setVisible(m_log.damaged > 0);

    // Every opening starts on today.
    const QSignalBlocker calendar(ui->calVisitDay);
    // With its signals blocked, the calendar cannot start a recount of its own. The lines below
    // then do exactly one, directly or through the button's toggled signal, which is not blocked.
    ui->calVisitDay->setSelectedDate(m_clock.today());
    if (ui->rdoVisitDay->isChecked())
        Dsp_Breakdown();
    else
        ui->rdoVisitDay->setChecked(true);
}

visitors::Period VisitorsDialog::period() const
{
    if (ui->rdoVisit7->isChecked())
        return visitors::Period::Last7Days;
    if (ui->rdoVisit30->isChecked())
        return visitors::Period::Last30Days;
    if (ui->rdoVisit90->isChecked())
        return visitors::Period::Last90Days;
    if (ui->rdoVisitAll->isChecked())
        return visitors::Period::All;
    // The day is the fallback when none of the other four buttons is checked.
    return visitors::Period::Day;
}

void VisitorsDialog::Dsp_Breakdown()
{
    // Kept in a member because the CSV export writes this result without counting again.
    m_shown = visitors::countVisits(m_log, m_classes, period(), ui->calVisitDay->selectedDate(), m_clock.today());
    ui->lblVisitTotal->setText(QString::number(m_shown.total));
    ui->lblVisitUnique->setText(QString::number(m_shown.visitors));
    // Every class, a class without visits too: a 0 tells as much as a count.
    std::vector<visitors::NameCount> classes;
    // The index doubles as the enum value, for example 1 is Bot, so kVisitorClasses has to match
    // the number of enumerators.
    for (std::size_t i = 0; i < visitors::kVisitorClasses; ++i)
        classes.push_back({ visitors::visitorClassName(static_cast<visitors::VisitorClass>(i)), m_shown.classes[i] });
    fill(*ui->LvVisitClasses, classes);
    ui->chtVisitDaily->setDays(m_shown.days);
    // Links handed to setListVisits are first counted here, so they stay unseen until the next
    // recount.
    m_overview = visitors::overviewOf(m_links, period(), ui->calVisitDay->selectedDate(), m_clock.today());
    ui->chtListDaily->setDays(m_overview.days);
    fill(*ui->LvListTop, m_overview.top);
    fill(*ui->LvVisitSites, m_shown.sites);
    fill(*ui->LvVisitBrowsers, m_shown.browsers);
    fill(*ui->LvVisitDevices, m_shown.devices);
    // Counted from the raw text at every change of period. An empty log goes through here too,
    // while its list is hidden.
    fill(*m_rulesList, visitors::countRuleAnswers(m_rulesLog, period(), ui->calVisitDay->selectedDate(), m_clock.today()));
}

// Replaces all rows of a list, keeping the order of counts.
void VisitorsDialog::fill(QTreeWidget& list, const std::vector<visitors::NameCount>& counts)
{
    list.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(counts.size()));
    for (const visitors::NameCount& count : counts) {
        // Item texts are never markup: a site's name shows as the characters it is.
        auto* item = new QTreeWidgetItem(QStringList({ count.name, QString::number(count.visits) }));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(0, count.name);
        items << item;
    }
    // The tree takes ownership of the items here, and clear() deletes them at the next fill.
    list.addTopLevelItems(items);
}

// Exports the breakdown last shown, so the file covers the period chosen on screen.
void VisitorsDialog::bVisitCsvClick()
{
    prompts::FileDialog dialog;
    dialog.fileName = visitors::breakdownCsvName(m_shortUrl);
    dialog.filter = shared::msg::csvFilter.toString();
    dialog.defaultSuffix = shared::msg::csvSuffix.toString();
    dialog.kind = prompts::FileKind::VisitorsCsv;
    const std::optional<QString> path = m_prompts.saveFile(dialog);
    if (!path)
        return;
    QString unwritable;
    // The bytes are complete before the file is opened for writing, so a name that Shift-JIS
    // cannot hold ends in a message and leaves an existing file as it was.
    const std::optional<std::string> bytes = visitors::breakdownCsvBytes(m_shown, &unwritable);
    if (!bytes) {
        m_prompts.message(unwritable);
        return;
    }
    if (!files::detail::writeWhole(*path, *bytes).ok())
        m_prompts.message(shared::msg::saveFailed.toString());
    else
        widgets::showStatusNote(*this, shared::msg::saved(QDir::toNativeSeparators(*path)));
}
