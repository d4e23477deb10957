// Writes the artist "X" into the files given, as `zov-cli tag write --artist X` does, and kills
// itself right before its Nth write to an MP3 file: a batch stopped by a kill amid its writes,
// at a moment a test chooses. Arguments: the work directory, N, the files.
#include "platform/fileops.h"
#include "tag/tagreader.h"
#include "tag/tagupdate.h"
#include "support/stderrinteraction.h"
#include "tag/tagwriter.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        return 2;
    }
    const QString work = QString::fromLocal8Bit(argv[1]);
    const int killAt = std::atoi(argv[2]);
    std::atomic<int> writes = 0;
    const zov::ScopedFaultInjector kill([&](const zov::FileCall &c) {
        if (c.step == zov::FileStep::Write && c.path.endsWith(QLatin1String(".mp3")) &&
            ++writes == killAt) {
            std::raise(SIGKILL);
        }
        return 0;
    });
    zov::test::StderrInteraction ui;
    zov::TagWriter writer(work, ui);
    zov::TagReadOptions options;
    options.keepTail = true;
    for (int i = 3; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const zov::TagInfo info = zov::get_id3tag(path, ui, options);
        zov::EditorValues fields = zov::editorValuesOf(info);
        fields.artist = QStringLiteral("X");
        writer.write(path, info, zov::tagUpdateFromEditor(fields).update);
    }
    return writer.run().failed.isEmpty() ? 0 : 1;
}
