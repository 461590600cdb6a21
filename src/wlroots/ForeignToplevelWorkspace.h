#pragma once

#include "wayland/MirroredWorkspace.h"
#include "wlroots/ToplevelStates.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

struct wl_display;
struct wl_registry;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;
class QSocketNotifier;

// The wlroots desktops (labwc and others) over wlr-foreign-toplevel-management: the compositor
// lists every toplevel with its app id and state, and minimises one on request. A connection of
// our own to the compositor, read when its socket is readable, never waited on after start-up.
// While the Guard is on, a guarded toplevel is asked to minimise as soon as it is announced, comes
// to the front or is shown again; the count follows the states the compositor reports back. A
// compositor that lets the request go unanswered (sway has no minimised state) is one that does
// not let us hide windows, and canHideWindows() says so.
class ForeignToplevelWorkspace final : public MirroredWorkspace {
    Q_OBJECT
public:
    // nullptr when there is no Wayland display to reach (displayName empty: WAYLAND_DISPLAY), or
    // it offers no foreign-toplevel manager.
    static std::unique_ptr<ForeignToplevelWorkspace> connect(std::function<QList<DesktopAppInfo>()> apps,
                                                             const QString& displayName = {});
    ~ForeignToplevelWorkspace() override;

    bool canHideWindows() const override { return !lost_ && !ignored_; }
    QString cannotHideReason() const override;
    void applicationsChanged() override;

protected:
    int minimizeWindows(const QStringList& keys) override;
    void guardPolicyChanged() override;

private:
    struct Toplevel {
        ForeignToplevelWorkspace* owner = nullptr;
        zwlr_foreign_toplevel_handle_v1* handle = nullptr;
        QString key;
        QString appId;
        ToplevelState state;                     // as the events since the last "done" left it
        std::optional<ToplevelState> announced;  // as of the last "done"
        qint64 minimiseAskedAtMs = -1;           // a request not answered yet
    };

    explicit ForeignToplevelWorkspace(std::function<QList<DesktopAppInfo>()> apps);
    bool open(const QString& displayName);
    void readEvents();
    void flush();
    void lose(const char* what);
    void toplevelAdded(zwlr_foreign_toplevel_handle_v1* handle);
    void toplevelDone(Toplevel& toplevel);
    void toplevelClosed(Toplevel& toplevel);
    void checkAnswers();

    // The protocol's callbacks, in the source file.
    friend struct ForeignToplevelEvents;

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
    uint32_t managerName_ = 0;
    uint32_t managerVersion_ = 0;
    std::unique_ptr<QSocketNotifier> readable_;
    std::unique_ptr<QSocketNotifier> writable_;
    QHash<QString, Toplevel*> toplevels_;  // owned; by key
    quint64 nextKey_ = 0;
    bool connecting_ = true;  // toplevels announced now were there before us
    bool lost_ = false;
    bool ignored_ = false;
    QElapsedTimer clock_;
    QTimer answerCheck_;
};
