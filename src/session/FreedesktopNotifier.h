#pragma once

#include "platform/DesktopNotifier.h"

// Notifications through the session's notification server (org.freedesktop.Notifications),
// sent without waiting for an answer.
class FreedesktopNotifier final : public DesktopNotifier {
public:
    void notify(const QString& summary, const QString& body) override;
};
