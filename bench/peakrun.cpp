// peakrun PROGRAM [ARGUMENT...]: runs the program with its output sent to /dev/null and prints
// "PEAK_KB SECONDS": its peak resident set in kilobytes and the time from its start to its end.
// It exits with the program's exit status. The kernel keeps the peak of the process a program
// was started from across the exec, so a benchmark holding a large list of files in memory
// would see its own size in every program it starts; this small process starts them instead.
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double secondsNow()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: peakrun PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const double start = secondsNow();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0) {
            _exit(126);
        }
        ::execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) < 0) {
        std::perror("wait4");
        return 1;
    }
    const double took = secondsNow() - start;
    std::printf("%ld %.6f\n", usage.ru_maxrss, took);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
