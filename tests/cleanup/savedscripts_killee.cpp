// Deletes the second entry of the saved scripts in the work directory given as its argument,
// over and over until no second entry is left, so that a test can kill it at any moment.
#include "cleanup/savedscripts.h"
#include "support/stderrinteraction.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    zov::test::StderrInteraction ui;
    zov::SavedScripts saved(QString::fromLocal8Bit(argv[1]), ui);
    if (!saved.load()) {
        return 1;
    }
    std::fprintf(stdout, "ready\n");
    std::fflush(stdout);
    while (saved.items().size() > 1) {
        // Every entry is unnamed: the items stand in file order.
        if (!saved.remove(1)) {
            return 1;
        }
    }
    return 0;
}
