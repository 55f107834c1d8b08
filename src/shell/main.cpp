#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow finestra;
    finestra.setWindowTitle(QStringLiteral("V E L M O R A S T I"));
    finestra.resize(1024, 700);
    finestra.show();
    return app.exec();
}
