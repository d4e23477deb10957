#include "ui/tipswindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zov {
namespace {

// The texts are written as for a label that shows mnemonics: "&&" stands for "&".
QString shown(QString text)
{
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

TipsWindow::TipsWindow(QWidget *parent)
    : QDialog(parent), m_tabs(new QTabWidget), m_increaseSize(new QLabel), m_ok(new QPushButton)
{
    setObjectName(QStringLiteral("tipsWindow"));
    setModal(true);
    m_tabs->setObjectName(QStringLiteral("tipsTabs"));
    m_ok->setObjectName(QStringLiteral("tipsOk"));
    m_ok->setDefault(true);
    m_increaseSize->setObjectName(QStringLiteral("tipsIncreaseSize"));

    QWidget *shortcuts = createPage(shortcutLines(), "tipsShortcutsPage", m_shortcutLabels);
    shortcuts->layout()->addWidget(m_increaseSize);
    m_increaseSize->setVisible(false);
    m_tabs->addTab(shortcuts, QString());
    m_tabs->addTab(createPage(tipLines(), "tipsTipsPage", m_tipLabels), QString());

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    retranslate();
}

QList<TipsWindow::Line> TipsWindow::shortcutLines()
{
    return {
        {Kind::Heading, tr("Properties")},
        {Kind::Item, tr("CTRL+DEL : standard ZOV-size")},
        {Kind::Item, tr("CTRL+U     : userdefined directories")},
        {Kind::Item, tr("CTRL+E     : external programs")},
        {Kind::Item, tr("CTRL+D     : directory structure options")},
        {Kind::Item, tr("CTRL+W    : select WinAmp-path")},
        {Kind::Heading, tr("Userdefined directories")},
        {Kind::Item, tr("CTRL+1              : opens startup-directory ")},
        {Kind::Item, tr("ALT+1 - ALT+6   : directory #1 - #6")},
        {Kind::Heading, tr("Filelistbox")},
        {Kind::Item, tr("CTRL+A                 : select all files")},
        {Kind::Item, tr("CTRL+I                   : invert selection")},
        {Kind::Item, tr("ALT+I                     : edit ID3Tag/filename")},
        {Kind::Item, tr("ALT+leftclick          : plays current Song with WinAmp")},
        {Kind::Item, tr("ALT+rightclick        : stop && close WinAmp")},
        {Kind::Heading, tr("Edit ID3Tag (WinAmp control)")},
        {Kind::Item, tr("ALT+cursor up         : stop")},
        {Kind::Item, tr("ALT+cursor down    : play / pause")},
        {Kind::Item, tr("ALT+cursor left        : seeking backward")},
        {Kind::Item, tr("ALT+cursor right      : seeking forward")},
    };
}

QList<TipsWindow::Line> TipsWindow::tipLines()
{
    return {
        {Kind::Heading, tr("Mainwindow")},
        {Kind::Item, tr("- right-click on selected directory/files will show a pop-up-menu")},
        {Kind::Item, tr("- double-click on filename will open ID3Tag / Lyrics3 V2.0 window")},
        {Kind::Continuation, tr("tags will be shown there and can be modified")},
        {Kind::Heading, tr("Preview")},
        {Kind::Item, tr("- rightclick on preview-list will show a pup-up-menu")},
        {Kind::Heading, tr("Edit ID3Tag/filename")},
        {Kind::Item, tr("- rightclick on \"Insert tags from internal clipboard\" will show")},
        {Kind::Continuation, tr("a pop-up-menu where you can select the entries to be inserted*")},
        {Kind::Item, tr("- rightclick on \"Get album && artist tag...\" will show a pop-up-menu")},
        {Kind::Continuation, tr("with retrieving options*")},
        {Kind::Footnote, tr("* These options are temporarily and will not be saved!")},
    };
}

QWidget *TipsWindow::createPage(const QList<Line> &lines, const char *name, QList<QLabel *> &labels)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(page);
    const QString prefix = QLatin1String(name) + QStringLiteral("Line");
    for (const Line &line : lines) {
        auto *label = new QLabel;
        label->setObjectName(prefix + QString::number(labels.size()));
        QFont font = label->font();
        switch (line.kind) {
        case Kind::Heading:
            font.setBold(true);
            if (!labels.isEmpty()) {
                layout->addSpacing(8);
            }
            break;
        case Kind::Item:
            label->setIndent(12);
            break;
        case Kind::Continuation:
            label->setIndent(22);
            break;
        case Kind::Footnote:
            font.setItalic(true);
            layout->addSpacing(12);
            break;
        }
        label->setFont(font);
        layout->addWidget(label);
        labels.append(label);
    }
    layout->addStretch();
    return page;
}

void TipsWindow::setTexts(const QList<Line> &lines, const QList<QLabel *> &labels)
{
    for (qsizetype i = 0; i < lines.size() && i < labels.size(); ++i) {
        labels[i]->setText(shown(lines[i].text));
    }
}

void TipsWindow::retranslate()
{
    setWindowTitle(tr("Shortcuts & tips"));
    m_tabs->setTabText(0, tr("Shortcuts"));
    m_tabs->setTabText(1, tr("Tips"));
    setTexts(shortcutLines(), m_shortcutLabels);
    setTexts(tipLines(), m_tipLabels);
    m_increaseSize->setText(tr("CTRL+INS  : increase ZOV-size"));
    m_ok->setText(tr("OK"));
}

void TipsWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

} // namespace zov
