/*
 * Formats the achievement statuses as rich text for two labels, one for the entries and one for
 * the tally; the text changes only when Refresh runs.
 */
#include "ui/achievements_page.h"

#include "core/registry.h"
#include "core/scene2d/text_label.h"
#include "diagnostics/achievements.h"

namespace pel {

PEL_REGISTER_COMPONENT(AchievementsPage) {
    type.Field("list", &AchievementsPage::list);
    type.Field("count", &AchievementsPage::count);
}

std::string AchievementsPage::ListText() {
    std::string s;
    for (const AchievementStatus& a : Achievements::All()) {
        // The gap goes before each entry but the first, so the text never ends in blank lines and
        // an empty list gives an empty string.
        if (!s.empty()) s += "\n\n";
        // Done ones stand out in the menu's gold; the rest stay grey so the eye finds what is left.
        s += a.done ? "<color=#7be08a>Done</color>     <color=#ffd35c>" + a.title + "</color>"
                    : "<color=#7d8296>Not yet</color>  <color=#e9edf5>" + a.title + "</color>";
        s += "\n         <color=#b4bacd>" + a.description + "</color>";
    }
    return s;
}

std::string AchievementsPage::CountText() {
    const std::vector<AchievementStatus> all = Achievements::All();
    int done = 0;
    // Two done out of five gives "2 of 5 done".
    for (const AchievementStatus& a : all) done += a.done ? 1 : 0;
    return std::to_string(done) + " of " + std::to_string(all.size()) + " done";
}

void AchievementsPage::Refresh() {
    // Either label may be missing; the other is still filled.
    if (TextLabel* t = list.get()) t->text = ListText();
    if (TextLabel* t = count.get()) t->text = CountText();
}

}  // namespace pel
