#pragma once

#include "platform/sortedlisting.h"

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <memory>

namespace zov {

class Progress;

// The tag filter button; it acts only with the "*.mp3" mask.
enum class TagFilter { All = 0, Tagged = 1, Untagged = 2 };

// The count shown under the file list: "3/12".
QString selectionCountText(int selected, int total);

// A file name as the list shows it: on one line. Line breaks and the other control
// characters become their visible symbols (U+2400 and on); the name itself is not changed.
QString displayedFileName(const QString &name);

// The files of one directory, as the main window's file list shows them. Every change of the
// directory, mask, filter or order refills the list; the model never follows changes on disk
// by itself (refresh() does). A directory that cannot be read gives an empty list. The mask
// button's masks are FileMask's: hidden files are listed, directories never.
//
// A fill reads the directory and, for the tag filter, the tags of its files on a worker
// thread. The calls return once the list is complete, but a large fill lets pending events
// run through its Progress meanwhile: between batches of tag reads and whenever the worker
// keeps it waiting. The list then grows in steps (one reset, then appended rows), and the
// first progress bar counts the files read. A fill started from those events (another
// directory chosen, the filter switched) takes over: the one it interrupted stops, shows
// nothing more and emits no filled().
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { PathRole = Qt::UserRole + 1 }; // the full path of the row's file

    explicit FileListModel(QObject *parent = nullptr);
    ~FileListModel() override;

    // Where fills report their progress and let events run; none (the default) gives fills
    // that run without events and without progress.
    void setProgress(Progress *progress);

    QString directory() const { return m_directory; }
    void setDirectory(const QString &directory);
    // The directory whose files the rows are; differs from directory() only while a fill of
    // another directory has not yet shown anything.
    QString shownDirectory() const { return m_shownDirectory; }
    FileMask mask() const { return m_mask; }
    void setMask(FileMask mask);
    TagFilter filter() const { return m_filter; }
    void setFilter(TagFilter filter);
    bool isSortIgnoringNonCharacters() const { return m_sortIgnoringNonCharacters; }
    void setSortIgnoringNonCharacters(bool on);
    // Reads the directory again.
    void refresh();

    // The names in list order.
    const QStringList &names() const { return m_names; }
    // The files of the mask that the list leaves out because their names are not valid in
    // the file name encoding, as their raw bytes (see listSortedEntries).
    const QList<QByteArray> &undecodableNames() const { return m_undecodable; }
    // Empty for a row that is not in the list.
    QString fileName(int row) const;
    QString filePath(int row) const;
    // The first row of that name, -1 when there is none.
    int rowOf(const QString &fileName) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    // A fill has completed (it was not taken over by another one).
    void filled();

private:
    void show(const QStringList &names, const QList<QByteArray> &undecodable, bool *shown);
    QString pathOf(const QString &name) const;

    QString m_directory;
    QString m_shownDirectory;
    FileMask m_mask = FileMask::Mp3;
    TagFilter m_filter = TagFilter::All;
    bool m_sortIgnoringNonCharacters = false;
    QStringList m_names;
    QList<QByteArray> m_undecodable;
    Progress *m_progress = nullptr;
    quint64 m_generation = 0; // of the latest fill
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace zov
