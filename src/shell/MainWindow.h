#pragma once

#include <QWidget>

// The program's one main window.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The window's content, filling it (ownership passes to the window).
    void setContent(QWidget* content);
};
