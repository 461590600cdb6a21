// The baseline: a Qt Widgets program that only shows an empty window of the same size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.resize(380, 520);
    window.show();
    return app.exec();
}
