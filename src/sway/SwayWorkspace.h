#pragma once

#include "wayland/MirroredWorkspace.h"

#include <QByteArray>
#include <QJsonObject>
#include <QHash>
#include <QLocalSocket>
#include <QObject>
#include <QSet>
#include <deque>
#include <functional>
#include <memory>

// sway over its IPC socket. sway has no minimised state and ignores the foreign-toplevel
// minimise request, so a window is hidden by moving it to the scratchpad, which takes it off
// every output. We follow window events and, while the Guard is on, move a guarded window away
// as soon as it appears, comes to the front or leaves the scratchpad.
class SwayWorkspace final : public MirroredWorkspace {
    Q_OBJECT
public:
    static std::unique_ptr<SwayWorkspace> connect(const QString& socketPath,
                                                  std::function<QList<DesktopAppInfo>()> apps);

    bool canHideWindows() const override { return true; }
    // Also asks for the tree again: sway tells no window when it arranges it onto an output.
    std::optional<QList<OnScreenWindow>> onScreenWindows() override;

    // Parses one IPC message from the front of buffer, removing it: false while incomplete.
    static bool takeMessage(QByteArray& buffer, quint32& type, QByteArray& payload);
    static QByteArray message(quint32 type, const QByteArray& payload);
    // The errors in a reply to RUN_COMMAND (one result per command; empty when all succeeded).
    // A reply that is not the expected JSON is one error of its own.
    static QStringList commandFailures(const QByteArray& reply);

protected:
    int minimizeWindows(const QStringList& keys) override;
    void guardPolicyChanged() override;

private:
    SwayWorkspace(std::function<QList<DesktopAppInfo>()> apps);
    void send(quint32 type, const QByteArray& payload, std::function<void(const QByteArray&)> reply = {});
    void readCommands();
    void readEvents();
    void windowEvent(const QJsonObject& event);
    void refreshTree();
    void applyTree(const QByteArray& json);

    QLocalSocket commands_;
    QLocalSocket events_;
    QByteArray commandBuffer_;
    QByteArray eventBuffer_;
    std::deque<std::function<void(const QByteArray&)>> replies_;
    bool refreshPending_ = false;
    quint64 sent_ = 0;                // requests sent on the command socket
    QHash<QString, quint64> moving_;  // windows asked to move away -> the request's number
};
