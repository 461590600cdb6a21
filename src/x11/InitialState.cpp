#include "x11/InitialState.h"

namespace InitialState {
namespace {
constexpr qsizetype Flags = 0;
constexpr qsizetype State = 2;
constexpr qsizetype Fields = 9;
}  // namespace

bool startsIconic(const WmHints& hints) {
    return hints.size() > State && (hints[Flags] & StateHint) && hints[State] == Iconic;
}

OwnInitialState ownOf(const WmHints& hints) {
    OwnInitialState own;
    own.present = !hints.isEmpty();
    own.stateFlag = !hints.isEmpty() && (hints[Flags] & StateHint);
    own.initialState = hints.value(State, 0);
    return own;
}

WmHints withIconicStart(const WmHints& hints) {
    WmHints result = hints;
    // A property too short to hold the state (or none) is read by window managers as the
    // fields it has, the rest zero: written out whole.
    if (result.size() <= State)
        result.resize(Fields, 0);
    result[Flags] |= StateHint;
    result[State] = Iconic;
    return result;
}

std::optional<WmHints> withOwnStart(const WmHints& current, const OwnInitialState& own) {
    if (!startsIconic(current))
        return current;  // the client has put its own there since
    WmHints result = current;
    if (!own.present) {
        // Nothing but the state in the hints: they were ours alone.
        result[Flags] &= ~StateHint;
        result[State] = 0;
        bool empty = true;
        for (quint32 word : result)
            empty = empty && word == 0;
        if (empty)
            return std::nullopt;
        return result;
    }
    result[Flags] = own.stateFlag ? (result[Flags] | StateHint) : (result[Flags] & ~StateHint);
    result[State] = own.initialState;
    return result;
}

QList<quint32> recordWords(const OwnInitialState& own) {
    return {own.present ? 1u : 0u, own.stateFlag ? 1u : 0u, own.initialState};
}

std::optional<OwnInitialState> fromRecord(const QList<quint32>& words) {
    if (words.size() != 3 || words[0] > 1 || words[1] > 1)
        return std::nullopt;
    return OwnInitialState{words[0] == 1, words[1] == 1, words[2]};
}
}  // namespace InitialState
