#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Tells when a screen share or a recording of the screen starts and ends, as the desktop reports
// it (a screen-cast stream appearing in the media graph, the compositor's own signal). Events
// only, never a poll. All calls and signals on the main thread.
class ShareDetector : public QObject {
    Q_OBJECT
public:
    // What this session lets us see.
    enum class Coverage {
        Unknown,     // still asking the desktop; treated as Everything until it answers
        None,        // nothing: sharing cannot be detected here
        Everything,  // every capture of the screen goes through what we watch
        PortalOnly,  // captures through the desktop's portal only: on X11, capture by XShm or
                     // XComposite (an X11 grabber) reads the screen without telling anyone
    };

    explicit ShareDetector(QObject* parent = nullptr) : QObject(parent) {}
    ~ShareDetector() override = default;

    virtual Coverage coverage() const = 0;
    // Why sharing cannot be detected (coverage None), or what is not covered; for the log and
    // for bug reports, in English. Empty when there is nothing to say.
    virtual QString reason() const = 0;

    // Whether a share starting turns the Guard on, and the applications it would hide. A detector
    // that sits where the share starts (inside the compositor) hides them itself before we even
    // hear of the share.
    virtual void setGuardOnShareStart(bool on, const QStringList& guardedIds) {
        (void)on;
        (void)guardedIds;
    }

signals:
    // A share began or ended. The id is unique among the shares this detector reports at once;
    // every started id is ended exactly once (when the desktop piece we watch goes away, all of
    // its shares end).
    void shareStarted(const QString& shareId);
    void shareEnded(const QString& shareId);
    // coverage() or reason() changed.
    void coverageChanged();
};
