/*
 * Turns the raw state array into two flags and compares two such readings, keeping nothing between
 * calls.
 */
#include "wlroots/ToplevelStates.h"

namespace {

// zwlr_foreign_toplevel_handle_v1.state
constexpr uint32_t stateMinimized = 1;
constexpr uint32_t stateActivated = 2;

}  // namespace

ToplevelState toplevelStateFrom(const uint32_t* values, std::size_t count) {
    ToplevelState state;
    // A null array gives neither flag, whatever the count.
    for (std::size_t i = 0; values && i < count; ++i) {
        if (values[i] == stateMinimized)
            state.minimized = true;
        else if (values[i] == stateActivated)
            state.activated = true;
    }
    return state;
}

ToplevelChange toplevelChange(const std::optional<ToplevelState>& before, const ToplevelState& now, bool present) {
    // With no earlier state, activation and minimising go unreported even if now has them.
    if (!before)
        return ToplevelChange{!present, false, false};
    return ToplevelChange{false, now.activated && !before->activated, now.minimized != before->minimized};
}
