#pragma once

// What the tests of the main window share: the window with its session as the program's main
// builds them, a fixture with its directories, and a song to put into them.

#include "app/session.h"
#include "platform/language.h"
#include "platform/locations.h"
#include "support/fixtures.h"
#include "ui/mainwindow.h"
#include "ui/widgetinteraction.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace zov {

inline QByteArray song(const QByteArray &title)
{
    return test::taggedSong(title, 1);
}

// The window with its session, as the program's main builds them.
struct Zov {
    explicit Zov(const Locations &locations, const QString &startPath = {})
        : session(locations, interaction), window(session, interaction, startPath)
    {
    }
    WidgetInteraction interaction{nullptr};
    Session session;
    MainWindow window;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(music());
        setLanguage(Language::English);
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8()); // the shell entry goes there
    }
    void TearDown() override { setLanguage(Language::English); }
    QString music() const { return dir.filePath("music"); }
    Locations locations() const { return {dir.filePath("config"), dir.filePath("work")}; }
    template <typename T> T *find(QWidget &w, const char *name)
    {
        T *child = w.findChild<T *>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QStringList files() const { return QDir(music()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
};

// Answers the next message box that opens with its default button; `text` gets its text.
inline void answerNextBox(QString *text)
{
    QTimer::singleShot(0, [text] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                *text = box->text();
                box->accept();
                return;
            }
        }
        answerNextBox(text);
    });
}

// Runs `act` on the next visible top-level window named `objectName` once it is shown (a
// modal dialog opened by the click that follows); `act` has to close it.
inline void whenShown(const QString &objectName, const std::function<void(QWidget *)> &act)
{
    QTimer::singleShot(0, [objectName, act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == objectName && w->isVisible()) {
                act(w);
                return;
            }
        }
        whenShown(objectName, act);
    });
}

} // namespace zov
