#pragma once

#include "platform/ShareDetector.h"

#include <QObject>
#include <QSet>
#include <memory>

class QFileSystemWatcher;

// Screen casts seen in the PipeWire graph: a node that a compositor or a portal backend makes for
// a cast (see ScreenCastNode.h) appearing is a share starting; the node going away, its end.
//
// PipeWire's own loop runs on a thread of its own (pw_thread_loop): connecting, reading the
// graph and asking nodes for their properties all happen there, and results are posted to the
// main thread, which never waits on PipeWire. When PipeWire goes away, every share it reported
// ends, and the detector connects again once PipeWire's socket reappears in the runtime folder.
// A connection counts only once the daemon has answered a round trip: one that stays silent for
// a few seconds (something else holds the socket) is dropped, said, and tried again later.
// A share ends only when its cast is seen to end: a cast that leaves our view, or a connection
// that ends, is checked by reading the graph again over a fresh connection (another program may
// have taken away our permission to see the node, or ended our connection).
class PipeWireShareDetector final : public ShareDetector {
    Q_OBJECT
public:
    // waylandSession: whether every capture of the screen goes through the compositor (a Wayland
    // session), or an X11 grabber can read the screen unseen.
    explicit PipeWireShareDetector(bool waylandSession, QObject* parent = nullptr);
    ~PipeWireShareDetector() override;

    // Connects on PipeWire's thread; results arrive later as signals.
    void start();

    Coverage coverage() const override { return coverage_; }
    QString reason() const override { return reason_; }

    // Whether this session is a Wayland one, as the environment says.
    static bool isWaylandSession();

    struct Loop;  // what lives on PipeWire's thread

private:
    // On the main thread, posted from PipeWire's.
    void connected(quint64 generation);
    void connectFailed(const QString& why);
    void handshakeFailed(const QString& why);
    void lost(quint64 generation, const QString& why);
    void rereading(quint64 generation);
    void settled(quint64 generation);
    void castAppeared(quint64 generation, quint32 node);
    void castGone(quint64 generation, quint32 node);
    void runtimeFolderChanged();

    void setCoverage(Coverage coverage, const QString& reason);
    void endAll();

    static constexpr int retryAfterSilenceMs = 10000;

    const bool waylandSession_;
    Coverage coverage_ = Coverage::Unknown;
    QString reason_;
    bool connectedNow_ = false;
    bool connecting_ = false;
    quint64 generation_ = 0;  // of the connection whose shares are current
    QSet<QString> active_;
    QSet<QString> stale_;  // shares of an earlier connection, until the graph is read again
    QFileSystemWatcher* runtimeWatcher_ = nullptr;
    std::unique_ptr<Loop> loop_;
};
