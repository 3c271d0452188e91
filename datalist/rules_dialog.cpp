// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules_dialog.h"

#include "platform/prompts.h"
#include "platform/text_trim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Edits one link_rules::Rule in a form: load spreads a rule over the boxes, rule() reads them back
// into a fresh value, and okClicked accepts the dialog only when link_rules::problem has nothing
// to say about that value. The rule given to load is never changed, so a caller fetches rule()
// after acceptance. Times travel as text in this format, 9:07 on 5 March 2024 as "202403050907",
// and empty text stands for an unticked bound.
const QString kMinuteFormat = QStringLiteral("yyyyMMddHHmm");
// In the order of the entries of m_status, since load and rule() translate by index alone: index 1
// is 301 in both. A new status needs its place in both lists.
const int kStatuses[] = { 302, 301, 307 };

QDateTimeEdit* minuteEdit(QWidget* parent)
{
    auto* edit = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
    edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    edit->setCalendarPopup(true);
    return edit;
}

// An unticked box gives empty text whatever time the edit still holds.
QString minuteOf(const QCheckBox* on, const QDateTimeEdit* edit)
{
    return on->isChecked() ? edit->dateTime().toString(kMinuteFormat) : QString();
}

// With an empty minute the edit keeps its previous time, which does no harm: minuteOf ignores it
// until the box is ticked.
void loadMinute(QCheckBox* on, QDateTimeEdit* edit, const QString& minute)
{
    on->setChecked(!minute.isEmpty());
    if (!minute.isEmpty())
        edit->setDateTime(QDateTime::fromString(minute, kMinuteFormat));
}

QString urlOf(const QLineEdit* edit)
{
    return text::plainTrimmed(edit->text());
}

} // namespace

RulesDialog::RulesDialog(prompts::Prompts& prompts, QWidget* parent)
    : QDialog(parent)
    , m_prompts(prompts)
{
    setWindowTitle(QStringLiteral("転送ルール"));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    m_status = new QComboBox(this);
    m_status->addItems({ QStringLiteral("302 一時的な転送（標準）"), QStringLiteral("301 恒久的な転送"),
        QStringLiteral("307 一時的な転送（送信方法を保つ）") });
    form->addRow(QStringLiteral("転送の種類"), m_status);
    m_pass = new QCheckBox(QStringLiteral("訪問者のクエリ文字列を転送先に引き継ぐ"), this);
    form->addRow(QString(), m_pass);
    layout->addLayout(form);

    auto* window = new QGroupBox(QStringLiteral("有効期間（サーバーの時刻）"), this);
    auto* windowForm = new QFormLayout(window);
    m_fromOn = new QCheckBox(QStringLiteral("開始"), window);
    m_from = minuteEdit(window);
    m_untilOn = new QCheckBox(QStringLiteral("終了"), window);
    m_until = minuteEdit(window);
    windowForm->addRow(m_fromOn, m_from);
    windowForm->addRow(m_untilOn, m_until);
    m_fallback = new QLineEdit(window);
    m_fallback->setPlaceholderText(QStringLiteral("空欄: 期間外は「見つかりません」"));
    windowForm->addRow(QStringLiteral("期間外の転送先"), m_fallback);
    layout->addWidget(window);

    auto* devices = new QGroupBox(QStringLiteral("端末ごとの転送先（空欄: なし）"), this);
    auto* deviceForm = new QFormLayout(devices);
    m_ios = new QLineEdit(devices);
    m_android = new QLineEdit(devices);
    m_other = new QLineEdit(devices);
    deviceForm->addRow(QStringLiteral("iOS"), m_ios);
    deviceForm->addRow(QStringLiteral("Android"), m_android);
    deviceForm->addRow(QStringLiteral("その他"), m_other);
    layout->addWidget(devices);

    auto* rotation = new QGroupBox(QStringLiteral("ローテーション（2〜5 件、重みの比で振り分け）"), this);
    auto* grid = new QGridLayout(rotation);
    // Weight and target of a row share one index in the two arrays; load and rule() rely on that
    // to pair them. The widgets belong to the group box, the arrays only point to them.
    for (int i = 0; i < link_rules::kMaxTargets; ++i) {
        auto* weight = new QSpinBox(rotation);
        // Starts at 1, so a target that is filled in cannot be given a weight of zero.
        weight->setRange(1, 999999);
        auto* target = new QLineEdit(rotation);
        grid->addWidget(new QLabel(QString::number(i + 1), rotation), i, 0);
        grid->addWidget(weight, i, 1);
        grid->addWidget(target, i, 2);
        m_weights[static_cast<std::size_t>(i)] = weight;
        m_targets[static_cast<std::size_t>(i)] = target;
    }
    layout->addWidget(rotation);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // OK goes through okClicked, not straight to accept, so that a faulty rule keeps the dialog
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, &RulesDialog::okClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void RulesDialog::load(const link_rules::Rule& rule)
{
    // An unknown status makes find return the end, which is index 3. That is not below the three
    // entries of the box, so the next line selects 302, and rule() then returns 302 as well.
    const int index = static_cast<int>(std::find(std::begin(kStatuses), std::end(kStatuses), rule.status)
        - std::begin(kStatuses));
    m_status->setCurrentIndex(index < m_status->count() ? index : 0);
    m_pass->setChecked(rule.passQuery);
    loadMinute(m_fromOn, m_from, rule.from);
    loadMinute(m_untilOn, m_until, rule.until);
    m_fallback->setText(rule.fallback);
    m_ios->setText(rule.ios);
    m_android->setText(rule.android);
    m_other->setText(rule.other);
    for (int i = 0; i < link_rules::kMaxTargets; ++i) {
        // Rows past the end of the rotation are reset too: the dialog is reused, and a target left
        // from the previous rule would otherwise be read back into this one.
        const bool has = i < rule.rotation.size();
        weight(i)->setValue(has ? rule.rotation[i].weight : 1);
        target(i)->setText(has ? rule.rotation[i].url : QString());
    }
}

link_rules::Rule RulesDialog::rule() const
{
    link_rules::Rule rule;
    // currentIndex is -1 when nothing is selected; max turns that into 0, the standard 302.
    rule.status = kStatuses[std::max(0, m_status->currentIndex())];
    rule.passQuery = m_pass->isChecked();
    rule.from = minuteOf(m_fromOn, m_from);
    rule.until = minuteOf(m_untilOn, m_until);
    rule.fallback = urlOf(m_fallback);
    rule.ios = urlOf(m_ios);
    rule.android = urlOf(m_android);
    rule.other = urlOf(m_other);
    // Rows left empty close up: targets in rows 1 and 3 give a rotation of two, which load later
    // shows in rows 1 and 2.
    for (int i = 0; i < link_rules::kMaxTargets; ++i)
        if (!urlOf(target(i)).isEmpty())
            rule.rotation.append({ weight(i)->value(), urlOf(target(i)) });
    return rule;
}

void RulesDialog::okClicked()
{
    // Checks the very value the caller will read. On a problem nothing is cleared, so the user can
    // correct what was typed.
    const QString problem = link_rules::problem(rule());
    if (!problem.isEmpty()) {
        m_prompts.message(problem);
        return;
    }
    accept();
}
