#pragma once

#include <QDBusContext>
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

// What a launch asks of the program: to come forward, or one of its desktop actions.
struct InstanceRequest {
    QString action;  // empty: activate
};

// The requests the running instance receives from later launches and from the desktop.
struct InstanceHandlers {
    std::function<void()> activate;
    // False: no such action.
    std::function<bool(const QString& action)> activateAction;
};

// org.freedesktop.Application on the program's object path: the desktop's own way to activate
// a program and its actions. Requests that arrive before the program is ready wait for it.
class ApplicationBusObject : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    explicit ApplicationBusObject(QObject* parent = nullptr);
    void setHandlers(InstanceHandlers handlers);

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);

private:
    void run(std::function<void()> request);
    InstanceHandlers handlers_;
    QList<std::function<void()>> waiting_;
};

// One instance per session. With a session bus the first instance owns the program's bus name
// and later launches hand their request to it; without one, a lock file in the runtime folder
// keeps a second instance from guarding the same record.
class SingleInstance {
public:
    enum class Outcome {
        First,           // this process is the instance; serve() it once the program is ready
        HandedOver,      // the running instance took the request: exit with status 0
        AlreadyRunning,  // another instance runs and could not be reached: exit with status 1
        NameTaken,       // a program that is not Velmora owns the bus name: exit with status 1
    };

    ~SingleInstance();

    // Call after the application object exists. `message` says why on AlreadyRunning and
    // NameTaken.
    static std::unique_ptr<SingleInstance> claim(const InstanceRequest& request, Outcome& outcome, QString& message);

    void serve(InstanceHandlers handlers);
    bool ownsBusName() const { return ownsName_; }

private:
    SingleInstance() = default;
    bool ownsName_ = false;
    std::unique_ptr<QLockFile> lock_;
    ApplicationBusObject* object_ = nullptr;
};
