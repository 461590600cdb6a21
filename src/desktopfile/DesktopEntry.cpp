/*
 * Reads one group of a desktop-entry style file into pairs of key and value, and decodes a value
 * only when it is asked for. read() checks the size and the encoding once, then walks the lines
 * and stores views into data_ instead of copies, so those bytes must stay unchanged while entries_
 * is used. The typed accessors find their value through raw() and, for text, pass it to
 * unescapeDesktopValue(). localeString() tries the key spellings that localeFallbacks() gives,
 * from the most specific to the plain key.
 */
#include "desktopfile/DesktopEntry.h"

#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

const QByteArrayView mainGroup("Desktop Entry");

bool isBlank(char c) { return c == ' ' || c == '\t'; }

struct KeyCharTable {
    bool allowed[256] = {};
    constexpr KeyCharTable() {
        for (int c = 0; c < 256; ++c)
            allowed[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    }
};
constexpr KeyCharTable keyChars;

// The cast matters where char is signed: a byte such as 0xC3 would otherwise be a negative index.
bool isKeyChar(char c) { return keyChars.allowed[static_cast<unsigned char>(c)]; }

}  // namespace

// Accepts well-formed UTF-8 without NUL bytes; empty input passes.
bool isUtf8Text(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    constexpr quint64 ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    while (p < end) {
        // Runs of ASCII without a NUL go 16 or 8 bytes at a time: entries are mostly ASCII.
#ifdef __SSE2__
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // The first mask has a bit for each byte of 0x80 or more, the second for each zero
            // byte. Any bit set leaves the block to the slower steps below, which decide whether
            // it is valid.
            const int bad = _mm_movemask_epi8(v) | _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()));
            if (bad)
                break;
            p += 16;
        }
#endif
        while (end - p >= 8) {
            quint64 w;
            // memcpy because `p` may not be aligned for a 64-bit read.
            std::memcpy(&w, p, 8);
            // The second term is nonzero exactly when some byte is zero: subtracting 1 from 0x00
            // borrows and sets the high bit, while 0x41 becomes 0x40 and leaves it clear.
            if ((w & highs) || ((w - ones) & ~w & highs))
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c != 0 && c < 0x80) {
            ++p;
            continue;
        }
        if (c == 0)
            return false;
        int extra;
        char32_t cp;
        // The lead byte gives the count of following bytes and the top bits of the code point. For
        // 0xC3 0xA9, `cp` starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;  // continuation byte first, overlong 2-byte lead, or past U+10FFFF
        }
        // The lead and its `extra` bytes must all fit, or the loop below would read past the end.
        if (end - p <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        // Refuses surrogates, values past U+10FFFF and code points written longer than needed:
        // 0xE0 0x80 0xAF decodes to 0x2F, which is below 0x800.
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)))
            || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        p += extra + 1;
    }
    return true;
}

// Here the first group header must be "Desktop Entry", whereas parseGroup() finds its group
// anywhere in the file.
std::optional<DesktopEntry> DesktopEntry::parse(QByteArray bytes) { return read(std::move(bytes), mainGroup, true); }

std::optional<DesktopEntry> DesktopEntry::parseGroup(QByteArray bytes, QByteArrayView group) {
    return read(std::move(bytes), group, false);
}

std::optional<DesktopEntry> DesktopEntry::read(QByteArray bytes, QByteArrayView group, bool groupFirst) {
    if (bytes.size() > maxFileSize || !isUtf8Text(bytes))
        return std::nullopt;

    DesktopEntry entry;
    // The bytes move into the entry before any pointer is taken, since the stored views must point
    // into the entry's own data.
    entry.data_ = std::move(bytes);
    entry.entries_.reserve(size_t(entry.data_.size() / 32));  // a little over the typical line count
    const char* p = entry.data_.constData();
    const char* const end = p + entry.data_.size();
    bool seenGroup = false;
    bool inMain = false;
    bool foundMain = false;
    while (p < end) {
        const char* b = p;
        // A last line without a newline ends at `end`.
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* e = nl ? nl : end;
        p = nl ? nl + 1 : end;
        while (b < e && isBlank(*b))
            ++b;
        // Dropping '\r' along with the blanks lets files with CRLF line ends give the same values.
        while (e > b && (isBlank(e[-1]) || e[-1] == '\r'))
            --e;
        if (b == e || *b == '#')
            continue;
        if (*b == '[') {
            // A malformed header is skipped like any other bad line, and the group before it goes
            // on.
            if (e[-1] != ']' || e - b < 2)
                continue;
            const QByteArrayView name(b + 1, e - b - 2);
            if (groupFirst && !seenGroup && name != group)
                return std::nullopt;
            seenGroup = true;
            // A group that appears twice is read as one, its later keys following the earlier
            // ones.
            inMain = name == group;
            foundMain = foundMain || inMain;
            continue;
        }
        if (!inMain)
            continue;
        // Key: [A-Za-z0-9-]+ with an optional [locale]; then '=' with blanks around it.
        const char* k = b;
        while (k < e && isKeyChar(*k))
            ++k;
        if (k == b)
            continue;
        // The locale stays part of the stored key, so "Name[de]" and "Name" are separate entries.
        // A line with empty or unclosed brackets is skipped.
        if (k < e && *k == '[') {
            const char* close = k + 1;  // locale names are short: a plain loop beats memchr
            while (close < e && *close != ']' && *close != '[')
                ++close;
            if (close == e || *close != ']' || close == k + 1)
                continue;
            k = close + 1;
        }
        const char* keyEnd = k;
        while (k < e && isBlank(*k))
            ++k;
        if (k == e || *k != '=')
            continue;
        ++k;
        while (k < e && isBlank(*k))
            ++k;
        // "Icon=" is stored with an empty value, so hasKey() can tell it from an absent key.
        entry.entries_.emplace_back(QByteArrayView(b, keyEnd - b), QByteArrayView(k, e - k));
    }
    // A group that is present but has no keys still gives an entry; only a missing header gives
    // nothing.
    if (!foundMain)
        return std::nullopt;
    return entry;
}

std::optional<QByteArrayView> DesktopEntry::raw(QByteArrayView key) const {
    // Searched from the end, so the last of several equal keys wins.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->first == key)
            return it->second;
    }
    return std::nullopt;
}

bool DesktopEntry::hasKey(QByteArrayView key) const { return raw(key).has_value(); }

std::optional<QString> DesktopEntry::string(QByteArrayView key) const {
    if (const auto v = raw(key))
        return unescapeDesktopValue(*v);
    return std::nullopt;
}

std::optional<QString> DesktopEntry::localeString(QByteArrayView key, QStringView locale) const {
    const QStringList variants = localeFallbacks(locale);
    // For "de_DE" this tries "Name[de_DE]", then "Name[de]", and then the plain "Name". The first
    // key present wins, even with an empty value.
    for (const QString& variant : variants) {
        QByteArray localized;
        localized.reserve(key.size() + variant.size() + 2);
        localized.append(key).append('[').append(variant.toUtf8()).append(']');
        if (const auto v = raw(localized))
            return unescapeDesktopValue(*v);
    }
    return string(key);
}

QStringList DesktopEntry::stringList(QByteArrayView key) const {
    QStringList out;
    const auto v = raw(key);
    if (!v)
        return out;
    // Splitting comes before unescaping, while an escaped ';' can still be told from a separator:
    // "a;b\;c;" gives "a" and "b;c".
    qsizetype start = 0;
    for (qsizetype i = 0; i < v->size(); ++i) {
        if ((*v)[i] == '\\') {
            ++i;  // the escaped character never separates
        } else if ((*v)[i] == ';') {
            out.append(unescapeDesktopValue(v->sliced(start, i - start), true));
            start = i + 1;
        }
    }
    if (start < v->size())  // a trailing ';' ends the list without an empty item
        out.append(unescapeDesktopValue(v->sliced(start), true));
    return out;
}

bool DesktopEntry::boolean(QByteArrayView key, bool fallback) const {
    const auto v = raw(key);
    if (!v)
        return fallback;
    const QByteArrayView t = *v;  // already trimmed by the reader
    if (t == "true" || t == "1")
        return true;
    if (t == "false" || t == "0")
        return false;
    // Other spellings, "True" or an empty value among them, count as if the key were absent.
    return fallback;
}

QString unescapeDesktopValue(QByteArrayView raw, bool forList) {
    if (!raw.contains('\\'))
        return QString::fromUtf8(raw);
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != '\\' || i + 1 == raw.size()) {
            out.append(c);
            continue;
        }
        const char n = raw[i + 1];
        char r = 0;
        switch (n) {
        case 's':
            r = ' ';
            break;
        case 'n':
            r = '\n';
            break;
        case 't':
            r = '\t';
            break;
        case 'r':
            r = '\r';
            break;
        case '\\':
            r = '\\';
            break;
        case ';':
            // Outside a list "\;" is no escape, so both characters stay in the text.
            r = forList ? ';' : 0;
            break;
        default:
            break;
        }
        // Zero marks an unknown escape: only the backslash is written here, and the next round
        // copies the character after it.
        if (r) {
            out.append(r);
            ++i;
        } else {
            out.append(c);
        }
    }
    return QString::fromUtf8(out);
}

// Gives the locale names to try, most specific first: "sr_RS.UTF-8@latin" yields "sr_RS@latin",
// "sr_RS", "sr@latin" and "sr". The C and POSIX locales yield none, which leaves the untranslated
// key.
QStringList localeFallbacks(QStringView locale) {
    if (locale.isEmpty() || locale == u"C" || locale == u"POSIX" || locale.startsWith(u"C."))
        return {};
    QStringView rest = locale;
    QStringView modifier;
    // The modifier is cut off before the encoding, because it comes after it and would be lost
    // when the text is cut at the dot.
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.sliced(at + 1);
        rest = rest.first(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest = rest.first(dot);
    QStringView lang = rest;
    QStringView country;
    if (const qsizetype us = rest.indexOf(u'_'); us >= 0) {
        lang = rest.first(us);
        country = rest.sliced(us + 1);
    }
    if (lang.isEmpty())
        return {};
    const QString l = lang.toString();
    const QString lc = country.isEmpty() ? QString() : l + u'_' + country.toString();
    const QString m = modifier.isEmpty() ? QString() : u'@' + modifier.toString();
    QStringList out;
    if (!lc.isEmpty() && !m.isEmpty())
        out << lc + m;
    if (!lc.isEmpty())
        out << lc;
    if (!m.isEmpty())
        out << l + m;
    out << l;
    return out;
}
