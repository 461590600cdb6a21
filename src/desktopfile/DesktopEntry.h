#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <utility>
#include <vector>

// The [Desktop Entry] group of one desktop entry file, read from its bytes: the one reader of
// this key-file format in the program.
// Keys keep their locale suffix ("Name[de]"); values are unescaped on lookup, so a scan that
// needs a handful of keys does not pay for the hundreds of translations a real entry carries.
class DesktopEntry {
public:
    // Larger files are not read: no real entry comes near, and it bounds memory per file.
    static constexpr qsizetype maxFileSize = 1024 * 1024;

    // Nothing when the bytes are not a desktop entry: larger than maxFileSize, not UTF-8 text
    // (invalid UTF-8 or NUL bytes), no [Desktop Entry] group, or another group before it.
    // Lines that are neither comments, groups nor key=value pairs are passed over.
    static std::optional<DesktopEntry> parse(QByteArray bytes);
    // The same reader for another file in this format (".flatpak-info", for one): the named
    // group wherever it stands. Nothing when the group is missing or the bytes are not text.
    static std::optional<DesktopEntry> parseGroup(QByteArray bytes, QByteArrayView group);

    bool hasKey(QByteArrayView key) const;
    // The unescaped value; with duplicate keys the last one counts.
    std::optional<QString> string(QByteArrayView key) const;
    // The value of key[<locale variant>] for the first variant present, in the fallback order
    // of localeFallbacks(), else the plain key.
    std::optional<QString> localeString(QByteArrayView key, QStringView locale) const;
    // A ';'-separated list ("\;" is a literal ';'); empty when absent.
    QStringList stringList(QByteArrayView key) const;
    // "true" or "1" is true, "false" or "0" false, anything else (or absent) is fallback.
    bool boolean(QByteArrayView key, bool fallback = false) const;

private:
    static std::optional<DesktopEntry> read(QByteArray bytes, QByteArrayView group, bool groupFirst);
    std::optional<QByteArrayView> raw(QByteArrayView key) const;

    QByteArray data_;  // the views below point into it; it is never modified
    std::vector<std::pair<QByteArrayView, QByteArrayView>> entries_;
};

// Locale variants to try for a LC_MESSAGES-style locale "lang_COUNTRY.ENCODING@MODIFIER", most
// specific first: lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang. The encoding is
// ignored; "C", "POSIX" and "" give none.
QStringList localeFallbacks(QStringView locale);

// String-value escapes: \s \n \t \r \\ (and \; when forList). Unknown escapes stay as written.
QString unescapeDesktopValue(QByteArrayView raw, bool forList = false);

// UTF-8 without NUL bytes, overlong forms, surrogates or code points past U+10FFFF.
bool isUtf8Text(QByteArrayView bytes);
