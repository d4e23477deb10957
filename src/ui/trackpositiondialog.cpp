#include "ui/trackpositiondialog.h"

#include "app/zovini.h"
#include "platform/interaction.h"
#include "ui/widgethelpers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zov {
namespace {

constexpr int kFixedPositions = codeOf(FixedPosition::End) + 1;
constexpr int kRelativePositions = codeOf(RelativePosition::BeforeComment) + 1;

// Unchecks every button of an exclusive group.
void clear(QButtonGroup *group)
{
    if (QAbstractButton *checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

} // namespace

TrackPositionDialog::TrackPositionDialog(const QString &configDir, Interaction &interaction,
                                         QWidget *parent)
    : QDialog(parent), m_configDir(configDir), m_interaction(interaction),
      m_heading(named(new QLabel, QStringLiteral("trackHeading"))),
      m_fixedGroup(named(new QGroupBox, QStringLiteral("trackFixedGroup"))),
      m_relativeGroup(named(new QGroupBox, QStringLiteral("trackRelativeGroup"))),
      m_fixedButtons(new QButtonGroup(this)), m_relativeButtons(new QButtonGroup(this)),
      m_bracketBox(named(new QComboBox, QStringLiteral("trackBrackets"))),
      m_footnote(named(new QLabel, QStringLiteral("trackFootnote"))),
      m_save(named(new QPushButton, QStringLiteral("trackSave"))),
      m_cancel(named(new QPushButton, QStringLiteral("trackCancel")))
{
    setObjectName(QStringLiteral("trackPositionDialog"));
    setModal(true);

    auto *fixedLayout = new QVBoxLayout(m_fixedGroup);
    for (int i = 0; i < kFixedPositions; ++i) {
        auto *item = named(new QRadioButton, QStringLiteral("trackFixed%1").arg(i));
        m_fixedItems[std::size_t(i)] = item;
        m_fixedButtons->addButton(item, i);
        fixedLayout->addWidget(item);
    }
    fixedLayout->addStretch();
    auto *relativeLayout = new QVBoxLayout(m_relativeGroup);
    for (int i = 0; i < kRelativePositions; ++i) {
        auto *item = named(new QRadioButton, QStringLiteral("trackRelative%1").arg(i));
        m_relativeItems[std::size_t(i)] = item;
        m_relativeButtons->addButton(item, i);
        relativeLayout->addWidget(item);
    }
    relativeLayout->addStretch();
    m_bracketBox->addItems(
        {QString(), QStringLiteral(" [   ]"), QStringLiteral(" {   }"), QStringLiteral(" (   )")});
    m_heading->setWordWrap(true);
    m_footnote->setWordWrap(true);
    m_save->setDefault(true);

    auto *groups = new QHBoxLayout;
    groups->addWidget(m_fixedGroup);
    groups->addWidget(m_relativeGroup);
    auto *bracketRow = new QHBoxLayout;
    bracketRow->addWidget(m_bracketBox);
    bracketRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(groups);
    layout->addLayout(bracketRow);
    layout->addWidget(m_footnote);
    layout->addLayout(buttons);

    connect(m_fixedButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            positionChosen(true, id);
        }
    });
    connect(m_relativeButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            positionChosen(false, id);
        }
    });
    connect(m_save, &QPushButton::clicked, this, &TrackPositionDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TrackPositionDialog::reject);

    showPositions();
    retranslate();
}

void TrackPositionDialog::setValues(FixedPosition fixed, RelativePosition relative,
                                    NumberBrackets brackets)
{
    m_fixed = fixed;
    m_relative = fixed == FixedPosition::None ? relative : RelativePosition::None;
    if (m_fixed == FixedPosition::None && m_relative == RelativePosition::None) {
        m_fixed = FixedPosition::Beginning;
    }
    m_brackets = brackets;
    m_openingFixed = m_fixed;
    m_openingRelative = m_relative;
    showPositions();
}

void TrackPositionDialog::positionChosen(bool fixedGroup, int id)
{
    if (m_showing) {
        return;
    }
    // The buttons' ids are the positions' codes.
    m_fixed =
        fixedGroup ? fixedPositionFromCode(id).value_or(FixedPosition::None) : FixedPosition::None;
    m_relative = fixedGroup ? RelativePosition::None
                            : relativePositionFromCode(id).value_or(RelativePosition::None);
    m_showing = true;
    clear(fixedGroup ? m_relativeButtons : m_fixedButtons);
    m_showing = false;
    emit positionsChanged(m_fixed, m_relative);
}

void TrackPositionDialog::showPositions()
{
    m_showing = true;
    clear(m_fixedButtons);
    clear(m_relativeButtons);
    if (m_fixed != FixedPosition::None) {
        m_fixedButtons->button(codeOf(m_fixed))->setChecked(true);
    } else if (m_relative != RelativePosition::None) {
        m_relativeButtons->button(codeOf(m_relative))->setChecked(true);
    }
    m_bracketBox->setCurrentIndex(codeOf(m_brackets));
    m_showing = false;
}

void TrackPositionDialog::accept()
{
    const NumberBrackets brackets =
        numberBracketsFromCode(m_bracketBox->currentIndex()).value_or(NumberBrackets::None);
    QString error;
    if (!ZovIni(m_configDir).writeTrackPositions(m_fixed, m_relative, brackets, &error)) {
        m_interaction.inform(BoxKind::Error, ZovIni::writeFailedMessage(error));
        return;
    }
    m_brackets = brackets;
    m_openingFixed = m_fixed;
    m_openingRelative = m_relative;
    QDialog::accept();
}

void TrackPositionDialog::reject()
{
    m_fixed = m_openingFixed;
    m_relative = m_openingRelative;
    showPositions();
    emit positionsChanged(m_fixed, m_relative);
    QDialog::reject();
}

void TrackPositionDialog::retranslate()
{
    setWindowTitle(tr("Tracknumber setting      (if number is available in ID3Tag)"));
    m_heading->setText(tr("Select the position in the new filename for the kept numbers"));
    m_fixedGroup->setTitle(tr("fixed position in filename *"));
    const QString fixedTexts[kFixedPositions] = {
        tr("at beginning of filename"), tr("after first choice"), tr("after second choice"),
        tr("after third choice"), tr("at end of filename")};
    for (int i = 0; i < kFixedPositions; ++i) {
        m_fixedItems[std::size_t(i)]->setText(fixedTexts[i]);
    }
    m_relativeGroup->setTitle(tr("relative position in filename *"));
    const QString relativeTexts[kRelativePositions] = {tr("before artist"), tr("before album"),
                                                       tr("before title"), tr("before comment")};
    for (int i = 0; i < kRelativePositions; ++i) {
        m_relativeItems[std::size_t(i)]->setText(relativeTexts[i]);
    }
    m_bracketBox->setItemText(0, tr("no brackets around nubers"));
    m_footnote->setText(
        tr("*at the beginning, if selection is not available or number not found in ID3Tag"));
    m_save->setText(tr("&Save"));
    m_cancel->setText(tr("&Cancel"));
}

void TrackPositionDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

void TrackPositionDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        m_openingFixed = m_fixed;
        m_openingRelative = m_relative;
    }
    QDialog::showEvent(event);
}

void runTrackPositionDialog(const QString &configDir, Interaction &interaction,
                            RenameSettings &settings, QWidget *status,
                            const std::function<void()> &changed, QWidget *parent)
{
    TrackPositionDialog dialog(configDir, interaction, parent);
    dialog.setValues(settings.numberFixedPosition, settings.numberRelativePosition,
                     settings.numberBrackets);
    const QString before = status->styleSheet();
    status->setStyleSheet(QStringLiteral("background: yellow"));
    QObject::connect(&dialog, &TrackPositionDialog::positionsChanged, &dialog,
                     [&settings, &changed](FixedPosition fixed, RelativePosition relative) {
                         settings.numberFixedPosition = fixed;
                         settings.numberRelativePosition = relative;
                         changed();
                     });
    if (dialog.exec() == QDialog::Accepted) {
        settings.numberBrackets = dialog.brackets();
    }
    settings.numberFixedPosition = dialog.fixedPosition();
    settings.numberRelativePosition = dialog.relativePosition();
    status->setStyleSheet(before);
    changed();
}

} // namespace zov
