#pragma once

#include <QDBusConnection>
#include <QString>
#include <optional>

// Questions to the session bus itself (never to a compositor), asked at start-up: the bus answers
// at once, and these wait at most a second rather than the default 25 s should it not.
// The unique name that owns name; absent when no one does or the bus did not answer.
std::optional<QString> busNameOwner(QDBusConnection& bus, const QString& name);
// Takes name for this connection unless another holds it; true when this connection owns it.
bool busRequestName(QDBusConnection& bus, const QString& name);
