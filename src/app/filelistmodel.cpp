#include "app/filelistmodel.h"

#include "app/filelistsort.h"
#include "platform/fileops.h"
#include "platform/parallel.h"
#include "tag/tagreader.h"

#include <algorithm>
#include <vector>

namespace zov {
namespace {

constexpr qsizetype kTagBatch = 2048;

bool matchesMask(const QString &name, FileMask mask)
{
    switch (mask) {
    case FileMask::Mp3:
        return hasMp3Extension(name);
    case FileMask::InverseMp3:
        return name.size() < 3 || name.right(3).toUpper() != QLatin1String("MP3");
    case FileMask::All:
        break;
    }
    return true;
}

} // namespace

QString selectionCountText(int selected, int total)
{
    return QStringLiteral("%1/%2").arg(selected).arg(total);
}

FileListModel::FileListModel(QObject *parent) : QAbstractListModel(parent) {}

void FileListModel::setDirectory(const QString &directory)
{
    m_directory = directory;
    refresh();
}

void FileListModel::setMask(FileMask mask)
{
    if (mask != m_mask) {
        m_mask = mask;
        refresh();
    }
}

void FileListModel::setFilter(TagFilter filter)
{
    if (filter != m_filter) {
        m_filter = filter;
        refresh();
    }
}

void FileListModel::setSortIgnoringNonCharacters(bool on)
{
    if (on != m_sortIgnoringNonCharacters) {
        m_sortIgnoringNonCharacters = on;
        refresh();
    }
}

void FileListModel::refresh()
{
    // The new list is complete before the reset starts: a view that repaints while the
    // progress is shown sees the old list, never half of the new one.
    QStringList names = collectNames();
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

QStringList FileListModel::collectNames()
{
    QStringList names;
    QList<DirEntry> entries;
    if (m_directory.isEmpty() || !listDirectory(m_directory, &entries)) {
        return names;
    }
    for (DirEntry &entry : entries) {
        if (!entry.isDirectory && matchesMask(entry.name, m_mask)) {
            names.append(std::move(entry.name));
        }
    }
    // The file system gives its entries in no particular order; the normal order is that of
    // the names as strings, and it is also the order in which names of equal sort keys stay.
    std::sort(names.begin(), names.end());
    if (m_mask == FileMask::Mp3 && m_filter != TagFilter::All) {
        keepByTag(names);
    }
    if (m_sortIgnoringNonCharacters) {
        sortIgnoringNonCharacters(names);
    }
    return names;
}

void FileListModel::keepByTag(QStringList &names)
{
    // Each file is opened once. A read mostly waits on the file system, so a batch is read on
    // a few threads at a time, and the progress is reported per batch.
    const QStringList &list = names; // only read on the threads
    const qsizetype total = list.size();
    std::vector<char> tagged(std::size_t(total), 0);
    emit fillProgress(int(total), 0);
    for (qsizetype begin = 0; begin < total; begin += kTagBatch) {
        const qsizetype end = std::min(total, begin + kTagBatch);
        forEachInParallel(begin, end, [&](qsizetype i) {
            tagged[std::size_t(i)] = taginfo(pathOf(list.at(i))).tagPresent ? 1 : 0;
        });
        emit fillProgress(int(total), int(end));
    }
    const char wanted = m_filter == TagFilter::Tagged ? 1 : 0;
    QStringList kept;
    for (qsizetype i = 0; i < total; ++i) {
        if (tagged[std::size_t(i)] == wanted) {
            kept.append(std::move(names[i]));
        }
    }
    names = std::move(kept);
}

QString FileListModel::pathOf(const QString &name) const
{
    return joinPath(m_directory, name);
}

QString FileListModel::fileName(int row) const
{
    return row >= 0 && row < m_names.size() ? m_names[row] : QString();
}

QString FileListModel::filePath(int row) const
{
    return row >= 0 && row < m_names.size() ? pathOf(m_names[row]) : QString();
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return m_names[index.row()];
    case PathRole:
        return pathOf(m_names[index.row()]);
    default:
        return {};
    }
}

QHash<int, QByteArray> FileListModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(PathRole, "path");
    return roles;
}

} // namespace zov
