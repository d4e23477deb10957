#include "ui/renamepage.h"

#include "rename/selectionboxes.h"
#include "ui/widgethelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

namespace zov {
namespace {

// A caption in every interface language: the English source, and its German translation
// (loaded on its own here, whatever the language shown).
QStringList captionsInEveryLanguage(const char *context, const char *source)
{
    static QPointer<QTranslator> german;
    if (!german) {
        german = new QTranslator(QCoreApplication::instance());
        (void)german->load(QStringLiteral(":/i18n/zov_de.qm")); // none: English alone
    }
    QStringList captions{QString::fromUtf8(source)};
    if (const QString translated = german->translate(context, source); !translated.isEmpty()) {
        captions << translated;
    }
    return captions;
}

} // namespace

RenamePage::RenamePage(QWidget *parent)
    : QWidget(parent), m_first(named(new QComboBox, "firstSelection")),
      m_second(named(new QComboBox, "secondSelection")),
      m_auto(named(new QComboBox, "autoSelection")), m_addOn(named(new QGroupBox, "addOnGroup")),
      m_useful(named(new QGroupBox, "usefulGroup")),
      m_structure(named(new QGroupBox, "structureGroup")),
      m_keepNumbers(named(new QCheckBox, "keepNumbers")),
      m_appendComment(named(new QCheckBox, "appendComment")),
      m_joliet(named(new QCheckBox, "jolietFiles")),
      m_userDefined(named(new QCheckBox, "userDefined")),
      m_userText(named(new QLineEdit, "userDefinedText")),
      m_subdirectories(named(new QCheckBox, "includeSubdirectories")),
      m_create(named(new QCheckBox, "createStructure")),
      m_reorganize(named(new QCheckBox, "reorganizeStructure")),
      m_numbers(named(new QPushButton, "numberSetting")), m_go(named(new QPushButton, "renameGo")),
      m_preview(named(new QPushButton, "renamePreview")),
      m_undo(named(new QPushButton, "renameUndo")), m_firstLabel(new QLabel),
      m_secondLabel(new QLabel), m_autoLabel(new QLabel)
{
    setObjectName(QStringLiteral("renamePage"));
    layOut();
    for (QComboBox *box : {m_first, m_second, m_auto}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(8);
    }
    m_keepNumbers->setChecked(true); // checked at every start
    m_userText->setEnabled(false);
    m_undo->setEnabled(false);
    m_go->setEnabled(false);
    m_preview->setEnabled(false);
    m_create->setEnabled(false); // until the window has files to show
    fillSelectionItems();
    m_first->setCurrentIndex(0);
    m_second->setCurrentIndex(1);
    m_auto->setCurrentIndex(2);
    fixCommandWidths();
    retranslate();

    connectControls();
}

// "&Go!", "&Preview" and "&Undo" stand side by side, and a click meant for one must never
// land on another: they share one fixed width, that of the widest of their captions in any
// interface language, so that a language switch, a longer caption or a new layout of the
// page moves none of them. Only a change of the font (the window's "increase") sizes them
// anew.
void RenamePage::fixCommandWidths()
{
    int width = 0;
    for (const auto &[button, source] : commandCaptions()) {
        const QString shown = button->text();
        for (const QString &caption : captionsInEveryLanguage(metaObject()->className(), source)) {
            button->setText(caption);
            width = std::max(width, button->sizeHint().width());
        }
        button->setText(shown);
    }
    for (const auto &[button, source] : commandCaptions()) {
        button->setFixedWidth(width);
    }
}

QList<std::pair<QPushButton *, const char *>> RenamePage::commandCaptions() const
{
    return {{m_go, QT_TR_NOOP("&Go!")},
            {m_preview, QT_TR_NOOP("&Preview")},
            {m_undo, QT_TR_NOOP("&Undo")}};
}

void RenamePage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fixCommandWidths();
    }
}

void RenamePage::layOut()
{
    auto *selections = new QGridLayout;
    selections->setVerticalSpacing(0);
    selections->addWidget(m_firstLabel, 0, 0);
    selections->addWidget(m_first, 1, 0);
    selections->addWidget(m_secondLabel, 0, 1);
    selections->addWidget(m_second, 1, 1);
    selections->addWidget(m_autoLabel, 0, 2);
    selections->addWidget(m_auto, 1, 2);

    auto *addOn = new QGridLayout(m_addOn);
    addOn->addWidget(m_keepNumbers, 0, 0);
    addOn->addWidget(m_numbers, 0, 1);
    addOn->addWidget(m_appendComment, 1, 0, 1, 2);
    addOn->addWidget(m_userDefined, 2, 0, 1, 2);
    addOn->addWidget(m_userText, 3, 0, 1, 2);

    auto *useful = new QVBoxLayout(m_useful);
    useful->addWidget(m_joliet);
    useful->addWidget(m_subdirectories);
    auto *structure = new QVBoxLayout(m_structure);
    structure->addWidget(m_create);
    structure->addWidget(m_reorganize);
    for (QLayout *l : std::initializer_list<QLayout *>{addOn, useful, structure}) {
        tighten(l);
    }

    // "Useful" above "Directory-structure", beside "Add on": three groups side by side leave
    // the German captions no room at the window's start width.
    auto *right = new QVBoxLayout;
    right->addWidget(m_useful);
    right->addWidget(m_structure);
    right->addStretch();
    auto *groups = new QHBoxLayout;
    groups->addWidget(m_addOn, 1);
    groups->addLayout(right, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_go);
    buttons->addWidget(m_preview);
    buttons->addWidget(m_undo);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    tighten(layout);
    layout->addLayout(selections);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->addStretch();
}

void RenamePage::connectControls()
{
    connect(m_first, &QComboBox::activated, this, [this] { selectionClicked(1); });
    connect(m_second, &QComboBox::activated, this, [this] { selectionClicked(2); });
    connect(m_auto, &QComboBox::activated, this, [this] { selectionClicked(3); });
    connect(m_joliet, &QCheckBox::toggled, this, &RenamePage::jolietToggled);
    connect(m_userDefined, &QCheckBox::toggled, this, &RenamePage::userDefinedToggled);
    for (QCheckBox *box : {m_keepNumbers, m_appendComment}) {
        connect(box, &QCheckBox::toggled, this, &RenamePage::settingsChanged);
    }
    connect(m_subdirectories, &QCheckBox::toggled, this, &RenamePage::includeSubdirectoriesToggled);
    for (QCheckBox *box : {m_create, m_reorganize}) {
        connect(box, &QCheckBox::toggled, this,
                [this, box](bool on) { structureToggled(box, on); });
    }
    connect(m_numbers, &QPushButton::clicked, this, &RenamePage::numberSettingClicked);
    connect(m_go, &QPushButton::clicked, this, &RenamePage::goClicked);
    connect(m_preview, &QPushButton::clicked, this, &RenamePage::previewClicked);
    connect(m_undo, &QPushButton::clicked, this, &RenamePage::undoClicked);
}

void RenamePage::fillSelectionItems()
{
    const int first = m_first->currentIndex();
    const int second = m_second->currentIndex();
    const int automatic = m_auto->currentIndex();
    const QStringList fields{tr("Artist"), tr("Album"), tr("Title")};
    m_first->clear();
    m_first->addItems(fields);
    for (QComboBox *box : {m_second, m_auto}) {
        box->clear();
        box->addItems(fields + QStringList{tr("None")});
    }
    m_first->setCurrentIndex(std::max(first, 0));
    m_second->setCurrentIndex(std::max(second, 0));
    m_auto->setCurrentIndex(std::max(automatic, 0));
}

void RenamePage::retranslate()
{
    fillSelectionItems();
    m_firstLabel->setText(tr("1st Selection"));
    m_secondLabel->setText(tr("2nd Selection"));
    m_autoLabel->setText(tr("Automatic Sel."));
    m_addOn->setTitle(tr("Add on"));
    m_useful->setTitle(tr("Useful"));
    m_structure->setTitle(tr("Directory-structure"));
    m_keepNumbers->setText(tr("keep numbers"));
    m_appendComment->setText(tr("append comment at filename"));
    m_joliet->setText(tr("Joliet files"));
    m_joliet->setToolTip(tr("forces length of filename to 64 characters"));
    m_userDefined->setText(tr("Userdefined incl. counter"));
    if (!m_userDefined->isChecked()) {
        m_userText->setText(tr("deactivated"));
    }
    m_subdirectories->setText(tr("include subdirectories"));
    m_subdirectories->setToolTip(tr("renaming mp3-files stored in subdirectories on/off"));
    m_create->setText(tr("create"));
    m_reorganize->setText(tr("reorganize"));
    m_numbers->setText(tr("setting"));
    for (const auto &[button, source] : commandCaptions()) {
        button->setText(tr(source));
    }
    m_preview->setToolTip(tr("preview of renaming"));
}

void RenamePage::selectionClicked(int box)
{
    RenameSettings s = settings({});
    if (box == 1) {
        adjustAfterFirstSelection(s);
    } else if (box == 2) {
        adjustAfterSecondSelection(s);
    } else {
        adjustAfterAutoSelection(s);
    }
    m_first->setCurrentIndex(int(s.firstSelection));
    m_second->setCurrentIndex(int(s.secondSelection));
    m_auto->setCurrentIndex(int(s.autoSelection));
    emit settingsChanged();
}

void RenamePage::jolietToggled(bool on)
{
    RenameSettings s = settings({});
    switchJoliet(s, on, m_rememberedAuto);
    m_auto->setCurrentIndex(int(s.autoSelection));
    m_auto->setEnabled(automaticSelectionOpen(s));
    emit settingsChanged();
}

void RenamePage::userDefinedToggled(bool on)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_first, m_second, m_appendComment, m_joliet}) {
        w->setEnabled(!on);
    }
    applyStructureEnabled();
    m_auto->setEnabled(automaticSelectionOpen(settings({})));
    m_userText->setEnabled(on);
    if (on) {
        m_userText->setText(QStringLiteral("Track"));
        m_userText->setFocus();
    } else {
        m_userText->setText(tr("deactivated"));
    }
    emit settingsChanged();
}

RenameSettings RenamePage::settings(const RenameSettings &base) const
{
    RenameSettings s = base;
    s.firstSelection = Field(std::max(m_first->currentIndex(), 0));
    s.secondSelection = Field(std::max(m_second->currentIndex(), 0));
    s.autoSelection = Field(std::max(m_auto->currentIndex(), 0));
    s.keepNumbers = m_keepNumbers->isChecked();
    s.appendComment = m_appendComment->isChecked();
    s.joliet = m_joliet->isChecked();
    s.userDefined = m_userDefined->isChecked();
    s.userDefinedText = s.userDefined ? m_userText->text() : QString();
    return s;
}

void RenamePage::showSettings(const RenameSettings &s)
{
    m_first->setCurrentIndex(int(s.firstSelection));
    m_second->setCurrentIndex(int(s.secondSelection));
    m_auto->setCurrentIndex(int(s.autoSelection));
    if (s.joliet) {
        m_joliet->setChecked(true);
    }
}

void RenamePage::checkJoliet()
{
    m_joliet->setChecked(true);
}

bool RenamePage::includeSubdirectories() const
{
    return m_subdirectories->isChecked();
}

void RenamePage::setIncludeSubdirectories(bool on)
{
    m_subdirectories->setChecked(on);
}

void RenamePage::setIncludeSubdirectoriesEnabled(bool pageShown)
{
    m_subdirectories->setEnabled(pageShown && structureBox() == StructureBox::None);
}

StructureBox RenamePage::structureBox() const
{
    return m_create->isChecked()       ? StructureBox::Create
           : m_reorganize->isChecked() ? StructureBox::Reorganize
                                       : StructureBox::None;
}

void RenamePage::untickStructureBoxes()
{
    m_create->setChecked(false);
    m_reorganize->setChecked(false);
}

// Ticking one box unticks the other first, with its own untick rules, then holds "include
// subdirectories" ticked; unticking lets it go again.
void RenamePage::structureToggled(QCheckBox *box, bool on)
{
    if (on) {
        (box == m_create ? m_reorganize : m_create)->setChecked(false);
    }
    m_subdirectories->setChecked(on);
    m_subdirectories->setEnabled(!on);
    emit structureBoxToggled(on);
}

void RenamePage::setCreateEnabled(bool enabled)
{
    m_createAllowed = enabled;
    applyStructureEnabled();
}

void RenamePage::applyStructureEnabled()
{
    const bool userDefined = m_userDefined->isChecked();
    m_create->setEnabled(m_createAllowed && !userDefined);
    m_reorganize->setEnabled(!userDefined);
}

QList<QWidget *> RenamePage::lockableControls() const
{
    return {m_first,       m_second,   m_auto,        m_subdirectories,
            m_userDefined, m_userText, m_keepNumbers, m_appendComment,
            m_joliet,      m_create,   m_reorganize,  m_structure,
            m_numbers,     m_go,       m_preview,     m_undo};
}

void RenamePage::restoreAfterUnlock()
{
    applyStructureEnabled();
}

void RenamePage::setCommandsEnabled(bool go, bool preview)
{
    m_go->setEnabled(go);
    m_preview->setEnabled(preview);
}

void RenamePage::setUndoEnabled(bool enabled)
{
    m_undo->setEnabled(enabled);
}

void RenamePage::switchOffUserDefined()
{
    m_userDefined->setChecked(false);
}

} // namespace zov
