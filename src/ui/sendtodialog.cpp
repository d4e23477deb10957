#include "ui/sendtodialog.h"

#include "platform/drives.h"
#include "platform/fileops.h"
#include "platform/interaction.h"
#include "platform/progress.h"
#include "ui/drivelist.h"
#include "ui/widgethelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zov {

// The dialog's own progress bar; the window repaints once per file.
class SendToDialog::Bar final : public Progress {
public:
    explicit Bar(QProgressBar *bar) : m_bar(bar) {}
    void setFiles(int maximum, int position) override
    {
        m_bar->setMaximum(std::max(maximum, 1)); // 0 would make it a busy indicator
        m_bar->setValue(position);
    }
    void setDirectories(int, int) override {}
    void setStatus(const QString &) override {}
    void processPendingEvents() override { QCoreApplication::processEvents(); }

private:
    QProgressBar *m_bar;
};

SendToDialog::SendToDialog(QString workDir, Interaction &interaction, QWidget *parent)
    : QDialog(parent), m_workDir(std::move(workDir)), m_interaction(interaction),
      m_stack(named(new QStackedWidget, "sendToStack")),
      m_filesLabel(named(new QLabel, "sendToFilesLabel")),
      m_files(named(new QListWidget, "sendToFiles")),
      m_drives(named(new QComboBox, "sendToDrives")),
      m_directories(named(new QTreeView, "sendToDirectories")),
      m_directoryModel(new QFileSystemModel(this)),
      m_destinationLabel(named(new QLabel, "sendToDestinationLabel")),
      m_destination(named(new QLineEdit, "sendToDestination")),
      m_operations(named(new QGroupBox, "sendToOperations")),
      m_copy(named(new QRadioButton, "sendToCopy")), m_move(named(new QRadioButton, "sendToMove")),
      m_delete(named(new QRadioButton, "sendToDelete")),
      m_browse(named(new QPushButton, "sendToBrowse")), m_ok(named(new QPushButton, "sendToOk")),
      m_cancel(named(new QPushButton, "sendToCancel")),
      m_progress(named(new QProgressBar, "sendToProgress"))
{
    setObjectName(QStringLiteral("sendToDialog"));
    setModal(true);
    fillDriveList(m_drives);
    showDirectoryTree(m_directories, m_directoryModel);
    m_copy->setChecked(true);
    m_ok->setDefault(true);
    m_progress->setTextVisible(false);
    m_progress->setValue(0);
    layOut();
    connectControls();
    retranslate();
}

SendToDialog::~SendToDialog() = default;

void SendToDialog::layOut()
{
    auto *filesPage = new QWidget;
    auto *filesLayout = new QVBoxLayout(filesPage);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    filesLayout->addWidget(m_filesLabel);
    filesLayout->addWidget(m_files);
    m_filesLabel->setBuddy(m_files);
    auto *browsePage = new QWidget;
    auto *browseLayout = new QVBoxLayout(browsePage);
    browseLayout->setContentsMargins(0, 0, 0, 0);
    browseLayout->addWidget(m_drives);
    browseLayout->addWidget(m_directories);
    m_stack->addWidget(filesPage);
    m_stack->addWidget(browsePage);

    auto *operations = new QVBoxLayout(m_operations);
    for (QRadioButton *b : {m_copy, m_move, m_delete}) {
        operations->addWidget(b);
    }
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_operations);
    buttons->addWidget(m_browse);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_stack, 0, 0, 1, 2);
    grid->addLayout(buttons, 0, 2);
    grid->addWidget(m_destinationLabel, 1, 0);
    grid->addWidget(m_destination, 1, 1, 1, 2);
    grid->addWidget(m_progress, 2, 0, 1, 3);
    m_destinationLabel->setBuddy(m_destination);
    grid->setColumnStretch(1, 1);
    resize(460, 320);
}

void SendToDialog::connectControls()
{
    for (QRadioButton *b : {m_copy, m_move, m_delete}) {
        connect(b, &QRadioButton::toggled, this, &SendToDialog::operationChosen);
    }
    connect(m_browse, &QPushButton::clicked, this, &SendToDialog::browse);
    connect(m_ok, &QPushButton::clicked, this, &SendToDialog::ok);
    connect(m_cancel, &QPushButton::clicked, this, &SendToDialog::reject);
    connect(m_drives, &QComboBox::activated, this, &SendToDialog::driveChosen);
    // Return in the directory tree opens (or closes) the directory; passed on, it would press
    // "&OK" and send the files off to wherever the typed letters had led.
    m_directories->installEventFilter(this);
    connect(m_directories->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid()) {
                    m_destination->setText(m_directoryModel->filePath(current));
                }
            });
}

void SendToDialog::retranslate()
{
    setWindowTitle(tr("  send to any folder..."));
    m_filesLabel->setText(tr("files:"));
    // "&delete" and "&OK" keep the letters d and o; the destination's label and "copy", which
    // would share them, take letters of their own.
    m_destinationLabel->setText(tr("d&estination:"));
    m_operations->setTitle(tr("Operation"));
    m_copy->setText(tr("co&py"));
    m_move->setText(tr("&move"));
    m_delete->setText(tr("&delete"));
    m_browse->setText(tr("&Browse"));
    m_ok->setText(tr("&OK"));
    m_cancel->setText(tr("&Cancel"));
    m_files->setAccessibleName(tr("files:"));
    m_directories->setAccessibleName(tr("directories"));
    m_drives->setAccessibleName(tr("drives"));
    m_destination->setAccessibleName(tr("destination"));
    m_progress->setAccessibleName(tr("progress"));
}

bool SendToDialog::readList()
{
    QString error;
    const std::optional<SendToList> list = readSendToList(m_workDir, &error);
    if (!list) {
        m_interaction.inform(BoxKind::Error, error);
        return false;
    }
    m_list = *list;
    m_files->clear();
    for (const QString &path : std::as_const(m_list.paths)) {
        m_files->addItem(fileNameOf(path));
    }
    // The hidden directory list shows the directory the files come from.
    showDirectoryOf(m_list.sourceDirectory);
    m_destination->setText(QDir::cleanPath(m_list.sourceDirectory));
    return true;
}

std::optional<SendToOperation> SendToDialog::run()
{
    retranslate();
    m_ran.reset();
    if (!readList()) {
        return std::nullopt;
    }
    exec();
    return m_ran;
}

SendToOperation SendToDialog::operation() const
{
    if (m_move->isChecked()) {
        return SendToOperation::Move;
    }
    return m_delete->isChecked() ? SendToOperation::Delete : SendToOperation::Copy;
}

void SendToDialog::operationChosen()
{
    const bool needsDestination = !m_delete->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_destination), static_cast<QWidget *>(m_browse),
                       static_cast<QWidget *>(m_destinationLabel)}) {
        w->setEnabled(needsDestination);
    }
}

void SendToDialog::showDirectoryOf(const QString &directory)
{
    const QString dir = QDir::cleanPath(directory);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
        return;
    }
    const int drive = m_drives->findData(driveOf(dir));
    if (drive >= 0) {
        m_drives->setCurrentIndex(drive);
    }
    const QModelIndex index = m_directoryModel->index(dir);
    const QSignalBlocker quiet(m_directories->selectionModel());
    m_directories->setCurrentIndex(index);
    m_directories->scrollTo(index);
}

void SendToDialog::browse()
{
    showDirectoryOf(m_destination->text());
    m_stack->setCurrentIndex(1);
}

void SendToDialog::driveChosen(int index)
{
    const QString root = m_drives->itemData(index).toString();
    if (driveOf(m_destination->text()) != root) {
        m_destination->setText(root);
        showDirectoryOf(root);
    }
}

bool SendToDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_directories && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex current = m_directories->currentIndex();
            if (current.isValid()) {
                m_directories->setExpanded(current, !m_directories->isExpanded(current));
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SendToDialog::ok()
{
    if (m_running) {
        return; // the events that run once per file may bring a second click
    }
    Bar bar(m_progress);
    SendToRun run(m_list, operation(), m_destination->text(), m_interaction, bar, m_volumes);
    m_running = true;
    const SendToResult result = run.run();
    m_running = false;
    m_progress->setValue(0);
    if (result.outcome != SendToOutcome::Done) {
        return; // a wrong destination, too little room, or the delete not confirmed
    }
    m_ran = operation();
    m_copy->setChecked(true);
    accept();
}

void SendToDialog::done(int result)
{
    if (m_running) {
        return; // the files are being sent: the dialog closes when they are through
    }
    // Leaving the dialog, by any way, shows the file list again with an empty bar.
    m_stack->setCurrentIndex(0);
    m_progress->setValue(0);
    QDialog::done(result);
}

} // namespace zov
