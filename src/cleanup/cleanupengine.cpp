// A first engine: the script editing and the refusal loop stand; the rules follow.
#include "cleanup/cleanupengine.h"

namespace zov {

QString cleanupSample(const QString &fileName)
{
    return fileName.chopped(std::min<qsizetype>(4, fileName.size()));
}

QString usableScript(const QString &script)
{
    QString s = script;
    for (const char c : {'*', '/', '\\', '<', '>', '|'}) {
        s.remove(QLatin1Char(c));
    }
    return s.endsWith(QLatin1Char(':')) ? s : s + QLatin1Char(':');
}

QString cleanName(const QString &sample, const QString &, const CleanupOptions &)
{
    return sample;
}

QString appendRule(const QString &script, const QString &rule)
{
    return script.contains(rule) ? script : script + rule;
}

QString deleteLastRule(const QString &script)
{
    const qsizetype colon = script.left(script.size() - 1).lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : script.left(colon + 1);
}

bool isRefusedCleanName(const QString &name, const QString &extension)
{
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
           name.contains(QLatin1Char('/')) || (name + extension).toUtf8().size() > 255;
}

CleanNameResult cleanNameRefusing(const QString &sample, const QString &extension, QString script,
                                  const CleanupOptions &options)
{
    CleanNameResult r;
    for (;;) {
        r.name = cleanName(sample, script, options);
        if (!isRefusedCleanName(r.name, extension) || script.isEmpty()) {
            break;
        }
        ++r.refusals;
        script = deleteLastRule(script);
    }
    r.script = script;
    return r;
}

} // namespace zov
