// The tag editor's controls: how they are built, laid out, connected and captioned.

#include "editor/editorrules.h"
#include "tag/genres.h"
#include "ui/helpwindow.h"
#include "ui/tageditordialog.h"
#include "ui/widgethelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zov {
namespace {

constexpr int kTextLimit = 255;
constexpr int kCommentLimit = 30;
constexpr int kYearLimit = 4;
constexpr int kHelpContext = 8; // the tag editor's section of the help document

QLineEdit *textField(const char *name, int limit)
{
    auto *field = named(new QLineEdit, name);
    field->setMaxLength(limit);
    return field;
}

QPushButton *commandButton(const char *name)
{
    auto *b = named(new QPushButton, name);
    b->setAutoDefault(false); // Enter moves between the fields; it presses no button
    return b;
}

} // namespace

void TagEditorDialog::buildControls()
{
    m_headerLabel = named(new QLabel, "headerLabel");
    m_nameLabel = named(new QLabel, "nameLabel");
    m_name = named(new QLineEdit, "nameField");
    m_undoName = commandButton("undoNameButton");
    m_saveName = named(new QToolButton, "saveNameButton");
    m_saveName->setText(QStringLiteral("\u2714"));
    m_titleLabel = named(new QLabel, "titleLabel");
    m_artistLabel = named(new QLabel, "artistLabel");
    m_albumLabel = named(new QLabel, "albumLabel");
    m_commentLabel = named(new QLabel, "commentLabel");
    m_trackLabel = named(new QLabel, "trackLabel");
    m_yearLabel = named(new QLabel, "yearLabel");
    m_genreLabel = named(new QLabel, "genreLabel");
    m_title = textField("titleField", kTextLimit);
    m_artist = textField("artistField", kTextLimit);
    m_album = textField("albumField", kTextLimit);
    m_comment = textField("commentField", kCommentLimit);
    m_year = textField("yearField", kYearLimit);
    m_track = named(new QSpinBox, "trackField");
    m_track->setRange(0, 999); // three digits; 256 and more become 0
    m_genre = named(new QComboBox, "genreList");
    for (const quint8 index : genresSorted()) {
        m_genre->addItem(genreName(index));
    }
    m_genre->setCurrentIndex(-1); // the first item is no genre anybody chose
    m_saveButton = commandButton("saveButton");
    m_saveCopy = commandButton("saveCopyButton");
    m_skip = commandButton("skipButton");
    m_exit = commandButton("exitButton");
    m_strip = commandButton("stripButton");
    m_strip->setCheckable(true);
    m_help = commandButton("helpButton");
    m_storeClipboard = commandButton("storeClipboardButton");
    m_insertClipboard = commandButton("insertClipboardButton");
    m_insertClipboard->setEnabled(false);
    m_directoryNames = commandButton("directoryNamesButton");
    m_sampler = named(new QCheckBox, "samplerBox");
    buildPlayerControls();
    m_positionStatus = named(new QLabel, "positionStatus");
    m_directoryStatus = named(new QLabel, "directoryStatus");
    m_positionStatus->setFrameShape(QFrame::StyledPanel);
    m_directoryStatus->setFrameShape(QFrame::StyledPanel);
    m_insertMenu = named(new QMenu(this), "insertMenu");
    m_directoryMenu = named(new QMenu(this), "directoryNamesMenu");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_headerLabel);
    layout->addLayout(buildFieldGrid());
    layout->addLayout(buildCommandRows());
    auto *status = new QHBoxLayout;
    status->addWidget(m_positionStatus, 1);
    status->addWidget(m_directoryStatus, 4);
    layout->addLayout(status);
    setMinimumWidth(520);
}

void TagEditorDialog::buildPlayerControls()
{
    m_play = named(new QToolButton, "editorPlayButton");
    m_stop = named(new QToolButton, "editorStopButton");
    m_pause = named(new QToolButton, "editorPauseButton");
    m_resume = named(new QToolButton, "editorResumeButton");
    m_play->setText(QStringLiteral("\u25B6"));
    m_pause->setText(QStringLiteral("\u2759\u2759"));
    m_resume->setText(QStringLiteral("\u25B6\u2759"));
    m_stop->setText(QStringLiteral("\u25A0"));
    m_positionBar = named(new QSlider(Qt::Horizontal), "positionBar");
    m_positionBar->setRange(0, EditorPlayerView::kBarSteps);
    m_positionBar->setFocusPolicy(Qt::NoFocus); // no tab stop
    m_timeLabel = named(new QLabel, "timeLabel");
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_timeLabel->setMinimumHeight(m_timeLabel->fontMetrics().height()); // also while empty
    m_playerTimer = named(new QTimer(this), "playerTimer");
}

void TagEditorDialog::connectPlayer()
{
    // The player's answers change what the controls show when they come.
    m_player.setChanged([this] { showPlayer(); });
    const auto command = [this](void (EditorPlayer::*run)()) {
        return [this, run] {
            m_player.setUserDriven(true);
            (m_player.*run)();
            showPlayer();
            if (isVisible() && !isActiveWindow()) {
                activateWindow(); // a player that has just started keeps no focus from here
            }
        };
    };
    connect(m_play, &QToolButton::clicked, this, command(&EditorPlayer::play));
    connect(m_stop, &QToolButton::clicked, this, command(&EditorPlayer::stop));
    connect(m_pause, &QToolButton::clicked, this, command(&EditorPlayer::pauseResume));
    connect(m_resume, &QToolButton::clicked, this, command(&EditorPlayer::pauseResume));
    connect(m_playerTimer, &QTimer::timeout, this, [this] {
        m_player.tick();
        showPlayer();
    });
    connect(m_positionBar, &QSlider::valueChanged, this, [this](int step) {
        if (!m_showingPlayer) {
            m_player.barMoved(step);
            showPlayer();
        }
    });
    // Dragging the bar or clicking beside its handle is the user's doing as much as a key press.
    connect(m_positionBar, &QSlider::actionTriggered, this,
            [this] { m_player.setUserDriven(true); });
    // The commands that hand the dialog back to the program or the help end the user's turn.
    for (QPushButton *b : {m_help, m_skip, m_saveButton, m_saveCopy, m_exit}) {
        connect(b, &QPushButton::pressed, this, [this] { m_player.setUserDriven(false); });
    }
    // Every control of the dialog passes Alt with the cursor keys to the player.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>()) {
        w->installEventFilter(this);
    }
}

void TagEditorDialog::setPlayerHooks(EditorPlayerHooks hooks)
{
    m_player.setHooks(std::move(hooks));
    showPlayer();
}

void TagEditorDialog::showPlayer()
{
    const EditorPlayerView &v = m_player.view();
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_play, m_stop, m_pause, m_resume, m_positionBar}) {
        w->setEnabled(v.controlsEnabled);
    }
    m_pause->setVisible(v.pauseShown);
    m_resume->setVisible(!v.pauseShown);
    m_showingPlayer = true;
    m_positionBar->setValue(v.bar);
    m_showingPlayer = false;
    m_timeLabel->setText(v.time);
    m_timeLabel->setEnabled(v.controlsEnabled && v.timeEnabled);
    QPalette palette; // inherits every colour it does not set
    if (v.timeGrey) {
        palette.setColor(QPalette::WindowText, QColor(Qt::gray));
    }
    m_timeLabel->setPalette(palette);
    if (!v.timerOn) {
        m_playerTimer->stop();
    } else if (!m_playerTimer->isActive() || m_playerTimer->interval() != v.timerIntervalMs) {
        m_playerTimer->start(v.timerIntervalMs);
    }
}

bool TagEditorDialog::playerKey(const QKeyEvent &event)
{
    m_player.setUserDriven(true); // every key press in the dialog
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Down:
        m_player.key(EditorPlayer::Key::Down);
        break;
    case Qt::Key_Up:
        m_player.key(EditorPlayer::Key::Up);
        break;
    case Qt::Key_Left:
        m_player.key(EditorPlayer::Key::Left);
        break;
    case Qt::Key_Right:
        m_player.key(EditorPlayer::Key::Right);
        break;
    default:
        return false;
    }
    showPlayer();
    return true;
}

QLayout *TagEditorDialog::buildFieldGrid()
{
    auto *grid = new QGridLayout;
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_undoName);
    nameRow->addWidget(m_saveName);
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addLayout(nameRow, 0, 1, 1, 3);
    const std::pair<QLabel *, QWidget *> rows[] = {
        {m_titleLabel, m_title}, {m_artistLabel, m_artist}, {m_albumLabel, m_album}};
    int row = 1;
    for (const auto &[label, field] : rows) {
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1, 1, 3);
    }
    m_commentLabel->setBuddy(m_comment);
    grid->addWidget(m_commentLabel, row, 0);
    grid->addWidget(m_comment, row, 1);
    grid->addWidget(m_trackLabel, row, 2);
    grid->addWidget(m_track, row++, 3);
    grid->addWidget(m_yearLabel, row, 0);
    grid->addWidget(m_year, row, 1);
    grid->addWidget(m_genreLabel, row, 2);
    grid->addWidget(m_genre, row, 3);
    grid->setColumnStretch(1, 1);
    return grid;
}

QLayout *TagEditorDialog::buildCommandRows()
{
    auto *rows = new QVBoxLayout;
    auto *tools = new QHBoxLayout;
    tools->addWidget(m_storeClipboard);
    tools->addWidget(m_insertClipboard);
    tools->addWidget(m_strip);
    rows->addLayout(tools);
    auto *names = new QHBoxLayout;
    names->addWidget(m_directoryNames);
    names->addWidget(m_sampler);
    names->addStretch();
    rows->addLayout(names);
    auto *player = new QHBoxLayout;
    for (QToolButton *b : {m_play, m_pause, m_resume, m_stop}) {
        player->addWidget(b);
    }
    auto *position = new QVBoxLayout; // the time centred over the bar
    position->addWidget(m_timeLabel);
    position->addWidget(m_positionBar);
    player->addLayout(position, 1);
    rows->addLayout(player);
    auto *commands = new QHBoxLayout;
    for (QPushButton *b : {m_saveButton, m_saveCopy, m_skip, m_exit, m_help}) {
        commands->addWidget(b);
    }
    rows->addLayout(commands);
    return rows;
}

void TagEditorDialog::connectControls()
{
    connect(m_name, &QLineEdit::textEdited, this, &TagEditorDialog::nameEdited);
    connect(m_name, &QLineEdit::textChanged, this, &TagEditorDialog::updateUndo);
    for (QLineEdit *field : {m_title, m_artist, m_album}) {
        connect(field, &QLineEdit::textChanged, this, [this] {
            m_header = needsExtendedTag(m_title->text(), m_artist->text(), m_album->text())
                           ? Header::Extended
                           : Header::Plain;
            updateHeader();
            updateLabels();
        });
    }
    connect(m_comment, &QLineEdit::textChanged, this, &TagEditorDialog::updateLabels);
    connect(m_track, &QSpinBox::valueChanged, this, &TagEditorDialog::trackChanged);
    connect(m_undoName, &QPushButton::clicked, this, [this] {
        m_name->setText(m_savedName);
        (void)renameFromNameField(true); // a failure is reported; the name stays as typed
    });
    connect(m_saveName, &QToolButton::clicked, this, [this] {
        // The player lets go of the file before it is renamed: the rename follows the stop's
        // answer (the dialog may have closed by then; the answer then reaches nothing).
        m_player.stopThen([this] { (void)renameFromNameField(true); });
        showPlayer();
    });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(false); });
    connect(m_saveCopy, &QPushButton::clicked, this, [this] { save(true); });
    connect(m_skip, &QPushButton::clicked, this, [this] {
        m_state.endCopyMode();
        finish(Outcome::Skipped);
    });
    connect(m_exit, &QPushButton::clicked, this, [this] { finish(Outcome::Exited); });
    connect(m_strip, &QPushButton::clicked, this, &TagEditorDialog::toggleStrip);
    connect(m_help, &QPushButton::clicked, this, [this] { showHelp(kHelpContext, this); });
    connect(m_storeClipboard, &QPushButton::clicked, this, [this] {
        m_state.storeClipboard(fields());
        m_insertClipboard->setEnabled(true);
    });
    connect(m_insertClipboard, &QPushButton::clicked, this, [this] {
        showFields(m_state.insertClipboard(fields(), m_choice));
        m_strip->setChecked(false);
    });
    connect(m_directoryNames, &QPushButton::clicked, this, &TagEditorDialog::fromDirectoryNames);
    for (QWidget *w : std::initializer_list<QWidget *>{m_name, m_title, m_artist, m_album,
                                                       m_comment, m_track, m_year, m_genre}) {
        w->installEventFilter(this);
    }
}

void TagEditorDialog::connectMenus()
{
    bool ClipboardChoice::*const entries[] = {&ClipboardChoice::title, &ClipboardChoice::artist,
                                              &ClipboardChoice::album, &ClipboardChoice::comment,
                                              &ClipboardChoice::year,  &ClipboardChoice::genre};
    const char *const names[] = {"insertTitle",   "insertArtist", "insertAlbum",
                                 "insertComment", "insertYear",   "insertGenre"};
    for (int i = 0; i < 6; ++i) {
        bool ClipboardChoice::*entry = entries[i];
        QAction *item = checkItem(m_insertMenu, names[i], m_choice.*entry);
        connect(item, &QAction::toggled, this, [this, entry](bool on) { m_choice.*entry = on; });
    }
    m_insertMenu->addAction(QString())->setObjectName(QStringLiteral("insertExit"));
    QAction *album = checkItem(m_directoryMenu, "noticeAlbumSampler", true);
    QAction *cd = checkItem(m_directoryMenu, "noticeCdDirectories", true);
    connect(album, &QAction::toggled, this,
            [this](bool on) { m_directoryOptions.noticeAlbumSampler = on; });
    connect(cd, &QAction::toggled, this,
            [this](bool on) { m_directoryOptions.noticeCdDirectories = on; });
    m_directoryMenu->addAction(QString())->setObjectName(QStringLiteral("directoryNamesExit"));
    const std::pair<QPushButton *, QMenu *> menus[] = {{m_insertClipboard, m_insertMenu},
                                                       {m_directoryNames, m_directoryMenu}};
    for (const auto &entry : menus) {
        giveCheckMenu(entry.first, entry.second);
    }
}

void TagEditorDialog::retranslate()
{
    setWindowTitle(tr("Edit ID3Tag/filename"));
    m_nameLabel->setText(tr("Filename"));
    m_undoName->setText(tr("&Undo"));
    m_saveName->setToolTip(tr("save filename"));
    // The player's buttons show symbols: their names are their tool tips.
    const std::pair<QToolButton *, QString> playerButtons[] = {{m_play, tr("Play")},
                                                               {m_stop, tr("Stop")},
                                                               {m_pause, tr("Pause")},
                                                               {m_resume, tr("Resume")}};
    for (const auto &[button, name] : playerButtons) {
        button->setToolTip(name);
        button->setAccessibleName(name);
    }
    m_positionBar->setAccessibleName(tr("Position"));
    m_timeLabel->setAccessibleName(tr("Playing time"));
    m_trackLabel->setText(tr("Track #"));
    m_yearLabel->setText(fieldName(4));
    m_genreLabel->setText(fieldName(5));
    const bool next = m_mode == Mode::Preview && m_count > 1;
    m_saveButton->setText(next ? tr("&Save && next") : tr("&Save"));
    m_saveCopy->setText(tr("Save and c&opy"));
    m_skip->setText(tr("S&kip"));
    m_exit->setText(tr("E&xit"));
    m_strip->setText(tr("(Strip)"));
    m_help->setText(tr("&Help"));
    m_storeClipboard->setText(tr("Save tags to internal clipboard"));
    m_insertClipboard->setText(tr("Insert tags from internal clipboard"));
    m_directoryNames->setText(tr("&Get artist && album from directorynames"));
    for (QPushButton *b : {m_insertClipboard, m_directoryNames}) {
        b->setToolTip(tr("rightclick for properties"));
    }
    m_sampler->setText(tr("Sa&mpler"));
    const QList<QAction *> insertItems = m_insertMenu->actions();
    for (int i = 0; i < 6; ++i) {
        insertItems[i]->setText(fieldName(i));
    }
    insertItems[6]->setText(tr("Exit"));
    const QList<QAction *> directoryItems = m_directoryMenu->actions();
    directoryItems[0]->setText(tr("notice album/sampler directory"));
    directoryItems[1]->setText(tr("notice CD-directories using comment"));
    directoryItems[2]->setText(tr("Exit"));
    m_positionStatus->setToolTip(tr("order of selections are shown here"));
    m_positionStatus->setText(m_count > 0 ? QStringLiteral("%1/%2").arg(m_position).arg(m_count)
                                          : QString());
    m_directoryStatus->setText(
        m_path.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(m_path).path()));
    updateLabels();
    updateHeader();
}

} // namespace zov
