// Deletes the second entry of the saved scripts in the work directory given as its argument,
// over and over until no second entry is left, so that a test can kill it at any moment.
#include "cleanup/savedscripts.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

class Silent final : public zov::Interaction {
public:
    zov::Button ask(zov::BoxKind, const QString &text, const QList<zov::Button> &buttons) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return buttons.first();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    Silent ui;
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
