/*
 * Sets up the titled main window, whose margin-free layout lets the content reach the edges.
 */
#include "shell/MainWindow.h"

#include <QVBoxLayout>

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Velmora"));
    setAccessibleName(QStringLiteral("Velmora"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    resize(380, 520);
}

// Needs a non-null content, which is dereferenced at once.
void MainWindow::setContent(QWidget* content) {
    content->setParent(this);
    layout()->addWidget(content);
}
