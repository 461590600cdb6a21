#pragma once

#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <optional>

// A toplevel's state as a foreign-toplevel manager reports it with each "done".
struct ToplevelState {
    bool minimized = false;
    bool activated = false;
    friend bool operator==(const ToplevelState&, const ToplevelState&) = default;
};

// Reads the protocol's state array (values of zwlr_foreign_toplevel_handle_v1.state); values
// this program has no use for, and any it does not know, are passed over.
ToplevelState toplevelStateFrom(const uint32_t* values, std::size_t count);

// What one "done" tells the workspace's listeners, from the state last announced (none for a
// toplevel not announced yet) and the new one.
struct ToplevelChange {
    bool launched = false;      // first heard of
    bool activated = false;     // came to the front since
    bool shownChanged = false;  // minimised or shown again since
    friend bool operator==(const ToplevelChange&, const ToplevelChange&) = default;
};
// A toplevel present when the workspace connected is no launch (present = true).
ToplevelChange toplevelChange(const std::optional<ToplevelState>& before, const ToplevelState& now,
                              bool present = false);

// Whether a minimise request went unanswered: asked at askedAtMs, no minimised state reported
// by nowMs. labwc answers within milliseconds; a compositor that ignores the request (sway, and
// any that has no minimised state) never does. Generous, for a compositor on a loaded machine.
constexpr qint64 minimiseAnswerMs = 2000;
inline bool minimiseIgnored(qint64 askedAtMs, qint64 nowMs) { return nowMs - askedAtMs >= minimiseAnswerMs; }
