#pragma once

#include "platform/ShareDetector.h"

// Shares started and ended by the test.
class FakeShareDetector : public ShareDetector {
public:
    Coverage covered = Coverage::Everything;
    QString why;

    Coverage coverage() const override { return covered; }
    QString reason() const override { return why; }

    void start(const QString& id) {
        if (onShareStarted)
            onShareStarted(id);
    }
    void end(const QString& id) {
        if (onShareEnded)
            onShareEnded(id);
    }
    void setCoverage(Coverage c) {
        covered = c;
        if (onCoverageChanged)
            onCoverageChanged();
    }
};
