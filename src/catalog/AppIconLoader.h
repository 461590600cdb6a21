#pragma once

#include "catalog/IconThemeLookup.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <memory>

class ApplicationFolders;

// Reads and decodes application icons on a worker thread, so drawing a list never waits on the
// disk: a FIFO, a device or a slow file system under an icon's name stalls at most the worker.
// Icon files are read only when they are regular files no larger than maxFileSize (through the
// folders' reader), then decoded at the size asked for and kept. Main thread only.
class AppIconLoader final : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxFileSize = 4 * 1024 * 1024;
    // Larger images are refused before they are decoded.
    static constexpr int maxSide = 4096;

    // `files` must outlive the loader; it is read from the worker thread.
    explicit AppIconLoader(const ApplicationFolders& files, QObject* parent = nullptr);
    // Waits for the icon being read (reads never block, so briefly); the rest are dropped.
    ~AppIconLoader() override;

    struct Image {
        bool ready = false;  // false while it is being read
        QImage image;        // null when neither the icon nor the generic icon could be read
    };
    // The icon for an Icon value (a theme name or an absolute path) at `pixels` square. The first
    // call starts reading it and returns not ready; `waiter` (a widget, or any object with an
    // update() slot) is then updated once the image is ready.
    Image image(const QString& source, int pixels, QObject* waiter = nullptr);

    // Lists the theme folders afresh for icons not read yet (applications were installed, with
    // their icons). Images already read stay, so rows on screen do not flicker.
    void rereadThemes();
    // Whether nothing is being read.
    bool isIdle() const { return pending_.isEmpty(); }

signals:
    // An image became ready.
    void loaded();

private:
    using Key = QPair<QString, int>;
    void finish(const Key& key, const QImage& image);

    const ApplicationFolders& files_;
    QThreadPool pool_;
    QHash<Key, QImage> images_;
    QHash<Key, QList<QPointer<QObject>>> pending_;
    // Used by the worker only; a new one replaces it when the settings change or on rereadThemes().
    std::shared_ptr<IconThemeLookup> lookup_;
    IconThemeSettings settings_;
};

// The decoded icon: reads `source` (an absolute path, or a theme name found through `lookup`),
// falls back to the theme's generic application icon, and gives a null image when neither can
// be read. Failures are logged. Runs on any thread that owns `lookup`.
QImage loadAppIconImage(const QString& source, int pixels, IconThemeLookup& lookup, const ApplicationFolders& files);
