#include "app/lifecycle.h"
#include "platform/language.h"
#include "platform/locations.h"
#include "platform/registry.h"
#include "ui/mainwindow.h"
#include "ui/widgetinteraction.h"

#include <QApplication>

int main(int argc, char **argv)
{
    using namespace zov;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zov"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZOV Quobble"));
    const QStringList arguments = QApplication::arguments().mid(1);
    const Locations locations = Locations::fromEnvironment();

    Language language = Language::English;
    parseLanguage(Registry(locations.configDir).value(QStringLiteral("Language")), &language);
    setLanguage(language);
    WidgetInteraction interaction(nullptr);

    // One instance: a second one started from the shell entry ends silently.
    SingleInstance instance(runtimeDirectory());
    if (!instance.acquired()) {
        if (arguments.isEmpty()) {
            interaction.inform(BoxKind::Information, SingleInstance::alreadyRunningMessage());
        }
        return 0;
    }
    if (!workDirWritable(locations.workDir)) {
        interaction.inform(BoxKind::Error, notWritableMessage());
        return 1;
    }
    removeStartLeftovers(locations.workDir);

    MainWindow window(locations, pathFromArguments(arguments));
    window.show();
    return QApplication::exec();
}
