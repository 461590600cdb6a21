/*
 * Reads the arguments from left to right and stops at the first one it refuses.
 */
#include "shell/CommandLine.h"

#include "autostart/LoginItemLaunch.h"
#include "shell/DesktopShell.h"

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine line;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String(loginItemLaunchArgument))
            continue;
        QString name;
        if (arg == QLatin1String("--action")) {
            if (i + 1 >= arguments.size()) {
                line.error = QStringLiteral("--action needs the name of an action");
                return line;
            }
            // Advancing i consumes the value, so the loop does not read it again as an argument.
            name = arguments[++i];
        } else if (arg.startsWith(QLatin1String("--action="))) {
            // The prefix is 9 characters long: "--action=prep" gives "prep", and "--action=" gives
            // an empty name, refused below as unknown.
            name = arg.mid(9);
        } else {
            line.error = QStringLiteral("unknown argument: %1").arg(arg);
            return line;
        }
        if (!shellActionNamed(name)) {
            line.error = QStringLiteral("unknown action: %1").arg(name);
            return line;
        }
        // Repeating the same action is refused too. The first action stays set beside the error,
        // so callers must check error first.
        if (!line.action.isEmpty()) {
            line.error = QStringLiteral("only one action at a time");
            return line;
        }
        line.action = name;
    }
    return line;
}

QString commandLineUsage() { return QStringLiteral("usage: velmora [--action prep|guard-on|guard-off]\n"); }
