#include "ui/mainwindow.h"

namespace zov {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("ZOV  (Quobble)  V3.3"));
}

} // namespace zov
