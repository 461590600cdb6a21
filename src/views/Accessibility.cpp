#include "views/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char* const leafKey = "velmoraAccessibleLeaf";
const char* const hiddenKey = "velmoraAccessibleHidden";
const char* const modalKey = "velmoraAccessibleModal";

class LeafInterface : public QAccessibleWidget {
public:
    explicit LeafInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

class HiddenInterface : public QAccessibleWidget {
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

class ModalInterface : public QAccessibleWidget {
public:
    explicit ModalInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Dialog) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.modal = true;
        return s;
    }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (widget->property(hiddenKey).toBool())
        return new HiddenInterface(widget);
    if (widget->property(leafKey).toBool())
        return new LeafInterface(widget);
    if (widget->property(modalKey).toBool())
        return new ModalInterface(widget);
    return nullptr;
}

void mark(QWidget* widget, const char* key) {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(key, true);
}

} // namespace

namespace Accessibility {

void makeLeaf(QWidget* widget) { mark(widget, leafKey); }
void hide(QWidget* widget) { mark(widget, hiddenKey); }
void makeModal(QWidget* widget) { mark(widget, modalKey); }

} // namespace Accessibility
