#pragma once

#include "platform/fileops.h"

#include <QList>
#include <QString>

#include <utility>

namespace zov::test {

// A file operation to fail: the step, the ends of its path and target ("" matches any), the
// errno, how many matching calls pass first and how many fail then (-1: all), and for a write
// of WritableFile how many of its bytes reach the file before it fails (as on a full disk).
struct FaultRule {
    FileStep step;
    QString pathEnds;
    QString targetEnds;
    int error;
    int pass = 0;
    int times = -1;
    qint64 lands = 0;
};

// Installs the rules as the process's fault injector while it lives; the first rule that
// matches a call decides it.
class InjectedFaults {
public:
    explicit InjectedFaults(QList<FaultRule> rules)
        : m_rules(std::move(rules)), m_scope([this](const FileCall &c) { return decide(c); })
    {
    }
    // How many calls failed.
    int injected() const { return m_injected; }

private:
    // A null string ends with no empty one in Qt: "" matches every string here.
    static bool endsWith(const QString &s, const QString &end)
    {
        return end.isEmpty() || s.endsWith(end);
    }
    int decide(const FileCall &c)
    {
        for (FaultRule &r : m_rules) {
            if (r.step != c.step || !endsWith(c.path, r.pathEnds) ||
                !endsWith(c.target, r.targetEnds)) {
                continue;
            }
            if (r.pass > 0) {
                --r.pass;
                return 0;
            }
            if (r.times == 0) {
                return 0;
            }
            if (r.times > 0) {
                --r.times;
            }
            ++m_injected;
            if (c.landed) {
                *c.landed = r.lands;
            }
            return r.error;
        }
        return 0;
    }

    QList<FaultRule> m_rules;
    int m_injected = 0;
    ScopedFaultInjector m_scope;
};

} // namespace zov::test
