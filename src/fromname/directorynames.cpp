#include "fromname/directorynames.h"

namespace zov {

DirectoryNameFields fillPageFromDirectoryNames(const QString &shownDirectory, DirectoryRole role,
                                               const DirectoryNameOptions &options,
                                               DirectoryNameFields fields,
                                               const std::function<bool(const QString &)> &isRoot)
{
    return fillFromDirectory(shownDirectory, role, options, std::move(fields), CdComment::Replace,
                             isRoot);
}

} // namespace zov
