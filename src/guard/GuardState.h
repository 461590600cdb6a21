#pragma once

#include <QStringList>

// The Guard's switch and list, read where their one owner (the service) keeps them.
class GuardState {
public:
    virtual ~GuardState() = default;
    virtual bool guardEnabled() const = 0;
    virtual QStringList guardedBundleIDs() const = 0;
};
