#pragma once

#include "kwin/KWinScript.h"
#include "wayland/MirroredWorkspace.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <memory>
#include <optional>

class QDBusServiceWatcher;

// KDE Plasma's compositor (KWin 5.27 and 6): one fixed script of ours runs inside it for as long
// as KWin runs, so a guarded window is minimised in the handler of the event that shows it. The
// script keeps a call to us open (policy), which we answer when the policy changes and at least
// every beat; it reports windows and events back over the session bus. Only calls from KWin
// itself are taken. The script reaches us by our well-known name, so a Velmora started again
// after a crash takes over the script that is still there.
class KWinWorkspace final : public MirroredWorkspace, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.orrinvale.Velmora.KWinAgent")

public:
    static inline const QString objectPath = QStringLiteral("/com/orrinvale/Velmora/KWinAgent");
    static inline const QString pluginName = QStringLiteral("velmora-agent");

    // Starts the agent (or takes over the one still loaded); nullptr when KWin's scripting
    // cannot be reached or another process holds our name.
    static std::unique_ptr<KWinWorkspace> connect(QDBusConnection bus, std::function<QList<DesktopAppInfo>()> apps);
    ~KWinWorkspace() override;

    bool canHideWindows() const override { return true; }
    // The agent's rules come from the installed applications.
    void applicationsChanged() override;

    // Tells the script we go (it stops hiding and puts back what it changed), and unloads it
    // where that cannot disturb another program's scripts. Also done at quit.
    void release();

    // True once the script has reported all windows KWin has to this run of ours.
    bool isReady() const { return ready_; }
    // True once the script has acted on the latest policy (it asks again with its version).
    bool policyInForce() const;

public slots:
    // The script asks for the policy: answered at once when it has not seen this version,
    // otherwise when it changes or the next beat comes.
    // The script's call carries its number, and the answer is signed for that number with the
    // key of the script's load. (The one-argument form is what a script of an earlier version,
    // loaded before an update, still calls: answered unsigned, as then.)
    Q_SCRIPTABLE QString policy(const QString& seenVersion, const QString& nonce);
    Q_SCRIPTABLE QString policy(const QString& seenVersion);
    Q_SCRIPTABLE void report(const QString& client, const QString& event, const QString& key, const QString& appId,
                             const QString& resourceClass, const QString& pid, const QString& minimized,
                             const QString& kind);

protected:
    int minimizeWindows(const QStringList& keys) override;
    void guardPolicyChanged() override;
    bool agentEnforces() const override { return true; }

private:
    KWinWorkspace(QDBusConnection bus, std::function<QList<DesktopAppInfo>()> apps);
    void startAgent();
    void loadAgent();
    void policyChanged();
    void answerWaiting();
    QByteArray currentMessage() const;
    bool fromKWin();
    void unloadIfLast();
    QString policyCall(const QString& seenVersion, std::optional<QString> nonce);
    static QString agentFolder();

    QDBusConnection bus_;
    QString client_;  // names this run (and this object) to the script
    QString scriptPath_;
    int scriptId_ = -1;  // as KWin numbered our script; -1 when not loaded by us
    QDBusServiceWatcher* kwinWatcher_ = nullptr;
    QString kwinOwner_;            // unique name of org.kde.KWin's owner
    bool registeredName_ = false;  // we took our well-known name (not the program before us)
    quint64 version_ = 0;
    QStringList hideNow_;  // windows to minimise, sent with the next answer
    bool releasing_ = false;
    bool released_ = false;
    struct OpenCall {
        QDBusMessage call;
        std::optional<QString> nonce;  // none: an unsigned call of an earlier script
    };
    QList<OpenCall> waiting_;  // the script's open calls
    QByteArray key_;           // the loaded script's key; empty until known
    QString seenVersion_;      // the policy the script said it has
    QTimer beat_;
    QSet<QString> reportedByAgent_;
    bool ready_ = false;
    int beatMs_ = 5000;
    int graceMs_ = 30000;
};
