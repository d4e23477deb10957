#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;

namespace zov {

class Interaction;

// The product's home page, opened by the about box and the "Homepage" menu item: the README
// that comes with the program.
QUrl homePage();

// "About": the program's icon, name and version, what it is for, and a link to its home page.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    // Opens the home page in the desktop's browser; when no program could be started for it,
    // says so in an error box.
    static void openHomePage(Interaction &interaction);

    void retranslate();

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_icon;
    QLabel *m_product;
    QLabel *m_version;
    QLabel *m_purpose;
    QLabel *m_features;
    QLabel *m_homePage;
    QPushButton *m_ok;
};

} // namespace zov
