#pragma once

#include <QAccessible>

class QWidget;

// Gives a widget the role a screen reader should announce (a heading, a link) where Qt's own
// widgets have none to offer. Call before the widget is first shown.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);
