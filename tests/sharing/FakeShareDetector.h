#pragma once

#include "platform/ShareDetector.h"

#include <optional>
#include <utility>

// Shares started and ended by the test.
class FakeShareDetector : public ShareDetector {
public:
    Coverage covered = Coverage::Everything;
    QString why;

    // What the service last told it; nullopt: nothing yet.
    std::optional<std::pair<bool, QStringList>> told;

    Coverage coverage() const override { return covered; }
    void setGuardOnShareStart(bool on, const QStringList& guarded) override { told = {on, guarded}; }
    QString reason() const override { return why; }

    void start(const QString& id) { emit shareStarted(id); }
    void end(const QString& id) { emit shareEnded(id); }
    void setCoverage(Coverage c) {
        covered = c;
        emit coverageChanged();
    }
};
