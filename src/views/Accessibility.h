#pragma once

class QWidget;

// Accessibility traits Qt widgets lack on their own. Each marks the widget; a factory installed
// on first use gives marked widgets the matching interface.
namespace Accessibility {

// The widget is one element: its children are hidden and its accessible name is all a screen
// reader says.
void makeLeaf(QWidget* widget);
// The widget is skipped by screen readers (decoration).
void hide(QWidget* widget);
// The widget is a modal dialog: a container whose children stay reachable.
void makeModal(QWidget* widget);

} // namespace Accessibility
