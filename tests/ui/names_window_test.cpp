// "Convert file names to UTF-8" and "Undo the last conversion" of the Properties menu, on a
// real directory with a name in code page 1252.
#include "windowfixture.h"

#include "platform/workfilenames.h"
#include "rename/nameconversion.h"

#include <QAction>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace zov {
namespace {

// The names of the directory as the file system gives them, "." and ".." left out.
QList<QByteArray> rawNames(const QString &dir)
{
    QList<QByteArray> names;
    DIR *d = ::opendir(QFile::encodeName(dir).constData());
    if (d == nullptr) {
        return names;
    }
    while (const dirent *e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..") {
            names << name;
        }
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

QStringList shownNames(QListView *list)
{
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        names << list->model()->index(row, 0).data().toString();
    }
    return names;
}

QAction *propertiesItem(QWidget &window, const char *name)
{
    QAction *action = window.findChild<QAction *>(QLatin1String(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

TEST_F(MainWindowTest, ConvertFileNamesRenamesTheDirectoryShownAndUndoGivesTheBytesBack)
{
    // QTemporaryDir cannot reach names that are not UTF-8.
    const auto removeMusic = qScopeGuard(
        [this] { std::filesystem::remove_all(QFile::encodeName(music()).toStdString()); });
    const QByteArray odd = QFile::encodeName(music()) + "/caf\xe9.mp3";
    const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray bytes = song("café");
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
    QDir().mkpath(music() + "/below");
    const QByteArray deeper = QFile::encodeName(music()) + "/below/na\xefve.mp3";
    ::close(::open(deeper.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644));
    const QList<QByteArray> before = rawNames(music());

    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    auto *list = find<QListView>(window, "fileList");
    EXPECT_FALSE(shownNames(list).contains(QString::fromUtf8("café.mp3")));

    QString said;
    answerNextBox(&said);
    propertiesItem(window, "convertNamesAction")->trigger();
    EXPECT_EQ(said, NameConversion::convertedMessage(1));
    EXPECT_EQ(rawNames(music()), (QList<QByteArray>{"below", "caf\xc3\xa9.mp3"}));
    EXPECT_EQ(rawNames(music() + "/below"), QList<QByteArray>{"na\xefve.mp3"}); // not recursive
    // The list was read again and shows the new name.
    EXPECT_EQ(shownNames(list), QStringList{QString::fromUtf8("café.mp3")});
    EXPECT_TRUE(QFile::exists(workFilePath(locations().workDir, workfile::kNameConversion)));

    propertiesItem(window, "undoNamesAction")->trigger();
    EXPECT_EQ(rawNames(music()), before);
    EXPECT_TRUE(shownNames(list).isEmpty());
    EXPECT_FALSE(QFile::exists(workFilePath(locations().workDir, workfile::kNameConversion)));
    EXPECT_TRUE(window.findChild<QMenu *>("propertiesMenu")->isEnabled());
}

// Both items in both languages, and no letter of the Properties menu claimed twice.
TEST_F(MainWindowTest, TheConversionItemsInBothLanguagesKeepThePropertiesMnemonicsApart)
{
    Zov windowZov(locations(), music());
    MainWindow &window = windowZov.window;
    auto *menu = find<QMenu>(window, "propertiesMenu");
    const struct {
        Language language;
        QString convert;
        QString undo;
    } cases[] = {
        {Language::English, "Convert file names to UTF-8", "Undo the last conversion"},
        {Language::German, "Dateinamen nach UTF-8 umwandeln",
         QString::fromUtf8("Letzte Umwandlung rückgängig machen")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.convert.toStdString());
        setLanguage(c.language);
        QCoreApplication::processEvents(); // the window follows the change of language
        EXPECT_EQ(propertiesItem(window, "convertNamesAction")->text(), c.convert);
        EXPECT_EQ(propertiesItem(window, "undoNamesAction")->text(), c.undo);
        QSet<QKeySequence> keys;
        for (const QAction *a : menu->actions()) {
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            if (!key.isEmpty()) {
                EXPECT_FALSE(keys.contains(key)) << a->text().toStdString();
                keys.insert(key);
            }
        }
    }
}

} // namespace
} // namespace zov
