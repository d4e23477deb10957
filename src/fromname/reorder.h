#pragma once

#include <QList>

namespace zov {

// What the reorder of the extraction compares: a row's number of split positions and the
// length of its file name.
struct ReorderKey {
    qsizetype splits = 0;
    qsizetype length = 0;
    bool operator==(const ReorderKey &) const = default;
};

// Whether every two keys are ordered: the row with more split positions never has the
// shorter name.
bool keysFormAChain(const QList<ReorderKey> &keys);

// The order in which the reorder leaves the rows: for each row p from first to last, for each
// row q from first to last, p and q are exchanged when q's key is at least p's in both parts.
// Result[k] is the index in `keys` of the row that ends at position k.
QList<qsizetype> reorderedIndexes(const QList<ReorderKey> &keys);

} // namespace zov
