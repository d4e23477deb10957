// Feeds arbitrary samples, scripts and options to the cleanup engine. The first four bytes are
// the options (switches and counts), the rest is the sample and the script, split at the first
// newline, as UTF-8. The engine never crashes, gives the same name twice for the same input,
// and its refusal loop ends on an accepted name or an empty script that is a shortened copy of
// the one given, as the loop written out would.
#include "cleanup/cleanupengine.h"
#include "fuzzcheck.h"

#include <QString>

#include <cstdint>

namespace {

using namespace zov;

CleanupOptions optionsFrom(const uint8_t *data)
{
    CleanupOptions o;
    o.capitalize = (data[0] & 1) != 0;
    o.fromPosition = (data[0] & 2) != 0;
    o.afterFirstWords = (data[0] & 4) != 0;
    o.beforeLastWords = (data[0] & 8) != 0;
    // Mostly small counts, now and then one beyond the page's ranges.
    const int scale = (data[0] & 16) != 0 ? 40 : 1;
    o.fromPositionCount = data[1] * scale - 8;
    o.afterFirstWordsCount = data[2] % 16 * scale - 1;
    o.beforeLastWordsCount = data[3] % 16 * scale - 1;
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4) {
        return 0;
    }
    const CleanupOptions options = optionsFrom(data);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4));
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    const QString sample = newline < 0 ? text : text.left(newline);
    const QString script = newline < 0 ? QString() : text.mid(newline + 1);

    const QString name = cleanName(sample, script, options);
    FUZZ_CHECK(cleanName(sample, script, options) == name);
    if (usableScript(script) == QStringLiteral(":") && !options.capitalize) {
        FUZZ_CHECK(name == sample);
    }

    const QString extension = QStringLiteral(".mp3");
    const CleanNameResult r = cleanNameRefusing(sample, extension, script, options);
    FUZZ_CHECK(r.name == cleanName(sample, r.script, options));
    FUZZ_CHECK(!isRefusedCleanName(r.name, extension) || r.script.isEmpty());
    FUZZ_CHECK(script.startsWith(r.script));
    FUZZ_CHECK((r.refusals == 0) == (r.script == script));

    // The loop as written out: a refused name loses the last rule and is computed again.
    if (script.count(QLatin1Char(':')) <= 64) {
        QString cut = script;
        int refusals = 0;
        while (!cut.isEmpty() && isRefusedCleanName(cleanName(sample, cut, options), extension)) {
            ++refusals;
            cut = deleteLastRule(cut);
        }
        FUZZ_CHECK(cut == r.script && refusals == r.refusals);
    }
    return 0;
}
