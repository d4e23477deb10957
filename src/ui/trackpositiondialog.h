#pragma once

#include "rename/renamesettings.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zov {

class Interaction;

// "Tracknumbers": where the kept track numbers go in the new file name, either at a fixed
// position or before one of the fields, and the brackets around them. Exactly one of the two
// positions is None. A position chosen takes effect at once (positionsChanged); "Save" keeps it
// and the brackets and writes them to ZOV.INI (a failed write is reported and the dialog stays
// open), "Cancel" goes back to the positions the dialog opened with.
class TrackPositionDialog : public QDialog {
    Q_OBJECT
public:
    TrackPositionDialog(const QString &configDir, Interaction &interaction,
                        QWidget *parent = nullptr);

    // A fixed position wins over the relative one; with neither the number goes first.
    void setValues(FixedPosition fixed, RelativePosition relative, NumberBrackets brackets);
    FixedPosition fixedPosition() const { return m_fixed; }
    RelativePosition relativePosition() const { return m_relative; }
    NumberBrackets brackets() const { return m_brackets; } // as last saved

    void accept() override; // "Save"
    void reject() override; // "Cancel"
    void retranslate();

signals:
    void positionsChanged(zov::FixedPosition fixed, zov::RelativePosition relative);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void positionChosen(bool fixedGroup, int id);
    void showPositions();

    QString m_configDir;
    Interaction &m_interaction;
    FixedPosition m_fixed = FixedPosition::Beginning;
    RelativePosition m_relative = RelativePosition::None;
    NumberBrackets m_brackets = NumberBrackets::None;
    FixedPosition m_openingFixed = FixedPosition::Beginning;
    RelativePosition m_openingRelative = RelativePosition::None;
    bool m_showing = false; // the buttons are being set to the positions, not chosen

    QLabel *m_heading;
    QGroupBox *m_fixedGroup;
    QGroupBox *m_relativeGroup;
    QButtonGroup *m_fixedButtons;
    QButtonGroup *m_relativeButtons;
    std::array<QRadioButton *, 5> m_fixedItems{};
    std::array<QRadioButton *, 4> m_relativeItems{};
    QComboBox *m_bracketBox;
    QLabel *m_footnote;
    QPushButton *m_save;
    QPushButton *m_cancel;
};

// Shows the dialog over the numbers of `settings`: every position chosen goes into them at once
// and `changed` shows it, while `status` is yellow; a save keeps the brackets too.
void runTrackPositionDialog(const QString &configDir, Interaction &interaction,
                            RenameSettings &settings, QWidget *status,
                            const std::function<void()> &changed, QWidget *parent);

} // namespace zov
