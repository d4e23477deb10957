#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zov {

// "Tracknumbers": where the kept track numbers go in the new file name, either at a fixed
// position or before one of the fields, and the brackets around them. Exactly one of the two
// positions is -1. A position chosen takes effect at once (positionsChanged); "Save" keeps it
// and the brackets and writes them to ZOV.INI, "Cancel" goes back to the positions the dialog
// opened with.
class TrackPositionDialog : public QDialog {
    Q_OBJECT
public:
    explicit TrackPositionDialog(const QString &configDir, QWidget *parent = nullptr);

    // fixed: 0 beginning, 1..3 after that choice, 4 end; relative: 0 before artist, 1 album,
    // 2 title, 3 comment; brackets: 0 none, 1 [ ], 2 { }, 3 ( ). A valid fixed position wins
    // over the relative one; with neither the number goes first.
    void setValues(int fixed, int relative, int brackets);
    int fixedPosition() const { return m_fixed; }
    int relativePosition() const { return m_relative; }
    int brackets() const { return m_brackets; } // as last saved

    void accept() override; // "Save"
    void reject() override; // "Cancel"
    void retranslate();

signals:
    void positionsChanged(int fixed, int relative);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void positionChosen(bool fixedGroup, int id);
    void showPositions();

    QString m_configDir;
    int m_fixed = 0;
    int m_relative = -1;
    int m_brackets = 0;
    int m_openingFixed = 0;
    int m_openingRelative = -1;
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

} // namespace zov
