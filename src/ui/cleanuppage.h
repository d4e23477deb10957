#pragma once

#include "app/zovini.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace zov {

// Page "1", "Cleanup filenames": a selected file's name as the sample under a position ruler,
// the preview of its new name, the script and the four replacement options. The options are
// settings of ZOV.INI; the page's commands are enabled once the engine is in place.
class CleanupPage : public QWidget {
    Q_OBJECT
public:
    explicit CleanupPage(QWidget *parent = nullptr);

    CleanupOptions options() const;
    void showOptions(const CleanupOptions &options);

    QString script() const;
    void setScript(const QString &text);

    // The names of the selected files, in list order; the first becomes the sample, and the
    // arrows step through them (wrapping round) when there are two or more.
    void setSamples(const QStringList &fileNames);
    void retranslate();

private:
    void step(int by);
    void showSample();

    QLabel *m_ruler;
    QLineEdit *m_sample;
    QToolButton *m_up;
    QToolButton *m_down;
    QLineEdit *m_preview;
    QGroupBox *m_scriptGroup;
    QPushButton *m_savedScripts;
    QLineEdit *m_script;
    QPushButton *m_deleteLast;
    QGroupBox *m_optionsGroup;
    QCheckBox *m_capitalize;
    QCheckBox *m_fromPosition;
    QSpinBox *m_fromPositionCount;
    QCheckBox *m_afterWords;
    QSpinBox *m_afterWordsCount;
    QCheckBox *m_beforeWords;
    QSpinBox *m_beforeWordsCount;
    QPushButton *m_go;
    QPushButton *m_undo;
    QStringList m_samples;
    int m_current = 0;
};

// The sample of a file name: the name without its last four characters (".mp3").
QString cleanupSampleOf(const QString &fileName);

} // namespace zov
