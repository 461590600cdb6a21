#pragma once

#include "platform/Workspace.h"

#include <QHash>
#include <QList>

// An in-memory desktop: running instances, their hidden state, a window list, and events the
// test fires by hand. Like every workspace it enforces the policy it was handed: a launch or an
// activation of a guarded application hides its instances before it is reported. Counts the
// calls the guard makes.
class FakeWorkspace : public Workspace {
public:
    QList<RunningApplication> apps;
    QHash<quint64, bool> hidden;  // by instanceKey
    std::optional<QList<OnScreenWindow>> windows = QList<OnScreenWindow>{};
    bool hidingAllowed = true;
    QString reason;                         // cannotHideReason()
    HidingSetup setup = HidingSetup::None;  // offered while hiding is not allowed
    bool installWorks = true;               // installHidingSupport() makes hiding allowed
    int installs = 0;
    bool refusesToHide = false;  // hide requests are ignored
    bool answersLater = false;   // hide requests are answered when the test says (answerHides)
    int windowListCalls = 0;
    int runningCalls = 0;               // runningApplications()
    QList<quint64> hideRequests;        // from the guard and from the workspace's own enforcing
    QList<GuardPolicy> handedPolicies;  // every setGuardPolicy, in order
    GuardPolicy policy;                 // the last one

    void answerHides() {
        for (quint64 key : std::as_const(hideRequests))
            hidden[key] = true;
    }

    RunningApplication& addApp(const QString& desktopId, qint64 pid) {
        RunningApplication app;
        app.instanceKey = quint64(apps.size() + 1);
        app.pid = pid;
        app.desktopId = desktopId;
        apps.append(app);
        return apps.last();
    }

    // An ordinary window of the instance owned by pid, no opacity unless given.
    void addWindow(qint64 pid, std::optional<bool> ordinary = true, std::optional<double> opacity = {}) {
        windows->append(OnScreenWindow{ordinary, pid, opacity});
    }

    enum class Event { Launch, Activate, Reassign, ShownChanged };

    void fire(Event event, const std::optional<RunningApplication>& app) {
        if ((event == Event::Launch || event == Event::Activate) && app && policy.guards(app->desktopId))
            for (const RunningApplication& instance : std::as_const(apps))
                if (sameDesktopId(instance.desktopId, app->desktopId) && !hidden.value(instance.instanceKey))
                    hide(instance);
        switch (event) {
        case Event::Launch:
            emit applicationLaunched(app);
            break;
        case Event::Activate:
            emit applicationActivated(app);
            break;
        case Event::Reassign:
            emit applicationReassigned(app);
            break;
        case Event::ShownChanged:
            emit applicationShownChanged(app);
            break;
        }
    }

    // Receivers connected to the four events, counted once per connection.
    int observerCount() const {
        // The signatures must match the signal declarations as text, since receivers() looks them
        // up by string. One listener connected to all four events adds 4.
        return receivers(SIGNAL(applicationLaunched(std::optional<RunningApplication>)))
               + receivers(SIGNAL(applicationActivated(std::optional<RunningApplication>)))
               + receivers(SIGNAL(applicationReassigned(std::optional<RunningApplication>)))
               + receivers(SIGNAL(applicationShownChanged(std::optional<RunningApplication>)));
    }

    bool canHideWindows() const override { return hidingAllowed; }
    QString cannotHideReason() const override { return reason; }
    HidingSetup hidingSetup() const override { return setup; }
    bool installHidingSupport() override {
        // Counted before the outcome is known, so failed attempts show up too.
        ++installs;
        if (installWorks)
            hidingAllowed = true;
        return installWorks;
    }

    void setGuardPolicy(const GuardPolicy& handed) override {
        policy = handed;
        handedPolicies.append(handed);
    }

    QList<RunningApplication> runningApplications(const QString& desktopId) override {
        ++runningCalls;
        QList<RunningApplication> result;
        for (const auto& app : apps)
            if (sameDesktopId(app.desktopId, desktopId))
                result.append(app);
        return result;
    }

    // The first match wins if two entries share a pid.
    std::optional<RunningApplication> runningApplication(qint64 pid) override {
        for (const auto& app : apps)
            if (app.pid == pid)
                return app;
        return std::nullopt;
    }

    // An instance with no entry in hidden counts as shown.
    bool isHidden(const RunningApplication& app) override { return hidden.value(app.instanceKey); }

    void hide(const RunningApplication& app) override {
        hideRequests.append(app.instanceKey);
        if (!refusesToHide && !answersLater)
            hidden[app.instanceKey] = true;
    }

    std::optional<QList<OnScreenWindow>> onScreenWindows() override {
        ++windowListCalls;
        return windows;
    }
};
