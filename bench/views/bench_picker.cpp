// Times typing into the application picker's search field with 2,000 installed applications:
// each keystroke refilters the list and redraws the window, as a user sees it.
// Usage: QT_QPA_PLATFORM=offscreen bench_picker [runs]
#include "catalog/FakeApplicationFolders.h"
#include "service/ServiceFixture.h"
#include "views/AppSelectionView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <algorithm>
#include <cstdio>

namespace {

// Builds a fixed set of made-up applications, then in each run types a query one character at a
// time into a fresh picker, timing each step up to the finished redraw. Each run yields its
// slowest step and the sum of its keystrokes; the lowest of each over the runs is printed.
QList<AppModel> generated(int n) {
    static const char* const words[] = {"Office", "Photo", "Mail", "Chat", "Music", "Video", "Code", "Note",
                                        "Map",    "Game",  "Draw", "Scan", "Term",  "Disk",  "Web",  "Book"};
    QList<AppModel> apps;
    for (int i = 0; i < n; ++i) {
        const QString word = QString::fromLatin1(words[i % 16]);
        // The index keeps ids unique while words and vendors repeat: 17 gives
        // org.vendor17.Photo17, named Photo Studio 17.
        const QString id = QString("org.vendor%1.%2%3").arg(i % 50).arg(word).arg(i);
        apps.append(AppModel{
            id, QString("%1 Studio %2").arg(word).arg(i), {}, QString("/usr/share/applications/%1.desktop").arg(id)});
    }
    return apps;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Text that is not a number becomes 0 and is raised to 1, so the result lists are never empty
    // when first() is read.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    ServiceFixture fx;
    fx.service->start();
    FakeApplicationFolders folders;
    const QList<AppModel> apps = generated(2000);
    const QString typed = QStringLiteral("studio 12");

    QList<double> worst, total;
    for (int r = 0; r < runs; ++r) {
        AppSelectionView picker(*fx.service, folders, apps);
        picker.resize(380, 520);
        picker.show();
        QApplication::processEvents();
        double runWorst = 0, runTotal = 0;
        QString text;
        for (const QChar c : typed) {
            text += c;
            QElapsedTimer t;
            t.start();
            picker.searchField()->setText(text);
            // repaint() paints at once, where update() would leave the drawing to the event loop,
            // after the time is read.
            picker.listView()->viewport()->repaint();
            const double ms = t.nsecsElapsed() / 1e6;
            runWorst = std::max(runWorst, ms);
            runTotal += ms;
        }
        // Clearing the field brings all 2,000 back.
        QElapsedTimer t;
        t.start();
        picker.searchField()->clear();
        picker.listView()->viewport()->repaint();
        // Clearing can set the run's slowest step but is left out of its total.
        runWorst = std::max(runWorst, t.nsecsElapsed() / 1e6);
        worst << runWorst;
        total << runTotal;
    }
    // Ascending, so first() is the best run: slowest steps of 9, 7 and 8 ms print 7. The two lists
    // are sorted apart, so the printed figures may come from different runs.
    std::sort(worst.begin(), worst.end());
    std::sort(total.begin(), total.end());
    std::printf("2000 applications, typing \"%s\" then clearing, best of %d runs:\n", qPrintable(typed), runs);
    std::printf("  slowest keystroke (refilter + redraw): %.2f ms\n", worst.first());
    std::printf("  all %d keystrokes together:            %.2f ms\n", int(typed.size()), total.first());
    return 0;
}
