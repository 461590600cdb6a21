/*
 * Turns an Icon value into a decoded image on a single worker thread and keeps the result for the
 * main thread. image() answers from images_ when it can; otherwise it records the key in pending_
 * and starts a job that finds, reads and decodes the file through loadAppIconImage(). The job
 * posts its image back to finish(), which moves the key from pending_ to images_ and updates the
 * waiting objects. Both hashes are touched on the main thread only, so they need no lock.
 */
#include "catalog/AppIconLoader.h"

#include "platform/ApplicationFolders.h"
#include "platform/LogCategories.h"

#include <QBuffer>
#include <QImageReader>
#include <QMetaObject>

namespace {

const QString genericThemeName = QStringLiteral("application-x-executable");

QImage decode(const QString& path, const QByteArray& bytes, int pixels) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format from the bytes, not the name: names lie, and many icons have no extension.
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > AppIconLoader::maxSide || size.height() > AppIconLoader::maxSide)) {
        qCWarning(lcCatalog) << "icon too large:" << path << size;
        return {};
    }
    // Formats that can scale while decoding get the target size up front: a 200x100 image asked
    // for at 48 pixels is read as 48x24. Other formats are decoded whole and shrunk below, where
    // small images keep their size.
    if (reader.supportsOption(QImageIOHandler::ScaledSize) && size.isValid() && !size.isEmpty())
        reader.setScaledSize(size.scaled(pixels, pixels, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcCatalog) << "icon cannot be decoded:" << path << reader.errorString();
        return {};
    }
    if (image.width() > pixels || image.height() > pixels)
        image = image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage readIcon(const QString& path, int pixels, const ApplicationFolders& files) {
    const auto bytes = files.read(path, AppIconLoader::maxFileSize);
    if (!bytes) {
        // The folders' reader says why, where it knows.
        qCDebug(lcCatalog) << "icon not read, the generic one stands in:" << path;
        return {};
    }
    return decode(path, *bytes, pixels);
}

// A theme name as entries often give it, with a file extension menus tolerate.
QString themeName(const QString& source) {
    // Each suffix must be four characters long, because chopped(4) removes it: "editor.png"
    // becomes "editor".
    for (const auto suffix : {u".png", u".svg", u".xpm"}) {
        if (source.endsWith(suffix))
            return source.chopped(4);
    }
    return source;
}

}  // namespace

QImage loadAppIconImage(const QString& source, int pixels, IconThemeLookup& lookup, const ApplicationFolders& files) {
    if (source.startsWith(u'/')) {
        QImage image = readIcon(source, pixels, files);
        if (!image.isNull())
            return image;
    } else if (!source.isEmpty()) {
        // The name is tried exactly as given first, since an icon's real name may itself end like
        // a file name.
        std::optional<QString> path = lookup.find(source, pixels);
        if (!path && themeName(source) != source)
            path = lookup.find(themeName(source), pixels);
        if (path) {
            QImage image = readIcon(*path, pixels, files);
            if (!image.isNull())
                return image;
        } else {
            qCDebug(lcCatalog) << "no icon theme has" << source;
        }
    }
    if (const auto generic = lookup.find(genericThemeName, pixels))
        return readIcon(*generic, pixels, files);
    return {};
}

AppIconLoader::AppIconLoader(const ApplicationFolders& files, QObject* parent) : QObject(parent), files_(files) {
    // One thread, because the jobs share an IconThemeLookup whose caches have no lock.
    pool_.setMaxThreadCount(1);
}

AppIconLoader::~AppIconLoader() {
    // Queued jobs are dropped first, so that only the running one is waited for. That job uses
    // `this` and files_, so it must end before the members go.
    pool_.clear();
    pool_.waitForDone();
}

AppIconLoader::Image AppIconLoader::image(const QString& source, int pixels, QObject* waiter) {
    // Bounded before the key is made, so sizes 0 and 1 share one cached image.
    pixels = qBound(1, pixels, maxSide);
    const Key key{source, pixels};
    if (const auto it = images_.constFind(key); it != images_.constEnd())
        return {true, *it};
    auto waiting = pending_.find(key);
    if (waiting == pending_.end()) {
        const IconThemeSettings settings = IconThemeSettings::current();
        if (!lookup_ || settings != settings_) {
            settings_ = settings;
            lookup_ = std::make_shared<IconThemeLookup>(files_, settings_);
        }
        waiting = pending_.insert(key, {});
        // The job holds its own reference to the lookup, so replacing lookup_ on the main thread
        // cannot destroy one still in use.
        pool_.start([this, key, lookup = lookup_] {
            QImage image = loadAppIconImage(key.first, key.second, *lookup, files_);
            QMetaObject::invokeMethod(
                this, [this, key, image = std::move(image)] { finish(key, image); }, Qt::QueuedConnection);
        });
    }
    if (waiter && !waiting->contains(waiter))
        waiting->append(waiter);
    return {};
}

void AppIconLoader::finish(const Key& key, const QImage& image) {
    // The key changes hashes before the waiters run, so a waiter that calls image() from its
    // update gets a ready answer. A null image is stored too, which keeps a failed icon from being
    // read again at each drawing.
    const QList<QPointer<QObject>> waiters = pending_.take(key);
    images_.insert(key, image);
    for (const QPointer<QObject>& waiter : waiters) {
        if (waiter)
            QMetaObject::invokeMethod(waiter.data(), "update", Qt::DirectConnection);
    }
    emit loaded();
}

void AppIconLoader::rereadThemes() { lookup_.reset(); }
