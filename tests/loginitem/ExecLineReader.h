#pragma once

#include <QStringList>
#include <optional>

// Reads an Exec value back into its arguments the way a desktop-entry launcher does: string
// escapes first, then double-quoted arguments with \" \` \$ \\ inside, then %% -> %.
// Strict: a reserved character outside quotes, an unknown escape, a field code or an open
// quote makes the line invalid, since a well-quoted line never holds one.
inline std::optional<QStringList> readExecValue(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            text += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value[i].unicode()) {
        case u's':
            text += u' ';
            break;
        case u'n':
            text += u'\n';
            break;
        case u't':
            text += u'\t';
            break;
        case u'r':
            text += u'\r';
            break;
        case u'\\':
            text += u'\\';
            break;
        default:
            return std::nullopt;
        }
    }

    static const QString reserved = QStringLiteral("\"'\\><~|&;$*?#()`");
    QStringList args;
    QString current;
    bool inArgument = false, quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'%') {
            if (i + 1 >= text.size() || text[i + 1] != u'%')
                return std::nullopt;
            current += u'%';
            ++i;
            inArgument = true;
            continue;
        }
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\') {
                if (i + 1 >= text.size() || !QStringLiteral("\"`$\\").contains(text[i + 1]))
                    return std::nullopt;
                current += text[++i];
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArgument)
                args.append(current);
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            quoted = true;
            inArgument = true;
        } else if (reserved.contains(c)) {
            return std::nullopt;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        args.append(current);
    return args;
}
