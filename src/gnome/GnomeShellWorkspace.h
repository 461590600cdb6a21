#pragma once

#include "gnome/GnomeExtensionSetup.h"
#include "gnome/GnomeShellShares.h"
#include "wayland/MirroredWorkspace.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <memory>

class QDBusMessage;

// GNOME Shell: a Shell extension of ours (data/gnome-shell) hides guarded windows inside the
// shell as they appear and reports windows and events to us alone. It talks only to the owner
// of com.orrinvale.Velmora, which this process becomes. Without the extension nothing can be
// hidden, and the main window offers to install it. Nothing here waits for the shell: every
// call is answered later, and the window list is the mirror its events keep.
class GnomeShellWorkspace final : public MirroredWorkspace {
    Q_OBJECT
public:
    static inline const QString extensionUuid = QStringLiteral("velmora@orrinvale.com");

    // nullptr when GNOME Shell is not on the bus.
    static std::unique_ptr<GnomeShellWorkspace> connect(QDBusConnection bus,
                                                        std::function<QList<DesktopAppInfo>()> apps);

    ~GnomeShellWorkspace() override;

    bool canHideWindows() const override;
    QString cannotHideReason() const override;
    HidingSetup hidingSetup() const override;
    // Starts the Install step; false only when it failed at once (the rest shows in hidingSetup()).
    bool installHidingSupport() override;
    void applicationsChanged() override;

    // Whether the extension has answered; while it has not, it is asked again (without waiting)
    // at most every two seconds.
    bool extensionReady() const;

    enum class Installed { Running, AtNextLogin, Failed };
    // Makes the extension run: a copy the shell already found (the package's, system-wide, or
    // the user's) is enabled over the shell's D-Bus API and runs now. Otherwise our files go
    // into the user's extensions folder (the format this shell reads) and into the shell's list
    // of enabled extensions: the shell finds them when the user next logs in. Nothing waits:
    // done is told the outcome later.
    void installExtension(std::function<void(Installed)> done = {});

    // True once the extension runs and has taken the latest policy.
    bool policyInForce() const { return ready_ && policiesInFlight_ == 0; }

    // Shares as the shell starts them; the extension hides guarded windows at their start.
    ShareDetector& shares() { return shares_; }

    // Tells the extension we go (it stops hiding at once); also done at quit.
    void release();

    // Where installExtension copies the extension for this user.
    static QString userExtensionFolder();

protected:
    int minimizeWindows(const QStringList& keys) override;
    void guardPolicyChanged() override;
    bool agentEnforces() const override { return true; }

private slots:
    void windowEvent(const QString& event, const QString& key, const QString& appId, const QString& pid, bool minimized,
                     bool ordinary);
    void shareEvent(const QString& event, const QString& shareId);

private:
    GnomeShellWorkspace(QDBusConnection bus, std::function<QList<DesktopAppInfo>()> apps);
    // Asks the extension for its windows; then() hears whether it answered.
    void probe(std::function<void(bool)> then = {});
    void listed(const QDBusMessage& reply);
    // Listens to the agent's events from this owner of the shell's name (none: empty).
    void listenTo(const QString& shellOwner);
    // Signs the extension's challenge, so it believes us (another program may hold our name
    // while we are away); then() hears whether it did. An extension of an earlier version,
    // which asks for no proof, is taken as it is.
    void prove(std::function<void(bool)> then);
    // The key we prove ourselves with, new for every run, in our private runtime folder.
    void writeKey();
    void sendPolicy();
    void setReady(bool ready);
    // Asks the shell what it knows of our extension and its version; facts_ follow.
    void refreshFacts(std::function<void()> then = {});
    void installKnowingFacts(std::function<void(Installed)> finish);
    bool copyToUserFolder();
    void enableAtNextLogin(std::function<void()> done);
    void enableNow(bool copied, std::function<void(Installed)> done);
    void waitUntilRunning(int triesLeft, bool copied, std::function<void(Installed)> done);

    QDBusConnection bus_;
    QString shellOwner_;
    QString shellVersion_;
    QByteArray key_;
    QString listenedTo_;
    bool ready_ = false;
    bool probing_ = false;
    int policiesInFlight_ = 0;
    bool releasing_ = false;
    GnomeExtensionFacts facts_;  // read again (without waiting) while the extension does not answer
    bool guardOnShareStart_ = false;
    QStringList shareGuardedIds_;  // hidden by the extension when a share starts
    GnomeShellShares shares_;
};
