#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kavalkado");
    QMainWindow window;
    window.setWindowTitle("Kavalkado");
    window.resize(900, 640);
    window.show();
    return QApplication::exec();
}
