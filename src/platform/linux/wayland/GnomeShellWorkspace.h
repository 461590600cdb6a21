#pragma once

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
    void setGuardPolicy(bool guardEnabled, const QStringList& guardedBundleIDs) override;
    void applicationsChanged() override;

    // Whether the extension answers now (asked again at most every two seconds while it does not).
    bool extensionReady() const;

    // Copies the extension into the user's extensions folder (the format this shell reads) and
    // asks the shell to enable it. True when the shell runs it now; false when it will only
    // find it after the user logs out and back in, or the copy failed.
    bool installExtension();

protected:
    void minimizeWindows(const QStringList& keys) override;

private slots:
    void windowEvent(const QString& event, const QString& key, const QString& appId, const QString& pid,
                     bool minimized, bool ordinary);

private:
    GnomeShellWorkspace(QDBusConnection bus, std::function<QList<DesktopAppInfo>()> apps);
    bool probe();
    void sendPolicy();

    QDBusConnection bus_;
    QString shellOwner_;
    mutable bool ready_ = false;
    mutable QElapsedTimer lastProbe_;
    bool guardEnabled_ = false;
    QStringList guardedBundleIDs_;
};
