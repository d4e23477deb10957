#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zov {

class WorkFiles;

// The state of a row of the rename preview: renamed from its tag, or marked with "! " (its
// tag lacks a selected field), and either of them excluded from the run by the user.
enum class PreviewStatus { Renamed, Marked, Excluded, MarkedExcluded };

// The status column's text, in the current language: "", "   !", "excluded", "! excluded".
QString previewStatusText(PreviewStatus status);
// A name that does not depend on the language, for scripts: "", "marked", "excluded",
// "marked-excluded".
QString previewStatusKey(PreviewStatus status);

// What a row's tag lacks, whatever the language of the info column.
struct MissingFields {
    bool tag = false; // no tag at all
    bool artist = false, album = false, title = false;
    // "tag", or those of "artist", "album", "title" that are missing: names for scripts.
    QStringList keys() const;
};

// One row of the rename preview.
struct PreviewRow {
    PreviewStatus status = PreviewStatus::Renamed;
    QString info;          // the missing tag fields, "NoID3Tag" or "modified", as shown
    MissingFields missing; // the same as state
    QString newName;       // the name the run would give it
    QString path;          // full path
    bool modified = false; // the tag editor saved or stripped its tag since the preview run
    // The file name with extension, from the path: a preview of a large collection has a row
    // per file, and a second string per row would cost as much as the new names.
    QString current() const { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }
};

// The missing tag fields of a file, as the info column shows them: "NoArtist", "NoAlbum",
// "NoTitle" joined by the delimiter, the count first when more than one is missing.
QString missingFieldsText(bool noArtist, bool noAlbum, bool noTitle, const QString &delimiter);

// The rows of a preview as the dialog shows them, computed from the rows of a preview run.
class PreviewTable {
public:
    // Sorts the rows by path, numbers duplicate new names as the run's collision rule would
    // ("name (2).mp3", "name (3).mp3") and marks the rows whose new name starts with "!".
    explicit PreviewTable(QList<PreviewRow> rows, int notRenamedCount);

    const QList<PreviewRow> &rows() const { return m_rows; }
    // "Preview", or with files that will not be renamed the caption that counts them.
    QString caption() const;
    // Toggles excluded on every row from `top` to `bottom` (indexes into rows()).
    void toggleExcluded(qsizetype top, qsizetype bottom);
    // The rows with an info text (files with errors in their tag), or empty when there are
    // none.
    QList<PreviewRow> rowsWithErrors() const;
    // "Show only files with errors": keeps only the rows with an info text, with their marks
    // as the preview run left them (the rows dropped and any exclusion are forgotten). False,
    // and nothing changed, when no row has an info text.
    bool keepOnlyRowsWithErrors();
    // The tag editor saved or stripped the tag of the file of `row`: its info says "modified".
    void markModified(qsizetype row);
    // "&Rename": fl.zov becomes fl_.zov, its paths but the excluded ones go to fl_pre.zov
    // for the run that follows, and fl_.zov is deleted.
    bool writeApprovedList(const WorkFiles &files, QString *error) const;

private:
    void resetMarks(); // "   !" where the new name starts with "!", nothing excluded
    QList<PreviewRow> m_rows;
    int m_notRenamed;
};

} // namespace zov
