#include "app/lifecycle.h"
#include "app/session.h"
#include "platform/instancechannel.h"
#include "ui/application.h"
#include "ui/mainwindow.h"
#include "ui/widgetinteraction.h"

#include <QApplication>

int main(int argc, char **argv)
{
    using namespace zov;
    QApplication app(argc, argv);
    setUpApplication();
    const QStringList arguments = QApplication::arguments().mid(1);

    WidgetInteraction interaction(nullptr);
    Session session(Locations::fromEnvironment(), interaction);
    session.applyRegistryLanguage();
    switch (session.startInstance(arguments)) {
    case Session::Start::Run:
        break;
    case Session::Start::AlreadyRunning:
        return 0;
    case Session::Start::NotWritable:
        return 1;
    }

    MainWindow window(session, interaction, pathFromArguments(arguments));
    InstanceChannel channel(runtimeDirectory());
    if (channel.listen()) {
        QObject::connect(&channel, &InstanceChannel::pathReceived, &window,
                         &MainWindow::showHandedPath);
    }
    window.show();
    return QApplication::exec();
}
