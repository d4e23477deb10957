#pragma once

#include "app/zovini.h"
#include "cleanup/cleanupengine.h"

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QDrag;
class QGroupBox;
class QMenu;
class QMimeData;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace zov {

class Interaction;

// The sample field: read-only, in a fixed-width font; it tells where its characters stand, so
// that the ruler above it lines up with them.
class CleanupSampleField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    // The left edge of the character at `index` (from 0), in the field's coordinates, as the
    // text is scrolled now.
    int characterX(int index) const;
};

// The position ruler over the sample: dots with a digit every five positions, lined up with
// the sample's characters, and two markers at the first and the last position of the
// sample's selection.
class CleanupRuler : public QWidget {
    Q_OBJECT
public:
    explicit CleanupRuler(const CleanupSampleField *sample, QWidget *parent = nullptr);
    // The positions marked (from 1): the first and the last of the selection; none without one.
    QList<int> markedPositions() const;
    // The x of the marker at `position`, in the ruler's coordinates.
    int markerX(int position) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CleanupSampleField *m_sample;
};

// Page "1", "Cleanup filenames": a selected file's name as the sample under a position ruler,
// the live preview of its new name, the script and the four replacement options, "&Go!" and
// "&Undo". Rules are dragged with the right mouse button from the sample or the ruler onto
// the script. The page computes its preview; the window runs "&Go!" and "&Undo".
class CleanupPage : public QWidget {
    Q_OBJECT
public:
    // What computes the preview: the sample, its file's extension, the script and the options
    // in; the name, the script after its refusals and their count out.
    using NameFunction =
        std::function<CleanNameResult(const QString &sample, const QString &extension,
                                      const QString &script, const CleanupOptions &options)>;
    // How a rule's drag runs (QDrag::exec by default).
    using DragFunction = std::function<void(QDrag &drag)>;

    explicit CleanupPage(QWidget *parent = nullptr);
    ~CleanupPage() override;

    // Where the refusal of a name is shown: the window's boxes; until one is set, the page's
    // own message boxes.
    void setInteraction(Interaction &interaction) { m_interaction = &interaction; }
    void setNameFunction(NameFunction compute);
    void setDragFunction(DragFunction drag) { m_drag = std::move(drag); }

    CleanupOptions options() const;
    void showOptions(const CleanupOptions &options);

    // The names of the selected files, in list order; the first becomes the sample, and the
    // arrows step through them (wrapping round) when there are two or more. "&Go!" is enabled
    // while there is one.
    void setSamples(const QStringList &fileNames);

    // The script field's text; setting it recomputes the preview (a saved script chosen from
    // its menu is appended through these).
    QString script() const;
    void setScript(const QString &script);

    // Both "&Undo" buttons.
    void setUndoEnabled(bool enabled);

    // The rule a right-button drag from the sample (`fromRuler` false) or from the ruler
    // carries, for the sample's selection or caret as they are; empty without a sample.
    QString dragRule(bool fromRuler) const;
    // The data of a rule's drag, and the rule such data carries (empty for other data).
    static QMimeData *ruleData(const QString &rule);
    static QString ruleOf(const QMimeData *data);

    void retranslate();

signals:
    void goClicked();
    void undoClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectControls();
    void buildLayout();
    void step(int by);
    void showSample();
    void recompute();
    void showScript(const QString &script); // without a recompute of its own
    void dropRule(const QString &rule);
    void deleteLast();
    void execScriptMenu(QWidget *on, const QPoint &at);
    bool rightButtonDrag(QWidget *source, QEvent *event);
    void startRuleDrag(QWidget *source);
    bool scriptDrop(QEvent *event);

    QString m_samplePath; // the file name of the sample shown
    CleanupRuler *m_ruler;
    CleanupSampleField *m_sample;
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
    QPushButton *m_undoRight;
    QStringList m_samples;
    int m_current = 0;
    std::unique_ptr<Interaction> m_ownInteraction;
    Interaction *m_interaction;
    NameFunction m_compute;
    DragFunction m_drag;
    bool m_showingScript = false;
    QPoint m_pressAt; // of the right button, on the sample or the ruler
    QWidget *m_pressedOn = nullptr;
};

// The sample of a file name: the name without its last four characters (".mp3").
inline QString cleanupSampleOf(const QString &fileName)
{
    return cleanupSample(fileName);
}

} // namespace zov
