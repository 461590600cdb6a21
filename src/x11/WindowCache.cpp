#include "x11/WindowCache.h"

#include <QSet>
#include <algorithm>

X11Window* WindowCache::find(xcb_window_t id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

X11Window& WindowCache::add(xcb_window_t id) {
    auto fresh = std::make_unique<X11Window>();
    fresh->id = id;
    fresh->serial = ++nextSerial_;
    X11Window& w = *fresh;
    windows_[id] = std::move(fresh);
    queueStale(w);
    return w;
}

void WindowCache::forget(xcb_window_t id) {
    windows_.erase(id);
    stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), id), stacking_.end());
    early_.erase(std::remove(early_.begin(), early_.end(), id), early_.end());
}

void WindowCache::clear() {
    windows_.clear();
    stacking_.clear();
    early_.clear();
    stale_.clear();
    frames_.clear();
}

void WindowCache::queueStale(X11Window& w) {
    if (!std::exchange(w.queuedStale, true))
        stale_.push_back(w.id);
}

bool WindowCache::becomeManaged(X11Window& w) {
    if (w.listed || w.early)
        return false;
    w.early = true;
    early_.push_back(w.id);
    return true;
}

std::vector<X11Window*> WindowCache::managed() {
    std::vector<X11Window*> result;
    result.reserve(stacking_.size() + early_.size());
    for (xcb_window_t id : stacking_)
        if (X11Window* w = find(id))
            result.push_back(w);
    for (xcb_window_t id : early_)
        if (X11Window* w = find(id))
            result.push_back(w);
    return result;
}

void WindowCache::setStacking(std::vector<xcb_window_t> stacking) {
    const QSet<xcb_window_t> present(stacking.cbegin(), stacking.cend());
    early_.erase(std::remove_if(early_.begin(), early_.end(), [&](xcb_window_t id) { return present.contains(id); }),
                 early_.end());
    stacking_ = std::move(stacking);
}

std::optional<xcb_window_t> WindowCache::clientOfFrame(xcb_window_t frame) const {
    const auto it = frames_.constFind(frame);
    return it == frames_.constEnd() ? std::nullopt : std::optional<xcb_window_t>(*it);
}
