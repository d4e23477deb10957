#pragma once

#include "editor/directorynames.h"

namespace zov {

// "Get artist && album tag from directorynames" on the Filename -> ID3Tag page: the tag
// editor's command for the directory the file list shows. It fills the page's fixed artist
// and album texts, and with the CD option a CD directory's name in upper case becomes the
// fixed comment. The check boxes of the fields are the page's own.
DirectoryNameFields
fillPageFromDirectoryNames(const QString &shownDirectory, DirectoryRole role,
                           const DirectoryNameOptions &options, DirectoryNameFields fields,
                           const std::function<bool(const QString &)> &isRoot = isDriveRoot);

} // namespace zov
