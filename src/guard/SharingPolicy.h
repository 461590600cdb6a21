#pragma once

#include "platform/ShareDetector.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class AppGroupStore;
class GuardState;

// Shares and the Guard: with the setting "Guard on when sharing starts" (kept under its own key,
// on unless switched off), every share that starts turns the Guard on, and the end of the last
// one turns it off again, but only if a share turned it on and nobody touched it since. Asks its
// owner to switch (guardWanted) and reads the Guard where the owner keeps it.
class SharingPolicy : public QObject {
    Q_OBJECT
public:
    static inline const QString guardOnWhenSharingKey = QStringLiteral("velmora.guardOnWhenSharing");

    // Both outlive this object.
    SharingPolicy(AppGroupStore& store, const GuardState& guard, QObject* parent = nullptr);
    ~SharingPolicy() override;

    // Shares starting and ending come from here from now on (nullptr: from nowhere).
    void attach(ShareDetector* detector);

    bool isSharing() const { return !activeShares_.isEmpty(); }
    bool guardOnWhenSharing() const { return guardOnWhenSharing_; }
    // What the desktop lets us see of shares; None without a detector.
    ShareDetector::Coverage coverage() const;

    // Reads the setting as stored.
    void load();
    void setGuardOnWhenSharing(bool on);
    // The guarded list changed: a detector inside the compositor hides it when a share starts.
    void guardListChanged();
    // The user switched the Guard (or kept it): a share's end leaves it alone.
    void userDecided() { guardOnBySharing_ = false; }

signals:
    void isSharingChanged(bool value);
    void guardOnWhenSharingChanged(bool value);
    void coverageChanged();
    // The Guard is to be switched so, as if the user had (without deciding for the user).
    void guardWanted(bool on);

private:
    void tellDetector();
    void shareStarted(const QString& shareId);
    void shareEnded(const QString& shareId);

    AppGroupStore& store_;
    const GuardState& guard_;
    QPointer<ShareDetector> detector_;
    bool guardOnWhenSharing_ = true;
    QSet<QString> activeShares_;
    // The Guard is on because a share started, and nobody touched it since: the last share's
    // end turns it off again.
    bool guardOnBySharing_ = false;
};
