#pragma once

#include "platform/GuardPolicy.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// One running instance of an application: on Linux the managed windows of one process,
// identified by the desktop file ID of the application they were matched to.
struct RunningApplication {
    quint64 instanceKey = 0;  // stable while the instance runs; unique among running instances
    qint64 pid = 0;           // 0 when unknown
    QString desktopId;        // empty when no application matched
    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// One on-screen window, front to back, as the window list reports it.
struct OnScreenWindow {
    // An application's own window (normal, dialog, utility, or of no type), not a panel, menu,
    // tooltip or the desktop; absent when unknown.
    std::optional<bool> ordinary;
    std::optional<qint64> pid;
    std::optional<double> opacity;  // absent when the window sets none
    // The instance the window belongs to, where the desktop knows it: one process may show
    // windows of several applications (an office suite, a browser's web apps). Absent: the
    // owner is the running application of pid.
    std::optional<RunningApplication> owner = std::nullopt;
};

// What the user can do, from the main window, so that a desktop that cannot hide windows yet
// can: install the piece it needs (one click), or log out and back in once so the desktop
// starts what was installed. UntestedShell: the piece can be installed, but this version of the
// desktop will refuse it as made for other versions (the user may have told it not to).
enum class HidingSetup { None, Install, LogOutAndIn, UntestedShell };

// What the window guard needs of the desktop: the Guard enforced where the windows are, hiding
// on request, reports of launches, activations and windows shown or hidden, and the on-screen
// window list. All calls and signals on the main thread. The signals are emitted while the
// workspace handles the desktop's events, after it has enforced the policy on them.
class Workspace : public QObject {
    Q_OBJECT
public:
    explicit Workspace(QObject* parent = nullptr) : QObject(parent) {}
    ~Workspace() override = default;

    // False where this desktop does not let us hide other applications' windows.
    virtual bool canHideWindows() const = 0;
    // What the main window tells the user when canHideWindows() is false.
    virtual QString cannotHideReason() const { return {}; }
    // The step the user can take while canHideWindows() is false; None when there is nothing
    // the program can do about it (or nothing to do).
    virtual HidingSetup hidingSetup() const { return HidingSetup::None; }
    // Takes the Install step. False when it failed; hidingSetup() then still offers it.
    virtual bool installHidingSupport() { return false; }

    // The guard hands the Guard here whenever the switch or the list changes, and the switch off
    // when it stops (the Guard off, the program quitting), also when it never started. The
    // workspace enforces it where the windows are, in the turn it hears of each: a window the
    // policy guards is hidden as it appears, comes to the front, is shown again or names a
    // guarded application late; one hidden for one application that turns out to be another's,
    // unguarded, is shown again. Where an agent inside the compositor does that, the workspace
    // hands the policy on and hides only what the agent reports shown all the same. Launches,
    // activations and the window list still come back through this interface, as reports.
    virtual void setGuardPolicy(const GuardPolicy& policy) { Q_UNUSED(policy); }

    virtual QList<RunningApplication> runningApplications(const QString& desktopId) = 0;
    virtual std::optional<RunningApplication> runningApplication(qint64 pid) = 0;
    virtual bool isHidden(const RunningApplication& app) = 0;
    virtual void hide(const RunningApplication& app) = 0;

    // Absent when the list cannot be read.
    virtual std::optional<QList<OnScreenWindow>> onScreenWindows() = 0;

    // The installed applications changed (an entry added, removed or edited): windows are
    // matched to applications afresh. Backends that are told the application by the desktop
    // itself have nothing to do.
    virtual void applicationsChanged() {}

signals:
    // Each is emitted once per application concerned, in the order the desktop reported the
    // events. The application is absent where a window matched none.
    void applicationLaunched(const std::optional<RunningApplication>& app);
    void applicationActivated(const std::optional<RunningApplication>& app);
    // A window hidden for one application turned out to be another's (its class or application
    // id came after the hide); emitted for the application it now belongs to, once the workspace
    // has kept it hidden or shown it again as the policy says.
    void applicationReassigned(const std::optional<RunningApplication>& app);
    // A window of the application was minimised or shown again, by anyone (the window manager
    // answering a hide arrives this way), so a count of visible ones is stale.
    void applicationShownChanged(const std::optional<RunningApplication>& app);
};
