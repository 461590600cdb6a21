#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class ApplicationFolders;

// Where icon themes are looked for and which one is chosen: the values of QIcon's theme settings,
// taken on the main thread and handed to a lookup that runs elsewhere.
struct IconThemeSettings {
    QString themeName;
    QString fallbackThemeName;
    QStringList searchPaths;    // folders holding themes, "<path>/<theme>/index.theme"
    QStringList fallbackPaths;  // folders of loose icons, "<path>/<name>.png"
    friend bool operator==(const IconThemeSettings&, const IconThemeSettings&) = default;

    // QIcon's current settings. Main thread only.
    static IconThemeSettings current();
};

// Finds the file of a named icon in the icon themes, as the freedesktop icon theme rules say: the
// chosen theme, the themes it inherits, the fallback theme, "hicolor", then the loose icons; in
// each theme a folder made for the size wins, else the closest size. Reads only through `files`
// (index.theme files and folder listings, each once), so it can run on any one thread at a time.
class IconThemeLookup {
public:
    IconThemeLookup(const ApplicationFolders& files, IconThemeSettings settings);

    // Nothing when no theme and no fallback folder has the icon.
    std::optional<QString> find(const QString& name, int pixels);

    // Larger index.theme files are not read.
    static constexpr qsizetype maxIndexSize = 512 * 1024;

private:
    struct Directory {
        QString name;
        int size = 0;
        int scale = 1;
        int minSize = 0;
        int maxSize = 0;
        int threshold = 2;
        enum class Type { Fixed, Scalable, Threshold } type = Type::Threshold;

        bool matches(int pixels) const;
        int distance(int pixels) const;
    };
    struct Theme {
        QStringList roots;  // "<search path>/<theme>" holding the theme's folders
        QList<Directory> directories;
        QStringList inherits;
    };

    const Theme& theme(const QString& name);
    std::optional<QString> inTheme(const QString& themeName, const QString& icon, int pixels, QSet<QString>& visited);
    std::optional<QString> inFolder(const QString& folder, const QString& icon);
    const QSet<QString>& listing(const QString& folder);

    const ApplicationFolders& files_;
    IconThemeSettings settings_;
    QHash<QString, Theme> themes_;
    QHash<QString, QSet<QString>> listings_;
};
