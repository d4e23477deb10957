// Fills the main window's file list for one directory of N generated MP3 files (default
// 50,000; every tenth without a tag) and prints the times of three fills:
//   *.mp3, all files              (listing and the normal order)
//   *.mp3, tagged files only      (plus one tag read per file)
//   *.mp3, all, sorted ignoring leading non-characters
#include "app/filelistmodel.h"
#include "benchsupport.h"
#include "platform/progress.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace zov;
using namespace zov::bench;

namespace {

void report(const char *what, int files, int rows, double seconds)
{
    std::printf("%-34s %8.1f ms  %10.0f files/s  (%d rows)\n", what, seconds * 1000.0,
                files / seconds, rows);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = countFromArguments(argc, argv, 50000);
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "no temporary directory\n");
        return 1;
    }
    std::printf("generating %d files...\n", n);
    generateTaggedFiles(root.path(), n);

    FileListModel model;
    int progressReports = 0;
    struct CountingProgress final : Progress {
        int *reports;
        explicit CountingProgress(int *r) : reports(r) {}
        void setFiles(int, int) override { ++*reports; }
        void setDirectories(int, int) override {}
        void setStatus(const QString &) override {}
        void processPendingEvents() override {}
    } counting(&progressReports);
    model.setProgress(&counting);
    // The first fill brings the directory into the cache; every figure is the best of three.
    model.setDirectory(root.path());

    const auto fill = [&] { model.refresh(); };
    const double tAll = bestOf(3, fill);
    const int rowsAll = model.rowCount();

    model.setFilter(TagFilter::Tagged);
    progressReports = 0;
    const double tTagged = bestOf(3, fill);
    const int rowsTagged = model.rowCount();
    const int reportsPerFill = progressReports / 3;

    model.setFilter(TagFilter::All);
    model.setSortIgnoringNonCharacters(true);
    const double tSorted = bestOf(3, fill);
    const int rowsSorted = model.rowCount();

    std::printf("files:                             %d\n", n);
    report("fill, filter all:", n, rowsAll, tAll);
    report("fill, filter tagged:", n, rowsTagged, tTagged);
    report("fill, sort ignoring non-characters:", n, rowsSorted, tSorted);
    std::printf("progress reports per tagged fill:  %d\n", reportsPerFill);
    return 0;
}
