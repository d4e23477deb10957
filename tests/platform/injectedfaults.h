#pragma once

#include "platform/fileops.h"

#include <QFileInfo>
#include <QList>
#include <QSet>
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

// Watches the order of a batch's file steps (it injects no fault): every move of a file
// outside `workDir` must come after each journal file of `workDir` (undo1, undo2, undoid,
// tails, and the cleanup's) written to was synced since, and the syncs are counted, the
// journal's and the directories'.
class DurabilityOrder {
public:
    explicit DurabilityOrder(QString workDir)
        : m_work(std::move(workDir) + QLatin1Char('/')),
          m_scope([this](const FileCall &c) { return watch(c); })
    {
    }
    int movesBeforeTheirJournal() const { return m_early; }
    int moves() const { return m_moves; }
    int journalSyncs() const { return m_journalSyncs; }
    int directorySyncs() const { return m_directorySyncs; }
    // Directory syncs that came after the last move.
    bool directoriesSyncedAfterTheLastMove() const { return m_directorySyncedSinceMove; }

private:
    static bool isJournal(const QString &path)
    {
        for (const char *end : {"undo1.zov", "undo2.zov", "undoid.zov", "tails.zov"}) {
            if (path.endsWith(QLatin1String(end))) {
                return true;
            }
        }
        return false;
    }
    int watch(const FileCall &c)
    {
        const bool work = c.path.startsWith(m_work);
        const bool journal = work && isJournal(c.path);
        switch (c.step) {
        case FileStep::Write:
            if (journal) {
                m_unsynced.insert(c.path);
            }
            break;
        case FileStep::Sync:
            if (journal) {
                m_unsynced.remove(c.path);
                ++m_journalSyncs;
            } else if (!work && QFileInfo(c.path).isDir()) {
                ++m_directorySyncs;
                m_directorySyncedSinceMove = true;
            }
            break;
        case FileStep::Rename:
            if (!work) {
                ++m_moves;
                m_directorySyncedSinceMove = false;
                if (!m_unsynced.isEmpty()) {
                    ++m_early;
                }
            }
            break;
        default:
            break;
        }
        return 0;
    }

    QString m_work;
    QSet<QString> m_unsynced;
    int m_early = 0;
    int m_moves = 0;
    int m_journalSyncs = 0;
    int m_directorySyncs = 0;
    bool m_directorySyncedSinceMove = false;
    ScopedFaultInjector m_scope;
};

} // namespace zov::test
