#pragma once

#include "x11/X11Connection.h"
#include "x11/X11Window.h"

// A guarded window not yet mapped is given IconicState as its initial state (ICCCM 4.1.2.4), so
// the window manager takes it on minimised and never shows it. The client's own state fields are
// recorded, in memory and on the window (for the next start after a crash), and put back once
// the Guard no longer covers the window.
class InitialStateHold {
public:
    explicit InitialStateHold(X11Connection& conn) : conn_(conn) {}

    // Held for the guarded application guardedAs; again whenever the client wrote its own hints.
    void hold(X11Window& w, const QString& guardedAs);
    void putBack(X11Window& w);

private:
    void write(X11Window& w, const std::optional<WmHints>& hints);

    X11Connection& conn_;
};
