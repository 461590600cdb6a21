#pragma once

class QWidget;

// Accessibility traits Qt widgets lack on their own. Each marks the widget; a factory installed
// on first use gives marked widgets the matching interface (replacing one Qt made before).
// Mark a widget before it is first shown.
namespace Accessibility {

// The widget is one element: its children are hidden and its accessible name is all a screen
// reader says.
void makeLeaf(QWidget* widget);
// The widget is skipped by screen readers (decoration).
void hide(QWidget* widget);
// The widget is a modal dialog: a container whose children stay reachable.
void makeModal(QWidget* widget);
// The widget presents sheets over its children: children marked covered are left out of its
// children for screen readers, as the content behind a modal dialog.
void makeSheetContainer(QWidget* widget);
// Marks a child of a sheet container as covered by a sheet, or uncovered again, and tells
// screen readers that it stopped or started showing.
void setCovered(QWidget* widget, bool covered);
bool isCovered(const QWidget* widget);

}  // namespace Accessibility
