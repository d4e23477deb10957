// Feeds arbitrary file names to the extraction of a track number from an old file name, taken
// as UTF-8 and as raw UTF-16 (unpaired surrogates included). The number is two or more digits
// that stand together in the name; the last four characters (the extension), the spaces of the
// name and the "! " mark of a file that could not be named from its tag never change it.
#include "fuzzcheck.h"
#include "rename/numberextraction.h"

#include <QString>

#include <cstdint>
#include <cstring>

namespace {

using namespace zov;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

void checkName(const QString &name)
{
    const QString number = extractNumber(name);
    if (name.size() <= 4) {
        FUZZ_CHECK(number.isEmpty());
        return;
    }
    const QString extension = name.right(4);
    QString base = name.left(name.size() - 4);
    base.remove(QLatin1Char(' '));
    if (!number.isEmpty()) {
        FUZZ_CHECK(number.size() >= 2 && number != QLatin1String("00"));
        for (const QChar c : number) {
            FUZZ_CHECK(isAsciiDigit(c));
        }
        // One digit alone gets a leading zero.
        FUZZ_CHECK(base.contains(number) || (number.size() == 2 && number[0] == QLatin1Char('0') &&
                                             base.contains(number.mid(1))));
    }
    FUZZ_CHECK(extractNumber(base + QStringLiteral(".mp3")) == number);
    FUZZ_CHECK(extractNumber(base + extension) == number);
    if (!base.isEmpty() && !base.startsWith(QLatin1Char('!'))) {
        FUZZ_CHECK(extractNumber(QStringLiteral("! ") + name) == number);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    checkName(QString::fromUtf8(bytes, qsizetype(size)));
    QString utf16(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(utf16.data(), bytes, size / 2 * 2);
    checkName(utf16);
    return 0;
}
