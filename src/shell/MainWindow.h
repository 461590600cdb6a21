#pragma once

#include <QWidget>

// The program's one main window. Its content arrives with the views.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};
