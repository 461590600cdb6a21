#include "state/AppGroupStore.h"

#include "platform/ChangeNotifier.h"
#include "platform/DefaultsSuite.h"

AppGroupStore::AppGroupStore(std::unique_ptr<DefaultsSuite> defaults, std::unique_ptr<ChangeNotifier> notifier,
                             const QString& location)
    : defaults_(std::move(defaults)), notifier_(std::move(notifier)) {
    // A folder that cannot be written is told at once, before the user makes a change that
    // would last only until the program quits.
    problem_.location = defaults_ ? defaults_->location() : location;
    problem_.cannotWrite = defaults_ ? !defaults_->isWritable() : !location.isEmpty();
}

AppGroupStore::~AppGroupStore() = default;

SharedState AppGroupStore::load() {
    if (!defaults_)
        return SharedState::defaultRecord();

    if (const auto current = defaults_->dataForKey(stateKey)) {
        if (const auto record = decodeSharedState(*current))
            return *record;
        // Unreadable bytes stay where they are; a copy beside them outlives the next save.
        keepUnreadableRecord();
    } else if (defaults_->holdsUnreadableValue(stateKey)) {
        keepUnreadableRecord();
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

bool AppGroupStore::holdsUnreadableRecord() const {
    if (const auto current = defaults_->dataForKey(stateKey))
        return !decodeSharedState(*current);
    return defaults_->holdsUnreadableValue(stateKey);
}

bool AppGroupStore::keepUnreadableRecord() {
    Problem next = problem_;
    next.unreadable = true;
    next.keptCopy = defaults_->keepCopy(stateKey);
    setProblem(next);
    return next.keptCopy.has_value();
}

void AppGroupStore::setProblem(const Problem& problem) {
    if (problem == problem_)
        return;
    problem_ = problem;
    if (onProblemChanged)
        onProblemChanged();
}

bool AppGroupStore::write(const SharedState& record) {
    // Never replace what could not be read without a copy of it: another process may have put
    // it there since the last load, so look again right before writing.
    if (holdsUnreadableRecord() && !keepUnreadableRecord()) {
        Problem next = problem_;
        next.cannotWrite = true;
        setProblem(next);
        return false;
    }
    const bool written = defaults_->setData(encodeSharedState(record), stateKey);
    Problem next = problem_;
    next.cannotWrite = !written;
    setProblem(next);
    if (!written)
        return false;  // nothing written, nothing to announce
    if (notifier_)
        notifier_->post(changeNotificationName);
    return true;
}
