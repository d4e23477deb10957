// The main window's file list for one directory of N generated MP3 files (default 50,000;
// every tenth without a tag):
//   the model's fills, without events: *.mp3 all (listing and the normal order), *.mp3 tagged
//   (plus one tag read per file), *.mp3 all sorted ignoring leading non-characters;
//   the browser panel's fills in a shown window (offscreen unless QT_QPA_PLATFORM says
//   otherwise), with the longest time the event loop was kept waiting meanwhile;
//   restoring a selection of every other row (N/2 rows, N/2 ranges) with a handler that
//   does what the main window's does, against selecting row by row (a few thousand rows).
#include "app/filelistmodel.h"
#include "benchsupport.h"
#include "platform/progress.h"
#include "ui/browserpanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace zov;
using namespace zov::bench;

namespace {

void report(const char *what, int files, int rows, double seconds)
{
    std::printf("%-38s %8.1f ms  %10.0f files/s  (%d rows)\n", what, seconds * 1000.0,
                files / seconds, rows);
}

struct CountingProgress final : Progress {
    int reports = 0;
    void setFiles(int, int) override { ++reports; }
    void setDirectories(int, int) override {}
    void setStatus(const QString &) override {}
    void processPendingEvents() override {}
};

void modelFills(const QString &dir, int n)
{
    FileListModel model;
    CountingProgress counting;
    model.setProgress(&counting);
    // The first fill brings the directory into the cache; every figure is the best of three.
    model.setDirectory(dir);
    const auto fill = [&] { model.refresh(); };
    const double tAll = bestOf(3, fill);
    const int rowsAll = model.rowCount();
    model.setFilter(TagFilter::Tagged);
    counting.reports = 0;
    const double tTagged = bestOf(3, fill);
    const int rowsTagged = model.rowCount();
    const int reportsPerFill = counting.reports / 3;
    model.setFilter(TagFilter::All);
    model.setSortIgnoringNonCharacters(true);
    const double tSorted = bestOf(3, fill);
    report("model fill, filter all:", n, rowsAll, tAll);
    report("model fill, filter tagged:", n, rowsTagged, tTagged);
    report("model fill, sorted ignoring non-chars:", n, model.rowCount(), tSorted);
    std::printf("progress reports per tagged fill:      %d\n", reportsPerFill);
}

// Runs `work` while a 5 ms timer ticks; prints its time and the longest gap between ticks.
void withEventLoopWatch(const char *what, int n, BrowserPanel &panel,
                        const std::function<void()> &work)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        ++ticks;
    });
    timer.start();
    clock.start();
    work();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    longest = std::max(longest, clock.nsecsElapsed() - last);
    report(what, n, panel.fileCount(), seconds);
    std::printf("  event loop: %d ticks, longest wait %.1f ms\n", ticks, double(longest) / 1e6);
}

void panelFillsAndSelections(const QString &dir, int n)
{
    BrowserPanel panel;
    panel.resize(800, 500);
    panel.show();
    QApplication::processEvents();
    withEventLoopWatch("panel fill, new directory:", n, panel, [&] { panel.setDirectory(dir); });
    withEventLoopWatch("panel fill, filter tagged:", n, panel, [&] { panel.setFilterState(1); });
    withEventLoopWatch("panel fill, filter all:", n, panel, [&] { panel.setFilterState(0); });

    // The main window's handler reads the count and the selected files at every change.
    int handled = 0;
    QObject::connect(&panel, &BrowserPanel::selectionChanged, [&] {
        ++handled;
        (void)panel.selectedCount();
        (void)panel.selectedFiles();
    });
    QList<int> rows;
    for (int row = 0; row < panel.fileCount(); row += 2) {
        rows << row;
    }
    QElapsedTimer clock;
    clock.start();
    panel.selectRows(rows);
    std::printf("%-38s %8.1f ms  (%lld rows, handler ran %d times)\n",
                "restore selection, one step:", double(clock.nsecsElapsed()) / 1e6,
                static_cast<long long>(rows.size()), handled);

    auto *list = panel.findChild<QListView *>(QStringLiteral("fileList"));
    for (const int count : {500, 1000, 2000}) {
        panel.deselectAll();
        handled = 0;
        clock.restart();
        for (int i = 0; i < count; ++i) {
            list->selectionModel()->select(list->model()->index(2 * i, 0),
                                           QItemSelectionModel::Select);
        }
        std::printf("row by row, %4d rows:                 %8.1f ms  (handler ran %d times)\n",
                    count, double(clock.nsecsElapsed()) / 1e6, handled);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is there
    const int n = countFromArguments(argc, argv, 50000);
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "no temporary directory\n");
        return 1;
    }
    std::printf("generating %d files...\n", n);
    generateTaggedFiles(root.path(), n);
    std::printf("files:                                 %d\n", n);
    modelFills(root.path(), n);
    panelFillsAndSelections(root.path(), n);
    return 0;
}
