// Feeds arbitrary bytes to the ZOV.INI reader as the contents of the file: its lines are read
// by position and section, an old file is migrated on load, and the shutdown save keeps every
// line it does not own.
#include "app/zovini.h"
#include "fuzzcheck.h"
#include "platform/textlines.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>

namespace {

using namespace zov;
using fuzz::CountingInteraction;

// What the file holds beyond lines 1 to 26: the lines of the dialogs and the sections, which
// every writer but their own copies through.
QStringList copiedThrough(const IniValues &v)
{
    QStringList out{v.characters, v.delimiter};
    for (const auto *list : {&v.userDirectories, &v.programCaptions, &v.programPaths}) {
        out += QStringList(list->begin(), list->end());
    }
    out += QStringList(v.structure.begin(), v.structure.end());
    out += v.excludedAlbums;
    return out;
}

void checkValues(const IniValues &v)
{
    FUZZ_CHECK(v.delimiter.size() <= 3);
    FUZZ_CHECK(std::is_sorted(v.excludedAlbums.begin(), v.excludedAlbums.end()));
    FUZZ_CHECK(std::adjacent_find(v.excludedAlbums.begin(), v.excludedAlbums.end()) ==
               v.excludedAlbums.end());
    const QChar page = v.page();
    FUZZ_CHECK(v.pageLine.isEmpty() ? page == QLatin1Char('0') : page == v.pageLine.back());
    RenameSettings settings;
    v.applyTo(settings, true);
    FUZZ_CHECK(settings.firstSelection != Field::None);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const ZovIni ini(dir.path());
    {
        QFile file(ini.path());
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    const std::optional<QStringList> lines = readTextLines(ini.path());
    FUZZ_CHECK(lines.has_value());
    checkValues(ZovIni::fromLines(*lines, Language::English, kNominalScreen));

    // Loading migrates a file of another version once, with its message; the file is then one
    // of this version and loads again to the same values without a message.
    ZovIni loader(dir.path());
    CountingInteraction ui;
    const std::optional<IniValues> first = loader.load(Language::German, kNominalScreen, ui);
    FUZZ_CHECK(first.has_value());
    FUZZ_CHECK(ui.boxes == (lines->value(0) == QLatin1String("V3.5") ? 0 : 1));
    checkValues(*first);
    const QStringList migrated = ini.readLines();
    FUZZ_CHECK(migrated.value(0) == QLatin1String("V3.5"));
    const std::optional<IniValues> second = loader.load(Language::German, kNominalScreen, ui);
    FUZZ_CHECK(second.has_value() && ui.boxes <= 1);
    FUZZ_CHECK(copiedThrough(*second) == copiedThrough(*first));

    // The shutdown save rewrites lines 1 to 26 and keeps the rest. Two kinds of file do not
    // come back unchanged: a line that ends in a carriage return loses it (the file is read with
    // LF or CR LF line ends), and in a file that does not end in "[END]" the line the save
    // appends can take the place of a structure line that was missing (read as its default).
    const bool comparable = migrated.last() == QLatin1String("[END]") &&
                            std::none_of(migrated.begin(), migrated.end(), [](const QString &l) {
                                return l.endsWith(QLatin1Char('\r'));
                            });
    FUZZ_CHECK(ini.saveAtShutdown(IniShutdownState{}));
    const std::optional<IniValues> saved = loader.load(Language::German, kNominalScreen, ui);
    FUZZ_CHECK(saved.has_value() && ui.boxes <= 1);
    if (comparable) {
        FUZZ_CHECK(copiedThrough(*saved) == copiedThrough(*first));
    }
    return 0;
}
