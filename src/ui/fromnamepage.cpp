#include "ui/fromnamepage.h"

#include "fromname/directorynames.h"

#include "fromname/extraction.h"
#include "tag/genres.h"
#include "ui/widgethelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zov {
namespace {

const char *const kFixedNames[] = {"Title", "Artist", "Album", "Comment", "Year"};
const char *const kTokenTexts[] = {QT_TRANSLATE_NOOP("zov::FromNamePage", "title - "),
                                   QT_TRANSLATE_NOOP("zov::FromNamePage", "artist - "),
                                   QT_TRANSLATE_NOOP("zov::FromNamePage", "album - "),
                                   QT_TRANSLATE_NOOP("zov::FromNamePage", "comment - ")};

} // namespace

FromNamePage::FromNamePage(QWidget *parent)
    : QWidget(parent), m_extraction(named(new QGroupBox, "extractionGroup")),
      m_general(named(new QGroupBox, "generalInfoGroup")),
      m_synchronization(named(new QGroupBox, "synchronizationGroup")),
      m_pattern(named(new QLineEdit, "extractionPattern")),
      m_clear(named(new QPushButton, "clearPattern")),
      m_underscore(named(new QCheckBox, "underscoreToSpace")),
      m_yearFile(named(new QRadioButton, "yearFromFile")),
      m_yearSystem(named(new QRadioButton, "yearFromSystem")),
      m_genreOn(named(new QCheckBox, "fixedGenreOn")), m_genre(named(new QComboBox, "fixedGenre")),
      m_existingTag(named(new QCheckBox, "existingTagFirst")),
      m_fromDirectories(named(new QPushButton, "tagsFromDirectoryNames")),
      m_directoryMenu(named(new QMenu(this), "directoryNamesMenu")),
      m_go(named(new QPushButton, "fromNameGo")),
      m_fieldName(named(new QLabel(this), "fixedFieldName"))
{
    setObjectName(QStringLiteral("fromNamePage"));
    static const char *const tokenNames[] = {"tokenTitle", "tokenArtist", "tokenAlbum",
                                             "tokenComment"};
    for (int i = 0; i < 4; ++i) {
        m_tokens[i] = named(new QPushButton, tokenNames[i]);
        connect(m_tokens[i], &QPushButton::clicked, this, [this, i] { tokenClicked(i); });
    }
    for (int i = 0; i < FixedCount; ++i) {
        const QString name = QLatin1String(kFixedNames[i]);
        m_fixedOn[i] = named(new QCheckBox, QStringLiteral("fixed%1On").arg(name));
        m_fixed[i] = named(new QLineEdit, QStringLiteral("fixed%1").arg(name));
        m_fixed[i]->setEnabled(false);
        m_fixed[i]->installEventFilter(this);
        QLineEdit *field = m_fixed[i];
        connect(m_fixedOn[i], &QCheckBox::toggled, this, [field](bool on) {
            field->setEnabled(on);
            if (on) {
                field->setFocus();
            }
        });
    }
    m_fixed[FixedComment]->setMaxLength(30);
    m_fixed[FixedYear]->setMaxLength(4);
    m_pattern->setReadOnly(true);
    m_clear->setText(QStringLiteral("C"));
    m_underscore->setChecked(true);
    m_existingTag->setChecked(true);
    m_yearFile->setChecked(true);
    for (quint8 index : genresSorted()) {
        m_genre->addItem(genreName(index), int(index));
    }
    m_genre->setEnabled(false);
    connectFields();
    connect(m_clear, &QPushButton::clicked, this, &FromNamePage::clearPattern);
    connect(m_go, &QPushButton::clicked, this, &FromNamePage::goClicked);
    connect(m_fromDirectories, &QPushButton::clicked, this, &FromNamePage::fromDirectoriesClicked);
    connect(checkItem(m_directoryMenu, "noticeAlbumSampler", true), &QAction::toggled, this,
            [this](bool on) { m_directoryOptions.noticeAlbumSampler = on; });
    connect(checkItem(m_directoryMenu, "noticeCdDirectories", true), &QAction::toggled, this,
            [this](bool on) { m_directoryOptions.noticeCdDirectories = on; });
    m_directoryMenu->addAction(QString())->setObjectName(QStringLiteral("directoryNamesExit"));
    giveCheckMenu(m_fromDirectories, m_directoryMenu);
    // Until the window shows a directory with files.
    m_go->setEnabled(false);
    m_fromDirectories->setEnabled(false);
    m_fieldName->hide();

    buildLayout();
    retranslate();
}

void FromNamePage::connectFields()
{
    // "file" and "system" exclude each other, and both may be off: typing a year clears them.
    for (QRadioButton *b : {m_yearFile, m_yearSystem}) {
        b->setAutoExclusive(false);
        connect(b, &QRadioButton::clicked, this, [this, b] {
            QRadioButton *other = b == m_yearFile ? m_yearSystem : m_yearFile;
            b->setChecked(true);
            other->setChecked(false);
            m_fixed[FixedYear]->clear();
        });
    }
    connect(m_fixed[FixedYear], &QLineEdit::textEdited, this, [this] {
        m_yearFile->setChecked(false);
        m_yearSystem->setChecked(false);
    });
    connect(m_genreOn, &QCheckBox::toggled, this, [this](bool on) {
        m_genre->setEnabled(on);
        if (on) {
            m_genre->showPopup();
        }
    });
}

void FromNamePage::buildLayout()
{
    auto *extraction = new QGridLayout(m_extraction);
    extraction->addWidget(m_pattern, 0, 0, 1, 4);
    extraction->addWidget(m_clear, 0, 4);
    for (int i = 0; i < 4; ++i) {
        extraction->addWidget(m_tokens[i], 1, i);
    }
    extraction->addWidget(m_underscore, 1, 4);

    // Three fixed values a row: title, artist, album; comment, year and its source; genre.
    auto *general = new QGridLayout(m_general);
    for (int i = 0; i < FixedCount; ++i) {
        general->addWidget(m_fixedOn[i], i / 3, (i % 3) * 2);
        general->addWidget(m_fixed[i], i / 3, (i % 3) * 2 + 1);
    }
    auto *year = new QHBoxLayout;
    year->addWidget(m_yearFile);
    year->addWidget(m_yearSystem);
    general->addLayout(year, 1, 4, 1, 2);
    general->addWidget(m_genreOn, 2, 0);
    general->addWidget(m_genre, 2, 1);
    general->addWidget(m_fromDirectories, 2, 2, 1, 4);

    auto *sync = new QHBoxLayout(m_synchronization);
    sync->addWidget(m_existingTag);
    for (QLayout *l : {static_cast<QLayout *>(extraction), static_cast<QLayout *>(general),
                       static_cast<QLayout *>(sync)}) {
        tighten(l);
    }

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_synchronization, 1);
    bottom->addWidget(m_go, 0, Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    tighten(layout);
    layout->addWidget(m_extraction);
    layout->addWidget(m_general);
    layout->addLayout(bottom);
    layout->addStretch();
}

QString FromNamePage::placeholder(int field)
{
    switch (field) {
    case FixedTitle:
        return tr("title");
    case FixedArtist:
        return tr("artist");
    case FixedAlbum:
        return tr("album");
    case FixedComment:
        return tr("comment");
    default:
        return tr("year");
    }
}

void FromNamePage::tokenClicked(int token)
{
    // The start pattern is complete: a token button begins a new pattern in its place, as
    // the clear button and then this one would.
    if (m_patternAtStart) {
        clearPattern();
    }
    const QString text = tr(kTokenTexts[token]);
    QString pattern = m_pattern->text();
    if (m_tokenOn[token]) {
        pattern.remove(text);
    } else {
        pattern += text;
    }
    m_tokenOn[token] = !m_tokenOn[token];
    m_pattern->setText(pattern);
}

void FromNamePage::clearPattern()
{
    m_pattern->clear();
    m_tokenOn.fill(false);
    m_patternAtStart = false;
}

void FromNamePage::resetPattern()
{
    clearPattern();
    m_pattern->setText(startPattern());
    m_patternAtStart = true;
}

QString FromNamePage::startPattern()
{
    return tr("title - artist - album - comment");
}

void FromNamePage::retranslate()
{
    resetPattern();
    for (int i = 0; i < FixedCount; ++i) {
        if (m_placeholders[i].isNull() || m_fixed[i]->text() == m_placeholders[i]) {
            m_placeholders[i] = placeholder(i);
            m_fixed[i]->setText(m_placeholders[i]);
        }
    }
    m_extraction->setTitle(tr("extraction setting (low priority)"));
    m_general->setTitle(tr("use as generally infos (normal priority)"));
    m_synchronization->setTitle(tr("syncronization (highest priority)"));
    for (int i = 0; i < 4; ++i) {
        m_tokens[i]->setText(placeholder(i));
    }
    m_underscore->setText(tr("\"_\" -> Space"));
    m_yearFile->setText(tr("file"));
    m_yearSystem->setText(tr("system"));
    m_existingTag->setText(tr("if ID3Tag exists already"));
    m_fromDirectories->setText(tr("Get artist && album tag from directorynames"));
    const QList<QAction *> options = m_directoryMenu->actions();
    options[0]->setText(tr("notice album/sampler directory"));
    options[1]->setText(tr("notice CD-directories using comment"));
    options[2]->setText(tr("Exit"));
    m_go->setText(tr("&Go!"));
}

ExtractionSettings FromNamePage::settings() const
{
    ExtractionSettings s;
    QString pattern = m_pattern->text();
    for (const char *token : kTokenTexts) {
        pattern.replace(tr(token), QLatin1String(token));
    }
    // The start pattern is the default one in every language; an emptied pattern exchanges
    // no columns, which is the default order too.
    if (!m_patternAtStart && !pattern.isEmpty()) {
        s.pattern = pattern;
    }
    s.underscoreToSpace = m_underscore->isChecked();
    std::optional<QString> *fixed[] = {&s.title, &s.artist, &s.album, &s.comment};
    for (int i = FixedTitle; i <= FixedComment; ++i) {
        if (m_fixedOn[i]->isChecked()) {
            *fixed[i] = m_fixed[i]->text();
        }
    }
    s.yearOn = m_fixedOn[FixedYear]->isChecked();
    s.yearSource = m_yearSystem->isChecked() ? ExtractionSettings::YearSource::System
                                             : ExtractionSettings::YearSource::File;
    // The field's own name is no year.
    if (m_fixed[FixedYear]->text() != m_placeholders[FixedYear]) {
        s.yearText = m_fixed[FixedYear]->text();
    }
    if (m_genreOn->isChecked()) {
        s.genre = m_genre->currentText();
    }
    s.existingTagFirst = m_existingTag->isChecked();
    return s;
}

void FromNamePage::fillFromDirectoryNames(const QString &shownDirectory)
{
    const auto typed = [this](int f) {
        return m_fixed[f]->text() == m_placeholders[f] ? QString() : m_fixed[f]->text();
    };
    const DirectoryNameFields in{typed(FixedArtist), typed(FixedAlbum), typed(FixedComment)};
    const DirectoryNameFields out =
        fillPageFromDirectoryNames(shownDirectory, m_directoryRole, m_directoryOptions, in);
    m_directoryRole = otherRole(m_directoryRole);
    const std::pair<int, QString> filled[] = {
        {FixedArtist, out.artist}, {FixedAlbum, out.album}, {FixedComment, out.comment}};
    for (const auto &[field, value] : filled) {
        if (value != typed(field)) {
            m_fixed[field]->setText(value);
            m_fixedOn[field]->setChecked(!value.isEmpty());
        }
    }
}

void FromNamePage::setCommandsEnabled(bool enabled)
{
    m_go->setEnabled(enabled);
    m_fromDirectories->setEnabled(enabled);
}

bool FromNamePage::eventFilter(QObject *watched, QEvent *event)
{
    // The name of a fixed field shows above it while it is being edited.
    const auto *field = qobject_cast<QLineEdit *>(watched);
    const auto it = std::find(m_fixed.begin(), m_fixed.end(), field);
    if (field && it != m_fixed.end() && it - m_fixed.begin() < FixedYear) {
        if (event->type() == QEvent::FocusIn) {
            m_fieldName->setText(placeholder(int(it - m_fixed.begin())));
            m_fieldName->adjustSize();
            const QPoint at = field->mapTo(this, QPoint(0, 0));
            m_fieldName->move(at.x(), std::max(0, at.y() - m_fieldName->height()));
            m_fieldName->raise();
            m_fieldName->show();
        } else if (event->type() == QEvent::FocusOut) {
            m_fieldName->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zov
