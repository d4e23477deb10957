#pragma once

#include "structure/structuresettings.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zov {

class Interaction;

// Where the dialog was opened from: its save button names what follows the save.
enum class StructureDialogMode { DirectoryPopup, RenameRun, Other };

// "Directory structure properties": the settings of the directory structure commands, the
// "[directory structure]" and "[exclude album-names]" sections of ZOV.INI. Each run shows what
// the file holds at that moment. The save refuses a Various name that no directory can have
// and otherwise rewrites both sections (a failed write is reported and the dialog stays open);
// "Cancel" writes nothing.
class StructurePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    StructurePropertiesDialog(const QString &configDir, Interaction &interaction,
                              QWidget *parent = nullptr);

    // Refills every control from ZOV.INI (as it is on disk now) and shows the dialog modally.
    // True when it was saved (ZOV.INI written), false when cancelled or when the file could
    // not be read (that is reported).
    bool run(StructureDialogMode mode);

    // The settings as the controls show them; the excluded strings in the list's order.
    StructureSettings settings() const;

    void accept() override; // the save button
    void retranslate();

    // The error box of a Various name that no directory can have.
    static QString nameRefusedMessage();

protected:
    void changeEvent(QEvent *event) override;

private:
    QGroupBox *buildCreateGroup();
    QGroupBox *buildSearchGroup();
    QGroupBox *buildRepeatingsGroup();
    QGroupBox *buildExtendedGroup();
    QGroupBox *buildShowGroup();
    void connectControls();
    bool load();
    void showSettings(const StructureSettings &s);
    void minutesTyped(int minutes);
    void megabytesTyped(int megabytes);
    void addExcluded();
    void deleteExcluded();
    QStringList excludedEntries() const;
    void showFirstExcluded();

    QString m_configDir;
    Interaction &m_interaction;
    StructureDialogMode m_mode = StructureDialogMode::Other;

    QGroupBox *m_createGroup;
    QButtonGroup *m_createButtons;
    std::array<QRadioButton *, 3> m_createItems{}; // in the order of CreateDirs
    QLabel *m_variousLabel;
    QLineEdit *m_variousName;
    QGroupBox *m_searchGroup;
    QCheckBox *m_searchAlbum, *m_searchSampler, *m_searchVarious;
    QGroupBox *m_repeatingsGroup;
    QLabel *m_artistRepeatingsLabel, *m_variousRepeatingsLabel;
    QSpinBox *m_artistRepeatings, *m_variousRepeatings;
    QGroupBox *m_extendedGroup;
    QCheckBox *m_albumAndSamplerDirs, *m_multiCd, *m_useExclusions, *m_packOnCdr;
    QLabel *m_multiCdLine, *m_useExclusionsLine;
    QComboBox *m_excluded;
    QPushButton *m_add, *m_delete;
    QSpinBox *m_minutes, *m_megabytes;
    QLabel *m_minutesLabel, *m_megabytesLabel;
    QGroupBox *m_showGroup;
    QCheckBox *m_showOnGo, *m_showOnPopup, *m_showOnCheckbox;
    QPushButton *m_help, *m_save, *m_cancel;
};

} // namespace zov
