#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <string_view>
#include <vector>

// The one listing of a directory's files and subdirectories, and the rule of what an MP3 file's
// name is. The file list, every batch and zov-cli list through it, so that all of them see the
// same names in the same order.
namespace zov {

// The extension of an MP3 file, and of every name the program gives one.
inline const QString kMp3Extension = QStringLiteral(".mp3");

// An MP3 file's name: "*.mp3" ignoring letter case, with at least one character before the
// extension (".mp3" alone is none). The same rule on the name as a string and on its bytes as
// the file system gives them.
bool isMp3Name(QStringView name);
bool isMp3Name(std::string_view bytes);

// The masks of the file list: "*.mp3" (isMp3Name), "inv (*.mp3)" (every name that does not
// end in "mp3" in any letter case, with or without a dot before it) and "*.*" (every name).
enum class FileMask { Mp3 = 0, InverseMp3 = 1, All = 2 };
inline constexpr int kFileMaskCount = 3;
// The mask as its button and menu show it ("*.mp3", "inv (*.mp3)", "*.*"); not translated.
QString fileMaskName(FileMask mask);
// Whether a name passes the mask, as a string and as the bytes the file system gives.
bool matchesFileMask(QStringView name, FileMask mask);
bool matchesFileMask(std::string_view bytes, FileMask mask);

// What a listing holds: the MP3 files of a directory, the files of a mask (Files: all of them,
// NotMp3Files: those of the "inv (*.mp3)" mask), or its subdirectories. Hidden entries are
// listed; a move's temporary copy never is (isTemporaryCopyName).
enum class EntryKind { Mp3Files, Files, Subdirectories, NotMp3Files };
// The files of a mask of the file list.
EntryKind entryKindOf(FileMask mask);

// The names (not paths) of the entries of `kind` in `dir`, sorted as strings: the bytes the file
// system gives are ranked as their QStrings compare. Names that are not valid in the file name
// encoding (UTF-8) are left out, since no QString path reaches them; `undecodable` (when given)
// gets those of them that would have been listed, their raw bytes sorted, so that they can be
// counted and named. Returns false when the directory cannot be read; the lists are then empty.
[[nodiscard]] bool listSortedEntries(const QString &dir, EntryKind kind, QStringList *names,
                                     QList<QByteArray> *undecodable = nullptr);
// The same entries as paths: each name joined to `dir` (joinPath).
[[nodiscard]] bool listSortedPaths(const QString &dir, EntryKind kind, QStringList *paths,
                                   QList<QByteArray> *undecodable = nullptr);
// The same, with each path handed to `found` as soon as the listing meets it, in the order the
// file system gives (work on the files can start before the listing ends). `foundOrder` gets,
// for each path of the sorted list, its place in that order.
[[nodiscard]] bool listSortedPaths(const QString &dir, EntryKind kind, QStringList *paths,
                                   const std::function<void(const QString &path)> &found,
                                   std::vector<qsizetype> *foundOrder,
                                   QList<QByteArray> *undecodable = nullptr);

} // namespace zov
