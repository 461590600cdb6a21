#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

// What a banner hold changed in a setting that outlives the program: which daemon's setting, and
// its value before the hold. Written before the change and removed once the value is back, so a
// start after a crash or a kill finds it and puts the value back. One file holds every record:
// the hold now in place, and those whose value could not be put back yet.
struct HoldRecord {
    QString kind;       // DaemonSwitch::kind()
    QJsonValue before;  // DaemonSwitch::read()'s answer
    // The session bus it was written on (its id), and for a setting that lives in the server's
    // own process, that server's unique name there: a record of another session, or of a server
    // since restarted, tells of a value that went with its process.
    QString session;
    QString server;

    // What a start found under the record's name.
    struct Found {
        // A file of this user's was there that is no record we can trust: damaged (empty, cut
        // short) or not written by us (no session marks). It is removed; all it tells is that a
        // hold of ours may have been left in place. Anything else under the name (a link, a FIFO,
        // a folder, another user's file) is removed too, and tells nothing.
        bool untrusted = false;
        QList<HoldRecord> records;
    };

    // $XDG_STATE_HOME/velmora/banner-hold.json (~/.local/state when the variable is unset).
    static QString defaultPath();

    // Nothing is read through a link, nor waited for on a FIFO.
    static Found load(const QString& path);
    // Written whole or not at all, synced to disk, in place of whatever is under the name (a link
    // is replaced, not followed); a folder it makes is private to the user, one that exists keeps
    // its mode. No records: the file goes. False when it could not be written (a full disk).
    static bool save(const QString& path, const QList<HoldRecord>& records);
    // The name goes; never what a link there points to. False when it is still there.
    static bool remove(const QString& path);
};

// Whether a record found at start still stands for a value we changed: a setting kept in a
// settings store always does; one that lives in the server's process only while that very
// process runs (same bus, same unique name).
bool recordStillStands(const HoldRecord& record, bool livesInDaemon, const QString& busId, const QString& serverOwner);
