// A first extraction: each name whole as its title. The rules of the page follow.
#include "fromname/extraction.h"

namespace zov {

Extraction extractTags(const QList<ExtractionFile> &files, const ExtractionSettings &, QDate)
{
    Extraction e;
    e.groups << QStringLiteral("All");
    for (qsizetype i = 0; i < files.size(); ++i) {
        GeneratedTagRow row;
        row.cells[Number] = QString::number(i + 1);
        row.cells[FileName] = files[i].name;
        row.cells[Title] = files[i].name.chopped(std::min<qsizetype>(4, files[i].name.size()));
        row.listed = i;
        e.rows.append(row);
    }
    return e;
}

QStringList bracketNumberGroups(const QString &)
{
    return {};
}

QString removeBracketNumbers(const QString &text, const QList<bool> &)
{
    return text;
}

} // namespace zov
