#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace zov {

// The help window: the help document of the interface language in a browser, with buttons to go
// back, forward and to the contents. There is one of it at a time; showHelp opens or raises it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the section of a help context; an unknown context shows the contents.
    void showContext(int context);

    // The address of a context's section in the document of the interface language:
    // qrc:/help/zov.html#ctx-N, or zov_de.html in German.
    static QUrl contextUrl(int context);

    void retranslate();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTextBrowser *m_browser;
    QPushButton *m_contents;
    QPushButton *m_back;
    QPushButton *m_forward;
    QPushButton *m_close;
};

// Opens the help window at the section of `context`, or brings the open one to the front and
// turns it to that section. `parent` owns a window it opens.
void showHelp(int context, QWidget *parent = nullptr);

} // namespace zov
