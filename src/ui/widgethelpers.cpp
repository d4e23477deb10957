#include "ui/widgethelpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QWidget>

#include <algorithm>

namespace zov {

namespace {

// Below this height of the em a fixed-pitch name is hard to read: 8 points on a screen of
// 96 dots per inch are 10.7 pixels.
constexpr qreal kSmallestReadablePixels = 10.0;

} // namespace

QFont fixedPitchFont(int points)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(std::max(qreal(points), kSmallestReadablePixels * 72.0 / dpi));
    return font;
}

QAction *checkItem(QMenu *menu, const char *name, bool checked)
{
    QAction *item = menu->addAction(QString());
    item->setObjectName(QLatin1String(name));
    item->setCheckable(true);
    item->setChecked(checked);
    return item;
}

void runCheckMenu(QMenu *menu, const QPoint &at)
{
    for (;;) {
        const QAction *chosen = menu->exec(at);
        if (!chosen || !chosen->isCheckable()) {
            return;
        }
    }
}

void giveCheckMenu(QWidget *button, QMenu *menu)
{
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        button, &QWidget::customContextMenuRequested, menu,
        [button, menu](const QPoint &p) { runCheckMenu(menu, button->mapToGlobal(p)); });
}

void releaseKeysOfActions(QWidget *window)
{
    QSet<QKeySequence> taken;
    for (const QAction *action : window->findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts()) {
            taken.insert(key);
        }
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->shortcut().isEmpty() && taken.contains(button->shortcut())) {
            button->setShortcut(QKeySequence());
        }
    }
}

} // namespace zov
