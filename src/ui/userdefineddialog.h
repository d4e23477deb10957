#pragma once

#include "app/userdefined.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

namespace zov {

class Interaction;

// The user's directories or the external programs: six rows, each the slot's text (a path, or
// a program's "name=path") and a "Select" button. "&OK" writes both lists into ZOV.INI;
// closing the dialog otherwise discards the changes.
class UserDefinedDialog : public QDialog {
    Q_OBJECT
public:
    // What "Select" of a program row gives the row, from the row's entry ("=" and a directory
    // when the row is empty): the path dialog's entry after "&Save", empty after "&Reset" or
    // another close.
    using ProgramChooser = std::function<QString(const QString &entry, QWidget *parent)>;
    // The path dialog in program mode.
    static ProgramChooser pathDialogChooser(const QString &configDir, Interaction &interaction);

    UserDefinedDialog(const QString &configDir, Interaction &interaction,
                      QWidget *parent = nullptr);

    void setProgramChooser(ProgramChooser chooser) { m_chooseProgram = std::move(chooser); }
    // Where the directory selection starts for a row that names no existing directory.
    void setStartDirectory(const QString &directory) { m_startDirectory = directory; }

    // Reads both lists from ZOV.INI (a failure is told, and the dialog is not shown) and
    // shows the dialog modally in the mode of `kind`. True when "&OK" wrote the file.
    bool run(UserDefinedKind kind);
    UserDefinedKind kind() const { return m_kind; }
    QString rowText(int row) const;

    void accept() override; // "&OK": a failed write is told and the dialog stays open
    void retranslate();

    // The warnings for a user directory or a program that no longer exists, with the offer
    // to choose a new one.
    static QString vanishedText(UserDefinedKind kind);
    // The message for a program that could not be started, `error` saying why.
    static QString startFailedText(const QString &error);

protected:
    void changeEvent(QEvent *event) override;

private:
    void select(int row);
    void showRows();
    std::array<QString, kUserDefinedSlots> &currentSlots();

    QString m_configDir;
    Interaction &m_interaction;
    ProgramChooser m_chooseProgram;
    QString m_startDirectory;
    UserDefinedKind m_kind = UserDefinedKind::Directories;
    UserDefinedSlots m_slots;
    std::array<QLineEdit *, kUserDefinedSlots> m_rows{};
    std::array<QPushButton *, kUserDefinedSlots> m_select{};
    QPushButton *m_ok;
    bool m_opened = false; // the caption follows the mode once the dialog is opened
};

} // namespace zov
