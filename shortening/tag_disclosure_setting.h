// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

class ShortenTab;
namespace prompts {
class Prompts;
}
namespace settings {
class SettingsStore;
}

// Puts the stored rel and label choices of the tags into the shortening page and stores every
// change at once, so the next start offers the same. A choice the store cannot take is told.
void rememberTagDisclosure(ShortenTab& tab, settings::SettingsStore& store, prompts::Prompts& prompts);
