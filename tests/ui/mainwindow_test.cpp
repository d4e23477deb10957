#include "app/filelistmodel.h"
#include "app/session.h"
#include "app/zovini.h"
#include "platform/language.h"
#include "support/fixtures.h"
#include "support/testenvironment.h"
#include "ui/browserpanel.h"
#include "ui/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace zov {
namespace {

TEST_F(MainWindowTest, AFreshStartWritesTheDefaultSettingsFile)
{
    const Zov zov(locations(), music());
    const ZovIni ini(locations().configDir);
    EXPECT_EQ(ini.readLines(),
              ZovIni::defaultLines(Language::English, QGuiApplication::primaryScreen()->size()));
}

TEST_F(MainWindowTest, RenameFromThePageAndUndo)
{
    test::writeFile(music() + "/a.mp3", song("Sommer"));
    test::writeFile(music() + "/b.mp3", song("Winter"));
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    window.show();
    auto *go = find<QPushButton>(window, "renameGo");
    auto *undo = find<QPushButton>(window, "renameUndo");
    ASSERT_TRUE(go->isEnabled());
    EXPECT_FALSE(undo->isEnabled());
    QTest::mouseClick(go, Qt::LeftButton);
    EXPECT_EQ(files(),
              (QStringList{"Nordlicht - Gold - Sommer.mp3", "Nordlicht - Gold - Winter.mp3"}));
    ASSERT_TRUE(undo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(files(), (QStringList{"a.mp3", "b.mp3"}));
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(MainWindowTest, TheFilterKeepsItsStateAcrossALanguageSwitch)
{
    test::writeFile(music() + "/tagged.mp3", song("Sommer"));
    test::writeFile(music() + "/untagged.mp3", test::audioFrames(1));
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    auto *filter = find<QToolButton>(window, "filterButton");
    auto *list = find<QListView>(window, "fileList");
    EXPECT_EQ(filter->text(), "all");
    QTest::mouseClick(filter, Qt::LeftButton);
    QTest::mouseClick(filter, Qt::LeftButton);
    EXPECT_EQ(filter->text(), "untagged");
    ASSERT_EQ(list->model()->rowCount(), 1);

    find<QAction>(window, "languageGerman")->trigger();
    EXPECT_EQ(filter->text(), QString::fromUtf8("ohne Tag"));
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "untagged.mp3");
}

TEST_F(MainWindowTest, ASingleClickShowsTheLiveName)
{
    test::writeFile(music() + "/05 a.mp3", song("Sommer"));
    test::writeFile(music() + "/b.mp3", test::audioFrames(1));
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    window.show();
    auto *list = find<QListView>(window, "fileList");
    auto *status = find<QLabel>(window, "statusText");
    const auto click = [&](int row) {
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    };
    click(0);
    EXPECT_EQ(status->text(), "05 - Nordlicht - Gold - Sommer" + QString(13, ' '));
    // A setting changes: the view follows at once.
    QTest::mouseClick(find<QCheckBox>(window, "keepNumbers"), Qt::LeftButton);
    EXPECT_EQ(status->text(), "Nordlicht - Gold - Sommer" + QString(13, ' '));
    // Held down and moved, the text scrolls; a double click brings it back.
    const QPoint inside(status->width() / 2, status->height() / 2);
    QTest::mousePress(status, Qt::LeftButton, {}, inside);
    QTest::mouseMove(status, inside - QPoint(5, 0));
    EXPECT_EQ(status->text(), "ordlicht - Gold - Sommer" + QString(13, ' ') + "N");
    QTest::mouseMove(status, inside);
    QTest::mouseMove(status, inside + QPoint(5, 0));
    EXPECT_EQ(status->text(), " Nordlicht - Gold - Sommer" + QString(12, ' '));
    QTest::mouseRelease(status, Qt::LeftButton, {}, inside);
    QTest::mouseDClick(status, Qt::LeftButton, {}, inside);
    EXPECT_EQ(status->text(), "Nordlicht - Gold - Sommer" + QString(13, ' '));
    click(1);
    EXPECT_EQ(status->text(), "NoTag!");
    EXPECT_EQ(find<QLabel>(window, "selectionOrder")->text(), "Artist - Album - Title");
}

// A file whose name is not UTF-8 (code page 1252 from an old Windows disk) cannot stand in the
// file list; the status says how many there are and how to convert them, in either language,
// while no file is selected.
TEST_F(MainWindowTest, TheStatusNamesTheFileNamesThatAreNotUtf8)
{
    // QTemporaryDir cannot remove what no QString names: the test removes its files itself.
    QList<QByteArray> made;
    const auto removeMade = qScopeGuard([&made] {
        for (const QByteArray &path : std::as_const(made)) {
            ::unlink(path.constData());
        }
    });
    const auto rawFile = [this, &made](const QByteArray &name) {
        const QByteArray path = QFile::encodeName(music()) + '/' + name;
        made.append(path);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << path.constData();
        ::close(fd);
    };
    test::writeFile(music() + "/ok.mp3", song("Sommer"));
    rawFile("caf\xe9.mp3");
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    window.show();
    auto *list = find<QListView>(window, "fileList");
    auto *status = find<QLabel>(window, "statusText");
    const QString one =
        QString::fromUtf8("1 file name is not UTF-8: Properties → Convert file names to UTF-8");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == one; })) << status->text().toStdString();
    ASSERT_EQ(list->model()->rowCount(), 1);

    // A selection shows its count; without one the names left out are told again.
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
    EXPECT_EQ(status->text(), "1/1");
    list->selectionModel()->clearSelection();
    EXPECT_EQ(status->text(), one);

    find<QAction>(window, "languageGerman")->trigger();
    EXPECT_EQ(status->text(), QString::fromUtf8("1 Dateiname ist kein UTF-8: Eigenschaften → "
                                                "Dateinamen nach UTF-8 umwandeln"));

    // Another such name, and the list filled again, counts both.
    rawFile("\xc4rger \xfc.mp3");
    find<QAction>(window, "languageEnglish")->trigger();
    auto *browser = window.findChild<BrowserPanel *>();
    ASSERT_NE(browser, nullptr);
    browser->refresh();
    const QString two =
        QString::fromUtf8("2 file names are not UTF-8: Properties → Convert file names to UTF-8");
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == two; })) << status->text().toStdString();
    find<QAction>(window, "languageGerman")->trigger();
    EXPECT_EQ(status->text(), QString::fromUtf8("2 Dateinamen sind kein UTF-8: Eigenschaften → "
                                                "Dateinamen nach UTF-8 umwandeln"));
}

// Accepts the next message box that opens and keeps its text.
TEST_F(MainWindowTest, TheFocusCycleLetsGoOfTheCollectionAndFollowsARenamedDirectory)
{
    const QString album = music() + "/Album";
    QDir().mkpath(album);
    QDir().mkpath(music() + "/Other");
    test::writeFile(album + "/a.mp3", song("Sommer"));
    test::writeFile(album + "/b.mp3", song("Winter"));
    Zov windowZov(locations(), album);
    MainWindow &window = windowZov.window;
    window.show();
    auto *list = find<QListView>(window, "fileList");
    auto *label = find<QLabel>(window, "cycleLabel");
    list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);

    window.appDeactivate();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "DEACTIVATED");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(QDir::currentPath(), "/");
    EXPECT_EQ(test::readFile(locations().workDir + "/DIR.ZOV"), QByteArray("Album\nOther\n"));

    // Renamed in another program meanwhile: followed on return, the selection restored.
    ASSERT_TRUE(QDir().rename(album, music() + "/Album (2001)"));
    window.appOnActivate();
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->model()->index(0, 0).data(FileListModel::PathRole).toString(),
              music() + "/Album (2001)/a.mp3");
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_FALSE(QFile::exists(locations().workDir + "/DIR.ZOV"));

    // Renamed, and a second new sibling: ZOV cannot tell which one it is.
    window.appDeactivate();
    ASSERT_TRUE(QDir().rename(music() + "/Album (2001)", music() + "/Renamed"));
    QDir().mkpath(music() + "/New");
    QString shown;
    answerNextBox(&shown);
    window.appOnActivate();
    EXPECT_TRUE(shown.startsWith("It isn´t possible to assign old directory structure!"))
        << shown.toStdString();
    EXPECT_EQ(list->model()->rowCount(), 0); // one level back: the music directory
}

TEST_F(MainWindowTest, AMissingPlayerProgramIsReportedAndForgotten)
{
    ZovIni ini(locations().configDir);
    ASSERT_TRUE(ini.create(Language::English, QSize(1024, 768)));
    ASSERT_TRUE(ini.replaceLines({{12, "WinAmp=" + dir.filePath("gone/audacious")}}));
    QString shown;
    answerNextBox(&shown);
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8("WinAmp-directory doesn´t exist anymore!")))
        << shown.toStdString();
    EXPECT_EQ(ini.readLines()[11], "WinAmp=.");
    EXPECT_FALSE(find<QAction>(window, "playerPathAction")->isChecked());
    // Without a player its buttons are not shown; with one they are.
    for (const char *name : {"playButton", "pauseButton", "stopButton"}) {
        EXPECT_TRUE(find<QToolButton>(window, name)->isHidden()) << name;
    }
    const QString player = dir.filePath("audacious");
    test::writeFile(player, "");
    ASSERT_TRUE(ini.replaceLines({{12, "WinAmp=" + player}}));
    Zov withPlayerZov(locations(), music());
    MainWindow &withPlayer = withPlayerZov.window;
    for (const char *name : {"playButton", "pauseButton", "stopButton"}) {
        EXPECT_FALSE(find<QToolButton>(withPlayer, name)->isHidden()) << name;
    }
}

// With no directory to show from ZOV.INI (a fresh start writes "/" there, meaning none), or
// with one that is gone, the window shows the user's music directory and its files; the
// message names the directory shown instead.
TEST_F(MainWindowTest, AStartWithoutALastDirectoryShowsTheMusicDirectory)
{
    const QString home = dir.filePath("home");
    const test::ScopedHome scopedHome(home);
    const QString songs = home + "/Music";
    ASSERT_TRUE(QDir().mkpath(songs));
    test::writeFile(songs + "/a.mp3", song("Sommer"));
    {
        SCOPED_TRACE("a fresh start");
        const Zov zov(locations());
        EXPECT_EQ(zov.window.findChild<BrowserPanel *>()->directory(), songs);
        EXPECT_EQ(zov.window.findChild<BrowserPanel *>()->listedNames(), QStringList{"a.mp3"});
    }
    ZovIni ini(locations().configDir);
    ASSERT_TRUE(ini.replaceLines({{13, "LastDir=" + dir.filePath("gone")}}));
    QString shown;
    answerNextBox(&shown);
    const Zov zov(locations());
    EXPECT_TRUE(shown.startsWith("ZOV will use " + songs + " as startup directory!"))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(dir.filePath("gone")));
    EXPECT_EQ(zov.window.findChild<BrowserPanel *>()->directory(), songs);

    // Without a music directory, the home directory.
    ASSERT_TRUE(QDir(songs).removeRecursively());
    ASSERT_TRUE(ini.replaceLines({{13, "LastDir=/"}}));
    const Zov withoutMusic(locations());
    EXPECT_EQ(withoutMusic.window.findChild<BrowserPanel *>()->directory(), home);
}

TEST_F(MainWindowTest, TheShellEntryFollowsTheLanguage)
{
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    const QString applications = dir.filePath("data/applications");
    find<QAction>(window, "shellRegistrationAction")->trigger();
    EXPECT_TRUE(QFile::exists(applications + "/zov-open-directory-en.desktop"));
    find<QAction>(window, "languageGerman")->trigger();
    EXPECT_FALSE(QFile::exists(applications + "/zov-open-directory-en.desktop"));
    EXPECT_TRUE(QFile::exists(applications + "/zov-open-directory-de.desktop"));
    find<QAction>(window, "shellRegistrationAction")->trigger();
    EXPECT_TRUE(QDir(applications).entryList(QDir::Files).isEmpty());
}

// The project has no web site: "Homepage" opens the README that comes with the program.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

TEST_F(MainWindowTest, HomepageOpensTheReadme)
{
    Zov windowZov(locations(), music());
    OpenedUrls opened;
    QDesktopServices::setUrlHandler("file", &opened, "open");
    find<QAction>(windowZov.window, "homepageAction")->trigger();
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_TRUE(opened.urls[0].toLocalFile().endsWith("/README.md"))
        << opened.urls[0].toString().toStdString();
    EXPECT_TRUE(QFileInfo(opened.urls[0].toLocalFile()).isFile());
}

TEST_F(MainWindowTest, TheTreeShowsTheDirectoryShown)
{
    const QString deep = music() + "/a/b/c";
    QDir().mkpath(deep);
    Zov windowZov(locations(), deep);
    MainWindow &window = windowZov.window;
    window.show();
    auto *tree = find<QTreeView>(window, "directoryList");
    auto *model = qobject_cast<QFileSystemModel *>(tree->model());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return model->filePath(tree->currentIndex()) == deep; }, 10000))
        << model->filePath(tree->currentIndex()).toStdString();
    // ... and scrolls it into view, however far down the tree it lies.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())); },
        5000));
}

TEST_F(MainWindowTest, AFileOnTheCommandLineIsShownSelected)
{
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3"}) {
        test::writeFile(music() + "/" + name, song(name));
    }
    Zov windowZov(locations(), music() + "/b.mp3");
    MainWindow &window = windowZov.window;
    auto *list = find<QListView>(window, "fileList");
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].data().toString(), "b.mp3");
    EXPECT_EQ(find<QLineEdit>(window, "cleanupSample")->text(), "b");
}

TEST_F(MainWindowTest, TheCleanupOptionsComeFromTheSettingsFileAndGoBackToIt)
{
    ZovIni ini(locations().configDir);
    ASSERT_TRUE(ini.create(Language::English, QSize(1024, 768)));
    ASSERT_TRUE(ini.replaceLines({{18, "clean2a=true"}, {19, "clean2b=7"}, {23, "clean4b=3"}}));
    {
        Zov windowZov(locations(), music());
        MainWindow &window = windowZov.window;
        auto *capitalize = find<QCheckBox>(window, "capitalizeFirst");
        auto *from = find<QCheckBox>(window, "fromPosition");
        EXPECT_TRUE(capitalize->isChecked());
        EXPECT_TRUE(from->isChecked());
        EXPECT_EQ(find<QSpinBox>(window, "fromPositionCount")->value(), 7);
        EXPECT_EQ(find<QSpinBox>(window, "beforeLastWordsCount")->value(), 3);
        // A return to the window reloads the file: a change not saved yet goes.
        from->setChecked(false);
        window.appDeactivate();
        window.appOnActivate();
        EXPECT_TRUE(from->isChecked());
        // What the page shows at the end is saved.
        capitalize->setChecked(false);
        find<QSpinBox>(window, "afterFirstWordsCount")->setValue(12);
        window.close();
    }
    const QStringList lines = ini.readLines();
    EXPECT_EQ(lines.mid(16, 7),
              (QStringList{"Clean1=false", "Clean2a=true", "Clean2b=7", "Clean3a=false",
                           "Clean3b=12", "Clean4a=false", "Clean4b=3"}));
}

TEST_F(MainWindowTest, ThePatternAndThePlaceholdersOfPage2FollowTheLanguage)
{
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    auto *pattern = find<QLineEdit>(window, "extractionPattern");
    auto *title = find<QLineEdit>(window, "fixedTitle");
    auto *artist = find<QLineEdit>(window, "fixedArtist");
    auto *year = find<QLineEdit>(window, "fixedYear");
    auto *tokenTitle = find<QPushButton>(window, "tokenTitle");
    EXPECT_EQ(title->text(), "title");
    EXPECT_EQ(year->text(), "year");
    EXPECT_EQ(pattern->text(), "title - artist - album - comment");

    // Each token button adds its token, and takes it out again on the next press.
    QTest::mouseClick(tokenTitle, Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(window, "tokenArtist"), Qt::LeftButton);
    EXPECT_EQ(pattern->text(), "title - artist - ");
    QTest::mouseClick(tokenTitle, Qt::LeftButton);
    EXPECT_EQ(pattern->text(), "artist - ");

    // A field enabled and typed into keeps its text; placeholders change language.
    EXPECT_FALSE(artist->isEnabled());
    find<QCheckBox>(window, "fixedArtistOn")->setChecked(true);
    EXPECT_TRUE(artist->isEnabled());
    artist->setText("Heino");
    find<QAction>(window, "languageGerman")->trigger();
    EXPECT_EQ(title->text(), "Titel");
    EXPECT_EQ(year->text(), "Jahr");
    EXPECT_EQ(artist->text(), "Heino");
    // The pattern starts again, its buttons too.
    EXPECT_EQ(pattern->text(), "Titel - Interpret - Album - Kommentar");
    QTest::mouseClick(tokenTitle, Qt::LeftButton);
    EXPECT_EQ(pattern->text(), "Titel - ");
    find<QAction>(window, "languageEnglish")->trigger();
    EXPECT_EQ(title->text(), "title");
    EXPECT_EQ(artist->text(), "Heino");

    // "file" and "system" exclude each other and clear the year; typing one clears both.
    auto *file = find<QRadioButton>(window, "yearFromFile");
    auto *system = find<QRadioButton>(window, "yearFromSystem");
    EXPECT_TRUE(file->isChecked());
    find<QCheckBox>(window, "fixedYearOn")->setChecked(true);
    system->click();
    EXPECT_TRUE(system->isChecked());
    EXPECT_FALSE(file->isChecked());
    EXPECT_TRUE(year->text().isEmpty());
    QTest::keyClicks(year, "1999");
    EXPECT_FALSE(system->isChecked());
    EXPECT_FALSE(file->isChecked());
    EXPECT_EQ(year->text(), "1999");
}

TEST_F(MainWindowTest, ShortcutsFollowTheLanguage)
{
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    auto *userDirectories = find<QAction>(window, "userDirectoriesAction");
    auto *structure = find<QAction>(window, "directoryStructureAction");
    EXPECT_EQ(userDirectories->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    EXPECT_EQ(structure->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    find<QAction>(window, "languageGerman")->trigger();
    EXPECT_EQ(userDirectories->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(structure->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    // Hidden items keep their shortcuts working.
    for (const char *name :
         {"sizeIncrease", "refreshAction", "selectAllAction", "invertSelectionAction"}) {
        QAction *a = find<QAction>(window, name);
        EXPECT_TRUE(window.actions().contains(a)) << name;
        EXPECT_TRUE(a->isEnabled() && a->isVisible()) << name;
    }
    for (QAction *a : window.findChildren<QAction *>()) {
        EXPECT_NE(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U))
            << a->objectName().toStdString();
    }
}

// Every stop of the Tab key in the main window is a control the user sees take the focus:
// shown, enabled, inside the window and drawn otherwise with the focus than without it (an
// empty file list too), on every page, in German at 1024 by 768.
TEST_F(MainWindowTest, EveryTabStopShowsTheFocus)
{
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    find<QAction>(window, "languageGerman")->trigger();
    window.resize(1024, 740);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *tabs = find<QTabWidget>(window, "pages");
    auto *list = find<QListView>(window, "fileList");
    for (const bool withFiles : {false, true}) {
        if (withFiles) {
            test::writeFile(music() + "/a.mp3", song("Sommer"));
            find<QAction>(window, "refreshAction")->trigger();
            ASSERT_EQ(list->model()->rowCount(), 1);
        }
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(QString("page %1, %2").arg(page).arg(withFiles ? "files" : "no files")
                             .toStdString());
            tabs->setCurrentIndex(page);
            // From the stop before the file list, reached by a key as a keyboard user does
            // (the style draws the focus after a key has moved it).
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Backtab);
            QWidget *start = QApplication::focusWidget();
            ASSERT_NE(start, list);
            QStringList stops;
            for (int i = 0; i < 100; ++i) {
                QWidget *focused = QApplication::focusWidget();
                ASSERT_NE(focused, nullptr);
                const QString name = focused->objectName();
                stops << name;
                EXPECT_TRUE(focused->isVisible() && focused->isEnabled()) << name.toStdString();
                const QRect inWindow(focused->mapTo(&window, QPoint()), focused->size());
                EXPECT_TRUE(window.rect().contains(inWindow) && !focused->visibleRegion().isEmpty())
                    << name.toStdString();
                const QImage withFocus = focused->grab().toImage();
                QTest::keyClick(focused, Qt::Key_Tab);
                EXPECT_NE(QApplication::focusWidget(), focused) << name.toStdString();
                EXPECT_NE(focused->grab().toImage(), withFocus)
                    << name.toStdString() << " does not show the focus";
                if (QApplication::focusWidget() == start) {
                    break;
                }
            }
            EXPECT_EQ(QApplication::focusWidget(), start) << stops.join(' ').toStdString();
            for (const char *stop : {"fileList", "qt_tabwidget_tabbar", "directoryList"}) {
                EXPECT_TRUE(stops.contains(stop)) << stop << ": " << stops.join(' ').toStdString();
            }
        }
    }
}

// The file list and the cleanup page's views share one fixed-pitch font, one that tells "l"
// from "1".
TEST_F(MainWindowTest, TheFixedPitchViewsShareOneFont)
{
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    for (const char *name : {"fileList", "cleanupSample", "cleanupPreview"}) {
        const QFont font = find<QWidget>(window, name)->font();
        EXPECT_EQ(font.family(), "DejaVu Sans Mono") << name;
        EXPECT_TRUE(QFontInfo(font).fixedPitch()) << name;
    }
}

TEST_F(MainWindowTest, ASecondInstanceEnds)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
    env.insert("ZOV_CONFIG_DIR", locations().configDir);
    env.insert("ZOV_WORK_DIR", locations().workDir);
    QDir().mkpath(dir.filePath("runtime"));
    QFile::setPermissions(dir.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(ZOV_GUI_PATH, {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFile::exists(dir.filePath("runtime/ZOV.lock")); }, 20000));

    // Started from the shell entry (with arguments): it ends at once and says nothing.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(ZOV_GUI_PATH, {"-open", music()});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

} // namespace
} // namespace zov

#include "mainwindow_test.moc"

namespace zov {
namespace {

// The place of a widget in its window.
QRect placeIn(const QWidget &window, const QWidget *w)
{
    return {w->mapTo(&window, QPoint()), w->size()};
}

TEST_F(MainWindowTest, TheRenameCommandsKeepTheirPlaces)
{
    // A font large enough that some captions need more than a button's smallest width.
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSizeF(13);
    QApplication::setFont(large);
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    test::writeFile(music() + "/a.mp3", song("Sommer"));
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const char *const commands[] = {"renameGo", "renamePreview", "renameUndo"};
    const auto places = [&] {
        QList<QRect> out;
        for (const char *name : commands) {
            out << placeIn(window, find<QPushButton>(window, name));
        }
        return out;
    };
    const QList<QRect> start = places();
    const struct {
        const char *step;
        std::function<void()> act;
    } steps[] = {
        {"German", [&] { find<QAction>(window, "languageGerman")->trigger(); }},
        {"Joliet", [&] { find<QCheckBox>(window, "jolietFiles")->setChecked(true); }},
        {"English", [&] { find<QAction>(window, "languageEnglish")->trigger(); }},
        {"Joliet off", [&] { find<QCheckBox>(window, "jolietFiles")->setChecked(false); }},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(places(), start);
    }
    // The steps did what they say.
    find<QCheckBox>(window, "jolietFiles")->setChecked(true);
    EXPECT_TRUE(find<QLabel>(window, "selectionOrder")->text().endsWith("(Joliet)"));
    EXPECT_EQ(places(), start);
}

// Both progress bars are empty once a batch has ended, whichever it was.
TEST_F(MainWindowTest, TheProgressBarsAreEmptyAfterEveryBatch)
{
    for (const char *name : {"a_x.mp3", "b_x.mp3", "c_x.mp3"}) {
        test::writeFile(music() + "/" + name, song(name));
    }
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    window.show();
    auto *files = find<QProgressBar>(window, "fileProgress");
    auto *directories = find<QProgressBar>(window, "directoryProgress");
    auto *list = find<QListView>(window, "fileList");
    const struct {
        const char *batch;
        std::function<void()> run;
    } batches[] = {
        {"cleanup",
         [&] {
             list->selectAll();
             find<QLineEdit>(window, "cleanupScript")->setText("_x:");
             find<QPushButton>(window, "cleanupGo")->click();
         }},
        {"rename", [&] { find<QPushButton>(window, "renameGo")->click(); }},
        {"undo", [&] { find<QPushButton>(window, "renameUndo")->click(); }},
    };
    for (const auto &b : batches) {
        SCOPED_TRACE(b.batch);
        const QStringList before = this->files();
        b.run();
        EXPECT_NE(this->files(), before) << "the batch ran";
        EXPECT_LE(files->value(), files->minimum());
        EXPECT_LE(directories->value(), directories->minimum());
    }
}

} // namespace
} // namespace zov
