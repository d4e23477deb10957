#pragma once

#include "cleanup/cleanupoptions.h"

#include <QString>

namespace zov {

// The sample of a file name: the name without its last four characters ("song.mp3": "song").
QString cleanupSample(const QString &fileName);
// The extension a cleaned name keeps: the file name from its last ".", empty without one.
QString cleanupExtension(const QString &fileName);

// The script as its rules are read: every "*", "/", "\", "<", ">" and "|" removed, and a ":"
// at its end.
QString usableScript(const QString &script);

// The new name the script and the options give `sample` (without extension). Empty when the
// cells leave nothing, and when the rules grow the row past 65536 cells (far beyond the
// longest file name): the caller refuses that name.
QString cleanName(const QString &sample, const QString &script, const CleanupOptions &options);

// The word limits of the text rules, on the sample (positions from 1): an occurrence must start
// after the first `words` words (0 when the option is off) and before the last `words` words
// (10000 when off). Counts outside 1 to 99 are taken as the nearest of those.
int afterFirstWordsLimit(const QString &sample, int words);
int beforeLastWordsLimit(const QString &sample, int words);

// The script editing of the page: a rule appended unless the script holds it already, and the
// last rule removed (the script cut after the last ":" before its final character; emptied
// when there is none).
QString appendRule(const QString &script, const QString &rule);
QString deleteLastRule(const QString &script);

// A name the cleanup refuses, with the extension it gets: empty, ".", "..", holding "/" or
// longer than a file name may be.
bool isRefusedCleanName(const QString &name, const QString &extension);

// The refusal loop of the preview and of "&Go!": while the script gives a refused name, its
// last rule is removed and the name computed again. `refusals` counts the messages due.
struct CleanNameResult {
    QString name;
    QString script; // the script after its refusals
    int refusals = 0;
};
CleanNameResult cleanNameRefusing(const QString &sample, const QString &extension, QString script,
                                  const CleanupOptions &options);

} // namespace zov
