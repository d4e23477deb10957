#pragma once

#include <QString>

namespace zov {

// What a batch operation asks of the main window: lock and unlock its commands, show a
// directory, refresh the lists. The command line has no window and uses NoHost.
class Host {
public:
    virtual ~Host() = default;
    // All commands, or (while a run follows a structure build) only the "Go" button.
    virtual void lockCommands(bool onlyGoButton) = 0;
    virtual void unlockCommands() = 0;
    virtual void setFileListEnabled(bool enabled) = 0;
    virtual void showDirectory(const QString &directory) = 0;
    virtual void refreshLists() = 0;
};

class NoHost final : public Host {
public:
    void lockCommands(bool) override {}
    void unlockCommands() override {}
    void setFileListEnabled(bool) override {}
    void showDirectory(const QString &) override {}
    void refreshLists() override {}
};

} // namespace zov
