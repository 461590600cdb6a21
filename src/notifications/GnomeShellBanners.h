#pragma once

#include "notifications/DaemonSwitch.h"

#include <QDBusConnection>
#include <QObject>

// GNOME Shell: Velmora's Shell extension keeps the banners of guarded applications from showing
// while the Guard holds, per application and in the shell's memory (the notifications stay in
// its message list). The guarded applications are the window policy the extension already has;
// this only switches the hold. It ends with the extension's policy, when Velmora goes away.
class GnomeShellBanners : public DaemonSwitch {
    Q_OBJECT
public:
    static inline const QString kindName = QStringLiteral("gnome-shell");

    explicit GnomeShellBanners(QDBusConnection bus, QObject* parent = nullptr);

    QString kind() const override { return kindName; }
    bool outlivesUs() const override { return false; }
    bool livesInDaemon() const override { return true; }
    bool perApplication() const override { return true; }
    void read(std::function<void(std::optional<QJsonValue>)> done) override { done(QJsonValue()); }
    void hold(std::function<void(bool ok)> done) override;
    void restore(const QJsonValue& before, std::function<void(bool settled)> done) override;

private:
    void setHeld(bool on, std::function<void(bool ok)> done);

    QDBusConnection bus_;
};
