#include "ui/helpwindow.h"

#include "platform/language.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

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
    if (!window) {
        window = new HelpWindow(parent);
    }
    window->show();
    window->showContext(context);
    window->raise();
    window->activateWindow();
}

} // namespace zov
