// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/tag_disclosure_setting.h"

#include "core/main_window/tabs/shorten_tab.h"
#include "core/settings/settings_store.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// A stored position outside the list (an edited store) is the first choice, none.
void choose(QComboBox& list, int stored)
{
    list.setCurrentIndex(stored >= 0 && stored < list.count() ? stored : 0);
}

} // namespace

void rememberTagDisclosure(ShortenTab& tab, settings::SettingsStore& store, prompts::Prompts& prompts)
{
    const settings::TagDisclosureChoice stored = store.tagDisclosure();
    choose(*tab.cboTagRel(), stored.rel);
    choose(*tab.cboTagLabel(), stored.label);
    tab.eTagLabel()->setText(stored.ownLabel);

    const auto save = [&tab, &store, &prompts] {
        const settings::TagDisclosureChoice choice { tab.cboTagRel()->currentIndex(),
            tab.cboTagLabel()->currentIndex(), tab.eTagLabel()->text() };
        if (const files::SaveResult saved = store.writeTagDisclosure(choice); !saved.ok())
            prompts.message(saved.error);
    };
    QObject::connect(tab.cboTagRel(), &QComboBox::currentIndexChanged, &tab, save);
    QObject::connect(tab.cboTagLabel(), &QComboBox::currentIndexChanged, &tab, save);
    // Stored when the typing is done, not per key.
    QObject::connect(tab.eTagLabel(), &QLineEdit::editingFinished, &tab, save);
}
