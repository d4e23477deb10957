#pragma once

#include <QString>

namespace zov {

// Where ZOV keeps its files. The config directory holds ZOV.INI and registry.ini; the work
// directory (WorkDir) holds the journal and the .zov work files.
struct Locations {
    QString configDir;
    QString workDir;

    // $ZOV_CONFIG_DIR and $ZOV_WORK_DIR when set, else the user's config and data locations
    // (~/.config/zov and ~/.local/share/zov).
    static Locations fromEnvironment();
};

} // namespace zov
