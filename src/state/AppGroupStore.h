#pragma once

#include "platform/ChangeNotifier.h"
#include "platform/DefaultsSuite.h"
#include "state/SharedState.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class VelmoraApp;

// Keeps the SharedState record in the group's defaults suite, moves an earlier version's record
// to the current key, and announces every write. Never fails towards its callers.
class AppGroupStore {
public:
    static inline const QString suiteName = QStringLiteral("group.orrinvale.Velmora");
    static inline const QString stateKey = QStringLiteral("velmora.sharedState");
    static inline const QString legacyStateKey = QStringLiteral("tessalin.sharedState");
    static inline const QString changeNotificationName = QStringLiteral("com.orrinvale.Velmora.stateChanged");

    // defaults may be null: the suite could not be opened.
    AppGroupStore(std::unique_ptr<DefaultsSuite> defaults, std::unique_ptr<ChangeNotifier> notifier);
    ~AppGroupStore();

    // The process-wide store the program's root built; only while the root lives.
    static AppGroupStore& shared();

    SharedState load();
    void save(const SharedState& record);

private:
    static inline AppGroupStore* shared_ = nullptr;
    friend class VelmoraApp;

    bool write(const SharedState& record);

    std::unique_ptr<DefaultsSuite> defaults_;
    std::unique_ptr<ChangeNotifier> notifier_;
};
