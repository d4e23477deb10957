// "Keep changes!" of the tag grid: the rows are checked as a whole before the first write, then
// stored as one batch of the tag writer.
#include "fromname/keepchanges.h"

#include "platform/fileops.h"
#include "tag/tagwriter.h"

#include <QCoreApplication>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(KeepChanges)
};

// The row's number as the grid shows it in its number column; its place in `rows` when that
// cell holds no number.
int rowNumber(const GeneratedTagRow &row, qsizetype index)
{
    bool ok = false;
    const int number = row.cells[Number].toInt(&ok);
    return ok ? number : int(index + 1);
}

QString badTrackMessage(const QStringList &lines)
{
    return Texts::tr("Nothing was stored: the track of these rows is not a number from 0 to "
                     "255. Correct or empty the track cells and keep the changes again.\n\n") +
           lines.join(QLatin1Char('\n'));
}

QString failedMessage(const QStringList &paths)
{
    return Texts::tr("The tags of these files could not be stored; each keeps the tag it "
                     "had:\n\n") +
           paths.join(QLatin1Char('\n'));
}

QString inDoubtMessage(const QStringList &paths)
{
    return Texts::tr("The tags of these files could not be stored, and the files could not be "
                     "brought back to their old bytes either; the next start of ZOV puts them "
                     "back:\n\n") +
           paths.join(QLatin1Char('\n'));
}

} // namespace

bool isStorableTrack(const QString &cell)
{
    return trackByteOf(cell).has_value();
}

GridRow gridRowOf(const GeneratedTagRow &row)
{
    GridRow g;
    g.track = row.cells[Track];
    g.title = row.cells[Title];
    g.artist = row.cells[Artist];
    g.album = row.cells[Album];
    g.comment = row.cells[Comment];
    g.year = row.cells[Year];
    g.genre = row.cells[Genre];
    return g;
}

KeepResult keepRowsAt(const QList<GeneratedTagRow> &rows, const QStringList &paths,
                      const QString &workDir, Interaction &interaction)
{
    Q_ASSERT(rows.size() == paths.size());
    KeepResult result;
    QStringList lines;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!isStorableTrack(rows[i].cells[Track])) {
            const int number = rowNumber(rows[i], i);
            result.badTracks << number;
            lines << QStringLiteral("%1: %2 (\"%3\")")
                         .arg(number)
                         .arg(rows[i].cells[FileName], rows[i].cells[Track]);
        }
    }
    if (!result.badTracks.isEmpty()) {
        interaction.inform(BoxKind::Error, badTrackMessage(lines));
        return result;
    }
    result.ran = true;
    QList<GeneratedRow> generated;
    generated.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        generated.append({paths[i], generatedTagFromGridRow(gridRowOf(rows[i]))});
    }
    const TagWriteResult written = storeGeneratedTags(generated, workDir, interaction);
    result.stored = written.changed;
    for (const FailedFile &f : written.failed) {
        if (!result.failed.contains(f.path)) {
            result.failed << f.path;
            result.failures << f;
        }
    }
    // A file that may not hold its old bytes is never said to keep its tag.
    QStringList kept;
    QStringList inDoubt;
    for (const QString &path : std::as_const(result.failed)) {
        (written.inDoubt.contains(path) ? inDoubt : kept) << path;
    }
    if (!kept.isEmpty()) {
        interaction.inform(BoxKind::Error, failedMessage(kept));
    }
    if (!inDoubt.isEmpty()) {
        interaction.inform(BoxKind::Error, inDoubtMessage(inDoubt));
    }
    return result;
}

KeepResult keepRows(const QList<GeneratedTagRow> &rows, const QString &directory,
                    const QString &workDir, Interaction &interaction)
{
    QStringList paths;
    paths.reserve(rows.size());
    for (const GeneratedTagRow &row : rows) {
        paths << joinPath(directory, row.cells[FileName]);
    }
    return keepRowsAt(rows, paths, workDir, interaction);
}

} // namespace zov
