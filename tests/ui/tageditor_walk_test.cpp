// The tag editor as the main window opens it over its selection, with the window's own save:
// the Alt keys of its commands from every kind of field in both languages, the year of four
// NULs, and the genre of a file without a tag. Written tags are read back from the disk, by
// ZOV's reader and by exiftool.

#include "support/oracles.h"
#include "tag/tagreader.h"
#include "tag/tailformat.h"
#include "ui/tageditorfixture.h"
#include "ui/windowfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QListView>
#include <QPushButton>

namespace zov {
namespace {

// Walks the window's selection in its editor: each step runs when the editor has been shown
// for the next file, and must close it.
class EditorWalkTest : public MainWindowTest {
protected:
    using Step = std::function<void()>;

    void openWindow(const QString &directory)
    {
        zov = std::make_unique<Zov>(locations(), directory);
        zov->window.show();
        editor = find<TagEditorDialog>(zov->window, "tagEditorDialog");
        ASSERT_NE(editor, nullptr);
        editor->installEventFilter(&shown);
        shown.onShow = [this] {
            QTimer::singleShot(0, editor, [this] {
                if (steps.empty()) {
                    ADD_FAILURE() << "the editor opened once more than expected";
                    press("exitButton");
                    return;
                }
                const Step step = steps.front();
                steps.pop_front();
                editor->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
                step();
            });
        };
    }
    // Selects the files named (every file without names) and presses "&ID3Tag"; returns when
    // the walk has ended.
    void walkAll(const QStringList &names = {})
    {
        auto *list = find<QListView>(zov->window, "fileList");
        if (names.isEmpty()) {
            list->selectAll();
        } else {
            list->clearSelection();
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex index = list->model()->index(row, 0);
                if (names.contains(index.data().toString())) {
                    list->selectionModel()->select(index, QItemSelectionModel::Select);
                }
            }
        }
        auto *button = find<QAbstractButton>(zov->window, "editTagButton");
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps were not taken";
        steps.clear();
    }

    template <typename T = QWidget> T *child(const char *name)
    {
        T *found = editor->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit *field(const char *name) { return child<QLineEdit>(name); }
    QComboBox *genreList() { return child<QComboBox>("genreList"); }
    void press(const char *name)
    {
        QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton);
    }
    // What every field shows: the name, the five texts, the track and the genre.
    std::string shownTexts()
    {
        QStringList texts;
        for (const char *name : {"nameField", "titleField", "artistField", "albumField",
                                 "commentField", "yearField"}) {
            texts += field(name)->text();
        }
        texts += child<QSpinBox>("trackField")->text();
        texts += genreList()->currentText();
        return texts.join(QLatin1String(" | ")).toStdString();
    }

    std::unique_ptr<Zov> zov;
    TagEditorDialog *editor = nullptr;
    ShowFilter shown;
    std::deque<Step> steps;
};

TagInfo readTag(const QString &path)
{
    test::ScriptedAnswerer ui;
    return get_id3tag(path, ui);
}

// exiftool's reading of the file's ID3v1 tag, its genre as a number.
QJsonObject exiftoolId3v1(const QString &path)
{
    const auto r = test::runTool(QStringLiteral("exiftool"),
                                 {QStringLiteral("-j"), QStringLiteral("-n"), QStringLiteral("-G1"),
                                  QStringLiteral("-ID3v1:all"), path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out).array().first().toObject();
}

// The tag bytes of the file, its last 128.
QByteArray tagBytes(const QString &path)
{
    return test::readFile(path).right(128);
}

// --- The year of four NULs ----------------------------------------------------------------

// A year of four NUL bytes shows as an empty field that takes a typed year; a Save that leaves
// the year alone keeps the four NULs on disk.
TEST_F(EditorWalkTest, AYearOfFourNulsShowsEmptyTakesATypedYearAndStaysWhenUntouched)
{
    const auto withNulYear = [](const QByteArray &title) {
        test::RawTag t = tag(title);
        t.year = QByteArray(4, '\0');
        return songWith(t);
    };
    const QString a = test::writeFile(music() + "/a.mp3", withNulYear("Sommer"));
    const QString b = test::writeFile(music() + "/b.mp3", withNulYear("Herbst"));
    const QByteArray audio = test::readFile(b).chopped(128);
    ASSERT_EQ(tagBytes(b).mid(tail::kYear.offset, 4), QByteArray(4, '\0'));
    openWindow(music());
    steps.push_back([this] {
        QLineEdit *year = field("yearField");
        EXPECT_EQ(year->text(), "");
        year->setFocus();
        QTest::keyClicks(year, "1999");
        EXPECT_EQ(year->text(), "1999");
        press("saveButton");
    });
    steps.push_back([this] {
        EXPECT_EQ(field("yearField")->text(), "");
        QLineEdit *title = field("titleField");
        title->setFocus();
        title->selectAll();
        QTest::keyClicks(title, "Winter");
        press("saveButton");
    });
    walkAll();

    EXPECT_EQ(readTag(a).year, "1999");
    EXPECT_EQ(readTag(b).title, "Winter");
    EXPECT_EQ(tagBytes(b).mid(tail::kYear.offset, 4), QByteArray(4, '\0'));
    EXPECT_EQ(test::readFile(b).chopped(128), audio);
    ZOV_REQUIRE_TOOL("exiftool");
    EXPECT_EQ(exiftoolId3v1(a).value("ID3v1:Year").toVariant().toString(), "1999");
    const QJsonObject other = exiftoolId3v1(b);
    EXPECT_EQ(other.value("ID3v1:Title").toString().trimmed(), "Winter");
    EXPECT_EQ(other.value("ID3v1:Artist").toString().trimmed(), "Nordlicht");
}

// --- The genre of a file without a tag ----------------------------------------------------

// No genre is selected for the first untagged file of a walk, and a Save writes 255 (none);
// the genre the user picks then stays for the untagged files after it in the same walk. A new
// walk starts without a genre again.
TEST_F(EditorWalkTest, AFileWithoutTagGetsNoGenreNobodyChose)
{
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}) {
        test::writeFile(music() + "/" + name, test::audioFrames(2));
    }
    openWindow(music());
    const auto typeTitleAndSave = [this](const char *title) {
        QLineEdit *field = this->field("titleField");
        field->setFocus();
        QTest::keyClicks(field, title);
        press("saveButton");
    };
    steps.push_back([&, this] {
        EXPECT_EQ(genreList()->currentIndex(), -1);
        EXPECT_EQ(genreList()->currentText(), "");
        typeTitleAndSave("Sommer");
    });
    steps.push_back([&, this] {
        EXPECT_EQ(genreList()->currentIndex(), -1); // 255 has no name either
        genreList()->setCurrentIndex(genreList()->findText("Jazz"));
        typeTitleAndSave("Herbst");
    });
    steps.push_back([&, this] {
        EXPECT_EQ(genreList()->currentText(), "Jazz"); // carried within the walk
        typeTitleAndSave("Winter");
    });
    walkAll({"a.mp3", "b.mp3", "c.mp3"});
    steps.push_back([&, this] {
        EXPECT_EQ(genreList()->currentIndex(), -1);
        typeTitleAndSave("Lenz");
    });
    walkAll({"d.mp3"});

    const std::pair<const char *, int> expected[] = {
        {"a.mp3", 255}, {"b.mp3", 8}, {"c.mp3", 8}, {"d.mp3", 255}};
    for (const auto &[name, genre] : expected) {
        const QString path = music() + "/" + name;
        EXPECT_EQ(int(readTag(path).genre), genre) << name;
        EXPECT_EQ(quint8(tagBytes(path).back()), genre) << name;
    }
    ZOV_REQUIRE_TOOL("exiftool");
    for (const auto &[name, genre] : expected) {
        const QJsonObject o = exiftoolId3v1(music() + "/" + name);
        EXPECT_EQ(o.value("ID3v1:Genre").toInt(-1), genre) << name;
    }
    EXPECT_EQ(exiftoolId3v1(music() + "/a.mp3").value("ID3v1:Title").toString().trimmed(),
              "Sommer");
}

// --- The keys of the commands -------------------------------------------------------------

// A command's key: Alt with the letter its caption marks, and the text a keyboard sends with
// that letter.
struct CommandKey {
    const char *button;
    Qt::Key key;
    const char *text; // UTF-8
};

struct LanguageKeys {
    const char *name;
    Language language;
    QList<CommandKey> commands;
};

void PrintTo(const LanguageKeys &keys, std::ostream *out)
{
    *out << keys.name;
}

const LanguageKeys kEnglish{"English",
                            Language::English,
                            {{"undoNameButton", Qt::Key_U, "u"},
                             {"saveButton", Qt::Key_S, "s"},
                             {"saveCopyButton", Qt::Key_O, "o"},
                             {"skipButton", Qt::Key_K, "k"},
                             {"exitButton", Qt::Key_X, "x"},
                             {"helpButton", Qt::Key_H, "h"},
                             {"directoryNamesButton", Qt::Key_G, "g"},
                             {"samplerBox", Qt::Key_M, "m"}}};
const LanguageKeys kGerman{"German",
                           Language::German,
                           {{"undoNameButton", Qt::Key_R, "r"},
                            {"saveButton", Qt::Key_S, "s"},
                            {"saveCopyButton", Qt::Key_O, "o"},
                            {"skipButton", Qt::Key_Udiaeresis, "\xc3\xbc"},
                            {"exitButton", Qt::Key_N, "n"},
                            {"helpButton", Qt::Key_H, "h"},
                            {"directoryNamesButton", Qt::Key_L, "l"},
                            {"samplerBox", Qt::Key_M, "m"}}};

// The widgets the focus can be in when a key is pressed: the name field, the text fields, the
// track spin box, the genre list, the check box and a button.
const char *const kFocusTargets[] = {
    "nameField", "titleField", "artistField", "albumField", "commentField",
    "yearField", "trackField", "genreList",   "samplerBox", "storeClipboardButton"};

// Letters that no caption marks, in either language.
const CommandKey kUnmarked[] = {{"", Qt::Key_Q, "q"}, {"", Qt::Key_A, "a"}, {"", Qt::Key_Z, "z"}};

class EditorKeysTest : public EditorWalkTest, public ::testing::WithParamInterface<LanguageKeys> {
protected:
    void SetUp() override
    {
        EditorWalkTest::SetUp();
        platte = music() + "/Band/Platte";
        QDir().mkpath(platte);
        writeSongs();
        openWindow(platte);
        if (GetParam().language == Language::German) {
            find<QAction>(zov->window, "languageGerman")->trigger();
        }
    }
    void writeSongs()
    {
        test::writeFile(a(), songWith(tag("Sommer")));
        test::RawTag second = tag("Herbst", "Other");
        second.comment = "second";
        test::writeFile(b(), songWith(second));
    }
    QString a() const { return platte + "/a.mp3"; }
    QString b() const { return platte + "/b.mp3"; }

    const CommandKey &command(const char *button) const
    {
        for (const CommandKey &k : GetParam().commands) {
            if (qstrcmp(k.button, button) == 0) {
                return k;
            }
        }
        ADD_FAILURE() << "no key for " << button;
        return GetParam().commands.front();
    }
    // Alt and the key, pressed and released on the widget that has the focus, as a keyboard
    // sends them.
    static void altKey(const CommandKey &k)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::sendKeyEvent(QTest::Click, focus, k.key, QString::fromUtf8(k.text), Qt::AltModifier);
    }
    // The editor closes for this file; a key that failed to close it is reported and the
    // mouse closes it, so that the walk ends.
    void expectClosed(const char *what)
    {
        if (!QTest::qWaitFor([this] { return !editor->isVisible(); })) {
            ADD_FAILURE() << what << " left the editor open";
            press("exitButton");
        }
    }
    void exitWithKey()
    {
        altKey(command("exitButton"));
        expectClosed("the key of Exit");
    }

    QString platte;
};

// Each command's key, pressed with the focus in each kind of widget, does the command and
// types nothing into any field; after Skip, Save and "Save and copy" the next file's editor
// closes with the key of Exit from the field the focus comes back to.
TEST_P(EditorKeysTest, EveryCommandKeyWorksFromEveryFieldAndTypesNothing)
{
    const QByteArray originalA = test::readFile(a());
    const QByteArray originalB = test::readFile(b());
    for (const CommandKey &k : GetParam().commands) {
        for (const char *target : kFocusTargets) {
            SCOPED_TRACE(std::string(k.button) + " from " + target);
            writeSongs();
            const QString command = QLatin1String(k.button);
            const bool saves = command == "saveButton" || command == "saveCopyButton";
            const bool movesOn = saves || command == "skipButton";
            steps.push_back([&, saves, command] {
                QWidget *focus = child(target);
                if (command == "undoNameButton") {
                    field("nameField")->setFocus();
                    QTest::keyClicks(field("nameField"), "2");
                    ASSERT_TRUE(child("undoNameButton")->isEnabled());
                }
                if (saves) {
                    field("titleField")->setText("Saved");
                }
                focus->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), focus);
                const std::string before = shownTexts();
                altKey(k);
                EXPECT_EQ(shownTexts(), before) << "the key reached a field as text";
                if (command == "undoNameButton") {
                    EXPECT_TRUE(QTest::qWaitFor([&] { return field("nameField")->text() == "a"; }));
                    EXPECT_FALSE(child("undoNameButton")->isEnabled());
                } else if (command == "helpButton") {
                    QWidget *help = nullptr;
                    EXPECT_TRUE(QTest::qWaitFor([&] {
                        for (QWidget *w : QApplication::topLevelWidgets()) {
                            if (w->objectName() == "helpWindow" && w->isVisible()) {
                                help = w;
                            }
                        }
                        return help != nullptr;
                    }));
                    if (help) {
                        help->close();
                    }
                    editor->activateWindow();
                    EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
                } else if (command == "directoryNamesButton") {
                    EXPECT_TRUE(
                        QTest::qWaitFor([&] { return field("albumField")->text() == "Platte"; }));
                    EXPECT_EQ(field("artistField")->text(), "Band");
                } else if (command == "samplerBox") {
                    EXPECT_TRUE(QTest::qWaitFor(
                        [&] { return child<QCheckBox>("samplerBox")->isChecked(); }));
                }
                if (command == "exitButton" || movesOn) {
                    expectClosed("the command's key");
                } else {
                    exitWithKey();
                }
            });
            if (movesOn) {
                steps.push_back([&, command] {
                    EXPECT_EQ(child<QLabel>("positionStatus")->text(), "2/2");
                    EXPECT_EQ(field("titleField")->text(), "Herbst");
                    // Copy mode carries the artist over the second file's own.
                    EXPECT_EQ(field("artistField")->text(),
                              command == "saveCopyButton" ? "Nordlicht" : "Other");
                    exitWithKey();
                });
            }
            walkAll();
            if (saves) {
                const TagInfo written = readTag(a());
                EXPECT_EQ(written.title, "Saved");
                EXPECT_EQ(written.artist, "Nordlicht");
                EXPECT_EQ(written.comment, "first");
            } else {
                EXPECT_EQ(test::readFile(a()), originalA);
            }
            EXPECT_EQ(test::readFile(b()), originalB);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// A key no command takes just now (Undo while the name is unchanged, letters no caption marks)
// types nothing, moves no genre and leaves the editor open. Every caption's marked letter is
// the key of its command.
TEST_P(EditorKeysTest, KeysOfNoCommandTypeNothing)
{
    for (const char *target : kFocusTargets) {
        SCOPED_TRACE(target);
        steps.push_back([&] {
            for (const CommandKey &k : GetParam().commands) {
                const auto *button = child<QAbstractButton>(k.button);
                const QKeySequence key(QKeyCombination(Qt::AltModifier, k.key));
                EXPECT_EQ(QKeySequence::mnemonic(button->text()), key)
                    << button->text().toStdString();
                EXPECT_EQ(button->shortcut(), key) << button->text().toStdString();
            }
            QWidget *focus = child(target);
            focus->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), focus);
            ASSERT_FALSE(child("undoNameButton")->isEnabled());
            const std::string before = shownTexts();
            EXPECT_TRUE(before.ends_with(" | Rock")) << before;
            altKey(command("undoNameButton"));
            for (const CommandKey &k : kUnmarked) {
                altKey(k);
            }
            EXPECT_EQ(shownTexts(), before);
            EXPECT_EQ(QApplication::focusWidget(), focus);
            EXPECT_TRUE(editor->isVisible());
            exitWithKey();
        });
        walkAll();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EditorKeysTest, ::testing::Values(kEnglish, kGerman),
                         [](const auto &p) { return std::string(p.param.name); });

} // namespace
} // namespace zov
