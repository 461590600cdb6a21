#pragma once

#include "guard/WindowGuardService.h"

// The Guard's switch and list as a test sets them, in place of the service.
struct FixedGuardState : GuardState {
    bool on = false;
    QStringList ids;

    FixedGuardState(bool on = false, QStringList ids = {}) : on(on), ids(std::move(ids)) {}
    bool guardEnabled() const override { return on; }
    QStringList guardedBundleIDs() const override { return ids; }
};
