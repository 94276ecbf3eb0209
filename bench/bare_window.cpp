// A bare Qt Widgets program: one empty window of the opening credits window's size. Varnelo's
// start-up is measured against it.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(485, 367);
    window.show();
    return QApplication::exec();
}
