#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMultiMap>
#include <QProcess>

// Reads and drives sway's windows from the test's side with swaymsg.
class SwayProbe {
public:
    // Whether each window, by app id, is hidden in the scratchpad.
    static QMultiMap<QString, bool> windows() {
        QMultiMap<QString, bool> result;
        collect(QJsonDocument::fromJson(swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")})).object(), {},
                result);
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
    static void bringBack(const QString& appId) { show(appId); }
    // What a user does to get a window back: show it from the scratchpad.
    static void show(const QString& appId) {
        swaymsg({QStringLiteral("[app_id=\"^%1$\"] scratchpad show").arg(appId)});
    }

private:
    static QByteArray swaymsg(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("swaymsg"), QStringList{QStringLiteral("-r")} + args);
        p.waitForFinished(5000);
        return p.readAllStandardOutput();
    }
    static void collect(const QJsonObject& node, const QString& workspace, QMultiMap<QString, bool>& out) {
        const QString here = node.value(QLatin1String("type")).toString() == QLatin1String("workspace")
                                 ? node.value(QLatin1String("name")).toString()
                                 : workspace;
        if (node.value(QLatin1String("app_id")).isString())
            out.insert(node.value(QLatin1String("app_id")).toString(),
                       here == QLatin1String("__i3_scratch") && !node.value(QLatin1String("visible")).toBool());
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue& child : node.value(QLatin1String(children)).toArray())
                collect(child.toObject(), here, out);
    }
};
