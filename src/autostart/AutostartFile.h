#pragma once

#include "platform/AutostartEntry.h"

#include <QByteArray>
#include <QString>
#include <optional>

// "Open at login" as an XDG autostart entry, <autostart folder>/<desktop file ID>.desktop, read
// and written in the calling thread (XdgAutostartEntry runs it on a worker). The status is read
// from the file system at every query:
//   ProgramNotFound   the program's own executable is gone
//   Absent            no entry
//   SwitchedOff       the entry is there but the user switched it off in the session settings
//                     (Hidden=true, or X-GNOME-Autostart-enabled=false)
//   Enabled           the entry is there and on
class AutostartFile {
public:
    static inline const QString defaultDesktopFileID = QStringLiteral("com.orrinvale.Velmora");

    // executablePath: this program, as the entry starts it.
    AutostartFile(QString executablePath, QString autostartDir, QString desktopFileID = defaultDesktopFileID);

    // $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
    static QString defaultAutostartDir();

    QString entryPath() const;

    AutostartEntry::Status status() const;
    // Each returns the failure's human-readable message, or nothing on success.
    std::optional<QString> create();
    std::optional<QString> remove();

    // The entry's whole text for this executable, or nothing when its path cannot be written
    // into an Exec line.
    std::optional<QByteArray> entryContents() const;

private:
    QString executablePath_;
    QString autostartDir_;
    QString desktopFileID_;
};
