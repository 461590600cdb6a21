#pragma once

#include "x11/X11Window.h"

#include <QHash>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Every top-level window the guard watches, the order the window manager stacks them in, the
// frames it put them in, and which of them are to be read again. Window ids are reused: a
// destroyed window is forgotten whole, and each record has a serial of its own.
class WindowCache {
public:
    using Windows = std::map<xcb_window_t, std::unique_ptr<X11Window>>;

    X11Window* find(xcb_window_t id);
    bool contains(xcb_window_t id) const { return windows_.count(id) != 0; }
    // A window first seen: its state and identity are to be read.
    X11Window& add(xcb_window_t id);
    Windows& all() { return windows_; }
    void forget(xcb_window_t id);
    void clear();

    void queueStale(X11Window& w);
    bool hasStale() const { return !stale_.empty(); }
    // The windows marked stale since the last reading, so one reading costs what changed, not
    // what exists.
    std::vector<xcb_window_t> takeStale() { return std::exchange(stale_, {}); }

    // The window manager took the window on (reparented it, gave it a WM_STATE) before listing
    // it; answers whether that is news.
    bool becomeManaged(X11Window& w);
    // The windows the window manager manages: listed ones bottom to top, then newly managed ones.
    std::vector<X11Window*> managed();
    const std::vector<xcb_window_t>& stacking() const { return stacking_; }
    // The window manager's list as read, bottom to top; windows in it are no longer early.
    void setStacking(std::vector<xcb_window_t> stacking);

    // Frames: their map and unmap concern the window inside.
    void noteFrame(xcb_window_t frame, xcb_window_t client) { frames_.insert(frame, client); }
    std::optional<xcb_window_t> clientOfFrame(xcb_window_t frame) const;
    bool isFrame(xcb_window_t id) const { return frames_.contains(id); }
    void forgetFrame(xcb_window_t frame) { frames_.remove(frame); }

private:
    Windows windows_;
    std::vector<xcb_window_t> stacking_;  // bottom to top
    std::vector<xcb_window_t> early_;     // managed, not yet listed
    std::vector<xcb_window_t> stale_;
    QHash<xcb_window_t, xcb_window_t> frames_;  // frame -> client
    quint64 nextSerial_ = 0;
};
