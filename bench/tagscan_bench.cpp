// Reads the tags of N generated files three ways and prints files per second:
//   zov-cli tag show DIR   (the whole program: start, directory listing, read, print)
//   a bare loop of open + fstat + pread(last 144 bytes) + close over the same files
//   TagLib's ID3v1 reader over the same files
// Target: zov-cli at least 0.8x the bare loop and at least 3x TagLib.
#include "benchsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zov::bench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = countFromArguments(argc, argv, 20000);
    QTemporaryDir dir;
    std::printf("generating %d files...\n", n);
    const QStringList paths = generateTaggedFiles(dir.path(), n);
    std::vector<QByteArray> encoded;
    for (const QString &p : paths) {
        encoded.push_back(QFile::encodeName(p));
    }

    const auto rawLoop = [&] {
        char buffer[144];
        long tags = 0;
        for (const QByteArray &p : encoded) {
            const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
            struct stat st {};
            ::fstat(fd, &st);
            if (st.st_size >= 144 && ::pread(fd, buffer, 144, st.st_size - 144) == 144) {
                tags += buffer[16] == 'T';
            }
            ::close(fd);
        }
        if (tags == 0) {
            std::fprintf(stderr, "no tags read\n");
        }
    };
    const auto tagLib = [&] {
        long chars = 0;
        for (const QByteArray &p : encoded) {
            TagLib::MPEG::File f(p.constData(), false);
            if (TagLib::ID3v1::Tag *t = f.ID3v1Tag()) {
                chars += t->title().size() + t->artist().size() + t->album().size();
            }
        }
        if (chars == 0) {
            std::fprintf(stderr, "no tags read\n");
        }
    };
    const auto zov = [&] {
        runQuietly(QStringLiteral(ZOV_CLI_PATH),
                   {QStringLiteral("--config-dir"), dir.filePath(QStringLiteral("config")),
                    QStringLiteral("tag"), QStringLiteral("show"), dir.path()});
    };

    rawLoop(); // warm the cache
    // Interleaved rounds, the best of each: the machine's noise hits both sides alike.
    double tRaw = 1e300;
    double tZov = 1e300;
    for (int round = 0; round < 7; ++round) {
        tRaw = std::min(tRaw, bestOf(1, rawLoop));
        tZov = std::min(tZov, bestOf(1, zov));
    }
    const double tTagLib = bestOf(3, tagLib);
    std::printf("files:                 %d\n", n);
    std::printf("zov-cli tag show:      %10.0f files/s  (%.3f s)\n", n / tZov, tZov);
    std::printf("open+fstat+pread loop: %10.0f files/s  (%.3f s)\n", n / tRaw, tRaw);
    std::printf("TagLib ID3v1:          %10.0f files/s  (%.3f s)\n", n / tTagLib, tTagLib);
    std::printf("zov / bare loop:       %10.2fx  (target >= 0.8x)\n", tRaw / tZov);
    std::printf("zov / TagLib:          %10.2fx  (target >= 3x)\n", tTagLib / tZov);
    return 0;
}
