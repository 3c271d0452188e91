// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// "転送ルール": the rules of one short URL, opened from the edit dialog. The time window is in
// the server's time zone, to the minute.

#include "server/rules/link_rules.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QSpinBox;

namespace prompts {
class Prompts;
}

class RulesDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RulesDialog)

public:
    RulesDialog(prompts::Prompts& prompts, QWidget* parent = nullptr);

    void load(const link_rules::Rule& rule);
    // The rule as the boxes say; rotation rows without a URL are left out.
    link_rules::Rule rule() const;

    // OK: accepted when the rule is sound, else its fault is shown and the dialog stays.
    void okClicked();

    QComboBox* status() const { return m_status; }
    QCheckBox* passQuery() const { return m_pass; }
    QCheckBox* fromOn() const { return m_fromOn; }
    QDateTimeEdit* from() const { return m_from; }
    QCheckBox* untilOn() const { return m_untilOn; }
    QDateTimeEdit* until() const { return m_until; }
    QLineEdit* fallback() const { return m_fallback; }
    QLineEdit* ios() const { return m_ios; }
    QLineEdit* android() const { return m_android; }
    QLineEdit* other() const { return m_other; }
    QSpinBox* weight(int i) const { return m_weights[static_cast<std::size_t>(i)]; }
    QLineEdit* target(int i) const { return m_targets[static_cast<std::size_t>(i)]; }

private:
    prompts::Prompts& m_prompts;
    QComboBox* m_status = nullptr;
    QCheckBox* m_pass = nullptr;
    QCheckBox* m_fromOn = nullptr;
    QDateTimeEdit* m_from = nullptr;
    QCheckBox* m_untilOn = nullptr;
    QDateTimeEdit* m_until = nullptr;
    QLineEdit* m_fallback = nullptr;
    QLineEdit* m_ios = nullptr;
    QLineEdit* m_android = nullptr;
    QLineEdit* m_other = nullptr;
    std::array<QSpinBox*, link_rules::kMaxTargets> m_weights {};
    std::array<QLineEdit*, link_rules::kMaxTargets> m_targets {};
};
