/*
 * Keeps a table of windows by key, fed by a backend's reports, and answers every question about
 * running, hidden and on-screen applications from it. Each window is matched to desktop IDs when
 * it is reported, and a process ID paired with a desktop ID names an instance. Requests to hide,
 * whether from hide() or from the guard policy, end in requestMinimize(), which hands the keys to
 * the backend and counts what it asked for. The windows_ table and order_ must hold the same keys,
 * because lookups by order_ use operator[], which would otherwise insert empty entries.
 */
#include "wayland/MirroredWorkspace.h"

#include "desktopfile/WaylandAppIdMatcher.h"

#include <algorithm>

int MirroredWorkspace::agentGraceMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VELMORA_AGENT_GRACE_MS", &ok);
    // Unset or not a number gives 30000; a number is forced into the range, so 100 becomes 500.
    return ok ? std::clamp(ms, 500, 600000) : 30000;
}

MirroredWorkspace::MirroredWorkspace(std::function<QList<DesktopAppInfo>()> apps) : appsProvider_(std::move(apps)) {
    if (appsProvider_)
        apps_ = appsProvider_();
}

QStringList MirroredWorkspace::match(const MirroredWindow& window) const {
    return matchWaylandAppIdCandidates(window.appId, apps_);
}

RunningApplication MirroredWorkspace::instanceOf(const Entry& entry, const QString& desktopId) {
    // Two windows of process 812 matched to "a" share the name "812/a" and so one key. Windows
    // with an unknown process all count as process 0, so those matched to the same ID form one
    // instance.
    const QString name = QString::number(entry.window.pid) + QLatin1Char('/') + desktopId;
    auto it = instanceKeys_.find(name);
    if (it == instanceKeys_.end())
        it = instanceKeys_.insert(name, ++nextInstanceKey_);
    return RunningApplication{*it, entry.window.pid, desktopId};
}

QList<RunningApplication> MirroredWorkspace::runningApplications(const QString& desktopId) {
    QList<RunningApplication> result;
    if (desktopId.isEmpty())
        return result;
    for (const QString& key : std::as_const(order_)) {
        const Entry& e = windows_[key];
        // The instance is named by the ID as the window's entry has it.
        for (const QString& id : e.desktopIds) {
            // The comparison may accept a different spelling, but the instance takes the window's
            // own, which shows() later looks for exactly.
            if (!sameDesktopId(id, desktopId))
                continue;
            const RunningApplication app = instanceOf(e, id);
            if (!result.contains(app))
                result.append(app);
        }
    }
    return result;
}

bool MirroredWorkspace::shows(const Entry& entry, const RunningApplication& app) {
    // The ID is checked before instanceOf(), which would otherwise make a key for a pair no window
    // has.
    return entry.window.ordinary && entry.desktopIds.contains(app.desktopId) && instanceOf(entry, app.desktopId) == app;
}

std::optional<RunningApplication> MirroredWorkspace::runningApplication(qint64 pid) {
    if (pid == 0)
        return std::nullopt;
    for (const QString& key : std::as_const(order_)) {
        const Entry& e = windows_[key];
        // The earliest window of the process decides, with its likeliest application; the ID is
        // empty when nothing matched.
        if (e.window.pid == pid)
            return instanceOf(e, e.desktopIds.value(0));
    }
    return std::nullopt;
}

bool MirroredWorkspace::isHidden(const RunningApplication& app) {
    bool any = false;
    for (const QString& key : std::as_const(order_)) {
        const Entry& e = windows_[key];
        if (!shows(e, app))
            continue;
        any = true;
        if (!e.window.minimized)
            return false;
    }
    // False when the instance has no ordinary window at all: nothing shown is not the same as
    // hidden.
    return any;
}

void MirroredWorkspace::hide(const RunningApplication& app) {
    QStringList keys;
    for (const QString& key : std::as_const(order_)) {
        const Entry& e = windows_[key];
        // Keys are gathered first, so the backend gets a single request for the whole instance.
        if (shows(e, app) && !e.window.minimized && !(agentEnforces() && guardsWindow(key)))
            keys.append(key);
    }
    if (!keys.isEmpty())
        requestMinimize(keys);
}

// The backend may ask for fewer windows than it is given, so its answer is counted, not the length
// of the list.
void MirroredWorkspace::requestMinimize(const QStringList& keys) { hideRequests_ += quint64(minimizeWindows(keys)); }

std::optional<QList<OnScreenWindow>> MirroredWorkspace::onScreenWindows() {
    QList<OnScreenWindow> result;
    for (const QString& key : std::as_const(order_)) {
        const Entry& e = windows_[key];
        if (e.window.minimized || e.window.offScreen)
            continue;
        OnScreenWindow w;
        w.ordinary = e.window.ordinary;
        // The owner is named below, so a window without a known process still counts.
        w.pid = e.window.pid;
        // Shown once for each application it may belong to: it shows each of them.
        const QStringList ids = e.desktopIds.isEmpty() ? QStringList{QString()} : e.desktopIds;
        // A window matched to two applications gives two entries; one matched to none gives a
        // single entry with an empty ID.
        for (const QString& id : ids) {
            w.owner = instanceOf(e, id);
            result.append(w);
        }
    }
    return result;
}

void MirroredWorkspace::setGuardPolicy(const GuardPolicy& policy) {
    if (policy == policy_)
        return;
    // Stored before the hook runs, because the backend reads the new policy through guardPolicy()
    // and guardsWindow().
    policy_ = policy;
    guardPolicyChanged();
}

bool MirroredWorkspace::guardsWindow(const QString& key) const {
    const auto it = windows_.constFind(key);
    return it != windows_.constEnd() && it->window.ordinary && policy_.guardsAny(it->desktopIds);
}

void MirroredWorkspace::enforce(const QStringList& keys) {
    QStringList guarded;
    for (const QString& key : keys)
        if (guardsWindow(key) && !isMinimized(key))
            guarded.append(key);
    if (!guarded.isEmpty())
        requestMinimize(guarded);
}

void MirroredWorkspace::applicationsChanged() {
    if (!appsProvider_)
        return;
    apps_ = appsProvider_();
    for (Entry& e : windows_)
        e.desktopIds = match(e.window);
}

void MirroredWorkspace::windowChanged(const MirroredWindow& window) {
    auto it = windows_.find(window.key);
    if (it == windows_.end()) {
        it = windows_.insert(window.key, Entry{});
        order_.append(window.key);
    }
    // Compared before the old record is overwritten below. A window still without a match is tried
    // again at every report, even with the same app ID.
    if (it->window.appId != window.appId || it->desktopIds.isEmpty())
        it->desktopIds = match(window);
    it->window = window;
}

void MirroredWorkspace::windowRemoved(const QString& key) {
    if (windows_.remove(key))
        order_.removeOne(key);
}

void MirroredWorkspace::forgetAllWindows() {
    // instanceKeys_ is kept, so an instance that comes back gets the same key as before.
    windows_.clear();
    order_.clear();
}

void MirroredWorkspace::notify(void (Workspace::*signal)(const std::optional<RunningApplication>&),
                               const QString& key) {
    const auto it = windows_.constFind(key);
    if (it == windows_.constEnd())
        return;
    // Collected before the first emit: a listener may change windows_, which would leave the
    // iterator dangling.
    QList<std::optional<RunningApplication>> apps;
    for (const QString& id : it->desktopIds)
        apps.append(instanceOf(*it, id));
    if (apps.isEmpty())
        apps.append(std::nullopt);
    for (const std::optional<RunningApplication>& app : std::as_const(apps))
        emit(this->*signal)(app);
}

void MirroredWorkspace::agentReported(const QString& event, const MirroredWindow& window) {
    if (window.key.isEmpty())
        return;
    if (event == QLatin1String("removed")) {
        windowRemoved(window.key);
        return;
    }
    // Both old values must be read before windowChanged() replaces the record they come from.
    const bool isNew = !hasWindow(window.key);
    const bool wasMinimized = !isNew && windows_.value(window.key).window.minimized;
    windowChanged(window);
    // A window there when the agent started is judged by the agent with the policy it gets now.
    if (event != QLatin1String("present"))
        enforce({window.key});
    // A window first heard of through another event is a launch all the same.
    if (event == QLatin1String("added") || (isNew && event != QLatin1String("present")))
        notify(&Workspace::applicationLaunched, window.key);
    if (event == QLatin1String("activated"))
        notify(&Workspace::applicationActivated, window.key);
    // A new window has no earlier state to differ from, so it is never reported here, even if it
    // arrives minimised.
    if (!isNew && wasMinimized != window.minimized)
        notify(&Workspace::applicationShownChanged, window.key);
}
