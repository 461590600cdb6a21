#pragma once

#include <QByteArray>

// Writing the user's own files where other programs could have put something in the way.

// mkdir -p: each level made here is private to the user (0700); one that exists keeps its mode,
// whoever's it is.
bool makePrivateDirectories(const QByteArray& path);

// write() until every byte is out; false (errno set) on the first failure.
bool writeAll(int fd, const QByteArray& data);

// Puts `data` at `path` whole or not at all: written to a temporary of mode 0600 in `directory`
// (named `temporaryStem` + six characters), synced to disk, then renamed over `path`, so a link or
// a FIFO under that name is replaced and never followed or opened. False (errno set, nothing left
// behind) when any step fails: a full disk, a folder in the file's place, no write permission.
bool replaceFile(const QByteArray& directory, const QByteArray& path, const QByteArray& data,
                 const QByteArray& temporaryStem);
