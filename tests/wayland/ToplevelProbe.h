#pragma once

#include <QMultiMap>
#include <QProcess>
#include <QStringList>

// Reads and drives a wlroots compositor's windows from the test's side, as a task bar would, with
// a small client of the foreign-toplevel protocol of its own (toplevel_probe.c).
class ToplevelProbe {
public:
    // Whether each window, by app id, is minimised.
    static QMultiMap<QString, bool> windows() {
        QMultiMap<QString, bool> result;
        for (const QByteArray& line : probe({QStringLiteral("list")}).split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() == 3)
                result.insert(QString::fromUtf8(fields[0]), fields[1] == "1");
        }
        return result;
    }
    static bool allHidden(const QString& appId, int atLeast = 1) {
        const QList<bool> states = windows().values(appId);
        return states.size() >= atLeast && !states.contains(false);
    }
    static bool noneHidden(const QString& appId) {
        const QList<bool> states = windows().values(appId);
        return !states.isEmpty() && !states.contains(true);
    }
    // What a task bar does on a click: activate (labwc un-minimises an activated window).
    static void bringBack(const QString& appId) { probe({QStringLiteral("activate"), appId}); }
    // Shown again without coming to the front.
    static void restore(const QString& appId) { probe({QStringLiteral("restore"), appId}); }

private:
    static QByteArray probe(const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(VELMORA_TOPLEVEL_PROBE), args);
        p.waitForFinished(5000);
        return p.readAllStandardOutput();
    }
};
