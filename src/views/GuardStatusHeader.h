#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class GuardStatusIcon;
class QLabel;

// What the header shows, as plain functions of its inputs.
struct GuardStatusTexts {
    // `sharing`: a screen share or recording is on; the title says so beside the Guard's state.
    static QString title(bool isGuardActive, bool guardEnabled, bool sharing = false);
    // Absent when the Guard is off or nothing is guarded.
    static std::optional<QString> count(bool guardEnabled, int guardedAppCount, int visibleGuardedCount);
    static QString accessibility(bool isGuardActive, bool guardEnabled, int guardedAppCount, int visibleGuardedCount,
                                 bool sharing = false);
    static QColor titleColour(bool isGuardActive);
    static QColor countColour(bool isGuardActive, bool guardEnabled, int visibleGuardedCount);

    // Where this desktop does not let the program hide windows: the title said instead of
    // "Guard On", and the reason under it: the desktop's own, else a general one.
    static QString cannotHideTitle();
    static QString cannotHideReason(const QString& desktopReason = {});
};

// The top of the main window: the status symbol, a title naming the Guard's state, and a line
// counting the guarded applications hidden or still visible. One element for screen readers.
class GuardStatusHeader : public QWidget {
    Q_OBJECT
public:
    explicit GuardStatusHeader(QWidget* parent = nullptr);

    // `canHideWindows` false: nothing can be hidden on this desktop, and the header says so
    // instead of claiming a state the Guard cannot keep, with `cannotHideReason` under the
    // title (no line when empty: something below says it).
    void setState(bool isGuardActive, bool guardEnabled, int guardedAppCount, int visibleGuardedCount,
                  bool canHideWindows = true, const QString& cannotHideReason = {}, bool sharing = false);

    GuardStatusIcon* icon() const { return icon_; }
    QString titleText() const;
    QString countText() const;  // empty when there is no count line
    QColor titleColour() const;
    QColor countColour() const;

private:
    GuardStatusIcon* icon_;
    QLabel* title_;
    QLabel* count_;
};
