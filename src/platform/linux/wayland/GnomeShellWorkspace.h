#pragma once

#include "platform/linux/wayland/GnomeExtensionSetup.h"
#include "platform/linux/wayland/MirroredWorkspace.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <memory>

// GNOME Shell: a Shell extension of ours (data/gnome-shell) hides guarded windows inside the
// shell as they appear and reports windows and events to us alone. It talks only to the owner
// of com.orrinvale.Velmora, which this process becomes. Without the extension nothing can be
// hidden, and the main window offers to install it.
class GnomeShellWorkspace final : public QObject, public MirroredWorkspace {
    Q_OBJECT
public:
    static inline const QString extensionUuid = QStringLiteral("velmora@orrinvale.com");

    // nullptr when GNOME Shell is not on the bus.
    static std::unique_ptr<GnomeShellWorkspace> connect(QDBusConnection bus,
                                                        std::function<QList<DesktopAppInfo>()> apps);

    bool canHideWindows() const override;
    QString cannotHideReason() const override;
    HidingSetup hidingSetup() const override;
    bool installHidingSupport() override { return installExtension() != Installed::Failed; }
    void setGuardPolicy(bool guardEnabled, const QStringList& guardedBundleIDs) override;
    void applicationsChanged() override;

    // Whether the extension answers now (asked again at most every two seconds while it does not).
    bool extensionReady() const;

    enum class Installed { Running, AtNextLogin, Failed };
    // Makes the extension run: a copy the shell already found (the package's, system-wide, or
    // the user's) is enabled over the shell's D-Bus API and runs now. Otherwise our files go
    // into the user's extensions folder (the format this shell reads) and into the shell's list
    // of enabled extensions: the shell finds them when the user next logs in.
    Installed installExtension();

    // Where installExtension copies the extension for this user.
    static QString userExtensionFolder();

protected:
    void minimizeWindows(const QStringList& keys) override;

private slots:
    void windowEvent(const QString& event, const QString& key, const QString& appId, const QString& pid,
                     bool minimized, bool ordinary);

private:
    GnomeShellWorkspace(QDBusConnection bus, std::function<QList<DesktopAppInfo>()> apps);
    bool probe();
    void sendPolicy();
    GnomeExtensionFacts readFacts() const;
    QString shellVersion() const;
    bool copyToUserFolder();
    bool enableAtNextLogin();

    QDBusConnection bus_;
    QString shellOwner_;
    mutable bool ready_ = false;
    mutable QElapsedTimer lastProbe_;
    GnomeExtensionFacts facts_;  // read again with each probe that gets no answer
    bool guardEnabled_ = false;
    QStringList guardedBundleIDs_;
};
