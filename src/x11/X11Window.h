#pragma once

#include "x11/InitialState.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <xcb/xcb.h>

// What the window guard knows of one top-level window, as last read from the X server.
struct X11Window {
    xcb_window_t id = XCB_NONE;
    quint64 serial = 0;   // tells this window from an earlier one with its id
    bool listed = false;  // in _NET_CLIENT_LIST
    bool early = false;   // managed (reparented or given WM_STATE), not yet listed
    bool stateStale = true;
    bool identityStale = true;
    bool queuedStale = false;  // in staleQueue_
    // state
    bool viewable = false;
    bool iconic = false;     // WM_STATE Iconic; without WM_STATE, _NET_WM_STATE_HIDDEN
    bool withdrawn = false;  // WM_STATE Withdrawn
    bool sticky = false;
    std::optional<quint32> desktop;
    std::optional<double> opacity;
    // identity
    bool ordinary = true;  // by its _NET_WM_WINDOW_TYPE: an application's own window, not a panel or menu
    qint64 pid = 0;
    bool pidFromServer = false;  // the X server's own record of the client, not its claim
    xcb_window_t transientFor = XCB_NONE;
    QString wmInstance, wmClass, gtkId, kdeDesktopFile;
    qint64 managedSince = -1;  // when the window manager took it on (ms, monotonic)
    // derived
    std::optional<QStringList> ownMatches;  // what its own evidence names, until it is read again
    QStringList matches;                    // the applications it may belong to, likeliest first
    std::optional<QString> match;           // the likeliest
    std::optional<QStringList> announced;   // the matches its launch was reported for
    bool stateKnown = false;                // state was read at least once
    bool identityKnown = false;
    quint8 mapState = XCB_MAP_STATE_UNMAPPED;
    std::optional<quint32> wmState;  // WM_STATE as the window manager wrote it
    // Its matches come from its own properties (or its parent's), not from its process.
    bool ownEvidence = false;
    // WM_HINTS as last read, and the client's own initial state while we hold it at Iconic
    // (recorded on the window too), with what we wrote then.
    WmHints hints;
    std::optional<OwnInitialState> ownStart;
    WmHints hintsWritten;
    QString startedIconicAs;
    // Our last write of WM_HINTS or _NET_WM_STATE: a reading asked before it is out of date.
    quint32 hintsWriteSeq = 0, netStateWriteSeq = 0;
    bool hintsWritePending = false, netStateWritePending = false;
    // Held to start iconic, and taken on shown all the same (or mapped before our write).
    bool shownDespiteStart = false;
    // Hidden by us for this application; forgotten once someone shows it again.
    std::optional<QString> hiddenAs;
    bool reassigned = false;  // hidden for one application, now another's
    // The iconify request last sent and not yet answered (monotonic ms), and its sequence
    // number: only what the server reports after it can be the answer.
    qint64 hideAskedAt = -1;
    quint32 hideAskedSeq = 0;
    // Unmapped since the request (iconified or withdrawn): mapped again, it was shown again
    // before its WM_STATE was read as Iconic.
    bool unmappedSinceAsked = false;
    QList<xcb_atom_t> netStates;  // _NET_WM_STATE as last read
    // The _NET_WM_STATE flags this program added, as recorded on the window itself (so they
    // can be taken back after a crash); read with the identity.
    QList<xcb_atom_t> addedStates;
    qint64 statesAskedAt = -1;  // a request to add them not answered yet (monotonic ms)
};
