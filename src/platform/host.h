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

// Locks the window's commands for a run while it lives, and gives them back with fresh lists.
class HostLock {
public:
    explicit HostLock(Host &host) : m_host(host) { m_host.lockCommands(false); }
    ~HostLock()
    {
        m_host.refreshLists();
        m_host.unlockCommands();
    }
    HostLock(const HostLock &) = delete;
    HostLock &operator=(const HostLock &) = delete;

private:
    Host &m_host;
};

} // namespace zov
