#include "support/testenvironment.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// A message box that no test answers would wait for a click for ever: after a while it is
// closed and counted as a failure of the test that opened it.
void watchForUnansweredBoxes(QObject *owner)
{
    constexpr int kGraceMs = 10000;
    auto *timer = new QTimer(owner);
    auto box = std::make_shared<QPointer<QMessageBox>>();
    auto since = std::make_shared<QDeadlineTimer>();
    QObject::connect(timer, &QTimer::timeout, owner, [box, since] {
        QMessageBox *open = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible()) {
                open = b;
            }
        }
        if (open != *box) {
            *box = open;
            *since = QDeadlineTimer(kGraceMs);
        } else if (open && since->hasExpired()) {
            ADD_FAILURE() << "a message box nobody answered: " << open->text().toStdString();
            open->reject();
            *box = nullptr;
        }
    });
    timer->start(250);
}

} // namespace

int main(int argc, char **argv)
{
    // Before Qt starts: windows are tested on the offscreen platform (no display is needed),
    // with a private bus and a home of the tests' own.
    const zov::test::TestEnvironment environment;
    if (!environment.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(environment.error()));
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    watchForUnansweredBoxes(&app);
    return RUN_ALL_TESTS();
}
