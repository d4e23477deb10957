#pragma once

#include <QString>
#include <QStringList>

namespace zov {

// The key by which the file list sorts "ignoring leading non-characters": the name without
// its leading characters whose upper-case form is not a letter A to Z (digits, blanks,
// punctuation, letters with diacritics). The rest of the name is kept as it is, letter case
// included. A name without any letter A to Z has an empty key.
QString sortKeyIgnoringNonCharacters(const QString &name);

// Orders names by their keys, comparing the keys' UTF-8 bytes as unsigned values (so upper
// case comes before lower case, and a key that begins another is the smaller one). The sort
// is stable: names with equal keys keep the order they came in, exactly as a bubble sort that
// only exchanges neighbours whose first key is the greater one. Names without any letter have
// the empty key and so come first, in the order they came in.
void sortIgnoringNonCharacters(QStringList &names);

} // namespace zov
