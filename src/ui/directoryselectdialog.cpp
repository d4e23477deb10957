#include "ui/directoryselectdialog.h"

#include "ui/drivelist.h"
#include "ui/treereveal.h"
#include "ui/widgethelpers.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace zov {

DirectorySelectDialog::DirectorySelectDialog(const QString &directory, QWidget *parent)
    : QDialog(parent), m_drives(named(new QComboBox, "directorySelectDrives")),
      m_tree(named(new QTreeView, "directorySelectTree")), m_model(new QFileSystemModel(this)),
      m_reveal(new TreeReveal(m_tree, m_model, this)),
      m_shown(named(new QLabel, "directorySelectShown")),
      m_ok(named(new QPushButton, "directorySelectOk")),
      m_cancel(named(new QPushButton, "directorySelectCancel"))
{
    setObjectName(QStringLiteral("directorySelectDialog"));
    setModal(true);
    fillDriveList(m_drives);
    showDirectoryTree(m_tree, m_model);
    m_shown->setTextFormat(Qt::PlainText);
    m_ok->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_drives);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_shown);
    layout->addLayout(buttons);
    resize(360, 420);

    connect(m_drives, &QComboBox::activated, this, &DirectorySelectDialog::driveChosen);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DirectorySelectDialog::currentChanged);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    setDirectory(!directory.isEmpty() && QDir(directory).exists() ? directory : QDir::homePath());
    retranslate();
}

void DirectorySelectDialog::setDirectory(const QString &directory)
{
    m_directory = QDir::cleanPath(QDir(directory).absolutePath());
    m_shown->setText(m_directory);
    const int drive = m_drives->findData(QStorageInfo(m_directory).rootPath());
    if (drive >= 0) {
        m_drives->setCurrentIndex(drive);
    }
    m_reveal->begin(m_directory);
}

void DirectorySelectDialog::driveChosen(int index)
{
    const QString root = m_drives->itemData(index).toString();
    if (QDir(root).isReadable()) {
        setDirectory(root);
    }
}

void DirectorySelectDialog::currentChanged(const QModelIndex &current)
{
    // The reveal makes its target current on the way; a click or a key moves to another.
    if (current.isValid()) {
        m_directory = m_model->filePath(current);
        m_shown->setText(m_directory);
    }
}

void DirectorySelectDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_reveal->shown(); // scrolling needs the laid-out tree
}

void DirectorySelectDialog::retranslate()
{
    setWindowTitle(tr("select directory"));
    m_ok->setText(tr("OK"));
    m_cancel->setText(tr("Cancel"));
}

void DirectorySelectDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

} // namespace zov
