#include "files/LinuxApplicationFolders.h"

#include "files/RegularFile.h"
#include "platform/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The XDG rule: only absolute paths count; anything else in the variable is ignored.
QStringList absoluteDirs(const QByteArray& value) {
    QStringList dirs;
    for (const QString& d : QFile::decodeName(value).split(u':', Qt::SkipEmptyParts)) {
        if (d.startsWith(u'/'))
            dirs << QDir::cleanPath(d);
    }
    return dirs;
}

}  // namespace

QStringList LinuxApplicationFolders::folders() const {
    QStringList dataDirs = absoluteDirs(qgetenv("XDG_DATA_DIRS"));
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    QStringList home = absoluteDirs(qgetenv("XDG_DATA_HOME"));
    QString dataHome = home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home.first();

    // The user's own folder first: the XDG rules make it the most important, so a user's copy of
    // a system entry is the one that counts, as in every desktop menu.
    QStringList result;
    for (const QString& dir : QStringList{dataHome} + dataDirs) {
        const QString folder = (dir == u"/" ? QString() : dir) + QStringLiteral("/applications");
        if (!result.contains(folder))
            result << folder;
    }
    return result;
}

QList<ApplicationFolders::Entry> LinuxApplicationFolders::entries(const QString& folder) const {
    QList<Entry> result;
    const QByteArray native = QFile::encodeName(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir) {
        // A folder that does not exist is usual (no user folder yet); anything else is a failure.
        if (errno != ENOENT && errno != ENOTDIR)
            qCWarning(lcCatalog) << "cannot list" << folder << ::strerror(errno);
        return result;
    }
    const int dirFd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir)) {
        if (d->d_name[0] == '.')
            continue;
        bool isFolder = d->d_type == DT_DIR;
        if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) {
            struct stat st;
            isFolder = ::fstatat(dirFd, d->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        result.append(Entry{QFile::decodeName(d->d_name), isFolder});
    }
    ::closedir(dir);
    // readdir's order is the file system's; sort so scans are the same on every run.
    std::sort(result.begin(), result.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return result;
}

ApplicationFolders::Kind LinuxApplicationFolders::kind(const QString& path) const {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Kind::Missing;
    if (S_ISREG(st.st_mode))
        return Kind::File;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    return Kind::Missing;
}

std::optional<QByteArray> LinuxApplicationFolders::read(const QString& path, qsizetype maxBytes) const {
    RegularFileRead file = readRegularFile(QFile::encodeName(path), maxBytes);
    if (file.status == RegularFileRead::Status::Unreadable)
        qCWarning(lcCatalog) << "not read: not a regular file of at most" << maxBytes
                             << "bytes, or not readable:" << path;
    if (file.status != RegularFileRead::Status::Read)
        return std::nullopt;
    return std::move(file.bytes);
}

std::optional<ApplicationFolders::FolderIdentity> LinuxApplicationFolders::folderIdentity(const QString& path) const {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

QStringList LinuxApplicationFolders::currentDesktops() const {
    return QString::fromUtf8(qgetenv("XDG_CURRENT_DESKTOP")).split(u':', Qt::SkipEmptyParts);
}

QString LinuxApplicationFolders::messagesLocale() const {
    // POSIX precedence for the messages category.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return QString::fromLatin1(value);
    }
    return QStringLiteral("C");
}

bool LinuxApplicationFolders::isExecutableProgram(const QString& program) const {
    if (program.startsWith(u'/')) {
        struct stat st;
        const QByteArray native = QFile::encodeName(program);
        return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::access(native.constData(), X_OK) == 0;
    }
    if (program.contains(u'/'))
        return false;  // relative paths mean nothing without a working folder
    return !QStandardPaths::findExecutable(program).isEmpty();
}
