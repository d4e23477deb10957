// peakrun [--threads] PROGRAM [ARGUMENT...]: runs the program with its output sent to /dev/null
// and prints "PEAK_KB SECONDS": its peak resident set in kilobytes and the time from its start
// to its end. With --threads a third number follows: the most threads the program ran at once,
// seen by looking at /proc every 200 microseconds while it runs (a run used for timing leaves
// it out). It exits with the program's exit status. The kernel keeps the peak of the process a
// program was started from across the exec, so a benchmark holding a large list of files in
// memory would see its own size in every program it starts; this small process starts them
// instead.
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The "Threads:" line of /proc/PID/status; 0 once the process is gone.
long threadsOf(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    FILE *f = std::fopen(path, "r");
    if (f == nullptr) {
        return 0;
    }
    long threads = 0;
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, "Threads:", 8) == 0) {
            threads = std::atol(line + 8);
            break;
        }
    }
    std::fclose(f);
    return threads;
}

} // namespace

int main(int argc, char **argv)
{
    int first = 1;
    const bool countThreads = argc > 1 && std::strcmp(argv[1], "--threads") == 0;
    if (countThreads) {
        ++first;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: peakrun [--threads] PROGRAM [ARGUMENT...]\n");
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
        ::execv(argv[first], argv + first);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    long mostThreads = 0;
    for (;;) {
        const pid_t done = ::wait4(pid, &status, countThreads ? WNOHANG : 0, &usage);
        if (done < 0) {
            std::perror("wait4");
            return 1;
        }
        if (done == pid) {
            break;
        }
        const long now = threadsOf(pid);
        mostThreads = now > mostThreads ? now : mostThreads;
        const timespec pause{0, 200000};
        ::nanosleep(&pause, nullptr);
    }
    const double took = secondsNow() - start;
    if (countThreads) {
        std::printf("%ld %.6f %ld\n", usage.ru_maxrss, took, mostThreads);
    } else {
        std::printf("%ld %.6f\n", usage.ru_maxrss, took);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
