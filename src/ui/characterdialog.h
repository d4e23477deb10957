#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zov {

class Interaction;

// "Character": the character that replaces each of the nine characters a file name may not
// hold, and the delimiter between the parts of a new name (up to three characters). Shows
// what ZOV.INI holds (the defaults without the file); "OK" refuses any of the nine characters
// and otherwise writes lines 27 and 28 of ZOV.INI (a failed write is reported and the dialog
// stays open).
class CharacterDialog : public QDialog {
    Q_OBJECT
public:
    CharacterDialog(const QString &configDir, Interaction &interaction, QWidget *parent = nullptr);

    // The nine replacement characters in the order of kForbiddenNameChars (an empty box
    // stands for a space), and the delimiter, as the boxes show them.
    QString characters() const;
    QString delimiter() const;

    void accept() override; // "OK"
    void retranslate();

    // The warning shown when a box holds a character a file name may not hold.
    static QString forbiddenWarning();

protected:
    void changeEvent(QEvent *event) override;

private:
    void load();

    QString m_configDir;
    Interaction &m_interaction;
    std::array<QLabel *, 9> m_labels{};
    std::array<QLineEdit *, 9> m_edits{};
    QLabel *m_delimiterLabel;
    QLineEdit *m_delimiter;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace zov
