#pragma once

#include "platform/Workspace.h"

#include <QCoreApplication>

// A desktop whose windows we cannot reach: nothing runs, nothing can be hidden, and the program
// says so instead of pretending to guard.
class UnavailableWorkspace final : public Workspace {
public:
    bool canHideWindows() const override { return false; }
    QString cannotHideReason() const override {
        return QCoreApplication::translate("Workspace", "This desktop doesn't let Velmora hide windows");
    }
    QList<RunningApplication> runningApplications(const QString&) override { return {}; }
    std::optional<RunningApplication> runningApplication(qint64) override { return std::nullopt; }
    bool isHidden(const RunningApplication&) override { return false; }
    void hide(const RunningApplication&) override {}
    std::optional<QList<OnScreenWindow>> onScreenWindows() override { return std::nullopt; }
};
