// A desktop's bus services that answer every call, but only after a delay: the program must go on
// drawing meanwhile. Claims the names given on its command line and answers whatever is asked on
// any path, with a plausible value for the calls whose answer has a shape.
//   late_peer DELAY_MS NAME...
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTimer>
#include <cstdio>

namespace {

QList<QVariant> answerFor(const QDBusMessage& call) {
    const QString m = call.member();
    if (m == QLatin1String("Introspect"))
        return {QStringLiteral("<node/>")};
    if (m == QLatin1String("loadScript"))
        return {1};
    if (m == QLatin1String("isScriptLoaded"))
        return {false};
    if (m == QLatin1String("unloadScript") || m == QLatin1String("EnableExtension"))
        return {true};
    if (m == QLatin1String("Get") && call.interface() == QLatin1String("org.freedesktop.DBus.Properties"))
        return {QVariant::fromValue(QDBusVariant(QStringLiteral("43.9")))};
    if (m == QLatin1String("Notify"))
        return {quint32(1)};
    if (m == QLatin1String("GetServerInformation"))
        return {QStringLiteral("late"), QStringLiteral("bench"), QStringLiteral("1"), QStringLiteral("1.2")};
    if (m == QLatin1String("GetCapabilities"))
        return {QStringList{QStringLiteral("body")}};
    return {};
}

class LateObject : public QDBusVirtualObject {
public:
    explicit LateObject(int delayMs) : delayMs_(delayMs) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        message.setDelayedReply(true);
        QTimer::singleShot(delayMs_, this, [message, connection] {
            QDBusConnection(connection).send(message.createReply(answerFor(message)));
        });
        return true;
    }

private:
    int delayMs_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: late_peer DELAY_MS NAME...\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    LateObject object(args.first().toInt());
    if (!bus.registerVirtualObject(QStringLiteral("/"), &object, QDBusConnection::SubPath))
        return 1;
    for (const QString& name : args.mid(1))
        if (!bus.registerService(name)) {
            std::fprintf(stderr, "late_peer: cannot own %s\n", qPrintable(name));
            return 1;
        }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
