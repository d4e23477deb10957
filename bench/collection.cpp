#include "collection.h"

#include "benchsupport.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>

namespace zov::bench {
namespace {

constexpr qint64 kMegabyte = 1048576;

struct Song {
    QByteArray artist, album, comment;
    int track = 0;
};

QByteArray number(int n)
{
    return QByteArray::number(n);
}

std::vector<Song> makeMix(int n, QRandomGenerator &random, Mix &mix)
{
    std::vector<Song> songs;
    songs.reserve(std::size_t(n) + 20);
    const int strayArtists = std::max(1, n / 40);
    for (int group = 0; int(songs.size()) < n; ++group) {
        const int kind = random.bounded(100);
        const int size = 8 + random.bounded(13);
        if (kind < 55) {
            const bool split = kind < 7;
            mix.albums += 1;
            mix.splitAlbums += split ? 1 : 0;
            for (int i = 0; i < size; ++i) {
                const QByteArray cd = !split ? QByteArray() : i < size / 2 ? "CD1" : "CD2";
                songs.push_back({"Band " + number(group), "Album " + number(group),
                                 split ? "Live " + cd : QByteArray("ripped"), i + 1});
            }
        } else if (kind < 70) {
            mix.samplers += 1;
            for (int i = 0; i < size; ++i) {
                songs.push_back({"Guest " + number(group) + "-" + number(i),
                                 "Hits " + number(group), "sampler", i + 1});
            }
        } else {
            mix.strayGroups += 1;
            const QByteArray artist = "Solo " + number(random.bounded(strayArtists));
            const int count = 1 + random.bounded(3);
            for (int i = 0; i < count; ++i) {
                songs.push_back({artist, "Single " + number(group) + "-" + number(i), {}, 1});
            }
        }
    }
    songs.resize(std::size_t(n));
    return songs;
}

} // namespace

qint64 writeCollection(const QString &dir, int n, Mix &mix, bool frameHeader, int writers)
{
    QRandomGenerator random(20261224);
    const std::vector<Song> songs = makeMix(n, random, mix);
    std::vector<int> order(songs.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    std::vector<qint64> sizes(songs.size());
    qint64 total = 0;
    for (qint64 &size : sizes) {
        size = 2 * kMegabyte + random.bounded(int(7 * kMegabyte));
        total += size;
    }
    const QByteArray head = frameHeader ? QByteArray("\xFF\xFB\x90\x64", 4) : QByteArray();
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < songs.size(); i = next++) {
            const Song &s = songs[std::size_t(order[i])];
            const QByteArray title = "Song " + number(int(i));
            writeSparseFile(QStringLiteral("%1/%2 %3 - %4.mp3")
                                .arg(dir)
                                .arg(i, 7, 10, QLatin1Char('0'))
                                .arg(QString::fromLatin1(s.artist), QString::fromLatin1(title)),
                            sizes[i], head,
                            id3v1Tag(title, s.artist, s.album, s.comment, s.track));
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < writers; ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread &t : pool) {
        t.join();
    }
    return total;
}

// "useful4" is the ninth line after the section header.
void writeConfigWithPacking(const QString &cli, const QString &configDir)
{
    runQuietly(cli, {QStringLiteral("--config-dir"), configDir, QStringLiteral("genres")});
    QFile ini(configDir + QStringLiteral("/ZOV.INI"));
    if (!ini.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no ZOV.INI was written\n");
        std::exit(1);
    }
    QList<QByteArray> lines = ini.readAll().split('\n');
    ini.close();
    const qsizetype header = lines.indexOf("[directory structure]");
    if (header < 0 || header + 9 >= lines.size() || !lines[header + 9].startsWith("useful4=")) {
        std::fprintf(stderr, "ZOV.INI has no useful4 line where it belongs\n");
        std::exit(1);
    }
    lines[header + 9] = "useful4=true";
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(lines.join('\n')) < 0 ||
        !ini.flush()) {
        std::fprintf(stderr, "cannot write ZOV.INI\n");
        std::exit(1);
    }
}

QString describe(const Mix &mix)
{
    return QStringLiteral("%1 albums, %2 of them split, %3 samplers, %4 stray groups")
        .arg(mix.albums)
        .arg(mix.splitAlbums)
        .arg(mix.samplers)
        .arg(mix.strayGroups);
}

} // namespace zov::bench
