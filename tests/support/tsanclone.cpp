// Only in the thread sanitizer's build of the tests (ZOV_SANITIZE_THREAD).
//
// QProcess of Qt 6.4 starts a program with clone(CLONE_VM | CLONE_VFORK): the child runs on
// the memory of the parent, which waits until the child calls exec. The thread sanitizer of
// clang 14 takes every clone for a fork and brings its state of the calling thread up to date
// in the child, in that shared memory, and then again in the parent, where a check of the
// runtime fails and ends the test program. The sanitizer turns vfork into fork for the same
// reason, and later versions of Qt start with fork under a sanitizer; here such a clone
// becomes a fork in the same way. QProcess reports a failed start through a pipe, also where
// it forks, so only the parent no longer waits for the exec.
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" {

// The sanitizer's own clone, which the one below hands every call to.
int __interceptor_clone(int (*fn)(void *), void *stack, int flags, void *arg, pid_t *parentTid,
                        void *tls, pid_t *childTid);

// Takes the place of the sanitizer's clone, which it defines as a weak symbol.
int clone(int (*fn)(void *), void *stack, int flags, void *arg, ...)
{
    // The optional arguments are read as the C library's clone reads them: the ones the flags
    // do not ask for are not looked at by the kernel.
    va_list rest;
    va_start(rest, arg);
    pid_t *parentTid = va_arg(rest, pid_t *);
    void *tls = va_arg(rest, void *);
    pid_t *childTid = va_arg(rest, pid_t *);
    va_end(rest);
    constexpr int kVfork = CLONE_VM | CLONE_VFORK;
    if ((flags & kVfork) == kVfork) {
        flags &= ~kVfork;
    }
    return __interceptor_clone(fn, stack, flags, arg, parentTid, tls, childTid);
}

} // extern "C"
