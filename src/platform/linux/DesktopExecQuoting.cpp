/*
 * Builds an Exec value in two layers: each argument is quoted for the command line, then the
 * joined line is escaped as a desktop entry string. The order matters, because a reader undoes the
 * string escapes first and the quoting second. Thus a$b becomes "a\$b" in the first layer and
 * "a\\$b" in the second.
 */
#include "platform/linux/DesktopExecQuoting.h"

#include <algorithm>

namespace {

bool isReserved(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

bool isCarriable(QChar c) {
    const char16_t u = c.unicode();
    if (u == u'\t' || u == u'\n' || u == u'\r')
        return true;
    return u >= 0x20 && u != 0x7f;
}

} // namespace

QString quoteExecArgument(const QString& argument) {
    QString out;
    // An empty argument needs its quotes, or it would vanish between the separating spaces.
    const bool quote = argument.isEmpty() || std::any_of(argument.cbegin(), argument.cend(), isReserved);
    if (quote)
        out += u'"';
    for (const QChar c : argument) {
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            out += u'\\';
        // A percent sign is doubled with or without quotes, since it is not among the reserved
        // characters: 50% becomes 50%%.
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
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u' ':
            out += i == 0 ? QLatin1String("\\s") : QLatin1String(" ");
            break;
        default: out += c;
        }
    }
    return out;
}

std::optional<QString> execValue(const QStringList& programAndArguments) {
    QStringList quoted;
    for (const QString& argument : programAndArguments) {
        // One bad character rejects the whole command line, so no shortened command is ever
        // returned.
        if (!std::all_of(argument.cbegin(), argument.cend(), isCarriable))
            return std::nullopt;
        quoted.append(quoteExecArgument(argument));
    }
    return escapeDesktopStringValue(quoted.join(u' '));
}
