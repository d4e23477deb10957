#include "ui/savedscriptsmenu.h"

#include "cleanup/savedscripts.h"
#include "ui/cleanuppage.h"
#include "ui/savedscriptsdialog.h"
#include "ui/widgethelpers.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zov {

namespace {

// A menu shown as a part of another widget rather than as a pop-up window of its own.
QMenu *embeddedMenu(const char *name)
{
    auto *menu = named(new QMenu, name);
    menu->setWindowFlags(Qt::Widget);
    menu->setFocusPolicy(Qt::StrongFocus);
    return menu;
}

bool choosable(const QAction *action)
{
    return !action->isSeparator() && action->isVisible() && action->isEnabled();
}

// The centre of `action`'s item in global coordinates.
QPoint itemCentre(const QMenu *menu, const QAction *action)
{
    return menu->mapToGlobal(menu->actionGeometry(const_cast<QAction *>(action)).center());
}

// The choosable item of `menu` beside `action` on the same row, towards `step` (-1 left,
// +1 right): a menu longer than the screen's height lays its items out in several columns.
QAction *besideOnRow(const QMenu *menu, const QAction *action, int step)
{
    const QRect r = menu->actionGeometry(const_cast<QAction *>(action));
    QAction *found = nullptr;
    int distance = std::numeric_limits<int>::max();
    for (QAction *a : menu->actions()) {
        const QRect other = menu->actionGeometry(a);
        const int dx = (other.center().x() - r.center().x()) * step;
        if (a != action && choosable(a) && dx > 0 && other.top() <= r.center().y() &&
            other.bottom() >= r.center().y() && dx < distance) {
            found = a;
            distance = dx;
        }
    }
    return found;
}

} // namespace

SavedScriptsMenuPopup::SavedScriptsMenuPopup(QWidget *parent)
    // No frame of the window system's, as on any pop-up: the pop-up lies where it is moved.
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint),
      m_entries(embeddedMenu("savedScriptsEntries")),
      m_commands(embeddedMenu("savedScriptsCommands")),
      m_entryArea(named(new QScrollArea, "savedScriptsEntryArea")),
      m_line(named(new QFrame, "savedScriptsColumnLine"))
{
    setObjectName(QStringLiteral("savedScriptsMenu"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_entryArea->setFrameShape(QFrame::NoFrame);
    m_entryArea->setWidgetResizable(false);
    m_entryArea->setWidget(m_entries);
    m_line->setFrameShape(QFrame::VLine);
    m_line->setFrameShadow(QFrame::Sunken);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0); // within the frame
    layout->setSpacing(0);
    layout->addWidget(m_entryArea, 0, Qt::AlignTop);
    layout->addWidget(m_line);
    layout->addWidget(m_commands, 0, Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QMenu *column : {m_entries, m_commands}) {
        column->installEventFilter(this);
        connect(column, &QMenu::hovered, this,
                [this, column](QAction *action) { hovered(column, action); });
    }
}

QAction *SavedScriptsMenuPopup::addEntry(const QString &caption)
{
    QAction *action = m_entries->addAction(caption);
    watch(action);
    return action;
}

QAction *SavedScriptsMenuPopup::addCommand(const QString &caption)
{
    QAction *action = m_commands->addAction(caption);
    watch(action);
    return action;
}

void SavedScriptsMenuPopup::addCommandSeparator()
{
    m_commands->addSeparator();
}

void SavedScriptsMenuPopup::clear()
{
    m_entries->clear();
    m_commands->clear();
}

void SavedScriptsMenuPopup::watch(QAction *action)
{
    // Connected before the caller's own handler, so that the pop-up is gone when the item's
    // work begins (and the focus can go where that work puts it).
    connect(action, &QAction::triggered, this, [this] { close(); });
}

void SavedScriptsMenuPopup::popup(const QPoint &at)
{
    // The columns are parts of the pop-up and shown with it, also should a column have
    // hidden itself as a menu does once an item is chosen.
    for (QMenu *column : {m_entries, m_commands}) {
        column->setActiveAction(nullptr);
        column->show();
        column->adjustSize();
    }
    const bool hasEntries =
        std::any_of(m_entries->actions().cbegin(), m_entries->actions().cend(), choosable);
    m_entryArea->setVisible(hasEntries);
    m_line->setVisible(hasEntries);

    QScreen *screen = QGuiApplication::screenAt(at);
    const QRect room = (screen ? screen : this->screen())->availableGeometry();
    // The entries take what the commands and the frame leave of the screen; beyond that they
    // scroll, with room made for the scroll bar that this brings.
    const int frame = 2 * frameWidth();
    const QSize most(room.width() - frame - m_line->sizeHint().width() -
                         m_commands->sizeHint().width(),
                     room.height() - frame);
    const QSize full = m_entries->size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_entryArea);
    bool vertical = full.height() > most.height();
    const bool horizontal = full.width() + (vertical ? bar : 0) > most.width();
    vertical = vertical || (horizontal && full.height() + bar > most.height());
    const QSize area(std::min(full.width() + (vertical ? bar : 0), most.width()),
                     std::min(full.height() + (horizontal ? bar : 0), most.height()));
    m_entryArea->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
    m_entryArea->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    m_entryArea->setFixedSize(area);
    // The scroll bars and the viewport take their places now rather than at the next turn
    // of the event loop, so that the first key already scrolls within the final viewport.
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_entryArea, &relayout);
    m_entryArea->horizontalScrollBar()->setValue(0);
    m_entryArea->verticalScrollBar()->setValue(0);
    layout()->activate();

    // At the mouse, or, where the screen ends, above or left of it as a menu opens.
    const QSize size = this->size();
    int x = at.x();
    int y = at.y();
    if (x + size.width() > room.right() + 1) {
        x -= size.width();
    }
    if (y + size.height() > room.bottom() + 1) {
        y -= size.height();
    }
    x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    y = std::clamp(y, room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    move(x, y);
    show();
    (hasEntries ? m_entries : m_commands)->setFocus(Qt::PopupFocusReason);
}

bool SavedScriptsMenuPopup::eventFilter(QObject *watched, QEvent *event)
{
    auto *column = qobject_cast<QMenu *>(watched);
    if (event->type() != QEvent::KeyPress || (column != m_entries && column != m_commands)) {
        return QFrame::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Escape) {
        // A menu would hide only itself, the column.
        close();
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const int step = key == Qt::Key_Left ? -1 : 1;
        QAction *current = column->activeAction();
        if (QAction *beside = current ? besideOnRow(column, current, step) : nullptr) {
            column->setActiveAction(beside);
        } else if ((column == m_entries) == (step > 0)) {
            switchColumn(column);
        }
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void SavedScriptsMenuPopup::switchColumn(QMenu *from)
{
    QMenu *to = from == m_entries ? m_commands : m_entries;
    if (!to->isVisibleTo(this)) {
        return;
    }
    const QAction *current = from->activeAction();
    const int y = current ? itemCentre(from, current).y() : from->mapToGlobal(QPoint(0, 0)).y();
    // The nearest row; of a column of entries laid out in several, its rightmost item there.
    QAction *best = nullptr;
    QPoint bestAt;
    for (QAction *a : to->actions()) {
        if (!choosable(a)) {
            continue;
        }
        const QPoint at = itemCentre(to, a);
        const int d = std::abs(at.y() - y);
        const int bestD = best ? std::abs(bestAt.y() - y) : 0;
        if (!best || d < bestD || (d == bestD && (to == m_entries) == (at.x() > bestAt.x()))) {
            best = a;
            bestAt = at;
        }
    }
    if (!best) {
        return;
    }
    from->setActiveAction(nullptr);
    to->setFocus(Qt::OtherFocusReason);
    to->setActiveAction(best);
}

void SavedScriptsMenuPopup::hovered(QMenu *column, QAction *action)
{
    // One item is current in the whole pop-up: the keys go to the column it stands in.
    QMenu *other = column == m_entries ? m_commands : m_entries;
    if (other->activeAction()) {
        other->setActiveAction(nullptr);
    }
    if (!column->hasFocus()) {
        column->setFocus(Qt::OtherFocusReason);
    }
    if (column == m_entries) {
        // The whole item comes into view, scrolled no further than needed.
        const QRect r = column->actionGeometry(action);
        const QSize view = m_entryArea->viewport()->size();
        const auto reveal = [](QScrollBar *bar, int first, int last, int length) {
            if (first < bar->value()) {
                bar->setValue(first);
            } else if (last >= bar->value() + length) {
                bar->setValue(last + 1 - length);
            }
        };
        reveal(m_entryArea->horizontalScrollBar(), r.left(), r.right(), view.width());
        reveal(m_entryArea->verticalScrollBar(), r.top(), r.bottom(), view.height());
    }
}

QString menuCaption(const QString &caption)
{
    QString c = caption;
    return c.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

SavedScriptsMenu::SavedScriptsMenu(QPushButton *button, CleanupPage *page, QLineEdit *scriptField)
    : QObject(button), m_button(button), m_page(page), m_scriptField(scriptField),
      m_menu(new SavedScriptsMenuPopup(button))
{
    setObjectName(QStringLiteral("savedScriptsHome"));
    m_button->setEnabled(false);
    m_button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_button, &QPushButton::clicked, this, [this] { open(QCursor::pos()); });
    connect(m_button, &QPushButton::customContextMenuRequested, this,
            [this](const QPoint &at) { open(m_button->mapToGlobal(at)); });
}

void SavedScriptsMenu::setHome(const QString &workDir, Interaction *interaction)
{
    m_workDir = workDir;
    m_interaction = interaction;
    m_button->setEnabled(interaction != nullptr);
}

void SavedScriptsMenu::open(const QPoint &at)
{
    if (!m_interaction) {
        return;
    }
    m_menu->clear();
    SavedScripts saved(m_workDir, *m_interaction);
    if (!saved.load()) {
        return; // reported
    }
    const QList<SavedScriptItem> &items = saved.items();
    for (int i = 0; i < items.size(); ++i) {
        QAction *a = m_menu->addEntry(menuCaption(items[i].caption));
        a->setObjectName(QStringLiteral("savedScript%1").arg(i));
        const QString script = items[i].script;
        connect(a, &QAction::triggered, this, [this, script] { choose(script); });
    }
    QAction *saveDelete = m_menu->addCommand(tr("save/delete"));
    saveDelete->setObjectName(QStringLiteral("saveDeleteScripts"));
    connect(saveDelete, &QAction::triggered, this, &SavedScriptsMenu::openDialog);
    m_menu->addCommandSeparator();
    m_menu->addCommand(tr("cancel"))->setObjectName(QStringLiteral("cancelSavedScriptsMenu"));
    m_menu->popup(at);
}

void SavedScriptsMenu::choose(const QString &script)
{
    m_page->setScript(withSavedScript(m_page->script(), script));
    m_scriptField->setFocus();
    m_scriptField->setCursorPosition(std::max(0, int(m_scriptField->text().size()) - 2));
}

void SavedScriptsMenu::openDialog()
{
    QWidget *window = m_button->window();
    auto *dialog = new SavedScriptsDialog(m_workDir, m_page->script(), *m_interaction, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QRect frame = window->frameGeometry();
    dialog->move(frame.left() + 114, frame.bottom() - 324);
    dialog->open();
}

void attachSavedScriptsMenu(QPushButton *button, CleanupPage *page, QLineEdit *scriptField)
{
    new SavedScriptsMenu(button, page, scriptField);
}

void setSavedScriptsHome(QWidget *page, const QString &workDir, Interaction &interaction)
{
    if (auto *menu = page->findChild<SavedScriptsMenu *>(QStringLiteral("savedScriptsHome"))) {
        menu->setHome(workDir, &interaction);
    }
}

} // namespace zov
