#pragma once

#include <QString>

namespace zov {

// The two progress bars, the status line and the once-per-file chance for pending window events
// to run, as a batch operation drives them.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void setFiles(int maximum, int position) = 0;
    virtual void setDirectories(int maximum, int position) = 0;
    virtual void setStatus(const QString &text) = 0;
    virtual void processPendingEvents() = 0;
};

// For callers that show no progress.
class NoProgress final : public Progress {
public:
    void setFiles(int, int) override {}
    void setDirectories(int, int) override {}
    void setStatus(const QString &) override {}
    void processPendingEvents() override {}
};

} // namespace zov
