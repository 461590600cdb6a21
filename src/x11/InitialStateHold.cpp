#include "x11/InitialStateHold.h"

#include "platform/LogCategories.h"

void InitialStateHold::hold(X11Window& w, const QString& guardedAs) {
    // Still starting iconic: as we wrote it, as an earlier run left it (it recorded the client's
    // own), or written again by a client that read ours back and changed other fields (an
    // xterm does): the state is ours, the record stays.
    if (w.ownStart && InitialState::startsIconic(w.hints)) {
        w.hintsWritten = w.hints;
        return;
    }
    // The first time, or the client wrote a state of its own since: that is its own now.
    w.ownStart = InitialState::ownOf(w.hints);
    const QList<quint32> record = InitialState::recordWords(*w.ownStart);
    xcb_change_property(conn_.raw(), XCB_PROP_MODE_REPLACE, w.id, conn_.ownInitialState, XCB_ATOM_CARDINAL, 32,
                        uint32_t(record.size()), record.constData());
    const WmHints iconic = InitialState::withIconicStart(w.hints);
    if (iconic != w.hints)
        write(w, iconic);
    w.hintsWritten = iconic;
    w.startedIconicAs = guardedAs;
    qCDebug(lcX11()) << "window" << w.id << "of" << guardedAs << "starts iconic";
    // Out at once: the client may map the window any moment now.
    xcb_flush(conn_.raw());
}

void InitialStateHold::putBack(X11Window& w) {
    // Unless the client has written hints of its own since (they are its own, and stay).
    if (InitialState::startsIconic(w.hints) && (w.hintsWritten.isEmpty() || w.hints == w.hintsWritten)) {
        const std::optional<WmHints> own = InitialState::withOwnStart(w.hints, *w.ownStart);
        if (own != w.hints)
            write(w, own);
    }
    xcb_delete_property(conn_.raw(), w.id, conn_.ownInitialState);
    w.ownStart.reset();
    w.hintsWritten.clear();
    w.startedIconicAs.clear();
}

void InitialStateHold::write(X11Window& w, const std::optional<WmHints>& hints) {
    xcb_connection_t* c = conn_.raw();
    w.hintsWriteSeq = hints ? xcb_change_property(c, XCB_PROP_MODE_REPLACE, w.id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                                                  32, uint32_t(hints->size()), hints->constData())
                                  .sequence
                            : xcb_delete_property(c, w.id, XCB_ATOM_WM_HINTS).sequence;
    w.hintsWritePending = true;
    w.hints = hints.value_or(WmHints());
}
