#pragma once

namespace zov {

// The four options of the cleanup page (ZOV.INI lines 17 to 23) and their counts.
struct CleanupOptions {
    bool capitalize = true;
    bool fromPosition = false;
    int fromPositionCount = 1;
    bool afterFirstWords = false;
    int afterFirstWordsCount = 1;
    bool beforeLastWords = false;
    int beforeLastWordsCount = 1;
};

} // namespace zov
