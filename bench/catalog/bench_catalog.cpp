// Times the application scan against merely listing and reading the same files' bytes, over a
// generated tree of 2,000 desktop entries in three folders, and the main thread's share (the
// catalog built from the scan's result); then scans this machine's own application folders.  Usage: bench_catalog
// [runs]
#include "catalog/ApplicationCatalog.h"
#include "desktopfile/DesktopEntry.h"
#include "desktopfile/InstalledApplications.h"
#include "files/LinuxApplicationFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// Builds a synthetic set of XDG data folders, points the environment at it and prints the best
// time of several runs for each stage of application discovery. The text of each entry depends
// only on its number, so the tree has the same content on every run. One folders object feeds the
// byte-reading baseline, the scan and the background scan, while sorting and catalog building are
// timed on results fetched beforehand. The environment must be set before the first scan, and the
// saved data paths go back only after the generated tree's figures are printed.
const char* const languages[] = {"ar", "bg", "ca", "cs",       "da", "de", "el", "en_GB", "es", "et",
                                 "eu", "fi", "fr", "gl",       "he", "hr", "hu", "id",    "it", "ja",
                                 "ko", "lt", "lv", "nb",       "nl", "pl", "pt", "pt_BR", "ro", "ru",
                                 "sk", "sl", "sr", "sr@latin", "sv", "th", "tr", "uk",    "vi", "zh_CN"};

// Shaped like a packaged application's entry: translated Name, GenericName, Comment and
// Keywords, about 6 KB.
QByteArray entryFor(int n) {
    QByteArray b = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    b += "Name=Application " + QByteArray::number(n) + "\n";
    b += "GenericName=Tool\nComment=Does useful things with files and folders\n";
    for (const char* lang : languages) {
        const QByteArray l(lang);
        // A hex escape swallows every hex digit after it, so the space after \xa9 and the t after
        // \xbc below matter: a following letter from a to f would change the byte.
        b += "Name[" + l + "]=Anwendung \xc3\xa9 " + QByteArray::number(n) + "\n";
        b += "GenericName[" + l + "]=Werkzeug\n";
        b += "Comment[" + l + "]=Macht n\xc3\xbctzliche Dinge mit Dateien und Ordnern\n";
        b += "Keywords[" + l + "]=datei;ordner;werkzeug;\n";
    }
    // The program path contains a space, so it has to be quoted: for n = 12 the program is
    // "/usr/bin/app 12", not /usr/bin/app with an argument.
    b += "Exec=\"/usr/bin/app " + QByteArray::number(n) + "\" %U\n";
    b += "Icon=app-" + QByteArray::number(n) + "\n";
    b += "Terminal=false\nCategories=Utility;FileTools;\nMimeType=text/plain;inode/directory;\n";
    b += "StartupNotify=true\nStartupWMClass=App" + QByteArray::number(n) + "\n";
    // The three conditions overlap: n = 70 gets NoDisplay and TryExec, and n = 0 gets all three
    // lines.
    if (n % 10 == 0)
        b += "NoDisplay=true\n";
    if (n % 7 == 0)
        b += "TryExec=sh\n";
    if (n % 13 == 0)
        b += "OnlyShowIn=GNOME;KDE;\n";
    // This second group repeats the Name and Exec keys, so a reader that ignored group headers
    // would mix the action's values with the application's.
    b += "\n[Desktop Action new-window]\nName=New Window\nExec=/usr/bin/app --new\n";
    return b;
}

// Keeps the minimum, since other load can only lengthen a run. With runs below 1 it would return
// the largest double; callers pass at least 1.
double bestMs(int runs, const std::function<void()>& work) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, which the clamp turns into one run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    const QByteArray savedDirs = qgetenv("XDG_DATA_DIRS"), savedHome = qgetenv("XDG_DATA_HOME");
    QTemporaryDir root;
    const QStringList bases{root.filePath("a"), root.filePath("b"), root.filePath("home")};
    qsizetype totalBytes = 0;
    for (int n = 0; n < 2000; ++n) {
        // Spreads entries in turn: n = 0, 1, 2 go to a, b and home, then n = 3 to a again.
        const QString folder = bases[n % 3] + "/applications";
        QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/org.example.App%1.desktop").arg(n));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        totalBytes += f.write(entryFor(n));
    }
    qputenv("XDG_DATA_DIRS", (bases[0] + ':' + bases[1]).toUtf8());
    qputenv("XDG_DATA_HOME", bases[2].toUtf8());
    // Matches the GNOME in the entries' OnlyShowIn line.
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");

    const LinuxApplicationFolders folders;
    qsizetype readCount = 0, scanCount = 0;
    const auto readOnly = [&] {
        // Reset on each pass, so the printed count is that of one pass, not the sum over all runs.
        readCount = 0;
        for (const QString& folder : folders.folders()) {
            for (const auto& e : folders.entries(folder)) {
                if (e.name.endsWith(QLatin1String(".desktop"))
                    && folders.read(folder + '/' + e.name, DesktopEntry::maxFileSize))
                    ++readCount;
            }
        }
    };
    const auto scan = [&] { scanCount = scanInstalledApplications(folders).size(); };

    readOnly();  // warm the page cache for both
    scan();
    double readMs = std::numeric_limits<double>::max(), scanMs = readMs;
    for (int i = 0; i < runs; ++i) {  // interleaved, so both see the same machine load
        readMs = std::min(readMs, bestMs(1, readOnly));
        scanMs = std::min(scanMs, bestMs(1, scan));
    }
    QList<AppModel> sample = scanInstalledApplications(folders);
    const double sortMs = bestMs(runs, [&] {
        // Undoes the previous run's order, so that no later run is handed an already sorted list.
        // The reversal itself is part of the measured time.
        std::reverse(sample.begin(), sample.end());
        sortIntoCatalogOrder(sample);
    });
    const double infosMs = bestMs(runs, [&] { installedApplicationInfos(folders); });
    // What the main thread does with each background scan: build the windows' catalog from it.
    const QList<DesktopAppInfo> infos = installedApplicationInfos(folders);
    const double catalogMs = bestMs(runs, [&] { ApplicationCatalog catalog(infos); });
    std::printf("generated tree: %lld files, %.1f MB, best of %d runs\n", qlonglong(readCount), totalBytes / 1e6, runs);
    std::printf("  list + read bytes : %8.2f ms\n", readMs);
    std::printf("  scan              : %8.2f ms  (%lld applications listed)\n", scanMs, qlonglong(scanCount));
    std::printf("  ratio scan / read : %8.2f x\n", scanMs / readMs);
    std::printf("  of which sorting  : %8.2f ms\n", sortMs);
    std::printf("  background scan   : %8.2f ms  (what the window guard and the windows share)\n", infosMs);
    std::printf("  catalog from scan : %8.2f ms  (main thread, reads nothing)\n", catalogMs);

    // This machine's own folders, with the environment the benchmark was started with.
    auto restore = [](const char* name, const QByteArray& value) {
        // A null value means the variable was unset, which differs from set but empty, so it is
        // removed rather than written back as an empty string.
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    };
    restore("XDG_DATA_DIRS", savedDirs);
    restore("XDG_DATA_HOME", savedHome);
    QList<AppModel> real;
    const double realMs = bestMs(runs, [&] { real = scanInstalledApplications(folders); });
    qsizetype entryCount = 0;
    // Counts whatever the folders list, without the .desktop name check used in the baseline.
    for (const QString& folder : folders.folders())
        entryCount += folders.entries(folder).size();
    std::printf("this machine (%s): %.2f ms, %lld folder entries, %lld applications listed\n",
                qPrintable(folders.folders().join(':')), realMs, qlonglong(entryCount), qlonglong(real.size()));
    // first() requires a length within the list, hence the min for machines with fewer than 20
    // applications.
    for (const AppModel& app : std::as_const(real).first(std::min<qsizetype>(real.size(), 20)))
        std::printf("  %s  (%s)\n", qPrintable(app.name), qPrintable(app.id));
    return 0;
}
