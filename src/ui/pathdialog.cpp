#include "ui/pathdialog.h"

#include "app/zovini.h"
#include "platform/interaction.h"
#include "ui/widgethelpers.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace zov {
namespace {

constexpr int kPlayerPathLine = 12;
constexpr int kNameLength = 30;
const QString kParent = QStringLiteral("..");

// The nearest level of `path` that exists as a directory; "/" at the end.
QString existingDirectory(const QString &path)
{
    QDir dir(QDir::cleanPath(path.isEmpty() ? QStringLiteral("/") : path));
    while (!dir.exists() && !dir.isRoot()) {
        if (!dir.cdUp()) {
            return QStringLiteral("/");
        }
    }
    return dir.exists() ? dir.absolutePath() : QStringLiteral("/");
}

} // namespace

PathDialog::PathDialog(Mode mode, const QString &entry, bool pathValid, const QString &configDir,
                       Interaction &interaction, QWidget *parent)
    : QDialog(parent), m_drives(named(new QComboBox, "pathDrives")),
      m_directoryLabel(named(new QLabel, "pathDirectory")),
      m_directories(named(new QListWidget, "pathDirectories")),
      m_files(named(new QListWidget, "pathFiles")), m_name(named(new QLineEdit, "pathName")),
      m_save(named(new QPushButton, "pathSave")), m_reset(named(new QPushButton, "pathReset")),
      m_mode(mode), m_configDir(configDir), m_interaction(interaction)
{
    setObjectName(QStringLiteral("pathDialog"));
    setModal(true);
    setUpControls();
    layOut();
    retranslate();
    fillDrives();
    showEntry(entry, pathValid);
}

PathDialog::~PathDialog() = default;

QString PathDialog::namePlaceholder()
{
    return tr("Define name!");
}

void PathDialog::setUpControls()
{
    m_directoryLabel->setTextFormat(Qt::PlainText);
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    m_name->setMaxLength(kNameLength);
    // The entry is "name=path": the name holds no "=".
    m_name->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^=]*")), m_name));
    m_name->setVisible(m_mode == Mode::Program);
    m_save->setDefault(true);
    m_save->setEnabled(false);
    connect(m_drives, &QComboBox::activated, this,
            [this](int index) { showDirectory(m_drives->itemData(index).toString()); });
    connect(m_directories, &QListWidget::itemActivated, this, &PathDialog::directoryActivated);
    // Return in the directory list opens the directory and goes no further: the list would
    // pass the key on to the dialog, whose default button would take whatever file is chosen.
    m_directories->installEventFilter(this);
    // A name the user types is the user's own; only a name the dialog filled in follows the file.
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_nameFollowsFile = false; });
    connect(m_files, &QListWidget::itemSelectionChanged, this, &PathDialog::fileChosen);
    connect(m_save, &QPushButton::clicked, this, &PathDialog::save);
    connect(m_reset, &QPushButton::clicked, this, &PathDialog::reset);
}

void PathDialog::layOut()
{
    auto *lists = new QGridLayout;
    lists->addWidget(m_drives, 0, 0);
    lists->addWidget(m_name, 0, 1);
    lists->addWidget(m_directoryLabel, 1, 0, 1, 2);
    lists->addWidget(m_directories, 2, 0);
    lists->addWidget(m_files, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_reset);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    resize(460, 320);
}

void PathDialog::retranslate()
{
    // The same caption in both languages.
    setWindowTitle(m_mode == Mode::Player ? QStringLiteral("   select WINAMP path")
                                          : QStringLiteral("   select executable file"));
    m_save->setText(tr("&Save"));
    m_reset->setText(tr("&Reset"));
    m_drives->setToolTip(tr("select drive"));
    m_directories->setToolTip(tr("double-click opens a directory"));
    m_files->setToolTip(tr("executable files"));
}

void PathDialog::fillDrives()
{
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady()) {
            m_drives->addItem(volume.rootPath(), volume.rootPath());
        }
    }
    if (m_drives->findData(QStringLiteral("/")) < 0) {
        m_drives->insertItem(0, QStringLiteral("/"), QStringLiteral("/"));
    }
}

bool PathDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_directories && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (QListWidgetItem *item = m_directories->currentItem()) {
                directoryActivated(item);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PathDialog::showEntry(const QString &entry, bool pathValid)
{
    if (m_mode == Mode::Player) {
        if (entry.size() > 2 && pathValid) {
            const QFileInfo program(entry);
            showDirectory(program.absolutePath());
            selectFile(program.fileName());
        } else {
            showDirectory(QStringLiteral("/"));
        }
        return;
    }
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? QString() : entry.left(eq);
    const QString path = eq < 0 ? entry : entry.mid(eq + 1);
    m_name->setText(name.isEmpty() ? namePlaceholder() : name);
    const QFileInfo target(path.isEmpty() ? QStringLiteral("/") : path);
    // A name that is the entry's own file name was taken from it: it follows another choice.
    m_nameFollowsFile =
        name.isEmpty() || (!target.isDir() && name == target.fileName().left(kNameLength));
    if (target.isDir()) {
        showDirectory(target.absoluteFilePath());
    } else {
        showDirectory(target.absolutePath());
        selectFile(target.fileName());
    }
}

void PathDialog::showDirectory(const QString &directory)
{
    m_directory = existingDirectory(directory);
    m_directoryLabel->setText(QDir::toNativeSeparators(m_directory));
    // The drive that holds it: the longest mount point it lies under.
    int drive = -1;
    qsizetype longest = -1;
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString root = m_drives->itemData(i).toString();
        const bool under = m_directory == root || root == QLatin1String("/") ||
                           m_directory.startsWith(root + QLatin1Char('/'));
        if (under && root.size() > longest) {
            drive = i;
            longest = root.size();
        }
    }
    m_drives->setCurrentIndex(drive);

    const QDir dir(m_directory);
    m_directories->clear();
    if (!dir.isRoot()) {
        m_directories->addItem(kParent);
    }
    m_directories->addItems(
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name));
    // The letters typed in the directory shown before are forgotten, however soon the next
    // ones follow: "usr", Return, "bin" finds bin, not "usrbin". The empty search that forgets
    // them makes the first entry current, and no entry is current in a directory just shown.
    m_directories->keyboardSearch(QString());
    m_directories->setCurrentItem(nullptr);
    m_files->blockSignals(true);
    m_files->clear();
    m_files->addItems(dir.entryList(QDir::Files | QDir::Executable | QDir::Hidden, QDir::Name));
    // No file of a directory just shown is chosen: "SAVE" waits until the user picks one.
    m_files->setCurrentItem(nullptr);
    m_files->clearSelection();
    m_files->blockSignals(false);
    if (m_mode == Mode::Player) {
        m_save->setText(tr("SAVE"));
    }
    fileChosen();
}

void PathDialog::selectFile(const QString &name)
{
    const QList<QListWidgetItem *> found = m_files->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty()) {
        m_files->setCurrentItem(found.constFirst());
    }
}

void PathDialog::directoryActivated(QListWidgetItem *item)
{
    QDir dir(m_directory);
    if (item->text() == kParent ? dir.cdUp() : dir.cd(item->text())) {
        showDirectory(dir.absolutePath());
    }
}

QString PathDialog::chosenFile() const
{
    const QList<QListWidgetItem *> selected = m_files->selectedItems();
    return selected.isEmpty() ? QString() : QDir(m_directory).filePath(selected.first()->text());
}

bool PathDialog::nameIsPlaceholder() const
{
    // Either language's placeholder: the dialog may have been opened in the other one.
    const QString name = m_name->text();
    return name == namePlaceholder() || name == QLatin1String("Define name!") ||
           name == QString::fromUtf8("Name eingeben!");
}

void PathDialog::fileChosen()
{
    const QString file = chosenFile();
    m_save->setEnabled(!file.isEmpty());
    if (m_mode == Mode::Program && !file.isEmpty() &&
        (m_nameFollowsFile || nameIsPlaceholder() || m_name->text().isEmpty())) {
        m_name->setText(QFileInfo(file).fileName().left(kNameLength));
        m_nameFollowsFile = true;
    }
}

bool PathDialog::savePlayer(const QString &program)
{
    QString error;
    if (!ZovIni(m_configDir)
             .replaceLines({{kPlayerPathLine, QStringLiteral("WinAmp=") + program}}, &error)) {
        m_interaction.inform(BoxKind::Error,
                             tr("The player path could not be saved in ZOV.INI.\n\n%1").arg(error));
        return false;
    }
    return true;
}

void PathDialog::save()
{
    const QString file = chosenFile();
    if (m_mode == Mode::Player) {
        if (file.isEmpty() || !savePlayer(file)) {
            return;
        }
        m_entry = file;
        m_result = Result::Saved;
        accept();
        return;
    }
    if (m_name->text().isEmpty()) {
        m_name->setText(namePlaceholder());
    }
    if (nameIsPlaceholder()) {
        m_interaction.ask(BoxKind::Information, tr("Define name for external program!"),
                          {Button::Yes});
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    m_entry = file.isEmpty() ? QString() : m_name->text() + QLatin1Char('=') + file;
    m_result = Result::Saved;
    accept();
}

void PathDialog::reset()
{
    m_files->clearSelection();
    m_save->setEnabled(false);
    m_entry.clear();
    m_result = Result::Reset;
    accept();
}

PathDialog::Result PathDialog::run()
{
    m_result = Result::Closed;
    m_entry.clear();
    exec();
    return m_result;
}

} // namespace zov
