#include "app/filelistsort.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace zov {
namespace {

bool upperCaseIsAToZ(QChar c)
{
    const char16_t upper = c.toUpper().unicode();
    return upper >= u'A' && upper <= u'Z';
}

// memcmp compares as unsigned char; on equal leading bytes the shorter key is the smaller.
bool byteWiseLess(const QByteArray &a, const QByteArray &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const int c = std::memcmp(a.constData(), b.constData(), std::size_t(common));
    return c < 0 || (c == 0 && a.size() < b.size());
}

} // namespace

QString sortKeyIgnoringNonCharacters(const QString &name)
{
    qsizetype start = 0;
    while (start < name.size() && !upperCaseIsAToZ(name[start])) {
        ++start;
    }
    return name.mid(start);
}

void sortIgnoringNonCharacters(QStringList &names)
{
    // The keys are encoded once, not at every comparison: a large directory is sorted at once.
    std::vector<QByteArray> keys;
    keys.reserve(std::size_t(names.size()));
    for (const QString &name : std::as_const(names)) {
        keys.push_back(sortKeyIgnoringNonCharacters(name).toUtf8());
    }
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return byteWiseLess(keys[std::size_t(a)], keys[std::size_t(b)]);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype i : order) {
        sorted.append(std::move(names[i]));
    }
    names = std::move(sorted);
}

} // namespace zov
