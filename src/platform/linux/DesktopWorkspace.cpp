#include "platform/linux/DesktopWorkspace.h"

namespace {

// A desktop whose windows we cannot reach: nothing runs, nothing can be hidden.
class UnavailableWorkspace final : public Workspace {
public:
    bool canHideWindows() const override { return false; }
    QList<RunningApplication> runningApplications(const QString&) override { return {}; }
    std::optional<RunningApplication> runningApplication(qint64) override { return std::nullopt; }
    bool isHidden(const RunningApplication&) override { return false; }
    void hide(const RunningApplication&) override {}
    std::optional<QList<OnScreenWindow>> onScreenWindows() override { return std::nullopt; }
    ObserverToken addObserver(Event, Handler) override { return ++next_; }
    void removeObserver(ObserverToken) override {}

private:
    ObserverToken next_ = 0;
};

} // namespace

Workspace& desktopWorkspace() {
    static UnavailableWorkspace* workspace = new UnavailableWorkspace;  // lives for the process
    return *workspace;
}
