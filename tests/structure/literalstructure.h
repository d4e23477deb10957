#pragma once

// The classification passes and the CD-R packing done step by step as they are described,
// with no shortcut: states as text, every sweep over the whole list, the exchange sort run
// pass by pass, every group walked on every CD-R. Slow; the oracle of the fast code.

#include "structure/structuresettings.h"

#include <QList>
#include <QString>

#include <vector>

namespace zov::literal {

struct Entry {
    QString artist;
    QString album;
    qint64 size = 0;
    bool isMp3 = true;
    QString state = QStringLiteral("0"); // a count in decimal, or "aa", "al", "vaar", "va", "z"
    qint64 groupSize = 0;
    int cdrNumber = -1;
};

void classify(QList<Entry> &entries, const StructureSettings &settings);

struct Totals {
    QList<qint64> totals;
    bool overflow = false;
};

// Sets cdrNumber of the entries.
Totals pack(QList<Entry> &entries, const StructureSettings &settings);

// The indices of `sizes` in the order the exchange sort leaves them.
std::vector<qsizetype> exchangeSorted(const std::vector<qint64> &sizes);

} // namespace zov::literal
