#include "cli/cliapp.h"

#include "tag/genres.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zov {
namespace {

int runGenres(Invocation &inv)
{
    if (!inv.arguments.isEmpty()) {
        return usageError(QStringLiteral("genres takes no arguments"));
    }
    QList<quint8> order;
    if (inv.has("--sorted")) {
        order = genresSorted();
    } else {
        for (int i = 0; i < kNamedGenres; ++i) {
            order << quint8(i);
        }
    }
    if (inv.json) {
        QJsonArray list;
        for (const quint8 i : order) {
            list.append(QJsonObject{{QStringLiteral("index"), int(i)},
                                    {QStringLiteral("name"), genreName(i)}});
        }
        writeJson(list);
        return kExitOk;
    }
    QString text;
    for (const quint8 i : order) {
        text += QString::number(i) + QLatin1Char('\t') + genreName(i) + QLatin1Char('\n');
    }
    writeOut(text.toUtf8());
    return kExitOk;
}

} // namespace

CommandSpec genresCommand()
{
    return {"genres",
            "",
            "list the genre table (index and name, 0 to 144)",
            {{"--sorted", nullptr, "in the order the genre lists show"}},
            runGenres,
            false,
            ""};
}

} // namespace zov
