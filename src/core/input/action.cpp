/*
 * Maps actions to their text and back through one table, whose order has to follow the Action
 * enum.
 */
#include "core/input/action.h"

#include "core/input/names.h"

namespace pel {
namespace {
constexpr std::array<std::string_view, kActionCount> kNames = {
    "Horizontal", "Vertical", "Use", "Undo", "Redo", "Restart", "Quit", "Open Menu", "Hint",
};
}  // namespace

std::string_view ActionName(Action a) {
    auto i = static_cast<size_t>(a);
    // Negative values wrap to huge unsigned ones, so one comparison rejects both ends.
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<Action> ActionFromName(std::string_view name) {
    auto i = input_detail::FindName(kNames, name, false);
    return i ? std::optional(static_cast<Action>(*i)) : std::nullopt;
}

}  // namespace pel
