// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "shortening/rules/three_way_rules.h"

#include "core/shared/server_selection.h"
#include "platform/text_trim.h"
#include "shortening/rules/messages.h"

namespace shortening {

ThreeWayCheck checkThreeWayForm(const ThreeWayForm& form)
{
    ThreeWayCheck check;
    if (std::optional<QString> refusal = shared::serverSelectionRefusal(form.serverCount, form.selectedServer)) {
        // The dialog words a missing selection its own way.
        if (form.serverCount > 0)
            refusal = msg::serverNotSelected.toString();
        // Focus stays Unchanged and refusedSet stays -1, since no text box is at fault here.
        check.refusal = Refusal { *refusal };
        return check;
    }
    // The match is case-sensitive and may lie anywhere in the text; "https" passes as well, an
    // empty URL does not.
    if (!form.orgUrl.contains(QStringLiteral("http"))) {
        check.refusal = Refusal { msg::noOrgUrl.toString(), InputFocus::OrgUrl };
        return check;
    }
    for (int k = 0; k < threeWaySets; ++k) {
        const QString tinyString = text::plainTrimmed(form.tinyStrings[std::size_t(k)]);
        // Stored before the check, so the refused set also gets its trimmed text. If the second
        // set fails, boxes 0 and 1 are filled, box 2 stays nullopt and refusedSet is 1.
        check.tinyStringBoxes[std::size_t(k)] = tinyString;
        // An empty string is no error: it leaves the choice to the server.
        if (!tinyString.isEmpty() && !checkTinyString(tinyString)) {
            check.refusal = Refusal { msg::badTinyString.toString(), InputFocus::TinyString };
            check.refusedSet = k;
            return check;
        }
    }
    return check;
}

} // namespace shortening
