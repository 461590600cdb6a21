/*
 * Picks the setup step from the gathered facts, matches an extension's format and metadata to a
 * shell version, and converts string lists to and from GVariant text. The functions keep no state
 * between calls and work from their arguments alone. The parser undoes the quoting and escapes
 * that the formatter writes, so a list can be read, changed and written back with its other
 * entries intact.
 */
#include "gnome/GnomeExtensionSetup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

HidingSetup gnomeHidingSetup(const GnomeExtensionFacts& facts) {
    if (facts.answering)
        return HidingSetup::None;
    // The order of the tests matters: while a login is awaited, that step wins even where the
    // shell's version is not listed.
    if (facts.awaitingLogin || (!facts.knownToShell && facts.userCopyPresent))
        return HidingSetup::LogOutAndIn;
    return facts.shellListed ? HidingSetup::Install : HidingSetup::UntestedShell;
}

QString gnomeExtensionFormat(const QString& shellVersion) {
    // Only the major number counts: "48.7" gives 48 and "module", "3.38" gives 3 and "legacy". An
    // empty or unreadable version converts to 0, so it gives "legacy" too.
    return shellVersion.section(QLatin1Char('.'), 0, 0).toInt() >= 45 ? QStringLiteral("module")
                                                                      : QStringLiteral("legacy");
}

bool gnomeExtensionListsShell(const QByteArray& metadataJson, const QString& shellVersion) {
    const QStringList parts = shellVersion.split(QLatin1Char('.'));
    if (parts.value(0).isEmpty())
        return false;
    // Metadata that is not valid JSON, or lacks the key, ends as an empty array, so the answer is
    // false.
    const QJsonArray listed =
        QJsonDocument::fromJson(metadataJson).object().value(QLatin1String("shell-version")).toArray();
    // "3.38.4" is tried as "3", then as "3.38"; its third part is not compared.
    return listed.contains(parts.value(0))
           || (parts.size() > 1 && listed.contains(parts.mid(0, 2).join(QLatin1Char('.'))));
}

bool gnomeExtensionNeedsCopy(const GnomeExtensionFacts& facts) {
    if (!facts.knownToShell)
        return true;
    return facts.type == GnomeExtensionFacts::PerUser
           && (facts.state == GnomeExtensionFacts::Error || facts.state == GnomeExtensionFacts::OutOfDate);
}

std::optional<QStringList> parseGVariantStringList(const QString& text) {
    QString s = text.trimmed();
    // Without its type prefix "@as []" becomes "[]", which yields an empty list, not an absent
    // one.
    if (s.startsWith(QLatin1String("@as")))
        s = s.mid(3).trimmed();
    if (!s.startsWith(QLatin1Char('[')) || !s.endsWith(QLatin1Char(']')))
        return std::nullopt;
    QStringList out;
    qsizetype i = 1;
    // Index of the closing bracket, which the scan must not read as part of an item.
    const qsizetype end = s.size() - 1;
    const auto skipSpace = [&] {
        while (i < end && s[i].isSpace())
            ++i;
    };
    skipSpace();
    while (i < end) {
        const QChar quote = s[i];
        if (quote != QLatin1Char('\'') && quote != QLatin1Char('"'))
            return std::nullopt;
        ++i;
        QString item;
        bool closed = false;
        while (i < end) {
            const QChar c = s[i++];
            if (c == quote) {
                closed = true;
                break;
            }
            if (c != QLatin1Char('\\')) {
                item += c;
                continue;
            }
            if (i >= end)
                return std::nullopt;
            const QChar e = s[i++];
            if (e == QLatin1Char('u') || e == QLatin1Char('U')) {
                const int digits = e == QLatin1Char('u') ? 4 : 8;
                // All 4 or 8 digits must lie before the closing bracket.
                if (i + digits > end)
                    return std::nullopt;
                bool ok = false;
                const uint code = s.mid(i, digits).toUInt(&ok, 16);
                if (!ok || code > 0x10FFFF)
                    return std::nullopt;
                const char32_t c32 = char32_t(code);
                item += QString::fromUcs4(&c32, 1);
                i += digits;
            } else if (e == QLatin1Char('n')) {
                item += QLatin1Char('\n');
            } else if (e == QLatin1Char('t')) {
                item += QLatin1Char('\t');
            } else {
                item += e;  // \\ \' \" stand for themselves
            }
        }
        if (!closed)
            return std::nullopt;
        out << item;
        skipSpace();
        if (i < end) {
            if (s[i] != QLatin1Char(','))
                return std::nullopt;
            ++i;
            skipSpace();
            if (i >= end)
                return std::nullopt;  // a trailing comma
        }
    }
    return out;
}

QString formatGVariantStringList(const QStringList& list) {
    // An empty list has no element to show its type, so the type is written out.
    if (list.isEmpty())
        return QStringLiteral("@as []");
    QStringList quoted;
    for (const QString& item : list) {
        QString q;
        for (const QChar c : item) {
            // Escaping character by character keeps added backslashes from being escaped again:
            // it's becomes 'it\'s'.
            if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
                q += QLatin1Char('\\');
            if (c == QLatin1Char('\n'))
                q += QStringLiteral("\\n");
            else
                q += c;
        }
        quoted << QLatin1Char('\'') + q + QLatin1Char('\'');
    }
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}
