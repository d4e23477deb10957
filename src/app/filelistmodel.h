#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

namespace zov {

// The mask button of the file list: "*.mp3" (ignoring letter case), "inv (*.mp3)" (every file
// whose name does not end in "mp3" in any letter case, with or without a dot before it) and
// "*.*" (every file). Hidden files are listed; directories never.
enum class FileMask { Mp3 = 0, InverseMp3 = 1, All = 2 };

// The tag filter button; it acts only with the "*.mp3" mask.
enum class TagFilter { All = 0, Tagged = 1, Untagged = 2 };

// The count shown under the file list: "3/12".
QString selectionCountText(int selected, int total);

// The files of one directory, as the main window's file list shows them. Every change of the
// directory, mask, filter or order refills the list with one model reset; the model never
// follows changes on disk by itself (refresh() does). A directory that cannot be read gives
// an empty list.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { PathRole = Qt::UserRole + 1 }; // the full path of the row's file

    explicit FileListModel(QObject *parent = nullptr);

    QString directory() const { return m_directory; }
    void setDirectory(const QString &directory);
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
    // Empty for a row that is not in the list.
    QString fileName(int row) const;
    QString filePath(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    // While a fill reads the tags of the files for the tag filter: `position` of `maximum`
    // files read, reported once before the first read and after each batch of reads.
    void fillProgress(int maximum, int position);

private:
    QStringList collectNames();
    void keepByTag(QStringList &names);
    QString pathOf(const QString &name) const;

    QString m_directory;
    FileMask m_mask = FileMask::Mp3;
    TagFilter m_filter = TagFilter::All;
    bool m_sortIgnoringNonCharacters = false;
    QStringList m_names;
};

} // namespace zov
