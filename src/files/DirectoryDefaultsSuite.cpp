/*
 * Keeps each key's value as a file in one directory, made private where permitted. Opening checks
 * the directory, records whether it can be written and clears old temporaries. Writes replace a
 * file through a temporary, either at once or, after background mode is turned on, from a worker
 * queue. Synchronous writes, removals and copies first drain that queue, while reads and the
 * unreadable check consult its pending bytes before the disk.
 */
#include "files/DirectoryDefaultsSuite.h"

#include "desktopfile/FileNames.h"
#include "files/BackgroundWrites.h"
#include "files/PrivateFiles.h"
#include "files/RegularFile.h"
#include "platform/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<DirectoryDefaultsSuite> DirectoryDefaultsSuite::open(const QString& directory) {
    if (directory.isEmpty())
        return nullptr;
    const QByteArray path = QFile::encodeName(directory);
    if (!makePrivateDirectories(path))
        return nullptr;
    struct stat st {};
    // An existing name counts as made even when it is a file, so check that the path ends in a
    // directory.
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    // The guarded list says which applications the user finds sensitive: keep it private. A
    // folder we may not change (another user's) is still read: the record in it stays the
    // user's settings, shown and used, though no change can be saved.
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        qCWarning(lcStore) << "Cannot make the settings folder private:" << directory << std::strerror(errno);
    if (::access(path.constData(), R_OK | X_OK) != 0) {
        qCWarning(lcStore) << "Cannot read the settings folder:" << directory << std::strerror(errno);
        return nullptr;
    }
    auto suite = std::unique_ptr<DirectoryDefaultsSuite>(new DirectoryDefaultsSuite(directory));
    suite->writable_ = ::access(path.constData(), W_OK) == 0;
    if (suite->writable_)
        suite->removeStaleTemporaries();
    else
        qCWarning(lcStore) << "Cannot write the settings folder:" << directory << std::strerror(errno);
    return suite;
}

QString DirectoryDefaultsSuite::userSuiteDirectory(const QString& suiteName) {
    return userSuiteDirectory(suiteName, qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME"));
}

QString DirectoryDefaultsSuite::userSuiteDirectory(const QString& suiteName, const QString& xdgConfigHome,
                                                   const QString& home) {
    // A relative value would put the settings wherever the program happened to be started.
    QString config;
    // With "conf" and "/home/u" the first value is skipped and suite "s" gives
    // "/home/u/.config/s"; an unset variable is empty and so not absolute either.
    if (QDir::isAbsolutePath(xdgConfigHome))
        config = QDir::cleanPath(xdgConfigHome);
    else if (QDir::isAbsolutePath(home))
        config = QDir::cleanPath(home + QStringLiteral("/.config"));
    return config.isEmpty() ? QString() : config + QLatin1Char('/') + suiteName;
}

void DirectoryDefaultsSuite::removeStaleTemporaries() const {
    // Our own temporaries only: a hidden name, the name of what it was for, mkstemp's six letters.
    static const QRegularExpression temporary(QStringLiteral("^\\.[^/]+\\.[A-Za-z0-9]{6}$"));
    const QStringList names = QDir(directory_).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const time_t now = ::time(nullptr);
    for (const QString& name : names) {
        if (!temporary.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(directory_ + QLatin1Char('/') + name);
        // An age of 59 seconds keeps the file and 60 removes it; a modification time in the future
        // gives a negative age and keeps it. lstat does not follow links, so a link is skipped as
        // not regular.
        struct stat st {};
        // One being written right now by another process of ours is young: leave it.
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()
            || now - st.st_mtime < staleTemporarySeconds)
            continue;
        if (::unlink(path.constData()) != 0)
            qCWarning(lcStore) << "Cannot remove a stale temporary:" << name << std::strerror(errno);
        else
            qCDebug(lcStore) << "Removed a stale temporary:" << name;
    }
}

// A refused key yields no path, which callers turn into a failed write, an empty read or a removal
// that does nothing.
std::optional<QByteArray> DirectoryDefaultsSuite::pathForKey(const QString& key) const {
    if (!isPlainFileName(key))
        return std::nullopt;
    return QFile::encodeName(directory_ + QLatin1Char('/') + key);
}

DirectoryDefaultsSuite::DirectoryDefaultsSuite(QString directory) : directory_(std::move(directory)) {}

// Defined here, where BackgroundWrites is a complete type. The queue is the last member and goes
// first, finishing its writes while the directory name they use still exists.
DirectoryDefaultsSuite::~DirectoryDefaultsSuite() = default;

void DirectoryDefaultsSuite::writeInBackground() {
    // A second call keeps the existing queue. The worker calls writeFile and not write, because
    // write waits for the queue and would wait for itself.
    if (!background_)
        background_ = std::make_unique<BackgroundWrites>(
            [this](const QByteArray& data, const QString& key) { return writeFile(data, key); });
}

void DirectoryDefaultsSuite::writeThen(const QByteArray& data, const QString& key,
                                       std::function<void(bool written)> done) {
    if (!background_ || !pathForKey(key)) {
        DefaultsSuite::writeThen(data, key, std::move(done));
        return;
    }
    background_->enqueue(data, key, std::move(done));
}

void DirectoryDefaultsSuite::finishWrites() {
    if (background_)
        background_->finish();
}

std::optional<QByteArray> DirectoryDefaultsSuite::read(const QString& key) const {
    if (background_) {
        // Bytes still queued are newer than the file, so a caller reads back what it just asked to
        // write.
        if (auto pending = background_->pending(key))
            return pending;
    }
    const auto path = pathForKey(key);
    if (!path)
        return std::nullopt;
    // Never blocks on a FIFO planted under the key's name, never follows a link into a device.
    RegularFileRead file = readRegularFile(*path, maxValueBytes);
    if (file.status != RegularFileRead::Status::Read)
        return std::nullopt;
    return std::move(file.bytes);
}

bool DirectoryDefaultsSuite::holdsUnreadableValue(const QString& key) const {
    if (background_ && background_->pending(key))
        return false;
    const auto path = pathForKey(key);
    return path && readRegularFile(*path, maxValueBytes).status == RegularFileRead::Status::Unreadable;
}

std::optional<QString> DirectoryDefaultsSuite::keepCopy(const QString& key) {
    // Queued writes must end first, or the copy could be of a value about to be replaced.
    finishWrites();
    const auto path = pathForKey(key);
    struct stat value {};
    // lstat makes a link itself the value, even when its target is gone.
    if (!path || ::lstat(path->constData(), &value) != 0)
        return std::nullopt;
    const RegularFileRead bytes = readRegularFile(*path, maxValueBytes);
    // One copy per value: a name already holding this value is the copy.
    for (int n = 1; n <= 20; ++n) {
        // The names run from "k.unreadable" through "k.unreadable-2" to "k.unreadable-20"; when
        // all of them hold something else, no copy is made.
        const QString name = key + QStringLiteral(".unreadable") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        const QByteArray copy = QFile::encodeName(directory_ + QLatin1Char('/') + name);
        struct stat kept {};
        if (::lstat(copy.constData(), &kept) == 0) {
            // Same device and inode: this name is already a link to the value, which is known
            // without reading it.
            if (kept.st_dev == value.st_dev && kept.st_ino == value.st_ino)
                return QFile::decodeName(copy);
            if (bytes.status == RegularFileRead::Status::Read) {
                const RegularFileRead old = readRegularFile(copy, maxValueBytes);
                if (old.status == RegularFileRead::Status::Read && old.bytes == bytes.bytes)
                    return QFile::decodeName(copy);
            }
            continue;
        }
        // A second name for the value itself, whatever it is (a FIFO, a link, a huge file): kept
        // without being read. Where that is refused, a copy of its bytes.
        if (::linkat(AT_FDCWD, path->constData(), AT_FDCWD, copy.constData(), 0) == 0) {
            // Both names share one inode, so this changes the mode of the original too. Only for
            // regular files: chmod follows a link and would alter its target.
            if (S_ISREG(value.st_mode) && ::chmod(copy.constData(), 0600) != 0)
                qCWarning(lcStore) << "Cannot make the kept copy private:" << name << std::strerror(errno);
            return QFile::decodeName(copy);
        }
        // EEXIST means the name appeared after the lstat above; without readable bytes there is
        // nothing to copy.
        if (errno == EEXIST || bytes.status != RegularFileRead::Status::Read)
            return std::nullopt;
        QByteArray temp = QFile::encodeName(directory_ + QStringLiteral("/.") + name + QStringLiteral(".XXXXXX"));
        const int fd = ::mkstemp(temp.data());  // mode 0600
        if (fd < 0)
            return std::nullopt;
        const bool written = writeAll(fd, bytes.bytes) && ::fsync(fd) == 0;
        const bool closed = ::close(fd) == 0;
        // link fails on an existing name where rename would replace it. The temporary name is
        // dropped either way; after success the copy's name still holds the inode.
        const bool placed = written && closed && ::link(temp.constData(), copy.constData()) == 0;
        ::unlink(temp.constData());
        return placed ? std::optional<QString>(QFile::decodeName(copy)) : std::nullopt;
    }
    return std::nullopt;
}

bool DirectoryDefaultsSuite::write(const QByteArray& data, const QString& key) {
    // An older queued write of the key would otherwise land after this one and undo it.
    finishWrites();
    return writeFile(data, key);
}

// Runs on the worker as well as on the caller's thread; of the suite's state it uses only the
// directory name, which stays as constructed.
bool DirectoryDefaultsSuite::writeFile(const QByteArray& data, const QString& key) const {
    const auto path = pathForKey(key);
    if (!path)
        return false;
    // A hidden temporary beside the key's file.
    if (!replaceFile(QFile::encodeName(directory_), *path, data, QFile::encodeName(QLatin1Char('.') + key))) {
        qCWarning(lcStore) << "Cannot save" << key << "in" << directory_ << std::strerror(errno);
        return false;
    }
    return true;
}

void DirectoryDefaultsSuite::remove(const QString& key) {
    // A queued write ending after the unlink would bring the file back.
    finishWrites();
    if (const auto path = pathForKey(key))
        ::unlink(path->constData());
}
