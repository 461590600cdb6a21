#pragma once

#include "desktopfile/DesktopAppInfo.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One window as the compositor reports it.
struct MirroredWindow {
    QString key;             // the compositor's id for the window, stable while it exists
    QString appId;           // Wayland app id, or the X class of an XWayland window
    qint64 pid = 0;          // 0 when unknown
    bool minimized = false;  // hidden: minimised, or off every output
    bool ordinary = true;    // an application window (normal, dialog, utility), not a panel
    bool offScreen = false;  // not minimised, yet on no output now (another workspace)
};

// A workspace kept from the compositor's reports: the backends feed it windows as they appear,
// change and go, and ask it to be told when windows must be hidden. Instances are the windows of
// one process matched to one application; an instance is hidden when all its windows are. A
// window whose app id fits several applications is in an instance of each of them.
class MirroredWorkspace : public Workspace {
public:
    explicit MirroredWorkspace(std::function<QList<DesktopAppInfo>()> apps);

    QList<RunningApplication> runningApplications(const QString& desktopId) override;
    std::optional<RunningApplication> runningApplication(qint64 pid) override;
    bool isHidden(const RunningApplication& app) override;
    void hide(const RunningApplication& app) override;
    std::optional<QList<OnScreenWindow>> onScreenWindows() override;
    // Followed from here on; guardPolicyChanged() tells the backend when it differs.
    void setGuardPolicy(const GuardPolicy& policy) final;
    // Windows asked to minimise from here so far (on request, or enforcing the policy), not
    // counting what an agent inside the compositor hid on its own (for measurements).
    quint64 hideRequests() const { return hideRequests_; }

    // Reads the installed applications again and re-matches every window.
    void applicationsChanged() override;
    const QList<DesktopAppInfo>& applications() const { return apps_; }

    // How long an agent inside the compositor keeps hiding after Velmora went away without a
    // word (a crash, a kill), so that a restart takes over without a gap: 30 s, or
    // VELMORA_AGENT_GRACE_MS (for tests; 500 ms to 10 min).
    static int agentGraceMs();

protected:
    // Hide these windows (keys as reported); answers how many were asked for (a window asked
    // already and not answered yet is not asked again).
    virtual int minimizeWindows(const QStringList& keys) = 0;
    // The policy is a new one (guardPolicy() has it): the backend hands it on, or enforces it.
    virtual void guardPolicyChanged() = 0;
    // An agent inside the compositor enforces the policy it was handed: what that policy guards
    // is hidden by the agent (and reported shown otherwise), so hide() asks nothing for it.
    virtual bool agentEnforces() const { return false; }
    const GuardPolicy& guardPolicy() const { return policy_; }
    // An application window the policy guards: one of the applications it may belong to is.
    bool guardsWindow(const QString& key) const;
    // Hides those of these windows the policy guards that still show, with one request.
    void enforce(const QStringList& keys);

    // One report of an agent inside the compositor: "present" (there when the agent started),
    // "added" (a launch), "activated", "changed" or "removed". The agent hides guarded windows
    // itself before it reports them; a window it reports shown all the same (it did not have
    // this policy yet, or judged the window before it named its application) is hidden from here.
    void agentReported(const QString& event, const MirroredWindow& window);
    void windowChanged(const MirroredWindow& window);
    void windowRemoved(const QString& key);
    void forgetAllWindows();
    // Emits signal once for each application the window may belong to (once with none when it
    // matched none): a window appeared (a launch of its application), came to the front, or was
    // minimised or shown again.
    void notify(void (Workspace::*signal)(const std::optional<RunningApplication>&), const QString& key);
    bool hasWindow(const QString& key) const { return windows_.contains(key); }
    // The applications the window may belong to, the likeliest first; empty when none (or no
    // such window).
    QStringList desktopIdsOf(const QString& key) const { return windows_.value(key).desktopIds; }
    QStringList windowKeys() const { return order_; }
    bool isMinimized(const QString& key) const { return windows_.value(key).window.minimized; }
    void markMinimized(const QString& key) {
        if (auto it = windows_.find(key); it != windows_.end())
            it->window.minimized = true;
    }

private:
    struct Entry {
        MirroredWindow window;
        QStringList desktopIds;  // the likeliest first; empty when no application matched
    };
    RunningApplication instanceOf(const Entry& entry, const QString& desktopId);
    // An ordinary window of that very instance.
    bool shows(const Entry& entry, const RunningApplication& app);
    void requestMinimize(const QStringList& keys);
    QStringList match(const MirroredWindow& window) const;

    std::function<QList<DesktopAppInfo>()> appsProvider_;
    QList<DesktopAppInfo> apps_;
    GuardPolicy policy_;
    quint64 hideRequests_ = 0;
    QHash<QString, Entry> windows_;
    QStringList order_;                     // keys in the order the windows appeared
    QHash<QString, quint64> instanceKeys_;  // "pid/id" -> key, never reused
    quint64 nextInstanceKey_ = 0;
};
