#include "ui/helpwindow.h"

#include "platform/language.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <array>

namespace zov {
namespace {

// The contexts the help document has a section for.
constexpr std::array kContexts = {0, 1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 25};

QPointer<HelpWindow> &theHelpWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

// Puts a newly made help window whole on the screen of `over` (the window that asked for
// help), centred over it where there is room: no larger than the screen's free area, frame
// included, and moved back inside it where it would stand out.
void placeOnScreen(QWidget *window, const QWidget *over)
{
    const QScreen *screen = over ? over->screen() : window->screen();
    if (!screen) {
        return;
    }
    const QRect free = screen->availableGeometry();
    window->winId(); // the frame is known once the platform window exists
    QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) {
        // The window manager adds its frame only when the window is shown: leave room for a
        // title bar and a border.
        const int border =
            window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, window);
        const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        frame = QMargins(border, title + border, border, border);
    }
    const QSize room(free.width() - frame.left() - frame.right(),
                     free.height() - frame.top() - frame.bottom());
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSizeHint()));
    QRect whole(QPoint(), window->size().grownBy(frame));
    whole.moveCenter(over ? over->frameGeometry().center() : free.center());
    whole.moveLeft(std::max(free.left(), std::min(whole.left(), free.right() + 1 - whole.width())));
    whole.moveTop(std::max(free.top(), std::min(whole.top(), free.bottom() + 1 - whole.height())));
    window->move(whole.topLeft()); // a window's position is that of its frame
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_browser(new QTextBrowser), m_contents(new QPushButton),
      m_back(new QPushButton), m_forward(new QPushButton), m_close(new QPushButton)
{
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenExternalLinks(true);
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_back->setObjectName(QStringLiteral("helpBack"));
    m_forward->setObjectName(QStringLiteral("helpForward"));
    m_close->setObjectName(QStringLiteral("helpClose"));
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_contents);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(m_contents, &QPushButton::clicked, this, [this] { showContext(0); });
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);

    resize(720, 600);
    retranslate();
}

QUrl HelpWindow::contextUrl(int context)
{
    if (std::find(kContexts.begin(), kContexts.end(), context) == kContexts.end()) {
        context = 0;
    }
    QUrl url(currentLanguage() == Language::German ? QStringLiteral("qrc:/help/zov_de.html")
                                                   : QStringLiteral("qrc:/help/zov.html"));
    url.setFragment(QStringLiteral("ctx-%1").arg(context));
    return url;
}

void HelpWindow::showContext(int context)
{
    m_browser->setSource(contextUrl(context));
}

void HelpWindow::retranslate()
{
    setWindowTitle(tr("ZOV Help"));
    m_contents->setText(tr("&Contents"));
    m_back->setText(tr("&Back"));
    m_forward->setText(tr("&Forward"));
    m_close->setText(tr("&Close"));
}

void HelpWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // However it is closed (its button, Escape, the title bar), the next request for help
    // opens a new window: this one goes away once the events in hand have run.
    if (event->isAccepted() && theHelpWindow() == this) {
        theHelpWindow() = nullptr;
    }
}

void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape closes it, as it closes every dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void showHelp(int context, QWidget *parent)
{
    QPointer<HelpWindow> &window = theHelpWindow();
    if (window && parent && window->parentWidget() != parent->window()) {
        // It belongs to the window that asks, so that this window's modal state never blocks
        // or hides it.
        const QRect geometry = window->geometry();
        window->setParent(parent->window(), window->windowFlags());
        window->setGeometry(geometry);
    }
    if (!window) {
        window = new HelpWindow(parent ? parent->window() : nullptr);
        placeOnScreen(window, parent ? parent->window() : nullptr);
    }
    // A minimized window comes back as it was.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->showContext(context);
    window->raise();
    window->activateWindow();
}

} // namespace zov
