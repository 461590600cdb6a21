/*
 * Maps an icon name and a pixel size to a file path by searching themes, the themes they inherit
 * and folders of loose icons. find() sets the order of the search, inTheme() chooses among one
 * theme's folders by size, and inFolder() tests for the file itself. theme() and listing() fill
 * caches that last as long as the object, so a file added to a folder already listed is seen only
 * by a new lookup. The caches are changed during a search without a lock.
 */
#include "catalog/IconThemeLookup.h"

#include "desktopfile/DesktopEntry.h"
#include "platform/ApplicationFolders.h"

#include <QIcon>
#include <limits>

namespace {

const QString hicolor = QStringLiteral("hicolor");

// An absent key and a value that is no whole number both give the fallback: "48" gives 48, while
// "48px" does not parse.
int intValue(const DesktopEntry& group, const char* key, int fallback) {
    bool ok = false;
    const int value = group.string(key).value_or(QString()).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QStringList commaList(const std::optional<QString>& value) {
    QStringList out;
    for (const QString& part : value.value_or(QString()).split(u',', Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            out << trimmed;
    }
    return out;
}

// A theme or folder name that stays inside the folder it is appended to.
bool isPlainName(const QString& name) {
    // An empty name fails too, so a theme setting left empty is passed over in inTheme() without
    // touching the disk.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/');
}

}  // namespace

IconThemeSettings IconThemeSettings::current() {
    return {QIcon::themeName(), QIcon::fallbackThemeName(), QIcon::themeSearchPaths(), QIcon::fallbackSearchPaths()};
}

// Sizes are multiplied by the scale before they are compared, so a Fixed folder of size 24 and
// scale 2 matches 48 pixels. A Threshold folder of size 48, threshold 2 and scale 1 matches 46 to
// 50.
bool IconThemeLookup::Directory::matches(int pixels) const {
    switch (type) {
    case Type::Fixed:
        return size * scale == pixels;
    case Type::Scalable:
        return minSize * scale <= pixels && pixels <= maxSize * scale;
    case Type::Threshold:
        return (size - threshold) * scale <= pixels && pixels <= (size + threshold) * scale;
    }
    return false;
}

int IconThemeLookup::Directory::distance(int pixels) const {
    // Measures how far `pixels` lies outside the range on either side, and gives 0 inside it. For
    // a range of 46 to 50, 32 pixels gives 14 and 64 gives 14 as well.
    const auto below = [&](int low, int high) {
        if (pixels < low)
            return low - pixels;
        if (pixels > high)
            return pixels - high;
        return 0;
    };
    switch (type) {
    case Type::Fixed:
        return qAbs(size * scale - pixels);
    case Type::Scalable:
        return below(minSize * scale, maxSize * scale);
    case Type::Threshold:
        return below((size - threshold) * scale, (size + threshold) * scale);
    }
    return std::numeric_limits<int>::max();
}

IconThemeLookup::IconThemeLookup(const ApplicationFolders& files, IconThemeSettings settings)
    : files_(files), settings_(std::move(settings)) {}

// The returned reference holds until another folder is listed, as inserting into the hash may move
// its values. Callers must finish with it before the next call.
const QSet<QString>& IconThemeLookup::listing(const QString& folder) {
    auto it = listings_.find(folder);
    if (it == listings_.end()) {
        QSet<QString> names;
        // Subfolders are left out, so a folder named like an icon file is never taken for one.
        for (const auto& entry : files_.entries(folder))
            if (!entry.isFolder)
                names.insert(entry.name);
        it = listings_.insert(folder, names);
    }
    return *it;
}

std::optional<QString> IconThemeLookup::inFolder(const QString& folder, const QString& icon) {
    const QSet<QString>& names = listing(folder);
    // The order is a preference: when a folder has an icon as both PNG and SVG, the PNG is
    // returned.
    for (const char* suffix : {".png", ".svg", ".xpm"}) {
        const QString file = icon + QLatin1String(suffix);
        if (names.contains(file))
            return folder + u'/' + file;
    }
    return std::nullopt;
}

const IconThemeLookup::Theme& IconThemeLookup::theme(const QString& name) {
    if (const auto it = themes_.constFind(name); it != themes_.constEnd())
        return *it;
    Theme theme;
    bool described = false;
    for (const QString& path : settings_.searchPaths) {
        if (path.startsWith(u':'))
            continue;  // Qt resources: not ours to read
        const QString root = path + u'/' + name;
        if (files_.kind(root) != ApplicationFolders::Kind::Folder)
            continue;
        // A root counts even without an index of its own, because it may hold only icons for a
        // theme described under another search path.
        theme.roots << root;
        if (described)
            continue;
        // The first index.theme found describes the theme; the other roots add files only.
        const auto bytes = files_.read(root + QStringLiteral("/index.theme"), maxIndexSize);
        if (!bytes)
            continue;
        const auto header = DesktopEntry::parseGroup(*bytes, "Icon Theme");
        if (!header)
            continue;
        described = true;
        theme.inherits = commaList(header->string("Inherits"));
        for (const QString& dir :
             commaList(header->string("Directories")) + commaList(header->string("ScaledDirectories"))) {
            const auto group = DesktopEntry::parseGroup(*bytes, dir.toUtf8());
            // A name such as "48x48/apps" may contain '/', but ".." and a leading '/' are refused
            // so that the joined path stays below the theme's root.
            if (!group || dir.contains(u"..") || dir.startsWith(u'/'))
                continue;
            Directory d;
            d.name = dir;
            // Size is read first because it is the default for MinSize and MaxSize. A Scalable
            // folder that gives neither therefore matches its own size alone, and a folder without
            // a positive Size is skipped.
            d.size = intValue(*group, "Size", 0);
            if (d.size <= 0)
                continue;
            d.scale = qMax(1, intValue(*group, "Scale", 1));
            d.minSize = intValue(*group, "MinSize", d.size);
            d.maxSize = intValue(*group, "MaxSize", d.size);
            d.threshold = intValue(*group, "Threshold", 2);
            const QString type = group->string("Type").value_or(QString()).trimmed();
            // An absent or unknown Type counts as Threshold.
            d.type = type == u"Fixed"      ? Directory::Type::Fixed
                     : type == u"Scalable" ? Directory::Type::Scalable
                                           : Directory::Type::Threshold;
            theme.directories << d;
        }
    }
    // A theme found nowhere is stored as an empty one, so the search paths are not probed again
    // for it.
    return *themes_.insert(name, theme);
}

std::optional<QString> IconThemeLookup::inTheme(const QString& themeName, const QString& icon, int pixels,
                                                QSet<QString>& visited) {
    if (!isPlainName(themeName) || visited.contains(themeName))
        return std::nullopt;
    // `visited` is shared by the whole find(), so themes that inherit each other end the
    // recursion, and a theme reached by several ways is searched once.
    visited.insert(themeName);
    const Theme& t = theme(themeName);
    std::optional<QString> closest;
    int closestDistance = std::numeric_limits<int>::max();
    for (const Directory& dir : t.directories) {
        for (const QString& root : t.roots) {
            const auto file = inFolder(root + u'/' + dir.name, icon);
            if (!file)
                continue;
            if (dir.matches(pixels))
                return file;
            // The strict comparison keeps the earlier folder on a tie: for 40 pixels, Fixed
            // folders of 32 and 48 are both 8 away, and the one listed first wins.
            if (const int distance = dir.distance(pixels); distance < closestDistance) {
                closestDistance = distance;
                closest = file;
            }
        }
    }
    // Any size in this theme is preferred to an exact size in a parent, which keeps the look of
    // the chosen theme.
    if (closest)
        return closest;
    // Looking into a parent may add themes, and so move `t`.
    const QStringList parents = t.inherits;
    for (const QString& parent : parents) {
        if (auto found = inTheme(parent, icon, pixels, visited))
            return found;
    }
    return std::nullopt;
}

std::optional<QString> IconThemeLookup::find(const QString& name, int pixels) {
    if (!isPlainName(name))
        return std::nullopt;
    QSet<QString> visited;
    // hicolor comes last; if an earlier theme inherits it, it has been visited by now and is
    // passed over.
    for (const QString& themeName : {settings_.themeName, settings_.fallbackThemeName, hicolor}) {
        if (auto found = inTheme(themeName, name, pixels, visited))
            return found;
    }
    // Nothing describes the size of loose icons, so the first folder with the name wins whatever
    // `pixels` is.
    for (const QString& folder : settings_.fallbackPaths) {
        if (folder.startsWith(u':'))
            continue;
        if (auto found = inFolder(folder, name))
            return found;
    }
    return std::nullopt;
}
