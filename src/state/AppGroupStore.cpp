#include "state/AppGroupStore.h"

#include "platform/ChangeNotifier.h"
#include "platform/DefaultsSuite.h"

AppGroupStore::AppGroupStore(std::unique_ptr<DefaultsSuite> defaults, std::unique_ptr<ChangeNotifier> notifier)
    : defaults_(std::move(defaults)), notifier_(std::move(notifier)) {}

AppGroupStore::~AppGroupStore() = default;

AppGroupStore& AppGroupStore::shared() {
    Q_ASSERT(shared_);
    return *shared_;
}

SharedState AppGroupStore::load() {
    if (!defaults_)
        return SharedState::defaultRecord();

    if (const auto current = defaults_->dataForKey(stateKey)) {
        if (const auto record = decodeSharedState(*current))
            return *record;
        // Unreadable bytes stay where they are until the next save replaces them.
    }

    const auto legacy = defaults_->dataForKey(legacyStateKey);
    if (!legacy)
        return SharedState::defaultRecord();
    const auto record = decodeSharedState(*legacy);
    if (!record)
        return SharedState::defaultRecord();

    // The earlier version's record is removed only once its copy is safely stored: a failed
    // write must not lose the user's list.
    if (write(*record))
        defaults_->removeObject(legacyStateKey);
    return *record;
}

void AppGroupStore::save(const SharedState& record) {
    if (defaults_)
        write(record);
}

bool AppGroupStore::write(const SharedState& record) {
    if (!defaults_->setData(encodeSharedState(record), stateKey))
        return false;  // nothing written, nothing to announce
    if (notifier_)
        notifier_->post(changeNotificationName);
    return true;
}
