#include "ui/structurepropertiesdialog.h"

#include "app/zovini.h"
#include "platform/interaction.h"
#include "platform/language.h"
#include "ui/helpwindow.h"
#include "ui/widgethelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace zov {
namespace {

constexpr int kHelpTopic = 6;     // the "Help" button
constexpr int kKeyHelpTopic = 22; // F1
constexpr int kMinutesLow = 5, kMinutesHigh = 90;
constexpr int kMegabytesLow = 44, kMegabytesHigh = 790;
constexpr int kRepeatingsLow = 1, kRepeatingsHigh = 99;
constexpr int kIndent = 20; // the second line of a check box stands under its text

// A number typed beyond the top of the range shows as the top instead of being refused.
class CappedSpinBox : public QSpinBox {
public:
    CappedSpinBox(int low, int high) { setRange(low, high); }

    QValidator::State validate(QString &input, int &pos) const override
    {
        bool ok = false;
        const int typed = input.trimmed().toInt(&ok);
        if (ok && typed > maximum()) {
            input = QString::number(maximum());
            pos = int(input.size());
            return QValidator::Acceptable;
        }
        return QSpinBox::validate(input, pos);
    }
};

// A number that only its arrows (and the arrow keys) change.
class ArrowSpinBox : public QSpinBox {
public:
    ArrowSpinBox(int low, int high)
    {
        setRange(low, high);
        lineEdit()->setReadOnly(true);
    }
};

// A check box whose text goes on in a second line below it.
QLayout *withSecondLine(QCheckBox *box, QLabel *line)
{
    auto *layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->addWidget(box);
    line->setContentsMargins(kIndent, 0, 0, 0);
    layout->addWidget(line);
    return layout;
}

QString withoutTrailingSpaces(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) {
        --end;
    }
    text.truncate(end);
    return text;
}

} // namespace

StructurePropertiesDialog::StructurePropertiesDialog(const QString &configDir,
                                                     Interaction &interaction, QWidget *parent)
    : QDialog(parent), m_configDir(configDir), m_interaction(interaction),
      m_help(named(new QPushButton, "helpButton")), m_save(named(new QPushButton, "saveButton")),
      m_cancel(named(new QPushButton, "cancelButton"))
{
    setObjectName(QStringLiteral("structurePropertiesDialog"));
    setModal(true);

    auto *left = new QVBoxLayout;
    left->addWidget(buildCreateGroup());
    left->addWidget(buildSearchGroup());
    left->addWidget(buildRepeatingsGroup());
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(buildExtendedGroup());
    right->addWidget(buildShowGroup());
    right->addStretch();
    auto *groups = new QHBoxLayout;
    groups->addLayout(left);
    groups->addLayout(right, 1);

    // Return adds to the exclusion list; no button is pressed by it.
    for (QPushButton *button : {m_help, m_save, m_cancel, m_add, m_delete}) {
        button->setAutoDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    connectControls();
    retranslate();
}

QGroupBox *StructurePropertiesDialog::buildCreateGroup()
{
    m_createGroup = named(new QGroupBox, "createGroup");
    m_createButtons = new QButtonGroup(this);
    const char *const names[] = {"createArtist", "createAlbum", "createArtistAlbum"};
    auto *layout = new QVBoxLayout(m_createGroup);
    for (std::size_t i = 0; i < m_createItems.size(); ++i) {
        m_createItems[i] = named(new QRadioButton, names[i]);
        m_createButtons->addButton(m_createItems[i], int(i)); // the ids are CreateDirs
        layout->addWidget(m_createItems[i]);
    }
    m_variousLabel = named(new QLabel, "variousLabel");
    m_variousName = named(new QLineEdit, "variousName");
    m_variousLabel->setBuddy(m_variousName);
    layout->addSpacing(6);
    layout->addWidget(m_variousLabel);
    layout->addWidget(m_variousName);
    return m_createGroup;
}

QGroupBox *StructurePropertiesDialog::buildSearchGroup()
{
    m_searchGroup = named(new QGroupBox, "searchGroup");
    m_searchAlbum = named(new QCheckBox, "search1");
    m_searchSampler = named(new QCheckBox, "search2");
    m_searchVarious = named(new QCheckBox, "search3");
    auto *layout = new QVBoxLayout(m_searchGroup);
    layout->addWidget(m_searchAlbum);
    layout->addWidget(m_searchSampler);
    layout->addWidget(m_searchVarious);
    return m_searchGroup;
}

QGroupBox *StructurePropertiesDialog::buildRepeatingsGroup()
{
    m_repeatingsGroup = named(new QGroupBox, "repeatingsGroup");
    m_artistRepeatingsLabel = named(new QLabel, "artistRepeatingsLabel");
    m_variousRepeatingsLabel = named(new QLabel, "variousRepeatingsLabel");
    m_artistRepeatings =
        named(new ArrowSpinBox(kRepeatingsLow, kRepeatingsHigh), "artistRepeatings");
    m_variousRepeatings =
        named(new ArrowSpinBox(kRepeatingsLow, kRepeatingsHigh), "variousRepeatings");
    m_artistRepeatingsLabel->setBuddy(m_artistRepeatings);
    m_variousRepeatingsLabel->setBuddy(m_variousRepeatings);
    auto *layout = new QGridLayout(m_repeatingsGroup);
    layout->addWidget(m_artistRepeatingsLabel, 0, 0);
    layout->addWidget(m_artistRepeatings, 0, 1);
    layout->addWidget(m_variousRepeatingsLabel, 1, 0);
    layout->addWidget(m_variousRepeatings, 1, 1);
    return m_repeatingsGroup;
}

QGroupBox *StructurePropertiesDialog::buildExtendedGroup()
{
    m_extendedGroup = named(new QGroupBox, "extendedGroup");
    m_albumAndSamplerDirs = named(new QCheckBox, "useful1");
    m_multiCd = named(new QCheckBox, "useful2");
    m_multiCdLine = named(new QLabel, "useful2Line");
    m_useExclusions = named(new QCheckBox, "useful3");
    m_useExclusionsLine = named(new QLabel, "useful3Line");
    m_excluded = named(new QComboBox, "excludedList");
    m_excluded->setEditable(true);
    m_excluded->setInsertPolicy(QComboBox::NoInsert); // Add and Delete keep the list
    m_excluded->setCompleter(nullptr); // completing would change what Add and Delete take
    m_add = named(new QPushButton, "addExcluded");
    m_delete = named(new QPushButton, "deleteExcluded");
    m_packOnCdr = named(new QCheckBox, "useful4");
    m_minutes = named(new CappedSpinBox(kMinutesLow, kMinutesHigh), "cdrMinutes");
    m_megabytes = named(new CappedSpinBox(kMegabytesLow, kMegabytesHigh), "cdrMegabytes");
    m_minutesLabel = named(new QLabel, "cdrMinutesLabel");
    m_megabytesLabel = named(new QLabel, "cdrMegabytesLabel");

    auto *listRow = new QHBoxLayout;
    listRow->setContentsMargins(kIndent, 0, 0, 0);
    listRow->addWidget(m_excluded, 1);
    listRow->addWidget(m_add);
    listRow->addWidget(m_delete);
    auto *cdrRow = new QHBoxLayout;
    cdrRow->setContentsMargins(kIndent, 0, 0, 0);
    cdrRow->addWidget(m_minutes);
    cdrRow->addWidget(m_minutesLabel);
    cdrRow->addWidget(m_megabytes);
    cdrRow->addWidget(m_megabytesLabel);
    cdrRow->addStretch();
    auto *layout = new QVBoxLayout(m_extendedGroup);
    layout->addWidget(m_albumAndSamplerDirs);
    layout->addLayout(withSecondLine(m_multiCd, m_multiCdLine));
    layout->addLayout(withSecondLine(m_useExclusions, m_useExclusionsLine));
    layout->addLayout(listRow);
    layout->addWidget(m_packOnCdr);
    layout->addLayout(cdrRow);
    return m_extendedGroup;
}

QGroupBox *StructurePropertiesDialog::buildShowGroup()
{
    m_showGroup = named(new QGroupBox, "showGroup");
    m_showOnGo = named(new QCheckBox, "show1");
    m_showOnPopup = named(new QCheckBox, "show3");
    m_showOnCheckbox = named(new QCheckBox, "show2");
    auto *layout = new QVBoxLayout(m_showGroup);
    layout->addWidget(m_showOnGo);
    layout->addWidget(m_showOnPopup);
    layout->addWidget(m_showOnCheckbox);
    return m_showGroup;
}

void StructurePropertiesDialog::connectControls()
{
    connect(m_minutes, &QSpinBox::valueChanged, this, &StructurePropertiesDialog::minutesTyped);
    connect(m_megabytes, &QSpinBox::valueChanged, this, &StructurePropertiesDialog::megabytesTyped);
    connect(m_add, &QPushButton::clicked, this, &StructurePropertiesDialog::addExcluded);
    connect(m_delete, &QPushButton::clicked, this, &StructurePropertiesDialog::deleteExcluded);
    connect(m_excluded->lineEdit(), &QLineEdit::returnPressed, this,
            &StructurePropertiesDialog::addExcluded);
    connect(m_save, &QPushButton::clicked, this, &StructurePropertiesDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &StructurePropertiesDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { showHelp(kHelpTopic, this); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setObjectName(QStringLiteral("helpShortcut"));
    connect(f1, &QShortcut::activated, this, [this] { showHelp(kKeyHelpTopic, this); });
}

bool StructurePropertiesDialog::run(StructureDialogMode mode)
{
    m_mode = mode;
    retranslate();
    if (!load()) {
        return false;
    }
    return exec() == QDialog::Accepted;
}

bool StructurePropertiesDialog::load()
{
    const ZovIni ini(m_configDir);
    QString error;
    const QStringList lines = ini.readLines(&error);
    if (!error.isEmpty() && ini.exists()) {
        m_interaction.inform(BoxKind::Error, tr("ZOV.INI could not be read.\n\n%1").arg(error));
        return false;
    }
    // A missing file shows the settings a new one would get.
    const IniValues values = ZovIni::fromLines(lines, currentLanguage(), kNominalScreen);
    showSettings(StructureSettings::fromValues(values.structure, values.excludedAlbums));
    return true;
}

void StructurePropertiesDialog::showSettings(const StructureSettings &s)
{
    m_createItems[std::size_t(s.createDirs)]->setChecked(true);
    m_variousName->setText(s.variousDir);
    m_artistRepeatings->setValue(s.artistRepeatings);
    m_variousRepeatings->setValue(s.variousRepeatings);
    {
        // The program sets both fields; neither is typed in.
        const QSignalBlocker minutes(m_minutes);
        const QSignalBlocker megabytes(m_megabytes);
        m_megabytes->setValue(s.cdrMegabytes);
        m_minutes->setValue(cdrMinutesOf(s.cdrMegabytes));
    }
    const std::pair<QCheckBox *, bool> switches[] = {{m_albumAndSamplerDirs, s.albumAndSamplerDirs},
                                                     {m_multiCd, s.multiCd},
                                                     {m_useExclusions, s.useExclusions},
                                                     {m_packOnCdr, s.packOnCdr},
                                                     {m_showOnGo, s.showOnGo},
                                                     {m_showOnCheckbox, s.showOnCheckbox},
                                                     {m_showOnPopup, s.showOnPopup},
                                                     {m_searchAlbum, s.searchAlbum},
                                                     {m_searchSampler, s.searchSampler},
                                                     {m_searchVarious, s.searchVarious}};
    for (const auto &[box, on] : switches) {
        box->setChecked(on);
    }
    QStringList excluded = s.excludedAlbums;
    excluded.sort();
    excluded.removeDuplicates();
    m_excluded->clear();
    m_excluded->addItems(excluded);
    showFirstExcluded();
}

StructureSettings StructurePropertiesDialog::settings() const
{
    StructureSettings s;
    s.createDirs = CreateDirs(std::max(m_createButtons->checkedId(), 0));
    s.variousDir = m_variousName->text();
    s.artistRepeatings = m_artistRepeatings->value();
    s.variousRepeatings = m_variousRepeatings->value();
    s.cdrMegabytes = m_megabytes->value();
    s.albumAndSamplerDirs = m_albumAndSamplerDirs->isChecked();
    s.multiCd = m_multiCd->isChecked();
    s.useExclusions = m_useExclusions->isChecked();
    s.packOnCdr = m_packOnCdr->isChecked();
    s.showOnGo = m_showOnGo->isChecked();
    s.showOnCheckbox = m_showOnCheckbox->isChecked();
    s.showOnPopup = m_showOnPopup->isChecked();
    s.searchAlbum = m_searchAlbum->isChecked();
    s.searchSampler = m_searchSampler->isChecked();
    s.searchVarious = m_searchVarious->isChecked();
    s.excludedAlbums = excludedEntries();
    return s;
}

void StructurePropertiesDialog::minutesTyped(int minutes)
{
    if (m_minutes->hasFocus()) {
        m_megabytes->setValue(cdrMegabytesOf(minutes));
    }
}

void StructurePropertiesDialog::megabytesTyped(int megabytes)
{
    if (m_megabytes->hasFocus()) {
        m_minutes->setValue(cdrMinutesOf(megabytes));
    }
}

QStringList StructurePropertiesDialog::excludedEntries() const
{
    QStringList entries;
    for (int i = 0; i < m_excluded->count(); ++i) {
        entries << m_excluded->itemText(i);
    }
    return entries;
}

void StructurePropertiesDialog::showFirstExcluded()
{
    if (m_excluded->count() > 0) {
        m_excluded->setCurrentIndex(0);
        m_excluded->setEditText(m_excluded->itemText(0));
    } else {
        m_excluded->setEditText(QString());
    }
}

void StructurePropertiesDialog::addExcluded()
{
    const QString text = withoutTrailingSpaces(m_excluded->currentText());
    m_excluded->setEditText(text);
    const QStringList entries = excludedEntries();
    if (!text.isEmpty() && !entries.contains(text)) {
        // Letter case counts, as in the order the settings file's reader sorts them in.
        const auto at = std::lower_bound(entries.begin(), entries.end(), text);
        const int index = int(at - entries.begin());
        m_excluded->insertItem(index, text);
        m_excluded->setCurrentIndex(index);
        m_excluded->setEditText(text);
    }
    m_excluded->setFocus();
}

void StructurePropertiesDialog::deleteExcluded()
{
    const QString text = m_excluded->currentText();
    for (int i = m_excluded->count() - 1; i >= 0; --i) {
        if (m_excluded->itemText(i) == text) {
            m_excluded->removeItem(i);
        }
    }
    showFirstExcluded();
    m_excluded->setFocus();
}

QString StructurePropertiesDialog::nameRefusedMessage()
{
    return tr("Error in directoryname.\n\nPlease re-enter directory.");
}

void StructurePropertiesDialog::accept()
{
    if (!isValidVariousName(m_variousName->text())) {
        m_interaction.inform(BoxKind::Error, nameRefusedMessage());
        m_variousName->setText(tr("Various")); // what the field shows before it is filled
        m_variousName->setFocus();
        return;
    }
    const StructureSettings s = settings();
    QString error;
    if (!ZovIni(m_configDir).writeStructure(s.sectionLines(), s.excludedAlbums, &error)) {
        m_interaction.inform(BoxKind::Error, ZovIni::writeFailedMessage(error));
        return;
    }
    QDialog::accept();
}

void StructurePropertiesDialog::retranslate()
{
    setWindowTitle(tr("Directory structure properties"));
    m_createGroup->setTitle(tr("Create following directories"));
    const QString createTexts[] = {tr("artist"), tr("album"), tr("artist && album")};
    for (std::size_t i = 0; i < m_createItems.size(); ++i) {
        m_createItems[i]->setText(createTexts[i]);
    }
    m_variousLabel->setText(tr("for various songs"));
    m_searchGroup->setTitle(tr("Search for"));
    m_searchAlbum->setText(tr("Album"));
    m_searchSampler->setText(tr("Sampler"));
    m_searchVarious->setText(tr("Various"));
    m_repeatingsGroup->setTitle(tr("Minimal repeatings for"));
    m_artistRepeatingsLabel->setText(tr("artist/sampler"));
    m_variousRepeatingsLabel->setText(tr("artist (various)"));
    m_extendedGroup->setTitle(tr("Extended options"));
    m_albumAndSamplerDirs->setText(tr("create \"Album\"- && \"Sampler\"-directories "));
    m_multiCd->setText(tr("create multi-CD-directory from \"CD1, CD2...\" if found"));
    m_multiCdLine->setText(tr("at the end of comment of ID3Tag"));
    m_useExclusions->setText(tr("exclude album-names containing  following strings for"));
    m_useExclusionsLine->setText(tr("creating directories  for sampler"));
    m_add->setText(tr("Add"));
    m_delete->setText(tr("Delete"));
    m_packOnCdr->setText(tr("create structures with contents fitting on"));
    m_minutesLabel->setText(tr("min- or"));
    m_megabytesLabel->setText(tr("MB - CDR"));
    m_showGroup->setTitle(tr("Always show this window if..."));
    m_showOnGo->setText(tr("\"GO\" is clicked"));
    m_showOnPopup->setText(tr("rightclick on directory-popup-menu"));
    m_showOnCheckbox->setText(tr("directory-structure-checkbox is enabled"));
    m_help->setText(tr("&Help"));
    m_cancel->setText(tr("Cancel"));
    switch (m_mode) {
    case StructureDialogMode::DirectoryPopup:
        m_save->setText(tr("&Save && create directorystructure"));
        break;
    case StructureDialogMode::RenameRun:
        m_save->setText(tr("&Save, create directorystructure && rename files"));
        break;
    case StructureDialogMode::Other:
        m_save->setText(tr("&Save"));
        break;
    }
    // The fields without a text of their own.
    m_variousName->setAccessibleName(tr("for various songs"));
    m_artistRepeatings->setAccessibleName(tr("artist/sampler"));
    m_variousRepeatings->setAccessibleName(tr("artist (various)"));
    m_excluded->setAccessibleName(tr("Excluded strings"));
    m_minutes->setAccessibleName(tr("CD-R size in minutes"));
    m_megabytes->setAccessibleName(tr("CD-R size in MB"));
}

void StructurePropertiesDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

} // namespace zov
