#include "sharing/PipeWireShareDetector.h"

#include "platform/LogCategories.h"
#include "sharing/ScreenCastNode.h"

#include <QFileSystemWatcher>
#include <QMetaObject>
#include <QTimer>

#include <pipewire/pipewire.h>

#include <cerrno>
#include <cstring>
#include <map>

// Everything here but the constructor, start() and the destructor runs on PipeWire's thread.
struct PipeWireShareDetector::Loop {
    struct Node {
        Loop* loop = nullptr;
        uint32_t id = 0;
        pw_proxy* proxy = nullptr;
        spa_hook listener{};
        bool cast = false;
    };

    PipeWireShareDetector* owner;
    pw_thread_loop* thread = nullptr;
    bool running = false;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_registry* registry = nullptr;
    spa_hook coreListener{};
    spa_hook registryListener{};
    spa_source* teardown = nullptr;  // the connection broke: let go of it outside its callbacks
    // Connects on PipeWire's thread when signalled from ours. (pw_loop_invoke would run the
    // connection on our thread instead if PipeWire's had not entered its loop yet.)
    spa_source* connectRequest = nullptr;
    // A connection counts once the daemon has answered a first round trip; one that accepts and
    // never answers is dropped when this fires.
    spa_source* handshakeTimer = nullptr;
    int handshakeSeq = -1;  // the round trip awaited; -1 once answered
    // The next round trip's answer comes after every node's properties asked for while the list
    // of objects arrived: the graph has been read whole.
    int settleSeq = -1;
    // A cast's node left our view: read the graph again on a fresh connection (outside the
    // registry's callback) before the cast counts as ended.
    spa_source* rereadRequest = nullptr;
    quint64 generation = 0;
    std::map<uint32_t, std::unique_ptr<Node>> nodes;

    explicit Loop(PipeWireShareDetector* o) : owner(o) {}

    template <typename F>
    void post(F&& f) {
        QMetaObject::invokeMethod(owner, std::forward<F>(f), Qt::QueuedConnection);
    }

    void connect();
    void disconnect();
    void connectionBroke();
    void answered(uint32_t id, int seq);
    void armHandshakeTimer(int seconds);
    void handshakeExpired();
    void reread();
    void fail(const QString& why) {
        post([o = owner, why] { o->connectFailed(why); });
    }
    void addNode(uint32_t id, const char* type, const spa_dict* props);
    void removeNode(uint32_t id);
    void nodeInfo(Node& node, const pw_node_info* info);
};

namespace {

using Loop = PipeWireShareDetector::Loop;

const char* makerName(ScreenCastMaker maker) {
    switch (maker) {
    case ScreenCastMaker::Mutter:
        return "Mutter";
    case ScreenCastMaker::KWin:
        return "KWin";
    case ScreenCastMaker::WlrPortal:
        return "xdg-desktop-portal-wlr";
    case ScreenCastMaker::None:
        break;
    }
    return "nobody";
}

void onNodeInfo(void* data, const pw_node_info* info) {
    auto* node = static_cast<Loop::Node*>(data);
    node->loop->nodeInfo(*node, info);
}

const pw_node_events nodeEvents = [] {
    pw_node_events e{};
    e.version = PW_VERSION_NODE_EVENTS;
    e.info = onNodeInfo;
    return e;
}();

void onGlobal(void* data, uint32_t id, uint32_t, const char* type, uint32_t, const spa_dict* props) {
    static_cast<Loop*>(data)->addNode(id, type, props);
}

void onGlobalRemove(void* data, uint32_t id) { static_cast<Loop*>(data)->removeNode(id); }

const pw_registry_events registryEvents = [] {
    pw_registry_events e{};
    e.version = PW_VERSION_REGISTRY_EVENTS;
    e.global = onGlobal;
    e.global_remove = onGlobalRemove;
    return e;
}();

void onCoreError(void* data, uint32_t id, int, int res, const char* message) {
    auto* loop = static_cast<Loop*>(data);
    if (id == PW_ID_CORE && res == -EPIPE) {
        pw_loop_signal_event(pw_thread_loop_get_loop(loop->thread), loop->teardown);
        return;
    }
    // A node we asked about that went away meanwhile, or one we may not read: it is simply not
    // a cast we can see.
    qCWarning(lcSharing()) << "PipeWire reported an error on object" << id << ":" << message;
}

void onCoreDone(void* data, uint32_t id, int seq) { static_cast<Loop*>(data)->answered(id, seq); }

const pw_core_events coreEvents = [] {
    pw_core_events e{};
    e.version = PW_VERSION_CORE_EVENTS;
    e.error = onCoreError;
    e.done = onCoreDone;
    return e;
}();

void onTeardown(void* data, uint64_t) { static_cast<Loop*>(data)->connectionBroke(); }
void onRereadRequest(void* data, uint64_t) { static_cast<Loop*>(data)->reread(); }
void onHandshakeTimer(void* data, uint64_t) { static_cast<Loop*>(data)->handshakeExpired(); }

// How long a daemon may take to answer its first round trip.
constexpr int handshakeSeconds = 5;

}  // namespace

void Loop::connect() {
    if (core)
        return;
    if (!context) {
        context = pw_context_new(pw_thread_loop_get_loop(thread), nullptr, 0);
        if (!context) {
            const QString why =
                QStringLiteral("PipeWire could not be set up: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            fail(why);
            return;
        }
    }
    core = pw_context_connect(context, nullptr, 0);
    if (!core) {
        const QString why = QStringLiteral("PipeWire is not reachable in this session: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        fail(why);
        return;
    }
    pw_core_add_listener(core, &coreListener, &coreEvents, this);
    registry = pw_core_get_registry(core, PW_VERSION_REGISTRY, 0);
    if (!registry) {
        disconnect();
        const QString why = QStringLiteral("PipeWire's list of objects could not be read");
        fail(why);
        return;
    }
    ++generation;
    pw_registry_add_listener(registry, &registryListener, &registryEvents, this);
    // Its answer comes after the registry's list of objects, and before any node's properties
    // (asked for while that list arrives): the main thread knows the connection before any cast.
    handshakeSeq = pw_core_sync(core, PW_ID_CORE, 0);
    armHandshakeTimer(handshakeSeconds);
}

void Loop::armHandshakeTimer(int seconds) {
    timespec timeout{seconds, 0};  // 0: disarmed
    pw_loop_update_timer(pw_thread_loop_get_loop(thread), handshakeTimer, &timeout, nullptr, false);
}

void Loop::answered(uint32_t id, int seq) {
    if (id != PW_ID_CORE)
        return;
    if (seq == settleSeq && settleSeq >= 0) {
        settleSeq = -1;
        post([o = owner, g = generation] { o->settled(g); });
        return;
    }
    if (seq != handshakeSeq || handshakeSeq < 0)
        return;
    handshakeSeq = -1;
    armHandshakeTimer(0);
    post([o = owner, g = generation] { o->connected(g); });
    settleSeq = pw_core_sync(core, PW_ID_CORE, 0);
}

void Loop::reread() {
    if (!core)
        return;
    disconnect();
    post([o = owner, g = generation] { o->rereading(g); });
    connect();
}

void Loop::handshakeExpired() {
    if (!core || handshakeSeq < 0)
        return;
    disconnect();
    post([o = owner] {
        o->handshakeFailed(QStringLiteral("PipeWire did not answer within %1 seconds").arg(handshakeSeconds));
    });
}

void Loop::connectionBroke() {
    if (!core)
        return;
    disconnect();
    post([o = owner, g = generation] { o->lost(g, QStringLiteral("PipeWire went away")); });
}

void Loop::disconnect() {
    for (auto& [id, node] : nodes) {
        spa_hook_remove(&node->listener);
        pw_proxy_destroy(node->proxy);
    }
    nodes.clear();
    if (registry) {
        spa_hook_remove(&registryListener);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
        registry = nullptr;
    }
    if (core) {
        spa_hook_remove(&coreListener);
        pw_core_disconnect(core);
        core = nullptr;
    }
    handshakeSeq = -1;
    settleSeq = -1;
    if (handshakeTimer)
        armHandshakeTimer(0);
}

void Loop::addNode(uint32_t id, const char* type, const spa_dict* props) {
    if (std::strcmp(type, PW_TYPE_INTERFACE_Node) != 0 || !props)
        return;
    const char* mediaClass = spa_dict_lookup(props, PW_KEY_MEDIA_CLASS);
    // The announcement lacks the media name: ask the node itself for all its properties.
    if (!mediaClass || !mayBeScreenCast(QByteArray(mediaClass)) || nodes.count(id))
        return;
    auto* proxy = static_cast<pw_proxy*>(pw_registry_bind(registry, id, type, PW_VERSION_NODE, 0));
    if (!proxy) {
        qCWarning(lcSharing()) << "Could not ask PipeWire node" << id << "for its properties";
        return;
    }
    auto node = std::make_unique<Node>();
    node->loop = this;
    node->id = id;
    node->proxy = proxy;
    pw_proxy_add_object_listener(proxy, &node->listener, &nodeEvents, node.get());
    nodes.emplace(id, std::move(node));
}

void Loop::removeNode(uint32_t id) {
    const auto it = nodes.find(id);
    if (it == nodes.end())
        return;
    const bool cast = it->second->cast;
    spa_hook_remove(&it->second->listener);
    pw_proxy_destroy(it->second->proxy);
    nodes.erase(it);
    // Gone from our view is not gone: another program may only have taken away our permission
    // to see it. A fresh connection reads the graph again; the share ends only if the cast is
    // not there either.
    if (cast)
        pw_loop_signal_event(pw_thread_loop_get_loop(thread), rereadRequest);
}

void Loop::nodeInfo(Node& node, const pw_node_info* info) {
    if (!(info->change_mask & PW_NODE_CHANGE_MASK_PROPS) || !info->props)
        return;
    NodeProperties properties;
    const spa_dict_item* item;
    spa_dict_for_each(item, info->props)
        properties.insert(QByteArray(item->key), QByteArray(item->value ? item->value : ""));
    const ScreenCastMaker maker = screenCastMaker(properties);
    const bool cast = maker != ScreenCastMaker::None;
    if (cast == node.cast)
        return;
    node.cast = cast;
    if (cast)
        qCDebug(lcSharing()) << "PipeWire node" << node.id << "is a screen cast, made by" << makerName(maker);
    else
        qCDebug(lcSharing()) << "PipeWire node" << node.id << "is no longer a screen cast";
    post([o = owner, g = generation, id = node.id, cast] {
        if (cast)
            o->castAppeared(g, id);
        else
            o->castGone(g, id);
    });
}

// --- the main thread ---

namespace {

// Where libpipewire looks for the daemon's socket.
QString socketFolder() {
    const QString remote = qEnvironmentVariable("PIPEWIRE_REMOTE");
    if (remote.startsWith(QLatin1Char('/')))
        return remote.section(QLatin1Char('/'), 0, -2);
    const QString runtime = qEnvironmentVariable("PIPEWIRE_RUNTIME_DIR");
    return runtime.isEmpty() ? qEnvironmentVariable("XDG_RUNTIME_DIR") : runtime;
}

void onConnectRequest(void* data, uint64_t) { static_cast<Loop*>(data)->connect(); }

}  // namespace

bool PipeWireShareDetector::isWaylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

PipeWireShareDetector::PipeWireShareDetector(bool waylandSession, QObject* parent)
    : ShareDetector(parent), waylandSession_(waylandSession), loop_(std::make_unique<Loop>(this)) {
    pw_init(nullptr, nullptr);
    loop_->thread = pw_thread_loop_new("velmora-share", nullptr);
    if (!loop_->thread) {
        setCoverage(Coverage::None, QStringLiteral("PipeWire's thread could not be made"));
        return;
    }
    loop_->teardown = pw_loop_add_event(pw_thread_loop_get_loop(loop_->thread), onTeardown, loop_.get());
    loop_->connectRequest = pw_loop_add_event(pw_thread_loop_get_loop(loop_->thread), onConnectRequest, loop_.get());
    loop_->handshakeTimer = pw_loop_add_timer(pw_thread_loop_get_loop(loop_->thread), onHandshakeTimer, loop_.get());
    loop_->rereadRequest = pw_loop_add_event(pw_thread_loop_get_loop(loop_->thread), onRereadRequest, loop_.get());
}

PipeWireShareDetector::~PipeWireShareDetector() {
    if (loop_->thread) {
        // Waits for PipeWire's thread to finish its turn; from then on its objects are ours.
        if (loop_->running)
            pw_thread_loop_stop(loop_->thread);
        loop_->disconnect();
        if (loop_->context)
            pw_context_destroy(loop_->context);
        if (loop_->teardown)
            pw_loop_destroy_source(pw_thread_loop_get_loop(loop_->thread), loop_->teardown);
        if (loop_->connectRequest)
            pw_loop_destroy_source(pw_thread_loop_get_loop(loop_->thread), loop_->connectRequest);
        if (loop_->handshakeTimer)
            pw_loop_destroy_source(pw_thread_loop_get_loop(loop_->thread), loop_->handshakeTimer);
        if (loop_->rereadRequest)
            pw_loop_destroy_source(pw_thread_loop_get_loop(loop_->thread), loop_->rereadRequest);
        pw_thread_loop_destroy(loop_->thread);
    }
    loop_.reset();
    pw_deinit();
}

void PipeWireShareDetector::start() {
    if (!loop_->thread || !loop_->teardown || !loop_->connectRequest || !loop_->handshakeTimer || !loop_->rereadRequest
        || connecting_ || connectedNow_)
        return;
    if (!loop_->running) {
        if (pw_thread_loop_start(loop_->thread) < 0) {
            setCoverage(Coverage::None, QStringLiteral("PipeWire's thread could not be started"));
            return;
        }
        loop_->running = true;
    }
    connecting_ = true;
    pw_loop_signal_event(pw_thread_loop_get_loop(loop_->thread), loop_->connectRequest);
}

void PipeWireShareDetector::connected(quint64 generation) {
    connecting_ = false;
    connectedNow_ = true;
    generation_ = generation;
    if (waylandSession_)
        setCoverage(Coverage::Everything, {});
    else
        setCoverage(Coverage::PortalOnly,
                    QStringLiteral("Screen casts through the desktop portal are seen; X11 capture by XShm or "
                                   "XComposite is not"));
}

void PipeWireShareDetector::connectFailed(const QString& why) {
    connecting_ = false;
    connectedNow_ = false;
    // PipeWire is not there (or does not answer): no cast can be live.
    endAll();
    if (why != reason_)
        qCWarning(lcSharing()) << why;
    setCoverage(Coverage::None, why);
    // Connect again once the daemon's socket may have appeared; nothing happens meanwhile.
    if (!runtimeWatcher_) {
        const QString folder = socketFolder();
        if (folder.isEmpty())
            return;
        runtimeWatcher_ = new QFileSystemWatcher(this);
        if (!runtimeWatcher_->addPath(folder))
            qCWarning(lcSharing()) << "Cannot watch" << folder << "for PipeWire starting";
        connect(runtimeWatcher_, &QFileSystemWatcher::directoryChanged, this,
                &PipeWireShareDetector::runtimeFolderChanged);
    }
}

void PipeWireShareDetector::handshakeFailed(const QString& why) {
    connectFailed(why);
    // Something holds the socket but does not speak: asked again now and then, as well as when
    // the socket folder changes.
    QTimer::singleShot(retryAfterSilenceMs, this, [this] {
        if (!connectedNow_ && !connecting_)
            start();
    });
}

void PipeWireShareDetector::runtimeFolderChanged() {
    if (!connectedNow_ && !connecting_)
        start();
}

void PipeWireShareDetector::lost(quint64 generation, const QString& why) {
    if (generation != generation_ || !connectedNow_)
        return;
    qCWarning(lcSharing()) << why;
    connectedNow_ = false;
    // Our connection ended, maybe not PipeWire (another program can end a client): the shares
    // stand until the graph has been read again, or PipeWire is found gone.
    stale_ = active_;
    // A daemon started by socket activation is back at once; otherwise its socket's return wakes us.
    start();
    if (!connecting_ && !connectedNow_)
        setCoverage(Coverage::None, why);
}

void PipeWireShareDetector::rereading(quint64 generation) {
    if (generation != generation_ || !connectedNow_)
        return;
    qCDebug(lcSharing()) << "A screen cast left PipeWire's graph as we see it: reading it again";
    connectedNow_ = false;
    connecting_ = true;
    stale_ = active_;
}

void PipeWireShareDetector::settled(quint64 generation) {
    if (generation != generation_ || !connectedNow_)
        return;
    // The graph has been read whole: a share of an earlier connection whose cast is not in it
    // has ended (one that is was announced again under this connection).
    for (const QString& id : std::exchange(stale_, {}))
        if (active_.remove(id))
            emit shareEnded(id);
}

void PipeWireShareDetector::castAppeared(quint64 generation, quint32 node) {
    if (generation != generation_ || !connectedNow_)
        return;
    const QString id = QStringLiteral("pipewire:%1:%2").arg(generation).arg(node);
    if (active_.contains(id))
        return;
    active_.insert(id);
    emit shareStarted(id);
}

void PipeWireShareDetector::castGone(quint64 generation, quint32 node) {
    const QString id = QStringLiteral("pipewire:%1:%2").arg(generation).arg(node);
    if (!active_.remove(id))
        return;
    emit shareEnded(id);
}

void PipeWireShareDetector::endAll() {
    stale_.clear();
    const QSet<QString> ended = std::exchange(active_, {});
    for (const QString& id : ended)
        emit shareEnded(id);
}

void PipeWireShareDetector::setCoverage(Coverage coverage, const QString& reason) {
    if (coverage == coverage_ && reason == reason_)
        return;
    coverage_ = coverage;
    reason_ = reason;
    emit coverageChanged();
}
