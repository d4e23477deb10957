#include "rename/preview.h"

#include "rename/workfiles.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(RenamePreview)
};

} // namespace

QStringList MissingFields::keys() const
{
    if (tag) {
        return {QStringLiteral("tag")};
    }
    QStringList out;
    for (const auto &[lacking, key] :
         {std::pair{artist, "artist"}, std::pair{album, "album"}, std::pair{title, "title"}}) {
        if (lacking) {
            out << QLatin1String(key);
        }
    }
    return out;
}

QString missingFieldsText(bool noArtist, bool noAlbum, bool noTitle, const QString &delimiter)
{
    QStringList missing;
    if (noArtist) {
        missing << Texts::tr("NoArtist");
    }
    if (noAlbum) {
        missing << Texts::tr("NoAlbum");
    }
    if (noTitle) {
        missing << Texts::tr("NoTitle");
    }
    QString text = missing.join(delimiter);
    if (missing.size() > 1) {
        text.prepend(QString::number(missing.size()) + QLatin1Char(' '));
    }
    return text;
}

QString previewStatusText(PreviewStatus status)
{
    switch (status) {
    case PreviewStatus::Renamed:
        break;
    case PreviewStatus::Marked:
        return QStringLiteral("   !");
    case PreviewStatus::Excluded:
        return Texts::tr("excluded");
    case PreviewStatus::MarkedExcluded:
        return Texts::tr("! excluded");
    }
    return {};
}

QString previewStatusKey(PreviewStatus status)
{
    switch (status) {
    case PreviewStatus::Renamed:
        break;
    case PreviewStatus::Marked:
        return QStringLiteral("marked");
    case PreviewStatus::Excluded:
        return QStringLiteral("excluded");
    case PreviewStatus::MarkedExcluded:
        return QStringLiteral("marked-excluded");
    }
    return {};
}

PreviewTable::PreviewTable(QList<PreviewRow> rows, int notRenamedCount)
    : m_rows(std::move(rows)), m_notRenamed(notRenamedCount)
{
    const auto byPath = [](const PreviewRow &a, const PreviewRow &b) { return a.path < b.path; };
    // The rows of one directory come sorted from its listing: then the sort, and the buffer
    // of half the rows that it takes, are spared.
    if (!std::is_sorted(m_rows.cbegin(), m_rows.cend(), byPath)) {
        std::stable_sort(m_rows.begin(), m_rows.end(), byPath);
    }
    // A name that occurs k - 1 times above gets " (k)". The rows are grouped by new name
    // through a list of their indexes, sorted: a hash of every name would take far more.
    std::vector<qsizetype> byName(std::size_t(m_rows.size()));
    std::iota(byName.begin(), byName.end(), qsizetype(0));
    std::sort(byName.begin(), byName.end(), [this](qsizetype a, qsizetype b) {
        const int c = m_rows[a].newName.compare(m_rows[b].newName);
        return c != 0 ? c < 0 : a < b;
    });
    const QString *groupName = nullptr; // the first row of a group keeps its name
    int k = 0;
    for (const qsizetype i : byName) {
        QString &name = m_rows[i].newName;
        if (groupName && name == *groupName) {
            ++k;
            name = name.chopped(4) + QStringLiteral(" (%1).mp3").arg(k);
        } else {
            groupName = &name;
            k = 1;
        }
    }
    resetMarks();
}

void PreviewTable::resetMarks()
{
    for (PreviewRow &r : m_rows) {
        r.status =
            r.newName.startsWith(QLatin1Char('!')) ? PreviewStatus::Marked : PreviewStatus::Renamed;
    }
}

QString PreviewTable::caption() const
{
    if (m_notRenamed == 0) {
        return Texts::tr("Preview");
    }
    return Texts::tr("Preview                          <<<   %1 files will not be renamed   >>>")
        .arg(m_notRenamed);
}

void PreviewTable::toggleExcluded(qsizetype top, qsizetype bottom)
{
    for (qsizetype i = std::max<qsizetype>(top, 0); i <= bottom && i < m_rows.size(); ++i) {
        PreviewRow &r = m_rows[i];
        if (r.path.isEmpty()) {
            continue;
        }
        switch (r.status) {
        case PreviewStatus::Renamed:
            r.status = PreviewStatus::Excluded;
            break;
        case PreviewStatus::Marked:
            r.status = PreviewStatus::MarkedExcluded;
            break;
        case PreviewStatus::Excluded:
            r.status = PreviewStatus::Renamed;
            break;
        case PreviewStatus::MarkedExcluded:
            r.status = PreviewStatus::Marked;
            break;
        }
    }
}

QList<PreviewRow> PreviewTable::rowsWithErrors() const
{
    QList<PreviewRow> out;
    for (const PreviewRow &r : m_rows) {
        if (!r.info.isEmpty()) {
            out.append(r);
        }
    }
    return out;
}

bool PreviewTable::keepOnlyRowsWithErrors()
{
    QList<PreviewRow> kept = rowsWithErrors();
    if (kept.isEmpty()) {
        return false;
    }
    m_rows = std::move(kept);
    resetMarks();
    return true;
}

void PreviewTable::markModified(qsizetype row)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].path.isEmpty()) {
        return;
    }
    m_rows[row].modified = true;
    m_rows[row].info = Texts::tr("modified");
}

bool PreviewTable::writeApprovedList(const WorkFiles &files, QString *error) const
{
    QSet<QString> excluded;
    for (const PreviewRow &r : m_rows) {
        if (r.status == PreviewStatus::Excluded || r.status == PreviewStatus::MarkedExcluded) {
            excluded.insert(r.path);
        }
    }
    if (!files.rename(workfile::kFiles, workfile::kTemporaryNames, error)) {
        return false;
    }
    QStringList approved;
    for (const QString &path : files.read(workfile::kTemporaryNames)) {
        if (!excluded.contains(path)) {
            approved << path;
        }
    }
    const bool ok = files.write(workfile::kApprovedInPreview, approved, error);
    return files.remove(workfile::kTemporaryNames, ok ? error : nullptr) && ok;
}

} // namespace zov
