#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zov {

constexpr int kGenreSlots = 256;
constexpr int kNamedGenres = 145; // 0..144; 145..255 hold the empty name

// The name in the slot; the empty name for 145 to 255.
QString genreName(quint8 index);

// The last slot whose name equals `name` exactly; the empty name gives 255. No match: nullopt,
// and the caller keeps its previous value.
std::optional<quint8> genreIndex(const QString &name);

// Indexes 0 to 144 in the order of the genre drop-down lists (alphabetical, ignoring case).
QList<quint8> genresSorted();

} // namespace zov
