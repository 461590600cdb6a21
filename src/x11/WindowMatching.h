#pragma once

#include "desktopfile/DesktopAppInfo.h"
#include "platform/Workspace.h"
#include "session/ProcessInspector.h"
#include "x11/WindowCache.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <memory>
#include <vector>

// Which application each window belongs to (a transient window follows its parent, then the
// window's own evidence, then its process's), and the instances of applications the windows
// make up, grouped by process.
class WindowMatching {
public:
    // How long a window with no evidence of its own, in a process showing several applications,
    // is given to name its application before it counts as any of them.
    static constexpr int GenericClassWaitMs = 100;

    WindowMatching(WindowCache& cache, std::unique_ptr<ProcessInspector> processes, qint64 ownPid)
        : cache_(cache), processes_(std::move(processes)), ownPid_(ownPid) {}

    void setApplications(QList<DesktopAppInfo> apps);
    // What the window's process tells of it, read once per process.
    void inspectProcess(qint64 pid);
    void forgetProcesses() { processCache_.clear(); }

    struct Outcome {
        QList<xcb_window_t> launched;    // matched to applications it was not announced for
        QList<xcb_window_t> reassigned;  // hidden for one application, now plainly another's
        QList<xcb_window_t> changed;     // its matches changed
        qint64 nextLookMs = -1;          // when a window still waiting to name itself is due
    };
    // Every window afresh; launches are reported unless starting.
    Outcome rematch(bool starting, qint64 now);

    RunningApplication instanceOf(const X11Window& w) { return instanceOf(w, w.match.value_or(QString())); }
    RunningApplication instanceOf(const X11Window& w, const QString& app);
    // The window's instance for each application it may belong to (one, unmatched, when none).
    QList<RunningApplication> instancesOf(const X11Window& w);
    std::vector<X11Window*> windowsOf(const RunningApplication& app);
    // A managed window of the process, a matched one first; nothing until the next match.
    X11Window* windowOfPid(qint64 pid) { return cache_.find(windowOfPid_.value(pid, XCB_NONE)); }
    // Whether the instance was hidden when last asked, since the windows last changed.
    std::optional<bool> knownHidden(quint64 instanceKey) const;
    void rememberHidden(quint64 instanceKey, bool hidden) { hiddenOfInstance_.insert(instanceKey, hidden); }
    void windowsChanged() { hiddenOfInstance_.clear(); }
    // A window went: the lookups by process are rebuilt by the next match (queries scan meanwhile).
    void windowGone() {
        windowOfPid_.clear();
        hiddenOfInstance_.clear();
    }
    void clear();

private:
    qint64 ownerKey(const X11Window& w) const { return w.pid > 0 ? w.pid : -qint64(w.id); }
    // This program's own windows are never anyone else's, whatever they claim.
    bool own(const X11Window& w) const { return w.pid > 0 && w.pid == ownPid_; }

    WindowCache& cache_;
    QList<DesktopAppInfo> apps_;
    std::unique_ptr<ProcessInspector> processes_;
    QHash<qint64, ProcessEvidence> processCache_;
    const qint64 ownPid_;
    QHash<qint64, xcb_window_t> windowOfPid_;                      // a managed window of each process, matched first
    QHash<quint64, std::vector<xcb_window_t>> windowsOfInstance_;  // managed windows by instance key
    QHash<quint64, bool> hiddenOfInstance_;                        // answers since the cache last changed
    QHash<QPair<qint64, QString>, quint64> instanceKeys_;
    quint64 nextInstanceKey_ = 0;
};
