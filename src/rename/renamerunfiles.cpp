#include "rename/renamerunfiles.h"

#include "platform/bytenames.h"
#include "platform/fileops.h"
#include "rename/journal.h"
#include "rename/namecomposer.h"
#include "tag/taginfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace zov {
namespace {

// A name built from outside text is used only when it is a plain name of this directory.
bool isUsableName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    return !name.contains(QLatin1Char('/')) && fitsJournalLine(name);
}

// A name that an earlier run gave with a collision suffix, "name (2).mp3": the suffix is no
// track number to keep, and the file is named as this run would name it.
bool carriesCollisionSuffixOf(const TagInfo &tag, const QString &name, const RenameSettings &s)
{
    static const QRegularExpression suffix(QStringLiteral("^(.*) \\(([0-9]+)\\)(") +
                                           QRegularExpression::escape(kMp3Extension) +
                                           QStringLiteral(")$"));
    const QRegularExpressionMatch m = suffix.match(name);
    if (!m.hasMatch()) {
        return false;
    }
    const std::optional<QString> base = composeRunName(tag, m.captured(1) + m.captured(3), s);
    return base &&
           *base + QStringLiteral(" (") + m.captured(2) + QLatin1Char(')') + kMp3Extension == name;
}

// The sorted MP3 files (or subdirectories) of one directory; one that cannot be read is
// noted in `unreadable` and gives none. The entries whose names are not UTF-8 go to
// `undecodable` as raw paths.
QStringList entriesOf(const QString &dir, bool directories, QStringList *unreadable,
                      QList<QByteArray> *undecodable)
{
    QStringList names;
    QList<QByteArray> leftOut;
    if (!listSortedEntries(dir, directories ? EntryKind::Subdirectories : EntryKind::Mp3Files,
                           &names, &leftOut) &&
        !unreadable->contains(dir)) {
        unreadable->append(dir);
    }
    *undecodable += rawPaths(dir, leftOut);
    return names;
}

} // namespace

RenameFileList listRenameFiles(const QString &directory, const QStringList &selection,
                               bool includeSubdirectories, SizeCheck sizes)
{
    RenameFileList list;
    list.directories = QStringList{directory};
    if (includeSubdirectories && selection.isEmpty()) {
        // Level by level: the start directory, its subdirectories, theirs, ...
        QStringList level{directory};
        while (!level.isEmpty()) {
            QStringList next;
            for (const QString &d : level) {
                for (const QString &sub :
                     entriesOf(d, true, &list.unreadable, &list.undecodable)) {
                    next << d + sub + QLatin1Char('/');
                }
            }
            list.directories += next;
            level = next;
        }
    }
    if (!selection.isEmpty()) {
        for (const QString &name : selection) {
            list.files << (QDir::isAbsolutePath(name) ? name : directory + name);
        }
        list.directoryCount = 1;
        return list;
    }
    list.sizesToCheck = sizes == SizeCheck::Later;
    for (const QString &d : std::as_const(list.directories)) {
        bool any = false;
        for (const QString &name : entriesOf(d, false, &list.unreadable, &list.undecodable)) {
            QString path = d + name;
            if (list.sizesToCheck || fileSize(path) > kSmallestRunFile) {
                list.files << std::move(path);
                any = true;
            }
        }
        list.directoryCount += any ? 1 : 0;
    }
    return list;
}

QStringList journalablePaths(const QStringList &paths, QStringList *setAside)
{
    QStringList usable;
    for (const QString &p : paths) {
        if (fitsJournalLine(p)) {
            usable << p;
        } else {
            setAside->append(p);
        }
    }
    return usable;
}

PlannedName planName(TagInfo &tag, const QString &path, const RenameSettings &settings)
{
    PlannedName plan;
    if (settings.userDefined) {
        return plan; // the counter names it; no tag is read
    }
    const QString name = fileNameOf(path);
    cutLongFieldsForRename(tag);
    plan.base = composeRunName(tag, name, settings);
    if (plan.base && !isUsableName(*plan.base + kRenameExtension)) {
        plan.base.reset();
    }
    plan.alreadyNamed = plan.base && carriesCollisionSuffixOf(tag, name, settings);
    plan.marked = !plan.base;
    return plan;
}

QString previewedName(qsizetype index, const QString &path, const PlannedName &plan,
                      const RenameSettings &settings)
{
    const QString name = fileNameOf(path);
    if (settings.userDefined) {
        return userDefinedName(int(index) + 1, settings) + kRenameExtension;
    }
    if (plan.marked) {
        return kRenameMark + (name.startsWith(kRenameMark) ? name.mid(kRenameMark.size()) : name);
    }
    return plan.alreadyNamed ? name : *plan.base + kRenameExtension;
}

PreviewRow previewRowOf(const QString &path, const QString &newName, const TagInfo *tag,
                        const QString &delimiter)
{
    QString info;
    MissingFields missing;
    if (tag && !tag->tagPresent) {
        missing.tag = true;
        info = QCoreApplication::translate("RenamePreview", "NoID3Tag");
    } else if (tag) {
        missing = {false, tag->longArtist.isEmpty(), tag->longAlbum.isEmpty(),
                   tag->longTitle.isEmpty()};
        info = missingFieldsText(missing.artist, missing.album, missing.title, delimiter);
    }
    return {PreviewStatus::Renamed, info, missing, newName, path};
}

} // namespace zov
