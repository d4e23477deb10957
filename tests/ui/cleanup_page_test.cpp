// The cleanup page: its preview and when it is computed, the refusals, the rules dragged onto
// the script, the script menu, the ruler's markers, its captions; and in the main window its
// "&Go!" and "&Undo" over the selected files.
#include "app/filelistmodel.h"
#include "support/scriptedanswerer.h"
#include "ui/cleanuppage.h"
#include "ui/windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QDrag>
#include <QGroupBox>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace zov {
namespace {

struct Call {
    QString sample;
    QString extension;
    QString script;
    CleanupOptions options;
};

// The page shown on its own, its preview computed by a recording stand-in that names the
// script it saw, its messages answered from a script.
class CleanupPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page.setInteraction(answers);
        page.setNameFunction([this](const QString &sample, const QString &extension,
                                    const QString &script, const CleanupOptions &options) {
            calls.append({sample, extension, script, options});
            return respond ? respond(script) : CleanNameResult{sample + "|" + script, script, 0};
        });
        page.resize(600, 300);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    template <typename T> T *child(const char *name)
    {
        T *found = page.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString preview() { return child<QLineEdit>("cleanupPreview")->text(); }
    QLineEdit *script() { return child<QLineEdit>("cleanupScript"); }
    CleanupSampleField *sample() { return child<CleanupSampleField>("cleanupSample"); }

    test::ScriptedAnswerer answers; // before the page, which shows its messages through it
    CleanupPage page;
    QList<Call> calls;
    std::function<CleanNameResult(const QString &script)> respond;
};

// Offers `data` to `target` as a drag that enters and drops there.
void dropOn(QWidget *target, const QMimeData *data)
{
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::RightButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::RightButton, {});
    QApplication::sendEvent(target, &drop);
}

// Chooses `item` of the next pop-up menu that opens; `items` gets the texts of its items.
void chooseFromMenu(const QString &item, QStringList *items = nullptr)
{
    QTimer::singleShot(0, [item, items] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            chooseFromMenu(item, items);
            return;
        }
        if (items) {
            for (const QAction *a : menu->actions()) {
                *items << a->text();
            }
        }
        QAction *chosen = menu->findChild<QAction *>(item);
        EXPECT_NE(chosen, nullptr) << item.toStdString();
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
}

// A right click's request for a menu, sent to `on`.
void openContextMenu(QWidget *on)
{
    const QPoint at = on->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, on->mapToGlobal(at));
    QApplication::sendEvent(on, &event);
}

TEST_F(CleanupPageTest, ThePreviewIsComputedOnEachChangeAndNeverWithoutASample)
{
    auto *capitalize = child<QCheckBox>("capitalizeFirst");
    struct Step {
        const char *what;
        std::function<void()> act;
        int calls; // made by the step
    };
    const Step steps[] = {
        {"samples",
         [&] {
             page.setSamples({"01 - Song.mp3", "b.ogg"});
         },
         1},
        {"typing", [&] { QTest::keyClicks(script(), "ab"); }, 2},
        {"arrow", [&] { child<QToolButton>("cleanupDown")->click(); }, 1},
        {"option box", [&] { QTest::mouseClick(capitalize, Qt::LeftButton); }, 1},
        {"number", [&] { child<QSpinBox>("fromPositionCount")->setValue(5); }, 1},
        {"settings unchanged", [&] { page.showOptions(page.options()); }, 0},
        {"settings changed", [&] { page.showOptions(CleanupOptions{}); }, 1},
        {"set script", [&] { page.setScript("x:"); }, 1},
        {"no sample", [&] { page.setSamples({}); }, 0},
        {"typing without a sample", [&] { QTest::keyClicks(script(), "c"); }, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        const qsizetype before = calls.size();
        s.act();
        EXPECT_EQ(calls.size() - before, s.calls);
        if (s.calls > 0 && !calls.isEmpty()) {
            EXPECT_EQ(preview(), calls.last().sample + "|" + calls.last().script);
        }
    }
    EXPECT_TRUE(preview().isEmpty());
    // What the computation got along the way.
    ASSERT_GE(calls.size(), 7);
    EXPECT_EQ(calls[0].sample, "01 - Song");
    EXPECT_EQ(calls[0].extension, ".mp3");
    EXPECT_EQ(calls[2].script, "ab");
    EXPECT_EQ(calls[3].sample, "b");
    EXPECT_EQ(calls[3].extension, ".ogg");
    EXPECT_TRUE(calls[3].options.capitalize);
    EXPECT_FALSE(calls[4].options.capitalize);
    EXPECT_EQ(calls[5].options.fromPositionCount, 5);
    EXPECT_EQ(calls[6].options.fromPositionCount, 1);
    EXPECT_TRUE(calls[6].options.capitalize);
}

// The page's own computation: the engine's names in the preview, and its refusal of a name
// that would be empty, which empties the script of its only rule.
TEST(CleanupPageEngineTest, ThePreviewShowsTheEnginesNameAndItsRefusals)
{
    test::ScriptedAnswerer answers;
    CleanupPage page;
    page.setInteraction(answers);
    auto *preview = page.findChild<QLineEdit *>("cleanupPreview");
    page.setSamples({"01 - Song.mp3"});
    EXPECT_EQ(preview->text(), "01 - Song");
    page.setScript("01 - :");
    EXPECT_EQ(preview->text(), "Song");
    page.setSamples({"abc.mp3"});
    answers.expect(BoxKind::Error,
                   "Sorry, you\u00b4re not allowed to eliminate the whole filename!");
    page.setScript("abc");
    EXPECT_EQ(page.script(), "");
    EXPECT_EQ(preview->text(), "Abc");
    page.setSamples({});
    EXPECT_TRUE(preview->text().isEmpty());
}

TEST_F(CleanupPageTest, ARefusalIsShownOncePerRemovedRuleAndTheScriptLosesThem)
{
    struct Case {
        QString script;
        CleanNameResult result;
    };
    const Case cases[] = {
        {"a:b:", {"x", "a:", 1}},
        {"a:b:c:", {"y", "a:", 2}},
        {"abc", {"abc", "", 1}},
    };
    page.setSamples({"abc.mp3"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        page.setScript(QString()); // no refusal for an empty script
        respond = [&c](const QString &seen) {
            return seen == c.script ? c.result : CleanNameResult{seen, seen, 0};
        };
        for (int i = 0; i < c.result.refusals; ++i) {
            answers.expect(BoxKind::Error,
                           "Sorry, you\u00b4re not allowed to eliminate the whole filename!");
        }
        const qsizetype before = calls.size();
        page.setScript(c.script);
        EXPECT_EQ(script()->text(), c.result.script);
        EXPECT_EQ(page.script(), c.result.script);
        EXPECT_EQ(preview(), c.result.name);
        EXPECT_EQ(calls.size() - before, 1); // the shortened script is not computed again
        respond = nullptr;
    }
    EXPECT_EQ(answers.shown().size(), 4);
}

// A right-button press and move on the sample or the ruler drags a rule; dropped on the
// script, the rule is appended unless the script holds it already.
TEST_F(CleanupPageTest, ARightButtonDragAppendsTheRuleOfTheSampleOrTheRuler)
{
    page.setSamples({"01 - Song.mp3"});
    auto *ruler = child<CleanupRuler>("cleanupRuler");
    int drags = 0;
    page.setDragFunction([&](QDrag &drag) {
        ++drags;
        dropOn(script(), drag.mimeData());
    });
    struct Case {
        const char *what;
        bool fromRuler;
        int selectionStart; // -1: none
        int selectionLength;
        int pressedCharacter; // from 0
        const char *rule;
    };
    const Case cases[] = {
        {"selection on the sample", false, 5, 4, 6, "\"Song\"\"\":"},
        {"caret put by the press", false, -1, 0, 3, "4\"\":"},
        {"selection from the ruler", true, 2, 3, 0, "3-5\"\":"},
        {"caret from the ruler", true, -1, 0, 7, "1\"\":"},
    };
    QString expected = "z:";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        page.setScript("z:");
        sample()->setCursorPosition(0);
        if (c.selectionStart >= 0) {
            sample()->setSelection(c.selectionStart, c.selectionLength);
        }
        QWidget *source = c.fromRuler ? static_cast<QWidget *>(ruler) : sample();
        const QPoint at(sample()->characterX(c.pressedCharacter) + 1, source->height() / 2);
        QTest::mousePress(source, Qt::RightButton, {}, at);
        QTest::mouseMove(source, at + QPoint(0, QApplication::startDragDistance() + 2));
        QTest::mouseRelease(source, Qt::RightButton, {}, at);
        EXPECT_EQ(script()->text(), QString("z:") + c.rule);
        // The same rule again: the script stays, and the preview is computed all the same.
        const qsizetype before = calls.size();
        EXPECT_EQ(page.dragRule(c.fromRuler), c.rule);
        dropOn(script(), std::unique_ptr<QMimeData>(CleanupPage::ruleData(c.rule)).get());
        EXPECT_EQ(script()->text(), QString("z:") + c.rule);
        EXPECT_EQ(calls.size() - before, 1);
    }
    EXPECT_EQ(drags, 4);
    // A left-button press selects as ever and drags nothing.
    QTest::mousePress(sample(), Qt::LeftButton, {}, QPoint(sample()->characterX(1), 5));
    QTest::mouseMove(sample(), QPoint(sample()->characterX(1), 5 + 20));
    QTest::mouseRelease(sample(), Qt::LeftButton, {}, QPoint(sample()->characterX(1), 25));
    EXPECT_EQ(drags, 4);
    // Text from elsewhere is no rule: the field takes it as text, the page appends nothing.
    QMimeData text;
    text.setText("plain");
    page.setScript("z:");
    dropOn(script(), &text);
    EXPECT_TRUE(script()->text().contains("plain"));
    EXPECT_EQ(script()->text().size(), 7);
}

TEST_F(CleanupPageTest, TheScriptMenuAndTheButtonBesideTheField)
{
    page.setSamples({"abc.mp3"});
    auto *deleteLast = child<QPushButton>("deleteLastRule");
    struct Case {
        const char *item;
        QWidget *on;
        QString before;
        QString after;
    };
    const Case cases[] = {
        {"scriptDeleteLast", script(), "a:b\"c\":", "a:"},
        {"scriptDeleteLast", deleteLast, "a:b", "a:"},
        {"scriptDeleteLast", script(), "ab:", ""},
        {"scriptClean", script(), "a:b:", ""},
        {"scriptClean", deleteLast, "a:b:", ""},
        {"scriptCancel", script(), "a:b:", "a:b:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.before.toStdString());
        page.setScript(c.before);
        QStringList items;
        chooseFromMenu(c.item, &items);
        openContextMenu(c.on);
        EXPECT_EQ(items, (QStringList{"delete last", "clean", "cancel"}));
        EXPECT_EQ(script()->text(), c.after);
        EXPECT_EQ(preview(), "abc|" + c.after);
    }
    // The button's click is "delete last": the caret stands at the end of what is left.
    page.setScript("a:b:c:");
    script()->setCursorPosition(0);
    deleteLast->click();
    EXPECT_EQ(script()->text(), "a:b:");
    EXPECT_EQ(script()->cursorPosition(), 4);
}

TEST_F(CleanupPageTest, TheRulerMarksTheFirstAndTheLastSelectedPosition)
{
    page.setSamples({"01 - Song.mp3"});
    auto *ruler = child<CleanupRuler>("cleanupRuler");
    EXPECT_TRUE(ruler->markedPositions().isEmpty());
    EXPECT_TRUE(ruler->accessibleDescription().isEmpty());
    sample()->setSelection(2, 3);
    EXPECT_EQ(ruler->markedPositions(), (QList<int>{3, 5}));
    EXPECT_EQ(ruler->accessibleDescription(), "3-5");
    // Each marker stands over its character of the sample.
    const int width = QFontMetrics(sample()->font()).horizontalAdvance(QLatin1Char('0'));
    for (const int position : {3, 5}) {
        const int centre = ruler
                               ->mapFromGlobal(sample()->mapToGlobal(
                                   QPoint(sample()->characterX(position - 1), 0)))
                               .x() +
                           width / 2;
        EXPECT_NEAR(ruler->markerX(position), centre, 1) << position;
        EXPECT_GT(ruler->markerX(position), 0);
        EXPECT_LT(ruler->markerX(position), ruler->width());
    }
    EXPECT_NEAR(ruler->markerX(5) - ruler->markerX(3), 2 * width, 1);
    // A selection backwards marks the same; a single character twice.
    sample()->setSelection(5, -3);
    EXPECT_EQ(ruler->markedPositions(), (QList<int>{3, 5}));
    sample()->setSelection(0, 1);
    EXPECT_EQ(ruler->markedPositions(), (QList<int>{1, 1}));
    sample()->deselect();
    EXPECT_TRUE(ruler->markedPositions().isEmpty());
    EXPECT_TRUE(ruler->accessibleDescription().isEmpty());
}

TEST_F(CleanupPageTest, GoIsEnabledWhileFilesAreSelectedAndBothUndoButtonsTogether)
{
    auto *go = child<QPushButton>("cleanupGo");
    auto *undo = child<QPushButton>("cleanupUndo");
    auto *undoRight = child<QPushButton>("cleanupUndoRight");
    int goes = 0;
    int undos = 0;
    QObject::connect(&page, &CleanupPage::goClicked, [&] { ++goes; });
    QObject::connect(&page, &CleanupPage::undoClicked, [&] { ++undos; });
    EXPECT_FALSE(go->isEnabled());
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(undoRight->isEnabled());
    page.setSamples({"a.mp3"});
    EXPECT_TRUE(go->isEnabled());
    go->click();
    EXPECT_EQ(goes, 1);
    page.setUndoEnabled(true);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(undoRight->isEnabled());
    undo->click();
    undoRight->click();
    EXPECT_EQ(undos, 2);
    page.setUndoEnabled(false);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(undoRight->isEnabled());
    page.setSamples({});
    EXPECT_FALSE(go->isEnabled());
}

TEST(CleanupPageLanguageTest, TheCaptionsInGermanAndTheScriptMenuInEnglish)
{
    setLanguage(Language::German);
    const auto english = qScopeGuard([] { setLanguage(Language::English); });
    CleanupPage page;
    const auto text = [&](const char *name) {
        QWidget *w = page.findChild<QWidget *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        if (auto *box = qobject_cast<QGroupBox *>(w)) {
            return box->title();
        }
        auto *button = qobject_cast<QAbstractButton *>(w);
        return button ? button->text() : QString();
    };
    EXPECT_EQ(text("scriptGroup"), "Zeichen tauschen");
    EXPECT_EQ(text("replacementOptions"), "Tausch-Einstellungen");
    EXPECT_EQ(text("capitalizeFirst"), QString::fromUtf8("erstes Zeichen groß"));
    EXPECT_EQ(text("fromPosition"), "ab Position");
    EXPECT_EQ(text("afterFirstWords"), "ab 'x' erste Wörter");
    EXPECT_EQ(text("beforeLastWords"), "bis 'x' letzte Wörter");
    EXPECT_EQ(text("cleanupGo"), "&Start!");
    EXPECT_EQ(text("cleanupUndo"), QString::fromUtf8("&Rückg."));
    EXPECT_EQ(text("cleanupUndoRight"), QString::fromUtf8("Rückg."));
    EXPECT_EQ(page.findChild<QWidget *>("cleanupScript")->accessibleName(), "Bereinigungs-Script");
    QStringList items;
    chooseFromMenu("scriptCancel", &items);
    QWidget *field = page.findChild<QWidget *>("cleanupScript");
    openContextMenu(field);
    EXPECT_EQ(items, (QStringList{"delete last", "clean", "cancel"}));
}

// Every control has a name a screen reader can say.
TEST(CleanupPageAccessibilityTest, EveryControlHasAName)
{
    CleanupPage page;
    for (const QWidget *w : page.findChildren<QWidget *>()) {
        const bool ownField = !qobject_cast<const QSpinBox *>(w->parentWidget());
        if (ownField &&
            (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
             qobject_cast<const QSpinBox *>(w) || qobject_cast<const CleanupRuler *>(w))) {
            const auto *button = qobject_cast<const QAbstractButton *>(w);
            EXPECT_FALSE(w->objectName().isEmpty());
            EXPECT_TRUE(!w->accessibleName().isEmpty() || (button && !button->text().isEmpty()))
                << w->objectName().toStdString();
        }
    }
}

// The window: "&Go!" runs over the selected files in list order with the page's script and
// options, at the end the field shows the run's script and both "&Undo" buttons follow the
// journal; "&Undo" runs the undo.
TEST_F(MainWindowTest, CleanupGoAndUndoRunOverTheSelectedFiles)
{
    for (const char *name : {"c.mp3", "a.mp3", "b.mp3"}) {
        test::writeFile(music() + "/" + name, song(name));
    }
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    QList<CleanupInputs> runs;
    QStringList undos;
    bool journal = false;
    MainWindow::CleanupActions actions;
    actions.run = [&](const CleanupInputs &in, Interaction &, Progress &, Host &) {
        runs.append(in);
        journal = true;
        CleanupRunResult r;
        r.script = "shortened:";
        return r;
    };
    actions.undo = [&](const QString &workDir, Interaction &, Progress &, Host &) {
        undos.append(workDir);
        journal = false;
        return CleanupUndoResult{};
    };
    actions.undoAvailable = [&](const QString &) { return journal; };
    window.setCleanupActions(actions);

    auto *go = find<QPushButton>(window, "cleanupGo");
    auto *undo = find<QPushButton>(window, "cleanupUndo");
    auto *undoRight = find<QPushButton>(window, "cleanupUndoRight");
    auto *list = find<QListView>(window, "fileList");
    EXPECT_FALSE(go->isEnabled());
    EXPECT_FALSE(undo->isEnabled());
    QAbstractItemModel *model = list->model();
    ASSERT_EQ(model->rowCount(), 3);
    list->selectionModel()->select(model->index(2, 0), QItemSelectionModel::Select);
    list->selectionModel()->select(model->index(0, 0), QItemSelectionModel::Select);
    ASSERT_TRUE(go->isEnabled());
    find<QLineEdit>(window, "cleanupScript")->setText("x:y:"); // the samples keep their names
    find<QCheckBox>(window, "capitalizeFirst")->setChecked(false);
    go->click();

    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].paths,
              (QStringList{model->index(0, 0).data(FileListModel::PathRole).toString(),
                           model->index(2, 0).data(FileListModel::PathRole).toString()}));
    EXPECT_EQ(runs[0].script, "x:y:");
    EXPECT_FALSE(runs[0].options.capitalize);
    EXPECT_EQ(runs[0].workDir, locations().workDir);
    EXPECT_FALSE(runs[0].allFiles.has_value()); // the run asks about the other files itself
    EXPECT_EQ(find<QLineEdit>(window, "cleanupScript")->text(), "shortened:");
    // The lists were read again: the page's samples and "&Go!" follow what is selected now.
    EXPECT_EQ(go->isEnabled(), !list->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(undoRight->isEnabled());

    undoRight->click();
    EXPECT_EQ(undos, QStringList{locations().workDir});
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(undoRight->isEnabled());

    // A journal left by an earlier session is offered too.
    journal = true;
    window.setCleanupActions(actions);
    EXPECT_TRUE(undo->isEnabled());
    list->clearSelection();
    EXPECT_FALSE(go->isEnabled());
}

// The whole path on real files: the preview of the real engine, "&Go!" renames, the undo
// list outlives the window, and "&Undo" of the next session gives the names back.
TEST_F(MainWindowTest, CleanupRenamesTheSelectedFilesAndUndoesAfterARestart)
{
    for (const char *name : {"a_b.mp3", "c_d.mp3"}) {
        test::writeFile(music() + "/" + name, song(name));
    }
    {
        Zov windowZov(locations(), music());
        MainWindow &window = windowZov.window;
        auto *list = find<QListView>(window, "fileList");
        auto *go = find<QPushButton>(window, "cleanupGo");
        EXPECT_FALSE(find<QPushButton>(window, "cleanupUndo")->isEnabled());
        list->selectAll();
        find<QLineEdit>(window, "cleanupScript")->setText("_\" \":");
        EXPECT_EQ(find<QLineEdit>(window, "cleanupPreview")->text(), "A b");
        go->click();
        EXPECT_EQ(files(), (QStringList{"A b.mp3", "C d.mp3"}));
        EXPECT_TRUE(find<QPushButton>(window, "cleanupUndo")->isEnabled());
        EXPECT_TRUE(find<QPushButton>(window, "cleanupUndoRight")->isEnabled());
        // The list was read again and nothing is selected: nothing to clean.
        EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());
        EXPECT_FALSE(go->isEnabled());
        EXPECT_TRUE(find<QLineEdit>(window, "cleanupSample")->text().isEmpty());
        window.close();
    }
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    auto *undo = find<QPushButton>(window, "cleanupUndo");
    ASSERT_TRUE(undo->isEnabled());
    undo->click();
    EXPECT_EQ(files(), (QStringList{"a_b.mp3", "c_d.mp3"}));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(find<QPushButton>(window, "cleanupUndoRight")->isEnabled());
}

// The settings file keeps the cleanup options, not the script: after a restart the options
// are as they were left and the script field is empty, and no file ZOV keeps holds the script.
TEST_F(MainWindowTest, ARestartKeepsTheCleanupOptionsButNotTheScript)
{
    const QString script = "_\" \":Ablage:";
    {
        Zov windowZov(locations(), music());
        windowZov.window.show();
        find<QLineEdit>(windowZov.window, "cleanupScript")->setText(script);
        find<QCheckBox>(windowZov.window, "fromPosition")->setChecked(true);
        windowZov.window.close();
    }
    for (const QString &place : {locations().configDir, locations().workDir}) {
        QDirIterator it(place, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            EXPECT_FALSE(test::readFile(file).contains("Ablage")) << file.toStdString();
        }
    }
    Zov windowZov(locations(), music());
    windowZov.window.show();
    EXPECT_TRUE(find<QCheckBox>(windowZov.window, "fromPosition")->isChecked());
    EXPECT_EQ(find<QLineEdit>(windowZov.window, "cleanupScript")->text(), "");
}

} // namespace
} // namespace zov
