#include "platform/priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zov {

void setThreadPriority(Priority priority)
{
    int nice = 0;
    switch (priority) {
    case Priority::Idle:
        nice = 19;
        break;
    case Priority::Low:
        nice = 10;
        break;
    case Priority::High:
        nice = -5;
        break;
    case Priority::Normal:
        break;
    }
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    ::setpriority(PRIO_PROCESS, tid, nice);
}

} // namespace zov
