#pragma once

#include "platform/linux/wayland/KWinScript.h"
#include "platform/linux/wayland/MirroredWorkspace.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QSet>
#include <memory>

// KDE Plasma's compositor (KWin 5.27 and 6): a script of ours runs inside it, generated from the
// Guard's switch and list and replaced when they change, so a guarded window is minimised in
// the handler of the event that shows it. The script reports windows and events back over the
// session bus; only calls from KWin itself are taken. Nothing is installed.
class KWinWorkspace final : public QObject, public MirroredWorkspace, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.orrinvale.Velmora.KWinAgent")

public:
    static inline const QString objectPath = QStringLiteral("/com/orrinvale/Velmora/KWinAgent");

    // Loads the reporting script; nullptr when KWin's scripting cannot be reached.
    static std::unique_ptr<KWinWorkspace> connect(QDBusConnection bus,
                                                  std::function<QList<DesktopAppInfo>()> apps);
    ~KWinWorkspace() override;

    bool canHideWindows() const override { return true; }
    void setGuardPolicy(bool guardEnabled, const QStringList& guardedBundleIDs) override;
    // The agent's rules come from the installed applications: a new agent follows them.
    void applicationsChanged() override;

    // Unloads every script of ours (also done at quit).
    void unloadScripts();

    // True once the current script has reported all windows KWin had when it started.
    bool isReady() const { return ready_; }

public slots:
    Q_SCRIPTABLE void report(const QString& generation, const QString& event, const QString& key,
                             const QString& appId, const QString& resourceClass, const QString& pid,
                             const QString& minimized, const QString& kind);

protected:
    void minimizeWindows(const QStringList& keys) override;

private:
    KWinWorkspace(QDBusConnection bus, std::function<QList<DesktopAppInfo>()> apps);
    bool loadAgent();
    bool loadScript(const QString& pluginName, const QByteArray& source);
    void unloadScript(const QString& pluginName);
    bool fromKWin();

    QDBusConnection bus_;
    QString scriptDir_;
    KWinReportTarget target_;
    bool guardEnabled_ = false;
    QStringList guardedBundleIDs_;
    int generation_ = 0;
    QString agentPlugin_;                  // the plugin name of the script now loaded
    QString agentGeneration_;              // what that script signs its reports with
    QSet<QString> reportedByAgent_;        // windows that script has spoken of
    QSet<QString> pendingHideScripts_;     // one-shot scripts not yet reported done
    QSet<QString> concealed_;              // windows our agents took off the switcher, task bar, pager
    bool ready_ = false;
    QString kwinOwner_;                    // unique name of org.kde.KWin's owner
};
