// Feeds arbitrary bytes to the focus cycle's reader of DIR.ZOV, the list of sibling directories
// that the walk back compares with what it finds: as the list's contents, then as the DIR.ZOV of
// a walk back to a directory that is gone, beside two siblings "Alpha" and "Beta".
#include "app/focuscycle.h"
#include "fuzzcheck.h"
#include "platform/textlines.h"
#include "platform/workfilenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>

namespace {

using namespace zov;
using fuzz::CountingInteraction;

class LastProgress final : public Progress {
public:
    void setFiles(int, int) override {}
    void setDirectories(int, int position) override { directories = position; }
    void setStatus(const QString &) override {}
    void processPendingEvents() override {}
    int directories = 0;
};

// The walk's world: <root>/Music/Alpha and <root>/Music/Beta, a work directory beside them.
struct World {
    World()
    {
        FUZZ_CHECK(QDir(root.path()).mkpath(QStringLiteral("Music/Alpha")));
        FUZZ_CHECK(QDir(root.path()).mkpath(QStringLiteral("Music/Beta")));
        FUZZ_CHECK(QDir(root.path()).mkpath(QStringLiteral("work")));
    }
    QString music() const { return root.path() + QStringLiteral("/Music"); }
    QString work() const { return root.path() + QStringLiteral("/work"); }
    QTemporaryDir root;
};

void checkParse(const QByteArray &input, const QSet<QString> &names, qsizetype pieces)
{
    FUZZ_CHECK(pieces == input.count('\n') + 1);
    for (const QString &name : names) {
        FUZZ_CHECK(!name.isEmpty() && !name.contains(QLatin1Char('\n')));
    }
    // Written one a line the way writeSiblings writes the list, the names read back the same
    // (those that end in a carriage return lose it: a line cannot hold one at its end).
    QStringList sorted;
    for (const QString &name : names) {
        if (!name.endsWith(QLatin1Char('\r'))) {
            sorted << name;
        }
    }
    std::sort(sorted.begin(), sorted.end());
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DIR.ZOV"));
    FUZZ_CHECK(writeTextLines(path, sorted));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    FUZZ_CHECK(parseSiblings(file.readAll()) == QSet<QString>(sorted.begin(), sorted.end()));
}

// The walk back to Music/Gone follows a rename exactly when one of the two siblings is not in
// the list; it leaves no list behind and the progress bar at 0.
void checkWalkBack(const QByteArray &input, const QSet<QString> &names)
{
    static const World world;
    const QString siblings = workFilePath(world.work(), workfile::kSiblings);
    {
        QFile file(siblings);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(input) == input.size());
    }
    CountingInteraction ui;
    LastProgress progress;
    const WalkBack walk =
        walkBack(world.music() + QStringLiteral("/Gone"), world.work(), ui, progress);
    const bool knowsAlpha = names.contains(QStringLiteral("Alpha"));
    const bool knowsBeta = names.contains(QStringLiteral("Beta"));
    if (knowsAlpha != knowsBeta) {
        FUZZ_CHECK(walk.complete && walk.followed() && ui.boxes == 0);
        FUZZ_CHECK(walk.reached == world.music() + (knowsAlpha ? QStringLiteral("/Beta")
                                                               : QStringLiteral("/Alpha")));
    } else {
        FUZZ_CHECK(!walk.complete && !walk.followed() && ui.boxes == 1);
        FUZZ_CHECK(walk.reached == world.music());
    }
    FUZZ_CHECK(!QFileInfo::exists(siblings));
    FUZZ_CHECK(!QFileInfo::exists(workFilePath(world.work(), workfile::kUnknownSiblings)));
    FUZZ_CHECK(progress.directories == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype pieces = -1;
    const QSet<QString> names = parseSiblings(input, &pieces);
    checkParse(input, names, pieces);
    checkWalkBack(input, names);
    return 0;
}
