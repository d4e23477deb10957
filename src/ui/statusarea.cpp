#include "ui/statusarea.h"

#include "ui/scrollingstatus.h"
#include "ui/widgethelpers.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace zov {

StatusArea::StatusArea(QWidget *parent)
    : QWidget(parent), m_status(named(new ScrollingStatus, "statusText")),
      m_order(named(new QLabel, "selectionOrder")),
      m_fileProgress(named(new QProgressBar, "fileProgress")),
      m_directoryProgress(named(new QProgressBar, "directoryProgress")),
      m_help(named(new QPushButton, "helpButton")), m_exit(named(new QPushButton, "exitButton"))
{
    auto *bars = new QGridLayout(this);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setVerticalSpacing(2);
    bars->addWidget(m_fileProgress, 0, 0);
    bars->addWidget(m_directoryProgress, 0, 1);
    bars->addWidget(m_status, 1, 0);
    bars->addWidget(m_order, 1, 1);
    bars->addWidget(m_help, 0, 2, 2, 1, Qt::AlignBottom);
    bars->addWidget(m_exit, 0, 3, 2, 1, Qt::AlignBottom);
    bars->setColumnStretch(0, 1);
    bars->setColumnStretch(1, 1);
    for (QProgressBar *bar : {m_fileProgress, m_directoryProgress}) {
        bar->setTextVisible(false);
        bar->setMaximumHeight(8);
    }
}

QList<QWidget *> StatusArea::statusBars() const
{
    return {m_status, m_order};
}

void StatusArea::retranslate()
{
    m_help->setText(tr("Help"));
    m_exit->setText(tr("E&xit"));
    m_fileProgress->setToolTip(tr("renaming progress-bar"));
    m_directoryProgress->setToolTip(tr("directory-operation progress-bar"));
    m_order->setToolTip(tr("order of selections are shown here"));
}

void StatusArea::setSelectionOrder(const QString &text)
{
    m_order->setText(text);
}

void StatusArea::setFiles(int maximum, int position)
{
    m_fileProgress->setMaximum(std::max(maximum, 1));
    m_fileProgress->setValue(position);
}

void StatusArea::setDirectories(int maximum, int position)
{
    m_directoryProgress->setMaximum(std::max(maximum, 1));
    m_directoryProgress->setValue(position);
}

void StatusArea::setStatus(const QString &text)
{
    m_status->setText(text);
}

void StatusArea::processPendingEvents()
{
    QCoreApplication::processEvents();
}

} // namespace zov
