#pragma once

#include <QList>
#include <QtGlobal>
#include <optional>

// A window's WM_HINTS as 32-bit words (ICCCM 4.1.2.4): flags, input, initial_state, icon
// pixmap, icon window, icon x and y, icon mask, window group. An absent property is no words.
using WmHints = QList<quint32>;

// What the client itself had in the state fields before they were changed: enough to put them
// back however the client's other fields change meanwhile.
struct OwnInitialState {
    bool present = false;      // the window had WM_HINTS at all
    bool stateFlag = false;    // its flags named an initial state
    quint32 initialState = 0;  // the initial_state word as it was
    bool operator==(const OwnInitialState&) const = default;
};

namespace InitialState {
constexpr quint32 StateHint = 1u << 1;
constexpr quint32 Normal = 1;
constexpr quint32 Iconic = 3;

// The window manager will take the window on iconic when it maps it.
bool startsIconic(const WmHints& hints);
OwnInitialState ownOf(const WmHints& hints);
// The hints with IconicState as the initial state, every other field as it is.
WmHints withIconicStart(const WmHints& hints);
// The client's own state fields put back into the hints as they are now; nothing when the
// property is to be deleted (the window had none, and nothing but the state was ever written).
std::optional<WmHints> withOwnStart(const WmHints& current, const OwnInitialState& own);

// The record of the client's own state kept on the window (so a later run can put it back):
// three words, present, flag, value.
QList<quint32> recordWords(const OwnInitialState& own);
std::optional<OwnInitialState> fromRecord(const QList<quint32>& words);
}  // namespace InitialState
