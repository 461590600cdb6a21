#include "state/AppGroupStore.h"

#include "platform/ChangeNotifier.h"
#include "platform/DefaultsSuite.h"
#include "platform/LogCategories.h"

#include <utility>

AppGroupStore::AppGroupStore(std::unique_ptr<DefaultsSuite> defaults, std::unique_ptr<ChangeNotifier> notifier,
                             const QString& location)
    : defaults_(std::move(defaults)), notifier_(std::move(notifier)) {
    // A folder that cannot be written is told at once, before the user makes a change that
    // would last only until the program quits.
    problem_.location = defaults_ ? defaults_->location() : location;
    problem_.cannotWrite = defaults_ ? !defaults_->isWritable() : true;
    if (!defaults_)
        qCWarning(lcStore) << "Cannot open the settings folder"
                           << (location.isEmpty() ? QStringLiteral("(no home folder)") : location)
                           << "- changes last until Velmora quits";
}

AppGroupStore::~AppGroupStore() {
    // Writes still under way end here, and are announced, while the notifier still exists.
    if (defaults_)
        defaults_->finishWrites();
}

SharedState AppGroupStore::load() {
    if (!defaults_)
        return SharedState::defaultRecord();

    if (const auto current = defaults_->read(stateKey)) {
        if (const auto record = decodeSharedState(*current))
            return *record;
        // Unreadable bytes stay where they are; a copy beside them outlives the next save.
        keepUnreadableRecord();
    } else if (defaults_->holdsUnreadableValue(stateKey)) {
        keepUnreadableRecord();
    }

    const auto legacy = defaults_->read(legacyStateKey);
    if (!legacy)
        return SharedState::defaultRecord();
    const auto record = decodeSharedState(*legacy);
    if (!record)
        return SharedState::defaultRecord();

    // The earlier version's record is removed only once its copy is safely stored: a failed
    // write must not lose the user's list.
    write(*record, [this](bool written) {
        if (written)
            defaults_->remove(legacyStateKey);
    });
    return *record;
}

void AppGroupStore::save(const SharedState& record) {
    if (defaults_)
        write(record, {});
}

bool AppGroupStore::loadFlag(const QString& key, bool fallback) const {
    const auto bytes = defaults_ ? defaults_->read(key) : std::nullopt;
    if (bytes == QByteArrayLiteral("true"))
        return true;
    if (bytes == QByteArrayLiteral("false"))
        return false;
    return fallback;
}

void AppGroupStore::saveFlag(const QString& key, bool value) {
    if (!defaults_)
        return;
    defaults_->writeThen(value ? QByteArrayLiteral("true") : QByteArrayLiteral("false"), key, [this](bool written) {
        if (!written) {
            // Only the failure is news: a flag written says nothing about the record.
            Problem next = problem_;
            next.cannotWrite = true;
            setProblem(next);
            return;
        }
        if (notifier_)
            notifier_->post(changeNotificationName);
    });
}

void AppGroupStore::announce() {
    if (!defaults_ || !notifier_)
        return;
    if (recordWritesUnderWay_ > 0) {
        announceAfterWrites_ = true;
        return;
    }
    notifier_->post(changeNotificationName);
}

bool AppGroupStore::fits(const SharedState& record) const {
    return !defaults_ || encodeSharedState(record).size() <= defaults_->maxReadableBytes();
}

bool AppGroupStore::holdsUnreadableRecord() const {
    if (const auto current = defaults_->read(stateKey))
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
    emit problemChanged();
}

void AppGroupStore::write(const SharedState& record, std::function<void(bool written)> then) {
    const auto finish = [&then](bool written) {
        if (then)
            then(written);
    };
    const QByteArray bytes = encodeSharedState(record);
    // Never write what no read accepts: the next load would find the record unreadable.
    if (bytes.size() > defaults_->maxReadableBytes()) {
        qCWarning(lcStore) << "Refused to save a record of" << bytes.size() << "bytes; the limit is"
                           << defaults_->maxReadableBytes();
        return finish(false);
    }
    // What is stored already is not written again: a write is a sync to disk, and anyone who
    // can ask for one must not be able to ask for thousands. After a failed write it is tried,
    // to learn whether saving works again.
    if (!problem_.cannotWrite && defaults_->read(stateKey) == bytes)
        return finish(true);
    // Never replace what could not be read without a copy of it: another process may have put
    // it there since the last load, so look again right before writing.
    if (holdsUnreadableRecord() && !keepUnreadableRecord()) {
        qCWarning(lcStore) << "Cannot keep a copy of the unreadable record; it is not replaced";
        Problem next = problem_;
        next.cannotWrite = true;
        setProblem(next);
        return finish(false);
    }
    // Announced once the bytes are on disk: a reader that hears of it reads the new record.
    ++recordWritesUnderWay_;
    defaults_->writeThen(bytes, stateKey, [this, then = std::move(then)](bool written) {
        --recordWritesUnderWay_;
        Problem next = problem_;
        next.cannotWrite = !written;
        setProblem(next);
        if (written && notifier_)  // nothing written, nothing to announce
            notifier_->post(changeNotificationName);
        if (recordWritesUnderWay_ == 0 && std::exchange(announceAfterWrites_, false) && notifier_)
            notifier_->post(changeNotificationName);
        if (then)
            then(written);
    });
}
