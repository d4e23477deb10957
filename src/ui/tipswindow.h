#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTabWidget;

namespace zov {

// "Shortcuts & tips": a modal window with the keyboard shortcuts on one tab and hints on the
// mouse on the other.
class TipsWindow : public QDialog {
    Q_OBJECT
public:
    explicit TipsWindow(QWidget *parent = nullptr);

    void retranslate();

protected:
    void changeEvent(QEvent *event) override;

private:
    enum class Kind { Heading, Item, Continuation, Footnote };
    struct Line {
        Kind kind;
        QString text;
    };
    static QList<Line> shortcutLines();
    static QList<Line> tipLines();
    static QWidget *createPage(const QList<Line> &lines, const char *name, QList<QLabel *> &labels);
    static void setTexts(const QList<Line> &lines, const QList<QLabel *> &labels);

    QTabWidget *m_tabs;
    QList<QLabel *> m_shortcutLabels;
    QList<QLabel *> m_tipLabels;
    QLabel *m_increaseSize; // the shortcut exists, its line is not shown
    QPushButton *m_ok;
};

} // namespace zov
