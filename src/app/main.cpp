#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallowin Starcraft Replay Manager"));
    QMainWindow window;
    window.setWindowTitle(QApplication::applicationName());
    window.resize(729, 379);
    window.show();
    return QApplication::exec();
}
