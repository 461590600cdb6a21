#include "shell/MainWindow.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QMenu>
#include <QShortcut>

MainWindow::MainWindow(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Velmora"));
    setAccessibleName(QStringLiteral("Velmora"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    // The content keeps its own frame, centred; the window never gets smaller than that frame.
    content_->setParent(this);
    content_->setFixedSize(contentWidth, contentHeight);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_, 0, 0, Qt::AlignCenter);
    setMinimumSize(contentWidth, contentHeight);
    resize(contentWidth, contentHeight);

    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setContext(Qt::WindowShortcut);
    connect(quit, &QShortcut::activated, this, [this] {
        if (onQuit)
            onQuit();
    });
}

QMenu* MainWindow::makeContextMenu() {
    auto* menu = new QMenu(this);
    menu->setAccessibleName(QStringLiteral("Velmora"));
    QAction* about = menu->addAction(tr("About Velmora"));
    connect(about, &QAction::triggered, this, [this] {
        if (onShowAbout)
            onShowAbout();
    });
    menu->addSeparator();
    QAction* quit = menu->addAction(tr("Quit Velmora"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));  // shown as a hint; the window's shortcut acts
    quit->setShortcutContext(Qt::WidgetShortcut);
    connect(quit, &QAction::triggered, this, [this] {
        if (onQuit)
            onQuit();
    });
    return menu;
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
