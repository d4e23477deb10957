#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zov"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZOV Quobble"));
    zov::MainWindow window;
    window.show();
    return QApplication::exec();
}
