#pragma once

#include "editor/directorynames.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace zov {

struct ExtractionSettings;

// Page "2", "Filename -> ID3Tag": the extraction pattern with its four token buttons, the
// fixed values with their enabling boxes, and the synchronisation with existing tags. The
// page's commands are enabled once the extraction is in place.
class FromNamePage : public QWidget {
    Q_OBJECT
public:
    explicit FromNamePage(QWidget *parent = nullptr);

    // The page's part of the window's language routine: the pattern starts again at
    // "title - artist - album - comment" in the language now in force, its token buttons in
    // their first state; a fixed field still holding its placeholder gets the placeholder of
    // the language now in force, a field the user typed into keeps its text.
    void retranslate();

    // The extraction's settings as the controls show them. The pattern is handed over in the
    // English token words whatever the language shown; the start pattern and an empty one are
    // the default one.
    ExtractionSettings settings() const;
    // "&Go!" and the directory-name button: while a directory below a drive's root with files
    // in its list is shown.
    void setCommandsEnabled(bool enabled);
    // "Get artist & album tag from directorynames" for the directory shown: the fixed artist
    // and album (and, past a CD directory, the comment) from its names, their boxes ticked;
    // each press swaps the roles of the directory and its parent.
    void fillFromDirectoryNames(const QString &shownDirectory);

signals:
    void goClicked();
    void fromDirectoriesClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Fixed { FixedTitle, FixedArtist, FixedAlbum, FixedComment, FixedYear, FixedCount };
    void connectFields();
    void buildLayout();
    void tokenClicked(int token);
    void clearPattern();
    // The pattern's start value, which is not stored: every run and every change of the
    // language begin with it.
    void resetPattern();
    static QString startPattern();
    static QString placeholder(int field);

    QGroupBox *m_extraction;
    QGroupBox *m_general;
    QGroupBox *m_synchronization;
    QLineEdit *m_pattern;
    std::array<QPushButton *, 4> m_tokens{};
    std::array<bool, 4> m_tokenOn{};
    bool m_patternAtStart = true; // the pattern is still its start value
    QPushButton *m_clear;
    QCheckBox *m_underscore;
    std::array<QCheckBox *, FixedCount> m_fixedOn{};
    std::array<QLineEdit *, FixedCount> m_fixed{};
    std::array<QString, FixedCount> m_placeholders; // what each field was last given
    QRadioButton *m_yearFile;
    QRadioButton *m_yearSystem;
    QCheckBox *m_genreOn;
    QComboBox *m_genre;
    QCheckBox *m_existingTag;
    QPushButton *m_fromDirectories;
    QMenu *m_directoryMenu; // its right-click options
    DirectoryNameOptions m_directoryOptions;
    DirectoryRole m_directoryRole = DirectoryRole::DirectoryIsAlbum;
    QPushButton *m_go;
    QLabel *m_fieldName; // above the fixed field being edited
};

} // namespace zov
