#include "autostart/AutostartFile.h"

#include "autostart/LoginItemLaunch.h"
#include "desktopfile/DesktopEntry.h"
#include "desktopfile/DesktopExec.h"
#include "files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString failure(const QString& path, const QString& reason) { return QStringLiteral("%1: %2").arg(path, reason); }

// Whether the user switched the entry off, by the keys session managers honour.
bool entrySwitchedOff(const QString& path) {
    // Never blocks: a FIFO planted under the name is not read.
    const RegularFileRead read = readRegularFile(QFile::encodeName(path), DesktopEntry::maxFileSize);
    if (read.status != RegularFileRead::Status::Read)
        return false;  // there, but unreadable: we cannot tell it was switched off
    const auto entry = DesktopEntry::parse(read.bytes);
    if (!entry)
        return false;
    return entry->boolean("Hidden") || !entry->boolean("X-GNOME-Autostart-enabled", true);
}

}  // namespace

AutostartFile::AutostartFile(QString executablePath, QString autostartDir, QString desktopFileID)
    : executablePath_(std::move(executablePath)), autostartDir_(std::move(autostartDir)),
      desktopFileID_(std::move(desktopFileID)) {}

QString AutostartFile::defaultAutostartDir() {
    // GenericConfigLocation honours $XDG_CONFIG_HOME and falls back to ~/.config.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString AutostartFile::entryPath() const { return autostartDir_ + u'/' + desktopFileID_ + QStringLiteral(".desktop"); }

AutostartEntry::Status AutostartFile::status() const {
    using enum AutostartEntry::Status;
    const QFileInfo program(executablePath_);
    if (executablePath_.isEmpty() || !program.isFile() || !program.isExecutable())
        return ProgramNotFound;
    const QString path = entryPath();
    if (!QFileInfo::exists(path))
        return Absent;
    return entrySwitchedOff(path) ? SwitchedOff : Enabled;
}

std::optional<QByteArray> AutostartFile::entryContents() const {
    const QString marker = QString::fromLatin1(loginItemLaunchArgument);
    QStringList command{executablePath_, marker};
    // GLib-based session managers look the program up with its %% still doubled and drop an
    // entry whose program then "does not exist". Such a path goes in as an argument instead,
    // where every launcher turns %% back into %; sh starts it under its own name.
    if (executablePath_.contains(u'%'))
        command = {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\""),
                   executablePath_, marker};
    const std::optional<QString> exec = execValue(command);
    if (!exec)
        return std::nullopt;
    QByteArray text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=Velmora\n";
    text += "Exec=" + exec->toUtf8() + "\n";
    text += "Terminal=false\n";
    text += "Hidden=false\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

std::optional<QString> AutostartFile::create() {
    const std::optional<QByteArray> contents = entryContents();
    if (!contents)
        return failure(executablePath_,
                       QStringLiteral("this program's path cannot be written into an autostart entry"));

    std::error_code ec;
    std::filesystem::create_directories(fsPath(autostartDir_), ec);
    if (ec)
        return failure(autostartDir_, QString::fromLocal8Bit(ec.message()));

    // Written beside the entry and renamed over it: a session manager never reads half an entry.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly))
        return failure(entryPath(), file.errorString());
    if (file.write(*contents) != contents->size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failure(entryPath(), reason);
    }
    if (!file.commit())
        return failure(entryPath(), file.errorString());
    return std::nullopt;
}

std::optional<QString> AutostartFile::remove() {
    std::error_code ec;
    std::filesystem::remove(fsPath(entryPath()), ec);  // an entry that is not there is success
    if (ec)
        return failure(entryPath(), QString::fromLocal8Bit(ec.message()));
    return std::nullopt;
}
