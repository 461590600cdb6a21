/*
 * Talks to sway over two sockets, one for requests and their replies and one for window events,
 * and keeps the base class's window list in step with it. connect() reads the first tree while
 * blocking, and from then on the sockets' signals drive everything. An event changes the list at
 * once where it can and asks for a new tree, which applyTree then treats as the full truth.
 * Replies are paired with requests purely by order, and the running count in sent_ tells which
 * moves a tree already reflects.
 */
#include "sway/SwayWorkspace.h"

#include "platform/LogCategories.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <algorithm>
#include <cstring>

namespace {

constexpr char magic[] = "i3-ipc";
constexpr int magicSize = 6;
// The magic is followed by two 4-byte numbers, the payload length and the message type: 14 bytes
// in all.
constexpr int headerSize = magicSize + 8;
constexpr quint32 runCommand = 0;
constexpr quint32 subscribe = 2;
constexpr quint32 getTree = 4;
constexpr quint32 windowEventType = 0x80000003;
const QString scratchpadWorkspace = QStringLiteral("__i3_scratch");

// Windows are the leaves sway gives a process: a Wayland app id or an X class.
void collectWindows(const QJsonObject& node, const QString& workspace, QList<QPair<QJsonObject, QString>>& out) {
    const QString type = node.value(QLatin1String("type")).toString();
    // A workspace passes its own name down to everything below it; other nodes hand on the name
    // they were given.
    const QString here = type == QLatin1String("workspace") ? node.value(QLatin1String("name")).toString() : workspace;
    if ((type == QLatin1String("con") || type == QLatin1String("floating_con")) && node.contains(QLatin1String("pid"))
        && (node.value(QLatin1String("app_id")).isString() || node.contains(QLatin1String("window_properties"))))
        out.append({node, here});
    // Floating windows sit in a list of their own, so both lists are walked. A missing list reads
    // as an empty array and ends the recursion.
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray())
            collectWindows(child.toObject(), here, out);
}

// A missing id becomes the key "0", which windowEvent takes to mean that there is no window. X11
// windows have no app_id string, so their class stands in for it.
MirroredWindow windowFrom(const QJsonObject& con) {
    MirroredWindow w;
    w.key = QString::number(con.value(QLatin1String("id")).toInteger());
    const QJsonValue appId = con.value(QLatin1String("app_id"));
    w.appId = appId.isString()
                  ? appId.toString()
                  : con.value(QLatin1String("window_properties")).toObject().value(QLatin1String("class")).toString();
    w.pid = con.value(QLatin1String("pid")).toInteger();
    w.offScreen = !con.value(QLatin1String("visible")).toBool();
    return w;
}

}  // namespace

SwayWorkspace::SwayWorkspace(std::function<QList<DesktopAppInfo>()> apps) : MirroredWorkspace(std::move(apps)) {}

// Length and type go out in the machine's own byte order, as the IPC protocol expects. The 10-byte
// payload ["window"] makes a message of 24 bytes, and an empty payload one of 14.
QByteArray SwayWorkspace::message(quint32 type, const QByteArray& payload) {
    QByteArray out(magic, magicSize);
    const quint32 length = quint32(payload.size());
    out.append(reinterpret_cast<const char*>(&length), 4);
    out.append(reinterpret_cast<const char*>(&type), 4);
    return out + payload;
}

bool SwayWorkspace::takeMessage(QByteArray& buffer, quint32& type, QByteArray& payload) {
    if (buffer.size() < headerSize)
        return false;
    quint32 length = 0;
    std::memcpy(&length, buffer.constData() + magicSize, 4);
    std::memcpy(&type, buffer.constData() + magicSize + 4, 4);
    // The sum is made in 64 bits so that a huge length cannot wrap around. With 20 bytes buffered
    // and a length of 10, 24 are needed: the buffer is left as it is until more arrives.
    if (quint64(buffer.size()) < quint64(headerSize) + length)
        return false;
    payload = buffer.mid(headerSize, int(length));
    buffer.remove(0, headerSize + int(length));
    return true;
}

QStringList SwayWorkspace::commandFailures(const QByteArray& reply) {
    const QJsonDocument doc = QJsonDocument::fromJson(reply);
    if (!doc.isArray())
        return {QStringLiteral("unreadable reply")};
    QStringList failures;
    for (const QJsonValue& result : doc.array()) {
        const QJsonObject object = result.toObject();
        // A result without a "success" field reads as false and so counts as a failure.
        if (object.value(QLatin1String("success")).toBool())
            continue;
        const QString error = object.value(QLatin1String("error")).toString();
        failures.append(error.isEmpty() ? QStringLiteral("failed without a reason") : error);
    }
    return failures;
}

// Blocks the caller while it connects and reads the first tree, with up to 2000 ms for each wait.
// On failure it returns null, and the unique_ptr frees the half-made object and its sockets.
std::unique_ptr<SwayWorkspace> SwayWorkspace::connect(const QString& socketPath,
                                                      std::function<QList<DesktopAppInfo>()> apps) {
    if (socketPath.isEmpty())
        return nullptr;
    std::unique_ptr<SwayWorkspace> sway(new SwayWorkspace(std::move(apps)));
    for (QLocalSocket* socket : {&sway->commands_, &sway->events_}) {
        socket->connectToServer(socketPath);
        if (!socket->waitForConnected(2000)) {
            qCWarning(lcSway) << "cannot connect to sway's IPC socket:" << socket->errorString();
            return nullptr;
        }
    }
    // The windows there are now, before any event.
    sway->commands_.write(message(getTree, {}));
    quint32 type = 0;
    QByteArray payload;
    // The tree may come in several pieces, and each wait has its own 2000 ms. This request
    // bypasses send(), so it is not counted in sent_ and has no entry in replies_.
    while (!takeMessage(sway->commandBuffer_, type, payload)) {
        if (!sway->commands_.waitForReadyRead(2000)) {
            qCWarning(lcSway) << "sway did not send its window tree";
            return nullptr;
        }
        sway->commandBuffer_ += sway->commands_.readAll();
    }
    sway->applyTree(payload);

    SwayWorkspace* self = sway.get();
    // Connected only after the first tree has been taken: readCommands would find no handler
    // waiting for that reply and drop it. The name is qualified because the class's own connect()
    // hides QObject's.
    QObject::connect(&sway->commands_, &QLocalSocket::readyRead, self, &SwayWorkspace::readCommands);
    QObject::connect(&sway->events_, &QLocalSocket::readyRead, self, &SwayWorkspace::readEvents);
    sway->events_.write(message(subscribe, R"(["window"])"));
    return sway;
}

// The handler is queued even when it is empty, because the n-th reply belongs to the n-th entry.
// The count goes up here, so a caller that needs its request's number takes sent_ + 1 beforehand.
void SwayWorkspace::send(quint32 type, const QByteArray& payload, std::function<void(const QByteArray&)> reply) {
    ++sent_;
    replies_.push_back(std::move(reply));
    commands_.write(message(type, payload));
}

void SwayWorkspace::readCommands() {
    commandBuffer_ += commands_.readAll();
    quint32 type = 0;
    QByteArray payload;
    while (takeMessage(commandBuffer_, type, payload)) {
        if (replies_.empty())
            continue;
        // Moved out and popped before it runs, so a handler that sends another request can add to
        // the queue without disturbing this entry.
        auto reply = std::move(replies_.front());
        replies_.pop_front();
        if (reply)
            reply(payload);
    }
}

void SwayWorkspace::readEvents() {
    eventBuffer_ += events_.readAll();
    quint32 type = 0;
    QByteArray payload;
    // The answer to the subscription arrives here too and is skipped by its type. An incomplete
    // message stays in the buffer for the next read.
    while (takeMessage(eventBuffer_, type, payload))
        if (type == windowEventType)
            windowEvent(QJsonDocument::fromJson(payload).object());
}

void SwayWorkspace::windowEvent(const QJsonObject& event) {
    const QString change = event.value(QLatin1String("change")).toString();
    const QJsonObject con = event.value(QLatin1String("container")).toObject();
    MirroredWindow window = windowFrom(con);
    if (window.key == QLatin1String("0"))
        return;
    if (change == QLatin1String("close")) {
        // A closed window can no longer turn up in a tree, so its pending move is forgotten here,
        // and no new tree is needed.
        moving_.remove(window.key);
        windowRemoved(window.key);
        return;
    }
    if (change == QLatin1String("new") || change == QLatin1String("focus")) {
        // A window that appears or comes to the front is on the current workspace.
        window.offScreen = false;
        windowChanged(window);
        enforce({window.key});
        notify(change == QLatin1String("new") ? &Workspace::applicationLaunched : &Workspace::applicationActivated,
               window.key);
    } else if (!hasWindow(window.key)) {
        // Other changes, such as a new title, only add a window not yet listed; a known one keeps
        // its state until the tree arrives.
        windowChanged(window);
    }
    // Where the window went (a workspace, the scratchpad) only the tree tells.
    refreshTree();
}

std::optional<QList<OnScreenWindow>> SwayWorkspace::onScreenWindows() {
    // The reply comes later, so this call answers from the list as it stands and the new tree
    // serves later calls.
    refreshTree();
    return MirroredWorkspace::onScreenWindows();
}

void SwayWorkspace::refreshTree() {
    // A burst of events before the reply costs one request, not one each.
    if (refreshPending_)
        return;
    refreshPending_ = true;
    // Read before send() raises the count. If this tree is request 8, a move numbered 7 is settled
    // by it and forgotten, while a move numbered 9, asked while the tree was on its way, stays
    // pending.
    const quint64 asked = sent_ + 1;  // this request's number
    send(getTree, {}, [this, asked](const QByteArray& tree) {
        refreshPending_ = false;
        // sway runs the commands of one socket in order: this tree shows every move asked before it.
        for (auto it = moving_.begin(); it != moving_.end();)
            it = it.value() < asked ? moving_.erase(it) : std::next(it);
        applyTree(tree);
        // Runs after the list is up to date, so it judges windows by where the tree puts them.
        enforce(windowKeys());
    });
}

void SwayWorkspace::applyTree(const QByteArray& json) {
    QList<QPair<QJsonObject, QString>> found;
    collectWindows(QJsonDocument::fromJson(json).object(), {}, found);
    QSet<QString> present;
    for (const auto& [con, workspace] : std::as_const(found)) {
        MirroredWindow window = windowFrom(con);
        // Both conditions are needed: a window on another workspace may be out of sight too, yet
        // it is not minimised.
        window.minimized = workspace == scratchpadWorkspace && window.offScreen;
        present.insert(window.key);
        windowChanged(window);
    }
    for (const QString& key : windowKeys())
        if (!present.contains(key))
            windowRemoved(key);
}

void SwayWorkspace::guardPolicyChanged() {
    applicationsChanged();
    enforce(windowKeys());
}

// Returns how many moves were newly requested, not how many succeeded. A key given twice counts
// once, since the second finds itself in moving_.
int SwayWorkspace::minimizeWindows(const QStringList& keys) {
    int asked = 0;
    for (const QString& key : keys) {
        bool numeric = false;
        const qint64 id = key.toLongLong(&numeric);
        // Asked already, and no tree since tells where it went (its events still say it shows).
        if (!numeric || !hasWindow(key) || moving_.contains(key))
            continue;
        // The number send() is about to give the move: with sent_ at 6 it is 7, so only a tree
        // numbered 8 or later clears the entry.
        moving_.insert(key, sent_ + 1);
        ++asked;
        // By the container's id: nothing a client chose (its app id) goes into the command.
        send(runCommand, "[con_id=" + QByteArray::number(id) + "] move scratchpad", [key](const QByteArray& reply) {
            // The next tree shows the window where it is: this only tells what went wrong.
            for (const QString& failure : commandFailures(reply))
                qCWarning(lcSway) << "could not hide window" << key << ":" << failure;
        });
    }
    // Until the tree says otherwise, what we moved away is hidden.
    for (const QString& key : keys)
        markMinimized(key);
    return asked;
}
