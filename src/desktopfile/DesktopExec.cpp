#include "desktopfile/DesktopExec.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

bool isReserved(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

// Tests UTF-16 units one by one; both halves of a surrogate pair lie above 0x20 and pass.
bool isCarriable(QChar c) {
    const char16_t u = c.unicode();
    if (u == u'\t' || u == u'\n' || u == u'\r')
        return true;
    return u >= 0x20 && u != 0x7f;
}

}  // namespace

QString quoteExecArgument(const QString& argument) {
    QString out;
    // An empty argument needs the quotes too, or it would vanish when the arguments are joined.
    const bool quote = argument.isEmpty() || std::any_of(argument.cbegin(), argument.cend(), isReserved);
    if (quote)
        out += u'"';
    for (const QChar c : argument) {
        // These four are reserved characters, so an argument holding one is always quoted. "a b$"
        // comes out as "a b\$" within its double quotes.
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            out += u'\\';
        if (c == u'%')
            out += u'%';
        out += c;
    }
    if (quote)
        out += u'"';
    return out;
}

QString escapeDesktopStringValue(const QString& value) {
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u' ':
            out += i == 0 ? QLatin1String("\\s") : QLatin1String(" ");
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<QString> execValue(const QStringList& programAndArguments) {
    QStringList quoted;
    for (const QString& argument : programAndArguments) {
        // One bad argument gives up the whole value, as leaving it out would change the command.
        if (!std::all_of(argument.cbegin(), argument.cend(), isCarriable))
            return std::nullopt;
        quoted.append(quoteExecArgument(argument));
    }
    // Must come after the quoting: the backslash in \$ is itself doubled to \\$, and a reader
    // undoes the two layers in the opposite order.
    return escapeDesktopStringValue(quoted.join(u' '));
}

std::optional<QStringList> splitExecArguments(const QString& exec) {
    QStringList args;
    QString current;
    bool inQuotes = false;
    bool hasArg = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (hasArg)
                args << std::exchange(current, QString());
            hasArg = false;
        } else if (c == u'"') {
            inQuotes = true;
            hasArg = true;
        } else {
            current += c;
            hasArg = true;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (hasArg)
        args << current;
    return args;
}

namespace {

// Where the program stands among the arguments: after "env" and its assignments, if any.
qsizetype programIndex(const QStringList& args) {
    if (args.isEmpty() || !(args.at(0) == u"env" || args.at(0).endsWith(u"/env")))
        return 0;
    qsizetype i = 1;
    while (i < args.size() && args.at(i).contains(u'=') && !args.at(i).startsWith(u'-'))
        ++i;
    return i == args.size() ? 0 : i;
}

bool setsIdentity(const QString& arg) {
    // Options of browsers (app ids, app mode, profiles), of Firefox (-P), and of X toolkits and
    // terminals that set WM_CLASS; "--opt value" and "--opt=value" alike.
    static const QStringList options = {
        QStringLiteral("--app-id"),        QStringLiteral("--app"),     QStringLiteral("-P"),
        QStringLiteral("-profile"),        QStringLiteral("--profile"), QStringLiteral("--profile-directory"),
        QStringLiteral("--user-data-dir"), QStringLiteral("-class"),    QStringLiteral("--class"),
        QStringLiteral("-name"),           QStringLiteral("--name"),
    };
    const QString name = arg.section(u'=', 0, 0);
    if (options.contains(name))
        return true;
    // A URL (scheme "://"): a game of a launcher, a web site in a browser.
    static const QRegularExpression url(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return url.match(arg).hasMatch();
}

}  // namespace

QString execProgram(const QString& exec) {
    const auto args = splitExecArguments(exec);
    if (!args || args->isEmpty())
        return {};
    return args->at(programIndex(*args));
}

bool execMakesDistinctApplication(const QString& exec) {
    const auto args = splitExecArguments(exec);
    if (!args || args->isEmpty())
        return false;
    return std::any_of(args->cbegin() + programIndex(*args) + 1, args->cend(), setsIdentity);
}
