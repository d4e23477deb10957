#pragma once

// The mnemonics of a window: which control each Alt+letter belongs to, and the letters that
// more than one control claims. Qt gives a key that two controls share to neither for its
// action: it only moves the focus between them, so a window's letters are each used once.

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace zov::test {

// Every Alt+letter of the controls below `window` that a user can reach while it is shown as
// it is now (shown to `window`, enabled or not: a control that is disabled for the moment gets
// its key back when it is enabled): buttons, check and radio boxes, group box titles, tabs,
// labels with a buddy and the titles of a menu bar. Each key maps to its owners, described
// as the control's class, object name and text.
inline QMap<QKeySequence, QStringList> mnemonicOwners(const QWidget &window)
{
    QMap<QKeySequence, QStringList> owners;
    const auto note = [&](const QWidget *w, const QString &text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty() && (w == &window || w->isVisibleTo(&window))) {
            owners[key] << QStringLiteral("%1 %2 \"%3\"")
                               .arg(QString::fromLatin1(w->metaObject()->className()),
                                    w->objectName(), text);
        }
    };
    for (const QAbstractButton *b : window.findChildren<QAbstractButton *>()) {
        note(b, b->text());
    }
    for (const QGroupBox *g : window.findChildren<QGroupBox *>()) {
        note(g, g->title());
    }
    for (const QLabel *l : window.findChildren<QLabel *>()) {
        if (l->buddy() != nullptr) {
            note(l, l->text());
        }
    }
    for (const QTabBar *t : window.findChildren<QTabBar *>()) {
        for (int i = 0; i < t->count(); ++i) {
            if (t->isTabVisible(i)) {
                note(t, t->tabText(i));
            }
        }
    }
    for (const QMenuBar *m : window.findChildren<QMenuBar *>()) {
        for (const QAction *a : m->actions()) {
            if (a->isVisible()) {
                note(m, a->text());
            }
        }
    }
    return owners;
}

// The keys of `window` that more than one control claims, each as "Alt+O: owner, owner";
// empty when every letter does one thing.
inline QStringList clashingMnemonics(const QWidget &window)
{
    QStringList clashes;
    const QMap<QKeySequence, QStringList> owners = mnemonicOwners(window);
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.value().size() > 1) {
            clashes << it.key().toString() + QStringLiteral(": ") +
                           it.value().join(QStringLiteral(", "));
        }
    }
    return clashes;
}

} // namespace zov::test
