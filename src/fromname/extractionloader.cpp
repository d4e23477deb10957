#include "fromname/extractionloader.h"

#include "platform/fileops.h"
#include "tag/readahead.h"

#include <string>

namespace zov {
namespace {

// The date of a file's last modification, found on the reading thread: its Julian day, or
// nothing when it cannot be read.
void prepareDate(qsizetype, const QString &path, const TagInfo &, std::string &prepared)
{
    if (const QDate modified = modificationDate(path); modified.isValid()) {
        prepared = std::to_string(modified.toJulianDay());
    }
}

} // namespace

LoadedFiles loadExtractionFiles(const QStringList &paths, const TagReadOptions &options,
                                Interaction &interaction, Progress &progress)
{
    LoadedFiles loaded;
    loaded.files.reserve(paths.size());
    const int n = int(paths.size());
    progress.setFiles(n, 0);
    if (paths.isEmpty()) {
        return loaded;
    }
    TagReadAhead reads(paths, options, prepareDate);
    std::string day;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        progress.processPendingEvents();
        day.clear();
        ExtractionFile file{fileNameOf(paths[i]), QDate(), reads.take(i, interaction, &day)};
        if (file.tag.fileSize < 0 || day.empty()) {
            // Nothing of the file is known but its name: its tag contributes nothing.
            file.tag = TagInfo();
            file.tag.fileSize = -1;
            loaded.unreadable.append(i);
        } else {
            file.modified = QDate::fromJulianDay(std::stoll(day));
        }
        loaded.files.append(std::move(file));
        progress.setFiles(n, int(i) + 1);
    }
    return loaded;
}

} // namespace zov
