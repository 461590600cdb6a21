/*
 * Puts a VelmoraService together on fakes and lets a test look behind it, at the stored record,
 * the writes and the notifications. The public constructor creates the suite and the notifier and
 * hands them to the private one, which seeds the record before it builds the service. SignalLog is
 * attached to a finished service and notes which properties it announces from then on.
 */
#pragma once

#include "FakeAutostartEntry.h"
#include "FakeDefaultsSuite.h"
#include "FakeScheduler.h"
#include "FakeWorkspace.h"
#include "guard/VelmoraService.h"
#include "guard/WindowGuardService.h"
#include "state/AppGroupStore.h"

#include <QObject>
#include <QStringList>

// A service on fakes: an in-memory suite and notifier behind a real store, a fake workspace
// behind a real window guard, a fake login item and a scheduler the test drives.
struct ServiceFixture {
    // Both pointers are borrowed: the objects themselves are moved into store. They are declared
    // before store because members are initialised in that order, and get() has to run before the
    // move empties the unique_ptrs.
    FakeDefaultsSuite* suite;
    CountingNotifier* notifier;
    AppGroupStore store;
    FakeWorkspace workspace;
    WindowGuardService guard{workspace};
    FakeAutostartEntry loginItem;
    FakeScheduler scheduler;
    // Declared last, so it is destroyed first, while the store, guard, login item and scheduler it
    // was given still exist. A test may also reset it early.
    std::unique_ptr<VelmoraService> service;

    explicit ServiceFixture(const SharedState& stored = {}, bool storeIt = true)
        : ServiceFixture(std::make_unique<FakeDefaultsSuite>(), std::make_unique<CountingNotifier>(), stored, storeIt) {
    }

    // The record as stored now.
    SharedState stored() const { return decodeSharedState(suite->values.value(AppGroupStore::stateKey)).value(); }
    // Puts the bytes straight into the fake's map, past the store, so seeding a record does not
    // show up in writes() or notifications().
    void storeAsAnotherProcess(const SharedState& r) {
        suite->values.insert(AppGroupStore::stateKey, encodeSharedState(r));
    }
    int writes() const { return suite->writes; }
    int notifications() const { return int(notifier->posted.size()); }

    // A running, visible instance of the application.
    RunningApplication runVisible(const QString& desktopId, qint64 pid) {
        const RunningApplication app = workspace.addApp(desktopId, pid);
        workspace.addWindow(pid);
        return app;
    }

private:
    ServiceFixture(std::unique_ptr<FakeDefaultsSuite> s, std::unique_ptr<CountingNotifier> n, const SharedState& stored,
                   bool storeIt)
        : suite(s.get()), notifier(n.get()), store(std::move(s), std::move(n)) {
        if (storeIt)
            storeAsAnotherProcess(stored);
        service = std::make_unique<VelmoraService>(store, guard, loginItem, scheduler);
    }
};

// Records the names of the service's property signals in the order they are emitted.
class SignalLog : public QObject {
public:
    QStringList names;

    explicit SignalLog(VelmoraService& s) {
        // Builds one slot for each name. The slot takes no arguments, which Qt allows for a signal
        // that carries a value.
        const auto log = [this](const char* name) { return [this, name] { names.append(QString::fromLatin1(name)); }; };
        connect(&s, &VelmoraService::guardEnabledChanged, this, log("guardEnabled"));
        connect(&s, &VelmoraService::guardedBundleIDsChanged, this, log("guardedBundleIDs"));
        connect(&s, &VelmoraService::isGuardActiveChanged, this, log("isGuardActive"));
        connect(&s, &VelmoraService::visibleGuardedCountChanged, this, log("visibleGuardedCount"));
        connect(&s, &VelmoraService::appQuitProtectionEnabledChanged, this, log("appQuitProtectionEnabled"));
        connect(&s, &VelmoraService::enableGuardOnLaunchChanged, this, log("enableGuardOnLaunch"));
        connect(&s, &VelmoraService::launchAtLoginChanged, this, log("launchAtLogin"));
        connect(&s, &VelmoraService::launchAtLoginRequiresApprovalChanged, this, log("launchAtLoginRequiresApproval"));
        connect(&s, &VelmoraService::lastErrorChanged, this, log("lastError"));
        connect(&s, &VelmoraService::showDisableConfirmationChanged, this, log("showDisableConfirmation"));
    }
};
