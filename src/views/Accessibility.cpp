/*
 * Gives marked widgets their own accessible interfaces through one factory handed to Qt. A mark is
 * a dynamic property on the widget; the first mark made installs the factory, which reads the
 * properties when Qt wants an interface and builds the matching class. The covered mark works
 * differently: it selects no interface, but the container's interface reads it each time its
 * children are asked for. The state sits on the widgets, so a dropped interface can be rebuilt
 * from it.
 */
#include "views/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char* const leafKey = "velmoraAccessibleLeaf";
const char* const hiddenKey = "velmoraAccessibleHidden";
const char* const modalKey = "velmoraAccessibleModal";
const char* const containerKey = "velmoraSheetContainer";
const char* const coveredKey = "velmoraCoveredBySheet";

// What every interface made here is, so that one Qt made before the widget was marked can be
// told apart and replaced.
struct OwnInterface {
    // QAccessibleInterface does not derive from this type, so mark() finds it by a sideways
    // dynamic_cast. A new interface class here must inherit it too, or a later mark() would drop
    // its interfaces as Qt's.
    virtual ~OwnInterface() = default;
};

// The four child queries have to agree. With a count of 0 but a hit from childAt(), a reader could
// still land on an inner label by pointing at it.
class LeafInterface : public QAccessibleWidget, public OwnInterface {
public:
    explicit LeafInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

class HiddenInterface : public QAccessibleWidget, public OwnInterface {
public:
    explicit HiddenInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::NoRole) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

class ModalInterface : public QAccessibleWidget, public OwnInterface {
public:
    explicit ModalInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Dialog) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.modal = true;
        return s;
    }
};

// The children a screen reader may reach: Qt's own choice (child widgets that are not windows
// or menus), less those a sheet covers.
class SheetContainerInterface : public QAccessibleWidget, public OwnInterface {
public:
    // Count, lookup and index all go through reachable(), so they stay consistent: with children
    // A, B and C and B covered, the count is 2, child(1) is C and indexOfChild(C) is 1.
    explicit SheetContainerInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Client) {}
    int childCount() const override { return int(reachable().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = reachable();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        // An object that is not a widget casts to null, which reachable() never holds, so the
        // answer is -1.
        return int(reachable().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> reachable() const {
        QList<QWidget*> out;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && !w->inherits("QMenu") && !w->property(coveredKey).toBool())
                out.append(w);
        }
        return out;
    }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // The first matching mark wins, so a widget marked both hidden and leaf is built as hidden.
    if (widget->property(hiddenKey).toBool())
        return new HiddenInterface(widget);
    if (widget->property(leafKey).toBool())
        return new LeafInterface(widget);
    if (widget->property(modalKey).toBool())
        return new ModalInterface(widget);
    if (widget->property(containerKey).toBool())
        return new SheetContainerInterface(widget);
    // Null means "not ours" and lets Qt go on to its other factories.
    return nullptr;
}

void mark(QWidget* widget, const char* key) {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    // Set before the query below, which makes an interface when there is none and must find the
    // mark by then.
    widget->setProperty(key, true);
    // Qt makes a widget's interface as soon as anything is said about it (setting its
    // accessible name does): one made before the mark is dropped, so the next is made here.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(widget);
    if (existing && !dynamic_cast<OwnInterface*>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

}  // namespace

namespace Accessibility {

void makeLeaf(QWidget* widget) { mark(widget, leafKey); }
void hide(QWidget* widget) { mark(widget, hiddenKey); }
void makeModal(QWidget* widget) { mark(widget, modalKey); }
void makeSheetContainer(QWidget* widget) { mark(widget, containerKey); }

void setCovered(QWidget* widget, bool covered) {
    if (isCovered(widget) == covered)
        return;
    // Stored before the event goes out, so a reader that answers by asking for the container's
    // children gets the new list. A widget not visible keeps the mark but sends no event.
    widget->setProperty(coveredKey, covered);
    if (!widget->isVisible())
        return;
    QAccessibleEvent event(widget, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

bool isCovered(const QWidget* widget) { return widget->property(coveredKey).toBool(); }

}  // namespace Accessibility
