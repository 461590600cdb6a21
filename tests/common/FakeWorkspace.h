#pragma once

#include "platform/Workspace.h"

#include <QHash>
#include <QList>

// An in-memory desktop: running instances, their hidden state, a window list, and events the
// test fires by hand. Counts the calls the guard makes.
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
    int windowListCalls = 0;
    QList<quint64> hideRequests;
    QList<quint64> restoreRequests;

    RunningApplication& addApp(const QString& desktopId, qint64 pid) {
        RunningApplication app;
        app.instanceKey = quint64(apps.size() + 1);
        app.pid = pid;
        app.desktopId = desktopId;
        apps.append(app);
        return apps.last();
    }

    // A window of the instance owned by pid, ordinary layer, no opacity unless given.
    void addWindow(qint64 pid, std::optional<qint64> layer = 0, std::optional<double> alpha = {}) {
        windows->append(OnScreenWindow{layer, pid, alpha});
    }

    enum class Event { Launch, Activate, Reassign, ShownChanged };

    void fire(Event event, const std::optional<RunningApplication>& app) {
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
        return receivers(SIGNAL(applicationLaunched(std::optional<RunningApplication>)))
               + receivers(SIGNAL(applicationActivated(std::optional<RunningApplication>)))
               + receivers(SIGNAL(applicationReassigned(std::optional<RunningApplication>)))
               + receivers(SIGNAL(applicationShownChanged(std::optional<RunningApplication>)));
    }

    bool canHideWindows() const override { return hidingAllowed; }
    QString cannotHideReason() const override { return reason; }
    HidingSetup hidingSetup() const override { return setup; }
    bool installHidingSupport() override {
        ++installs;
        if (installWorks)
            hidingAllowed = true;
        return installWorks;
    }

    QList<RunningApplication> runningApplications(const QString& desktopId) override {
        QList<RunningApplication> result;
        for (const auto& app : apps)
            if (app.desktopId == desktopId)
                result.append(app);
        return result;
    }

    std::optional<RunningApplication> runningApplication(qint64 pid) override {
        for (const auto& app : apps)
            if (app.pid == pid)
                return app;
        return std::nullopt;
    }

    bool isHidden(const RunningApplication& app) override { return hidden.value(app.instanceKey); }

    void hide(const RunningApplication& app) override {
        hideRequests.append(app.instanceKey);
        if (!refusesToHide)
            hidden[app.instanceKey] = true;
    }

    void restoreReassigned(const RunningApplication& app) override { restoreRequests.append(app.instanceKey); }

    std::optional<QList<OnScreenWindow>> onScreenWindows() override {
        ++windowListCalls;
        return windows;
    }
};
