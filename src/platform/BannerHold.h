#pragma once

#include <QObject>
#include <QStringList>

// Keeps the message banners of guarded applications off the screen. The notifications themselves
// are left to the desktop: they go to its list or history, or show once the hold ends.
// Whatever a hold changes in a setting that outlives the program is put back when it ends, when
// the holder is destroyed, and at the next start after a crash.
class BannerHold : public QObject {
    Q_OBJECT
public:
    // What this desktop's notification server allows.
    enum class Form {
        Unknown,         // not known yet (the server has not answered)
        PerApplication,  // only the banners of the given applications are held
        AllBanners,      // the server can only hold every banner at once
        Unavailable,     // nothing can be held on this desktop
    };

    explicit BannerHold(QObject* parent = nullptr) : QObject(parent) {}
    ~BannerHold() override = default;

    virtual Form form() const = 0;

    // Why banners are not held although a hold is wanted.
    enum class Problem {
        None,
        NotRecorded,  // what the hold would change could not be recorded first
        Refused,      // the server refused the hold
        Lifted,       // someone else lifted it, again after it was taken again
    };
    virtual Problem holdProblem() const { return Problem::None; }
    bool holdFailed() const { return holdProblem() != Problem::None; }

    // Holds back the banners of these applications (desktop file IDs) while `on`; off, or an
    // empty list, lets them through again and puts back what the hold changed. Returns at once:
    // the desktop is told without waiting for it.
    virtual void setHold(bool on, const QStringList& desktopFileIds) = 0;

signals:
    // form() or holdProblem() changed (the server answered, another server took over, a hold
    // could not be taken or was lifted).
    void formChanged();
};
