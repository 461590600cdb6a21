#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QMultiMap>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

// Reads and drives KWin's windows from the test's side, with scripts of its own that report
// over the session bus (KWin offers no other way to read another client's window state).
class KWinProbe : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.VelmoraTest.Probe")

public:
    KWinProbe() {
        QDBusConnection::sessionBus().registerObject(QStringLiteral("/probe"), this,
                                                     QDBusConnection::ExportScriptableSlots);
    }

    // The minimised state of every window, by app id; empty when KWin did not answer.
    QMultiMap<QString, bool> windows() {
        run(QStringLiteral(
            "windows().forEach(function (w) { send(String(w.desktopFileName), w.minimized ? '1' : '0'); });"));
        return reported_;
    }
    // Whether each window is off the task switcher, the task bar and the pager, and fully
    // transparent (so no minimise effect shows its content), by app id; false when it is on all
    // three and opaque, and no entry at all for anything in between.
    QMultiMap<QString, bool> offSwitcherAndTaskbar() {
        run(QStringLiteral(
            "windows().forEach(function (w) { var off = w.skipSwitcher && w.skipTaskbar && w.skipPager"
            " && w.opacity === 0, on = !w.skipSwitcher && !w.skipTaskbar && !w.skipPager && w.opacity === 1;"
            " if (off || on) send(String(w.desktopFileName), off ? '1' : '0'); });"));
        return reported_;
    }
    bool allHidden(const QString& appId, int atLeast = 1) { return allMinimized(appId, atLeast); }
    bool noneHidden(const QString& appId) { return noneMinimized(appId); }
    void bringBack(const QString& appId) { activate(appId); }
    bool allMinimized(const QString& appId, int atLeast = 1) {
        const auto all = windows();
        const QList<bool> states = all.values(appId);
        return states.size() >= atLeast && !states.contains(false);
    }
    bool noneMinimized(const QString& appId) {
        const QList<bool> states = windows().values(appId);
        return !states.isEmpty() && !states.contains(true);
    }
    // What a task bar does: un-minimise and activate every window of the app id. Gives the
    // minimised state of each right after, in the same turn.
    QList<bool> activate(const QString& appId) {
        run(QStringLiteral(
                "windows().forEach(function (w) { if (String(w.desktopFileName) === %1) {"
                " w.minimized = false; if ('activeWindow' in workspace) workspace.activeWindow = w;"
                " else workspace.activeClient = w; send(String(w.desktopFileName), w.minimized ? '1' : '0'); } });")
                .arg(QString::fromUtf8(quoted(appId))));
        return reported_.values(appId);
    }

    // What other programs do (command-line window tools, for one): load a script and run it
    // through the object KWin names by the number loadScript gave. True when that script ran
    // and reported back.
    bool runAsAnotherProgram() {
        reported_.clear();
        done_ = false;
        const QString plugin = QStringLiteral("another-program-%1").arg(++count_);
        if (!writeScript(plugin, {}))
            return false;
        QDBusMessage load = scripting(QStringLiteral("loadScript"));
        load.setArguments({dir_.filePath(plugin + QStringLiteral(".js")), plugin});
        const QDBusMessage loaded = QDBusConnection::sessionBus().call(load);
        const int id = loaded.arguments().value(0).toInt();
        if (loaded.type() != QDBusMessage::ReplyMessage || id < 0)
            return false;
        // KWin 5.27 puts the script at /N, KWin 6 at /Scripting/ScriptN.
        for (const QString& path : {QStringLiteral("/%1").arg(id), QStringLiteral("/Scripting/Script%1").arg(id)}) {
            const QDBusMessage ran = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                QStringLiteral("org.kde.KWin"), path, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run")));
            if (ran.type() == QDBusMessage::ReplyMessage)
                break;
        }
        QElapsedTimer timer;
        timer.start();
        while (!done_ && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        call(QStringLiteral("unloadScript"), {plugin});
        return done_;
    }

public slots:
    // Each run signs its reports: a late one from an earlier run is not taken.
    Q_SCRIPTABLE void window(const QString& run, const QString& appId, const QString& minimized) {
        if (run == QString::number(count_))
            reported_.insert(appId, minimized == QLatin1String("1"));
    }
    Q_SCRIPTABLE void end(const QString& run) { done_ = done_ || run == QString::number(count_); }

private:
    static QByteArray quoted(const QString& s) {
        return '"' + s.toUtf8().replace('\\', "\\\\").replace('"', "\\\"") + '"';
    }

    bool writeScript(const QString& plugin, const QString& body) {
        QFile file(dir_.filePath(plugin + QStringLiteral(".js")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QByteArray service = quoted(QDBusConnection::sessionBus().baseService());
        file.write(
            "function windows() { return workspace.windowList ? workspace.windowList() : workspace.clientList(); }\n"
            "var run = '"
            + QByteArray::number(count_)
            + "';\n"
              "function send(a, m) { callDBus("
            + service + ", '/probe', 'org.example.VelmoraTest.Probe', 'window', run, a, m); }\n" + body.toUtf8()
            + "\ncallDBus(" + service + ", '/probe', 'org.example.VelmoraTest.Probe', 'end', run);\n");
        return true;
    }

    static QDBusMessage scripting(const QString& method) {
        return QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                              QStringLiteral("org.kde.kwin.Scripting"), method);
    }

    void run(const QString& body) {
        reported_.clear();
        done_ = false;
        const QString plugin = QStringLiteral("velmora-test-probe-%1").arg(++count_);
        const QString path = dir_.filePath(plugin + QStringLiteral(".js"));
        if (!writeScript(plugin, body))
            return;
        call(QStringLiteral("loadScript"), {path, plugin});
        call(QStringLiteral("start"), {});
        QElapsedTimer timer;
        timer.start();
        while (!done_ && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        call(QStringLiteral("unloadScript"), {plugin});
    }

    static void call(const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                                        QStringLiteral("org.kde.kwin.Scripting"), method);
        m.setArguments(args);
        QDBusConnection::sessionBus().call(m);
    }

    QTemporaryDir dir_;
    QMultiMap<QString, bool> reported_;
    bool done_ = false;
    int count_ = 0;
};
