#pragma once

#include "platform/ChangeNotifier.h"
#include "platform/DefaultsSuite.h"
#include "state/SharedState.h"

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <memory>

// Keeps the SharedState record in the group's defaults suite, moves an earlier version's record
// to the current key, and announces every write. Never fails towards its callers.
class AppGroupStore : public QObject {
    Q_OBJECT
public:
    static inline const QString suiteName = QStringLiteral("group.orrinvale.Velmora");
    static inline const QString stateKey = QStringLiteral("velmora.sharedState");
    static inline const QString legacyStateKey = QStringLiteral("tessalin.sharedState");
    // A setting of this program alone, kept beside the shared record (whose members are fixed).
    static inline const QString hideGuardedBannersKey = QStringLiteral("velmora.hideGuardedBanners");
    static inline const QString changeNotificationName = QStringLiteral("com.orrinvale.Velmora.stateChanged");

    // What the user should be told about the stored settings. load and save still never fail
    // towards their callers; this is only what they could not do.
    struct Problem {
        bool unreadable = false;          // a stored record could not be read
        std::optional<QString> keptCopy;  // where its bytes were kept (absent: they could not be)
        bool cannotWrite = false;         // the settings cannot be saved; the stored record stays
        QString location;                 // where the settings live; empty: nowhere (no home)
        friend bool operator==(const Problem&, const Problem&) = default;
    };

    // defaults may be null: the suite could not be opened; `location` then says where it was
    // looked for, and the store reports that it cannot save.
    AppGroupStore(std::unique_ptr<DefaultsSuite> defaults, std::unique_ptr<ChangeNotifier> notifier,
                  const QString& location = {});
    ~AppGroupStore() override;

    SharedState load();
    // Writes the record unless it is what is stored already (nothing written, nothing announced)
    // or larger than the suite hands back (refused: see fits).
    void save(const SharedState& record);
    // Whether the record, once written, can be read again. A change that would make it too large
    // is to be refused before it is made: a record that cannot be read is lost on the next load.
    bool fits(const SharedState& record) const;
    // Announces the record as saved once more without writing it (what is stored is what the
    // caller means). Heard after any write of the record still under way, so a reader that
    // hears it reads that write; several asked for meanwhile are heard once.
    void announce();

    // Settings kept beside the record, each under a key of its own (other programs read the
    // record, so its members are fixed), stored as "true" or "false". Absent or anything else:
    // the fallback. A save is announced like the record's.
    bool loadFlag(const QString& key, bool fallback) const;
    void saveFlag(const QString& key, bool value);

    const Problem& problem() const { return problem_; }

signals:
    void problemChanged();

private:
    // Writes the record as save() says; `then` hears whether it was written, once that is known
    // (possibly later).
    void write(const SharedState& record, std::function<void(bool written)> then);
    // The current key holds bytes no read accepts (or that cannot be read at all).
    bool holdsUnreadableRecord() const;
    // Keeps such bytes beside the record; false when they could not be kept.
    bool keepUnreadableRecord();
    void setProblem(const Problem& problem);

    std::unique_ptr<DefaultsSuite> defaults_;
    std::unique_ptr<ChangeNotifier> notifier_;
    Problem problem_;
    int recordWritesUnderWay_ = 0;
    bool announceAfterWrites_ = false;
};
