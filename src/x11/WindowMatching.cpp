#include "x11/WindowMatching.h"

#include "desktopfile/WindowMatcher.h"

#include <QSet>
#include <algorithm>
#include <functional>

void WindowMatching::setApplications(QList<DesktopAppInfo> apps) {
    apps_ = std::move(apps);
    for (auto& [id, w] : cache_.all())
        w->ownMatches.reset();
}

void WindowMatching::inspectProcess(qint64 pid) {
    if (pid > 0 && !processCache_.contains(pid))
        processCache_.insert(pid, processes_->inspect(pid));
}

RunningApplication WindowMatching::instanceOf(const X11Window& w, const QString& appId) {
    const QPair<qint64, QString> owner(ownerKey(w), appId);
    quint64 key = instanceKeys_.value(owner);
    if (!key) {
        key = ++nextInstanceKey_;
        instanceKeys_.insert(owner, key);
    }
    RunningApplication app;
    app.instanceKey = key;
    app.pid = w.pid > 0 ? w.pid : 0;
    app.desktopId = owner.second;
    return app;
}

QList<RunningApplication> WindowMatching::instancesOf(const X11Window& w) {
    QList<RunningApplication> result;
    for (const QString& app : w.matches)
        result.append(instanceOf(w, app));
    if (result.isEmpty())
        result.append(instanceOf(w));
    return result;
}

std::vector<X11Window*> WindowMatching::windowsOf(const RunningApplication& app) {
    std::vector<X11Window*> result;
    const auto ids = windowsOfInstance_.constFind(app.instanceKey);
    if (ids == windowsOfInstance_.constEnd())
        return result;
    for (xcb_window_t id : *ids)
        if (X11Window* w = cache_.find(id))  // a window destroyed since the last match is gone
            result.push_back(w);
    return result;
}

std::optional<bool> WindowMatching::knownHidden(quint64 instanceKey) const {
    const auto known = hiddenOfInstance_.constFind(instanceKey);
    return known == hiddenOfInstance_.constEnd() ? std::nullopt : std::optional<bool>(*known);
}

void WindowMatching::clear() {
    windowOfPid_.clear();
    windowsOfInstance_.clear();
    hiddenOfInstance_.clear();
}

WindowMatching::Outcome WindowMatching::rematch(bool starting, qint64 now) {
    Outcome outcome;
    // A transient window takes its parent's applications; parents are resolved first.
    QHash<xcb_window_t, QStringList> resolved;
    std::function<QStringList(X11Window&, int)> resolve = [&](X11Window& w, int depth) -> QStringList {
        if (auto it = resolved.constFind(w.id); it != resolved.constEnd())
            return *it;
        resolved.insert(w.id, {});  // a loop of transients resolves to nothing
        if (w.transientFor != XCB_NONE && w.transientFor != w.id && depth < 8)
            if (X11Window* parent = cache_.find(w.transientFor))
                if (const QStringList parentMatches = resolve(*parent, depth + 1); !parentMatches.isEmpty()) {
                    resolved.insert(w.id, parentMatches);
                    return parentMatches;
                }
        // Matched once per reading of its identity (and of the installed applications): a
        // rematch runs on every window the window manager takes on, over every window.
        if (!w.ownMatches) {
            WindowEvidence e;
            e.gtkApplicationId = w.gtkId;
            e.kdeDesktopFile = w.kdeDesktopFile;
            e.wmClassInstance = w.wmInstance;
            e.wmClassClass = w.wmClass;
            e.pid = w.pid;
            if (w.pid > 0) {
                const ProcessEvidence p = processCache_.value(w.pid);
                e.sandboxId = p.sandboxId;
                e.launchedDesktopFile = p.launchedDesktopFile;
                e.launchedDesktopFilePid = p.launchedDesktopFilePid;
                e.executable = p.executable;
            }
            w.ownMatches = matchWindowCandidates(e, apps_);
        }
        resolved.insert(w.id, *w.ownMatches);
        return *w.ownMatches;
    };
    // Without the X server's word on who owns a window, a claim of our pid is only kept out of
    // the guessing below.
    QHash<xcb_window_t, QStringList> previousMatches;
    for (auto& [id, w] : cache_.all())
        previousMatches.insert(id, w->matches);
    QHash<qint64, QStringList> matchesOfProcess;
    for (auto& [id, w] : cache_.all()) {
        w->matches = own(*w) && w->pidFromServer ? QStringList() : resolve(*w, 0);
        w->ownEvidence = !w->matches.isEmpty() && !own(*w);
        if (w->pid > 0 && !own(*w))
            for (const QString& app : w->matches)
                if (!matchesOfProcess[w->pid].contains(app))
                    matchesOfProcess[w->pid].append(app);
    }
    // A window with no evidence of its own is its process's (dialogs without a parent, tool
    // windows with a class of their own, a window that names its application only after mapping).
    // The while is counted from when the window manager takes the window on (it is mapped);
    // a window not yet managed is looked at again then.
    for (X11Window* w : cache_.managed())
        if (w->managedSince < 0)
            w->managedSince = now;
    qint64 nextLook = -1;
    for (auto& [id, w] : cache_.all()) {
        if (!w->matches.isEmpty() || w->pid <= 0 || own(*w))
            continue;
        const bool waited = w->managedSince >= 0 && now - w->managedSince >= GenericClassWaitMs;
        const ProcessFallback fallback = processFallback(matchesOfProcess.value(w->pid), waited);
        w->matches = fallback.candidates;
        if (fallback.wait && w->managedSince >= 0) {
            const qint64 due = w->managedSince + GenericClassWaitMs - now;
            nextLook = nextLook < 0 ? due : std::min(nextLook, due);
        }
    }
    outcome.nextLookMs = nextLook;
    for (auto& [id, w] : cache_.all()) {
        w->match = w->matches.isEmpty() ? std::nullopt : std::optional<QString>(w->matches.first());
        if (w->matches != previousMatches.value(id))
            outcome.changed.append(id);  // guarded or not may have changed
    }

    QSet<qint64> livePids;
    windowOfPid_.clear();
    windowsOfInstance_.clear();
    hiddenOfInstance_.clear();
    for (X11Window* w : cache_.managed()) {
        livePids.insert(w->pid);
        for (const RunningApplication& app : instancesOf(*w))
            windowsOfInstance_[app.instanceKey].push_back(w->id);
        if (w->pid > 0
            && (!windowOfPid_.contains(w->pid) || (w->match && !cache_.find(windowOfPid_.value(w->pid))->match)))
            windowOfPid_.insert(w->pid, w->id);
        if (w->match && w->matches != w->announced) {
            if (!starting)
                outcome.launched.append(w->id);
            w->announced = w->matches;
        }
        // Hidden for an application its evidence no longer names, and now plainly another's
        // (an application that names several stays hidden: any of them may be guarded).
        if (w->hiddenAs && w->matches.size() == 1 && w->matches.first() != *w->hiddenAs && !w->reassigned) {
            w->reassigned = true;
            outcome.reassigned.append(w->id);
        } else if (w->reassigned && (w->matches.size() != 1 || w->matches.first() == *w->hiddenAs)) {
            w->reassigned = false;
        }
    }
    for (auto& [id, w] : cache_.all())
        livePids.insert(w->pid);
    for (auto it = processCache_.begin(); it != processCache_.end();)
        it = livePids.contains(it.key()) ? std::next(it) : processCache_.erase(it);
    return outcome;
}
