#pragma once

#include <QByteArray>
#include <QString>

// What the agents inside a compositor believe: only a peer that proves it holds a key of this
// run's, written where no one but the user can read it.

// A fresh key for one load of an agent (hex, from the system's random source).
QByteArray newAgentKey();

// Writes bytes to dir/name where no one else can have put or changed anything: dir is created
// 0700 or must already be a folder of ours that no one else may write (not a symbolic link);
// a file left there is replaced by a new one created exclusively, without following links.
// False, with the reason in *error, otherwise.
bool writePrivateFile(const QString& dir, const QString& name, const QByteArray& bytes, QString* error);
