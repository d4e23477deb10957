// The conversion of file names that are not UTF-8, on real trees made with byte paths.
#include "../platform/injectedfaults.h"
#include "platform/bytenames.h"
#include "platform/workfilenames.h"
#include "rename/nameconversion.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {
namespace {

// Answers every message with OK and keeps its text.
class RecordingInteraction final : public Interaction {
public:
    Button ask(BoxKind, const QString &text, const QList<Button> &) override
    {
        texts << text;
        return Button::Ok;
    }
    QStringList texts;
};

void makeFile(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
}

void makeDir(const QByteArray &path)
{
    ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << path.constData();
}

// Every entry below `root` as readdir gives its bytes (path relative to root), with the
// content of each file ("/" for a directory).
using Tree = std::map<QByteArray, QByteArray>;
void readTree(const QByteArray &root, const QByteArray &relative, Tree *tree)
{
    DIR *d = ::opendir((root + relative).constData());
    ASSERT_NE(d, nullptr);
    while (const dirent *e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        const QByteArray rel = relative + '/' + name;
        struct stat st {};
        ASSERT_EQ(::lstat((root + rel).constData(), &st), 0);
        if (S_ISDIR(st.st_mode)) {
            (*tree)[rel] = "/";
            readTree(root, rel, tree);
        } else {
            const int fd = ::open((root + rel).constData(), O_RDONLY);
            ASSERT_GE(fd, 0);
            char buffer[64];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            ::close(fd);
            (*tree)[rel] = QByteArray(buffer, qsizetype(std::max<ssize_t>(n, 0)));
        }
    }
    ::closedir(d);
}
Tree treeOf(const QByteArray &root)
{
    Tree t;
    readTree(root, {}, &t);
    return t;
}

class NameConversionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Names in code page 1252 at three levels, a directory among them, and a name whose
        // conversion is taken already.
        makeDir(root);
        makeFile(root + "/caf\xe9.mp3", "1");
        makeFile(root + "/caf\xc3\xa9.mp3", "taken"); // "café.mp3" in UTF-8
        makeFile(root + "/plain.mp3", "2");
        makeFile(root + "/back\\slash\x80.txt", "3");
        makeDir(root + "/M\xfcller");
        makeFile(root + "/M\xfcller/S\xe4nger.mp3", "4");
        makeDir(root + "/M\xfcller/\xc4rger");
        makeFile(root + "/M\xfcller/\xc4rger/\x93quoted\x94.mp3", "5");
        makeDir(root + "/ok");
        makeFile(root + "/ok/na\xefve.mp3", "6");
        before = treeOf(root);
    }

    // QTemporaryDir cannot reach names that are not UTF-8.
    void TearDown() override { std::filesystem::remove_all(root.toStdString()); }

    NameConversionResult convert(bool recursive, bool apply)
    {
        NameConversionInputs in;
        in.directory = QFile::decodeName(root);
        in.recursive = recursive;
        in.apply = apply;
        in.workDir = work;
        NoProgress progress;
        NoHost host;
        return NameConversion(in, ui, progress, host).run();
    }

    NameUndoResult undo()
    {
        NoProgress progress;
        NoHost host;
        return undoNameConversion(work, ui, progress, host);
    }

    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.filePath(QStringLiteral("music")));
    const QString work = dir.filePath(QStringLiteral("work"));
    Tree before;
    RecordingInteraction ui;
};

TEST_F(NameConversionTest, EscapesRoundTripEveryByte)
{
    QByteArray all;
    for (int b = 1; b < 256; ++b) {
        all += char(b);
    }
    for (const QByteArray &bytes : {all, QByteArray("caf\xe9"), QByteArray("\xc3\xa9\\x41"),
                                    QByteArray("\xed\xa0\x80"), QByteArray("\xc0\xaf")}) {
        const QString escaped = escapedName(bytes);
        EXPECT_FALSE(escaped.contains(QLatin1Char('\t')) || escaped.contains(QLatin1Char('\n')));
        EXPECT_EQ(unescapedName(escaped), bytes) << escaped.toStdString();
    }
    EXPECT_EQ(escapedName("caf\xe9"), QStringLiteral("caf\\xE9"));
    EXPECT_EQ(escapedName("caf\xc3\xa9"), QStringLiteral("caf\u00e9"));
    EXPECT_FALSE(unescapedName(u"a\\x4"));
    EXPECT_FALSE(unescapedName(u"a\\y41"));
}

TEST_F(NameConversionTest, DryRunNamesEveryConversionAndChangesNothing)
{
    const NameConversionResult r = convert(true, false);
    const QString m = QFile::decodeName(root);
    const QList<RenamedFile> expected{
        {m + QStringLiteral("/M\\xFCller"), m + QStringLiteral("/M\u00fcller")},
        {m + QStringLiteral("/back\\x5Cslash\\x80.txt"), m + QStringLiteral("/back\\slash\u20ac.txt")},
        {m + QStringLiteral("/caf\\xE9.mp3"), m + QStringLiteral("/caf\u00e9 (2).mp3")},
        {m + QStringLiteral("/M\\xFCller/S\\xE4nger.mp3"),
         m + QStringLiteral("/M\u00fcller/S\u00e4nger.mp3")},
        {m + QStringLiteral("/M\\xFCller/\\xC4rger"), m + QStringLiteral("/M\u00fcller/\u00c4rger")},
        {m + QStringLiteral("/M\\xFCller/\\xC4rger/\\x93quoted\\x94.mp3"),
         m + QStringLiteral("/M\u00fcller/\u00c4rger/\u201cquoted\u201d.mp3")},
        {m + QStringLiteral("/ok/na\\xEFve.mp3"), m + QStringLiteral("/ok/na\u00efve.mp3")},
    };
    EXPECT_EQ(r.renamed, expected);
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_EQ(treeOf(root), before);
    EXPECT_FALSE(QFile::exists(workFilePath(work, workfile::kNameConversion)));
}

TEST_F(NameConversionTest, ConversionAndUndoGiveByteIdenticalNamesBack)
{
    for (const bool recursive : {false, true}) {
        SCOPED_TRACE(recursive ? "recursive" : "the directory alone");
        const NameConversionResult r = convert(recursive, true);
        EXPECT_TRUE(r.failed.isEmpty());
        EXPECT_EQ(r.renamed.size(), recursive ? 7 : 3);
        const Tree after = treeOf(root);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.at("/caf\xc3\xa9.mp3"), "taken"); // never replaced
        EXPECT_EQ(after.at("/caf\xc3\xa9 (2).mp3"), "1");
        EXPECT_EQ(after.at("/M\xc3\xbcller"), "/");
        if (recursive) {
            EXPECT_EQ(after.at("/M\xc3\xbcller/\xc3\x84rger/\xe2\x80\x9cquoted\xe2\x80\x9d.mp3"),
                      "5");
            EXPECT_EQ(after.at("/ok/na\xc3\xafve.mp3"), "6");
        } else {
            EXPECT_EQ(after.at("/M\xc3\xbcller/S\xe4nger.mp3"), "4");
        }
        const NameUndoResult u = undo();
        EXPECT_TRUE(u.ran);
        EXPECT_TRUE(u.failed.isEmpty());
        EXPECT_EQ(u.restored.size(), r.renamed.size());
        EXPECT_EQ(treeOf(root), before);
        EXPECT_FALSE(nameConversionUndoAvailable(work));
    }
}

TEST_F(NameConversionTest, UndoPassesOverRenamesThatNeverHappenedAndNamesMissingFiles)
{
    ASSERT_TRUE(convert(true, true).failed.isEmpty());
    // A line whose rename had not happened yet (as after a kill), a file gone from its new
    // name, and a line cut off by a kill.
    const QString m = QFile::decodeName(root);
    QFile journal(workFilePath(work, workfile::kNameConversion));
    ASSERT_TRUE(journal.open(QIODevice::Append));
    makeFile(root + "/never\xe9.mp3", "7");
    journal.write((m + QStringLiteral("/never\\xE9.mp3\t") + m + QStringLiteral("/never\u00e9.mp3\n")).toUtf8());
    journal.write((m + QStringLiteral("/cut\\xE9.mp3\t") + m).toUtf8());
    journal.close();
    ASSERT_EQ(::rename((root + "/ok/na\xc3\xafve.mp3").constData(), (root + "/moved.mp3").constData()), 0);
    const NameUndoResult u = undo();
    ASSERT_EQ(u.failed.size(), 1);
    EXPECT_EQ(u.failed[0].path, m + QStringLiteral("/ok/na\u00efve.mp3"));
    EXPECT_EQ(u.restored.size(), 6);
    EXPECT_TRUE(QFile::exists(QFile::decodeName(root + "/moved.mp3")));
    EXPECT_EQ(treeOf(root).at("/never\xe9.mp3"), "7");
    // The line that could not go back stays for a later undo.
    ASSERT_TRUE(nameConversionUndoAvailable(work));
    ASSERT_EQ(::rename((root + "/moved.mp3").constData(), (root + "/ok/na\xc3\xafve.mp3").constData()), 0);
    EXPECT_TRUE(undo().failed.isEmpty());
    Tree now = treeOf(root);
    now.erase("/never\xe9.mp3");
    EXPECT_EQ(now, before);
    // Nothing left to undo is said so.
    ui.texts.clear();
    EXPECT_FALSE(undo().ran);
    EXPECT_EQ(ui.texts, QStringList{NameConversion::nothingToUndoMessage()});
}

TEST_F(NameConversionTest, UndoMovesBackOnlyTheFilesTheConversionRenamed)
{
    // After the conversion a file and a directory are moved away and others put at their new
    // names: the undo leaves both of the newcomers where they are, names them, and keeps their
    // lines; the rest goes back.
    ASSERT_TRUE(convert(true, true).failed.isEmpty());
    const QString m = QFile::decodeName(root);
    ASSERT_EQ(::rename((root + "/caf\xc3\xa9 (2).mp3").constData(), (root + "/away.mp3").constData()), 0);
    makeFile(root + "/caf\xc3\xa9 (2).mp3", "newcomer");
    ASSERT_EQ(::rename((root + "/ok/na\xc3\xafve.mp3").constData(), (root + "/away2.mp3").constData()), 0);
    makeDir(root + "/ok/na\xc3\xafve.mp3");
    const NameUndoResult u = undo();
    QStringList failed;
    for (const NameConversionFailure &f : u.failed) {
        failed << f.path;
        EXPECT_EQ(f.error, NameConversion::notRenamedByConversionError());
    }
    failed.sort();
    EXPECT_EQ(failed, (QStringList{m + QStringLiteral("/caf\u00e9 (2).mp3"),
                                   m + QStringLiteral("/ok/na\u00efve.mp3")}));
    EXPECT_EQ(u.restored.size(), 5);
    Tree now = treeOf(root);
    EXPECT_EQ(now.at("/caf\xc3\xa9 (2).mp3"), "newcomer");
    EXPECT_EQ(now.at("/ok/na\xc3\xafve.mp3"), "/");
    EXPECT_EQ(now.count("/caf\xe9.mp3"), 0U);
    EXPECT_EQ(now.count("/ok/na\xefve.mp3"), 0U);
    EXPECT_EQ(now.at("/M\xfcller/\xc4rger/\x93quoted\x94.mp3"), "5");
    // Their lines stay: once the files the conversion renamed are back at their new names, a
    // later undo gives them their former names too.
    ASSERT_TRUE(nameConversionUndoAvailable(work));
    ASSERT_EQ(::unlink((root + "/caf\xc3\xa9 (2).mp3").constData()), 0);
    ASSERT_EQ(::rmdir((root + "/ok/na\xc3\xafve.mp3").constData()), 0);
    ASSERT_EQ(::rename((root + "/away.mp3").constData(), (root + "/caf\xc3\xa9 (2).mp3").constData()), 0);
    ASSERT_EQ(::rename((root + "/away2.mp3").constData(), (root + "/ok/na\xc3\xafve.mp3").constData()), 0);
    const NameUndoResult again = undo();
    EXPECT_TRUE(again.failed.isEmpty());
    EXPECT_EQ(again.restored.size(), 2);
    EXPECT_EQ(treeOf(root), before);
    EXPECT_FALSE(nameConversionUndoAvailable(work));
    EXPECT_FALSE(QFile::exists(workFilePath(work, workfile::kNameConversionIdentities)));
}

TEST_F(NameConversionTest, UndoRefusesAListWithoutIdentities)
{
    ASSERT_TRUE(convert(true, true).failed.isEmpty());
    const Tree converted = treeOf(root);
    ASSERT_TRUE(QFile::remove(workFilePath(work, workfile::kNameConversionIdentities)));
    ui.texts.clear();
    const NameUndoResult u = undo();
    EXPECT_FALSE(u.ran);
    EXPECT_TRUE(u.restored.isEmpty());
    EXPECT_EQ(ui.texts, QStringList{NameConversion::identitiesMissingMessage()});
    EXPECT_EQ(treeOf(root), converted);
    EXPECT_TRUE(nameConversionUndoAvailable(work)); // the list is left as it is
}

// Records every sync, rename and removal, in order, and fails the syncs it is told to.
struct CallLog {
    QStringList calls;
    int syncError = 0;
    ScopedFaultInjector scope{[this](const FileCall &c) {
        switch (c.step) {
        case FileStep::Sync:
            calls << QStringLiteral("sync ") + c.path;
            return syncError;
        case FileStep::Rename:
            calls << QStringLiteral("rename ") + c.path;
            return 0;
        case FileStep::Remove:
            calls << QStringLiteral("remove ") + c.path;
            return 0;
        default:
            return 0;
        }
    }};
    qsizetype indexOf(const QString &call) const { return calls.indexOf(call); }
};

TEST_F(NameConversionTest, UndoSyncsTheDirectoriesItRenamedInBeforeTheListGoes)
{
    ASSERT_TRUE(convert(true, true).failed.isEmpty());
    const QString m = QFile::decodeName(root);
    const QString mueller = m + QStringLiteral("/M\u00fcller");
    const QString aerger = mueller + QStringLiteral("/\u00c4rger");
    {
        CallLog log;
        const NameUndoResult u = undo();
        ASSERT_TRUE(u.failed.isEmpty());
        const qsizetype removal = log.indexOf(QStringLiteral("remove ") +
                                              workFilePath(work, workfile::kNameConversion));
        ASSERT_GE(removal, 0) << log.calls.join(QLatin1Char('\n')).toStdString();
        for (const QString &synced : {m, mueller, aerger, m + QStringLiteral("/ok")}) {
            SCOPED_TRACE(synced.toStdString());
            const qsizetype sync = log.indexOf(QStringLiteral("sync ") + synced);
            EXPECT_GE(sync, 0) << log.calls.join(QLatin1Char('\n')).toStdString();
            EXPECT_LT(sync, removal);
        }
        // The renames within a directory are synced while it still has its new name.
        EXPECT_LT(log.indexOf(QStringLiteral("sync ") + aerger),
                  log.indexOf(QStringLiteral("rename ") + aerger));
        EXPECT_LT(log.indexOf(QStringLiteral("sync ") + mueller),
                  log.indexOf(QStringLiteral("rename ") + mueller));
        EXPECT_EQ(treeOf(root), before);
    }
    // A sync that fails keeps the list: the next undo finds every file back and lets it go.
    ASSERT_TRUE(convert(true, true).failed.isEmpty());
    {
        CallLog log;
        log.syncError = EIO;
        ui.texts.clear();
        const NameUndoResult u = undo();
        EXPECT_EQ(u.restored.size(), 7);
        EXPECT_EQ(treeOf(root), before);
        EXPECT_TRUE(nameConversionUndoAvailable(work));
        ASSERT_FALSE(ui.texts.isEmpty());
        EXPECT_TRUE(ui.texts.first().startsWith(NameConversion::journalErrorMessage({}).left(20)));
    }
    const NameUndoResult again = undo();
    EXPECT_TRUE(again.ran);
    EXPECT_TRUE(again.failed.isEmpty()) << ui.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(again.restored.isEmpty());
    EXPECT_EQ(treeOf(root), before);
    EXPECT_FALSE(nameConversionUndoAvailable(work));
}

} // namespace
} // namespace zov
