#pragma once

// What the tests of the tag editor share: a dialog whose save hook records its calls, the
// steps a user takes in it, songs with tags, and a hand for the popup menus.

#include "platform/fileops.h"
#include "platform/language.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"
#include "ui/tageditordialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <functional>

namespace zov {

// What the save hook was handed.
struct SaveCall {
    QString path;
    EditorFields fields;
    bool strip = false;
    bool tagWasThere = false;
};

inline QByteArray songWith(const test::RawTag &tag)
{
    return test::audioFrames() + test::rawTag(tag);
}

inline test::RawTag tag(const QByteArray &title, const QByteArray &artist = "Nordlicht",
                        int track = -1)
{
    test::RawTag t;
    t.title = title;
    t.artist = artist;
    t.album = "Gold";
    t.year = "1999";
    t.comment = "first";
    t.track = track;
    t.genre = 17; // Rock
    return t;
}

// Calls `onShow` each time the watched window is shown.
struct ShowFilter : QObject {
    std::function<void()> onShow;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            onShow();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The dialog with a hook that records its calls, and the steps a user takes: each step runs
// when the dialog has been shown for the next file, and must close it.
class TagEditorTest : public ::testing::Test {
protected:
    using Step = std::function<void(TagEditorDialog &)>;

    void SetUp() override
    {
        setLanguage(Language::English);
        dialog.installEventFilter(&shown);
        shown.onShow = [this] {
            QTimer::singleShot(0, &dialog, [this] {
                if (steps.empty()) {
                    ADD_FAILURE() << "the dialog opened once more than expected";
                    click("exitButton");
                    return;
                }
                const Step step = steps.front();
                steps.pop_front();
                step(dialog);
                ++opened;
            });
        };
    }
    void TearDown() override
    {
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps were not taken";
        setLanguage(Language::English);
    }

    QString file(const QString &relative, const QByteArray &bytes)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        return test::writeFile(path, bytes);
    }
    template <typename T> T *widget(const char *name)
    {
        T *found = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit *field(const char *name) { return widget<QLineEdit>(name); }
    QString text(const char *name) { return field(name)->text(); }
    void click(const char *name)
    {
        QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton);
    }

    QTemporaryDir dir;
    ShowFilter shown; // before the dialog, which it watches
    test::ScriptedAnswerer answerer;
    QList<SaveCall> calls;
    bool saveWorks = true;
    TagEditorDialog dialog{answerer,
                           [this](const QString &path, const TagInfo &read,
                                  const EditorFields &fields, bool strip, QString *error) {
                               calls += SaveCall{path, fields, strip, read.tagPresent};
                               if (!saveWorks) {
                                   *error = QStringLiteral("disk on fire");
                               }
                               return saveWorks;
                           }};
    std::deque<Step> steps;
    int opened = 0;
};

// Clicks the items of the popup menus one after the other as they open.
inline void clickMenuItems(QStringList items, QStringList *seen)
{
    QTimer::singleShot(10, [items, seen]() mutable {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            clickMenuItems(items, seen);
            return;
        }
        const QString wanted = items.takeFirst();
        QAction *item = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->objectName() == wanted || a->text() == wanted) {
                item = a;
            }
        }
        if (!item || !item->isEnabled()) {
            ADD_FAILURE() << "no item to click: " << wanted.toStdString();
            menu->close();
            return;
        }
        *seen += menu->objectName();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        if (!items.isEmpty()) {
            clickMenuItems(items, seen);
        }
    });
}

} // namespace zov
