#pragma once

#include "platform/ShareDetector.h"

#include <QSet>
#include <functional>

// Shares as GNOME Shell's remote-access controller starts and stops them, reported by our Shell
// extension, which has already hidden the guarded windows in the turn the share started. It sees
// every cast and recording of the screen while the extension answers, and nothing otherwise.
class GnomeShellShares final : public ShareDetector {
public:
    Coverage coverage() const override { return coverage_; }
    QString reason() const override;
    void setGuardOnShareStart(bool on, const QStringList& guardedIds) override;

    // Given to the extension with the Guard's policy.
    std::function<void(bool on, const QStringList& guardedIds)> onPolicy;

    // From the workspace: whether the extension answers. When it stops, its shares are gone with
    // it (a new one tells of those still on).
    void extensionAnswering(bool answering);
    // The extension's "started" and "stopped"; anything else is ignored.
    void extensionReported(const QString& event, const QString& shareId);

private:
    Coverage coverage_ = Coverage::Unknown;
    QSet<QString> active_;
};
