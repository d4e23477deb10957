#include "ui/tageditordialog.h"

#include "editor/editorrules.h"
#include "platform/fileops.h"
#include "platform/interaction.h"
#include "tag/genres.h"
#include "tag/tagreader.h"
#include "ui/helpwindow.h"
#include "ui/widgethelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <utility>

namespace zov {
namespace {

QString nameWithoutExtension(const QString &fileName)
{
    return fileName.chopped(std::min(kMp3Extension.size(), fileName.size()));
}

// Alt with a character that no command took as its key: the key of a command that is disabled
// just now, or a letter no caption marks. A text field would type the character (and the genre
// list jump to a name starting with it); in this dialog Alt keys are commands, never text.
// AltGr, which some platforms report as Ctrl+Alt, still types.
bool unclaimedAltKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = event.text();
    return mods == Qt::AltModifier && !text.isEmpty() && text.front().isPrint();
}

} // namespace

TagEditorDialog::TagEditorDialog(Interaction &interaction, TagSaveHook save, QWidget *parent)
    : QDialog(parent), m_interaction(interaction), m_save(std::move(save))
{
    setObjectName(QStringLiteral("tagEditorDialog"));
    setModal(true);
    buildControls();
    connectControls();
    connectMenus();
    connectPlayer();
    retranslate();
}

TagEditorDialog::~TagEditorDialog() = default;

void TagEditorDialog::startEntry()
{
    m_state.startWalk();
    m_sampler->setChecked(false);
    // No genre is carried into a new walk: a file without a tag shows none until one is picked
    // (and a Save writes 255); within the walk the list keeps what the files before showed.
    m_genre->setCurrentIndex(-1);
}

void TagEditorDialog::walk(const QStringList &paths)
{
    m_mode = Mode::Walk;
    startEntry();
    m_sampler->setEnabled(paths.size() > 1);
    for (int k = 0; k < paths.size(); ++k) {
        if (openFile(paths[k], k + 1, int(paths.size())) == Outcome::Exited) {
            break;
        }
    }
}

TagEditorDialog::Outcome TagEditorDialog::editGridFile(const QString &path,
                                                       const std::optional<RowValues> &row)
{
    m_mode = Mode::Grid;
    startEntry();
    m_sampler->setEnabled(false);
    return openFile(path, 1, 1, row);
}

TagEditorDialog::Outcome TagEditorDialog::editPreviewFile(const QString &path, int position,
                                                          int count)
{
    m_mode = Mode::Preview;
    if (position <= 1) {
        startEntry();
    }
    m_sampler->setEnabled(count > 1);
    return openFile(path, position, count);
}

QList<bool> TagEditorDialog::editPreviewRange(const QStringList &paths)
{
    QList<bool> changed(paths.size(), false);
    for (int k = 0; k < paths.size(); ++k) {
        const Outcome outcome = editPreviewFile(paths[k], k + 1, int(paths.size()));
        if (outcome == Outcome::Exited) {
            break;
        }
        changed[k] = outcome == Outcome::Saved || outcome == Outcome::Stripped;
    }
    return changed;
}

TagEditorDialog::Outcome TagEditorDialog::openFile(const QString &path, int position, int count,
                                                   const std::optional<RowValues> &row)
{
    m_path = path;
    m_position = position;
    m_count = count;
    TagReadOptions options;
    options.keepTail = true; // for the write that may follow
    m_read = get_id3tag(path, m_interaction, options);
    EditorFields f = m_state.open(QFileInfo(path).fileName(), m_read, fields());
    if (row) {
        f.title = row->title;
        f.artist = row->artist;
        f.album = row->album;
        f.year = row->year;
        if (row->genre != 0) {
            f.genre = genreName(row->genre);
        }
    }
    m_header = m_read.hasLyrics3 ? Header::Extended : Header::Plain;
    showFields(f); // every changed text evaluates the header again
    if (!m_read.tagPresent) {
        m_header = Header::NotPresent;
    }
    m_strip->setChecked(false);
    m_strip->setEnabled(m_read.tagPresent);
    m_savedName = f.name;
    m_name->setEnabled(m_mode == Mode::Walk);
    updateUndo();
    retranslate();
    restoreFocus();
    m_player.setFile(m_path);
    m_player.setUserDriven(true);
    m_player.opened();
    showPlayer();
    m_outcome = Outcome::Exited;
    exec();
    m_player.closed();
    showPlayer();
    return m_outcome;
}

void TagEditorDialog::showFields(const EditorFields &f)
{
    m_name->setText(f.name);
    m_title->setText(f.title);
    m_artist->setText(f.artist);
    m_album->setText(f.album);
    m_comment->setText(f.comment);
    m_track->setValue(f.track);
    m_year->setText(f.year);
    m_genre->setCurrentIndex(f.genre.isEmpty() ? -1 : m_genre->findText(f.genre));
    m_genre->setEnabled(f.genreListEnabled);
    updateLabels();
}

EditorFields TagEditorDialog::fields() const
{
    EditorFields f;
    f.name = m_name->text();
    f.title = m_title->text();
    f.artist = m_artist->text();
    f.album = m_album->text();
    f.comment = m_comment->text();
    f.year = m_year->text();
    f.track = trackFieldValue(m_track->value());
    f.genre = m_genre->currentText();
    f.genreListEnabled = m_genre->isEnabled();
    return f;
}

void TagEditorDialog::restoreFocus()
{
    QWidget *target = m_lastFocus ? m_lastFocus : m_title;
    if (m_sampler->isChecked() && (target == m_artist || target == m_title)) {
        target = m_title;
    }
    if (!target->isEnabled()) {
        target = m_title;
    }
    target->setFocus(Qt::OtherFocusReason);
    if (target == m_name) {
        m_name->end(false);
    }
}

void TagEditorDialog::finish(Outcome outcome)
{
    m_outcome = outcome;
    const bool ok = outcome == Outcome::Saved || outcome == Outcome::Stripped;
    QDialog::done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void TagEditorDialog::reject()
{
    finish(Outcome::Exited);
}

void TagEditorDialog::closeEvent(QCloseEvent *event)
{
    m_outcome = Outcome::Exited;
    QDialog::closeEvent(event);
}

void TagEditorDialog::save(bool copy)
{
    if (m_name->isEnabled() && !renameFromNameField(false)) {
        return; // the message is out; the user may correct the name or skip
    }
    const bool strip = m_state.stripActive();
    const EditorFields f = fields();
    QString error;
    if (!m_save(m_path, m_read, f, strip, &error)) {
        if (!error.isEmpty()) {
            m_interaction.inform(BoxKind::Error, tr("The tag of %1 could not be saved:\n\n%2")
                                                     .arg(QDir::toNativeSeparators(m_path), error));
        }
        return; // the dialog stays open: nothing typed is lost
    }
    if (strip) {
        m_state.endCopyMode(); // a strip closes like "Skip"
        finish(Outcome::Stripped);
        return;
    }
    if (copy) {
        m_state.saveAndCopy(f, m_sampler->isChecked());
    } else {
        m_state.endCopyMode();
    }
    finish(Outcome::Saved);
}

bool TagEditorDialog::renameFromNameField(bool exactCompare)
{
    const QString name = m_name->text();
    const QString target = joinPath(QFileInfo(m_path).path(), name + kMp3Extension);
    const bool same = exactCompare ? target == m_path : target.toUpper() == m_path.toUpper();
    return same || renameTo(name);
}

bool TagEditorDialog::renameTo(const QString &name)
{
    if (const NameProblem problem = checkNewName(name); problem != NameProblem::None) {
        m_interaction.inform(BoxKind::Warning, nameProblemMessage(problem, name));
        return false;
    }
    const QString target = freeNamePath(QFileInfo(m_path).path(), name);
    if (const RenameOutcome r = renameNoReplace(m_path, target); !r.ok()) {
        m_interaction.inform(BoxKind::Error, tr("%1 could not be renamed to %2:\n\n%3")
                                                 .arg(QDir::toNativeSeparators(m_path),
                                                      QFileInfo(target).fileName(), r.message()));
        return false;
    }
    m_path = target;
    m_player.setFile(m_path);
    m_name->setText(nameWithoutExtension(QFileInfo(target).fileName()));
    updateUndo();
    return true;
}

void TagEditorDialog::nameEdited()
{
    QString text = m_name->text();
    if (refuseLastNameChar(&text)) {
        m_name->setText(text);
        m_name->end(false);
        QApplication::beep();
    }
    updateUndo();
}

void TagEditorDialog::updateUndo()
{
    m_undoName->setEnabled(m_name->isEnabled() &&
                           m_name->text().compare(m_savedName, Qt::CaseInsensitive) != 0);
}

void TagEditorDialog::trackChanged(int value)
{
    if (trackFieldValue(value) != value) {
        m_track->setValue(0);
        m_track->selectAll();
    }
}

void TagEditorDialog::toggleStrip()
{
    showFields(m_state.toggleStrip(fields()));
    m_strip->setChecked(m_state.stripActive());
}

void TagEditorDialog::fromDirectoryNames()
{
    const DirectoryNameFields in{m_artist->text(), m_album->text(), m_comment->text()};
    const DirectoryNameFields out =
        fillFromDirectoryNames(m_path, m_state.takeDirectoryRole(), m_directoryOptions, in);
    m_artist->setText(out.artist);
    m_album->setText(out.album);
    m_comment->setText(out.comment);
}

void TagEditorDialog::updateLabels()
{
    m_titleLabel->setText(fieldLabel(fieldName(0), m_title->text().size(), true));
    m_artistLabel->setText(fieldLabel(fieldName(1), m_artist->text().size(), true));
    m_albumLabel->setText(fieldLabel(fieldName(2), m_album->text().size(), true));
    m_commentLabel->setText(fieldLabel(fieldName(3), m_comment->text().size(), false));
}

void TagEditorDialog::updateHeader()
{
    switch (m_header) {
    case Header::Plain:
        m_headerLabel->setText(tr("ID3Tag"));
        break;
    case Header::Extended:
        m_headerLabel->setText(tr("ID3Tag / Lyrics3 V2.0 (extended Tag)"));
        break;
    case Header::NotPresent:
        m_headerLabel->setText(tr("ID3Tag not present!"));
        break;
    }
    m_headerLabel->setStyleSheet(m_header == Header::NotPresent ? QStringLiteral("color: red;")
                                                                : QString());
}

QString TagEditorDialog::fieldName(int field) const
{
    switch (field) {
    case 0:
        return tr("Title");
    case 1:
        return tr("Artist");
    case 2:
        return tr("Album");
    case 3:
        return tr("Comment");
    case 4:
        return tr("Year");
    default:
        return tr("Genre");
    }
}

bool TagEditorDialog::isField(const QObject *watched) const
{
    for (const QWidget *w : std::initializer_list<const QWidget *>{
             m_name, m_title, m_artist, m_album, m_comment, m_track, m_year, m_genre}) {
        if (watched == w) {
            return true;
        }
    }
    return false;
}

bool TagEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == this && (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate)) {
        if (type == QEvent::WindowActivate) {
            m_player.activated();
        } else {
            m_player.deactivated();
        }
        showPlayer();
    } else if (type == QEvent::FocusIn && isField(watched)) {
        m_lastFocus = qobject_cast<QWidget *>(watched);
        if (watched == m_name) {
            m_savedName = m_name->text();
            updateUndo();
        }
    } else if (type == QEvent::FocusOut && watched == m_name) {
        m_name->setText(nameOnLeave(m_name->text(), m_savedName));
        updateUndo();
    } else if (type == QEvent::KeyPress) {
        if (playerKey(*static_cast<QKeyEvent *>(event)) ||
            unclaimedAltKey(*static_cast<QKeyEvent *>(event))) {
            return true;
        }
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (isField(watched) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Title, Artist, Album, Comment, Year, Genre, and round again.
            const QList<QWidget *> cycle{m_title, m_artist, m_album, m_comment, m_year, m_genre};
            const qsizetype at = cycle.indexOf(qobject_cast<QWidget *>(watched));
            if (at >= 0) {
                cycle[(at + 1) % cycle.size()]->setFocus(Qt::TabFocusReason);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TagEditorDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

} // namespace zov
