#include "ui/cleanuppage.h"

#include "ui/savedscriptsmenu.h"
#include "ui/widgethelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace zov {
namespace {

// Dots with a mark every five positions: "....5....1....5....2" (the tens digit at 10, 20 …).
QString rulerText(int length)
{
    QString ruler;
    for (int p = 1; p <= length; ++p) {
        if (p % 10 == 0) {
            ruler += QChar(u'0' + (p / 10) % 10);
        } else if (p % 5 == 0) {
            ruler += QLatin1Char('5');
        } else {
            ruler += QLatin1Char('.');
        }
    }
    return ruler;
}

} // namespace

QString cleanupSampleOf(const QString &fileName)
{
    return fileName.chopped(std::min<qsizetype>(4, fileName.size()));
}

CleanupPage::CleanupPage(QWidget *parent)
    : QWidget(parent), m_ruler(named(new QLabel, "cleanupRuler")),
      m_sample(named(new QLineEdit, "cleanupSample")), m_up(named(new QToolButton, "cleanupUp")),
      m_down(named(new QToolButton, "cleanupDown")),
      m_preview(named(new QLineEdit, "cleanupPreview")),
      m_scriptGroup(named(new QGroupBox, "scriptGroup")),
      m_savedScripts(named(new QPushButton, "savedScripts")),
      m_script(named(new QLineEdit, "cleanupScript")),
      m_deleteLast(named(new QPushButton, "deleteLastRule")),
      m_optionsGroup(named(new QGroupBox, "replacementOptions")),
      m_capitalize(named(new QCheckBox, "capitalizeFirst")),
      m_fromPosition(named(new QCheckBox, "fromPosition")),
      m_fromPositionCount(named(new QSpinBox, "fromPositionCount")),
      m_afterWords(named(new QCheckBox, "afterFirstWords")),
      m_afterWordsCount(named(new QSpinBox, "afterFirstWordsCount")),
      m_beforeWords(named(new QCheckBox, "beforeLastWords")),
      m_beforeWordsCount(named(new QSpinBox, "beforeLastWordsCount")),
      m_go(named(new QPushButton, "cleanupGo")), m_undo(named(new QPushButton, "cleanupUndo"))
{
    setObjectName(QStringLiteral("cleanupPage"));
    QFont fixed(QStringLiteral("Courier New"), 9);
    fixed.setStyleHint(QFont::TypeWriter);
    for (QWidget *w : {static_cast<QWidget *>(m_ruler), static_cast<QWidget *>(m_sample),
                       static_cast<QWidget *>(m_preview)}) {
        w->setFont(fixed);
    }
    m_savedScripts->setText(QStringLiteral("..."));
    m_deleteLast->setText(QStringLiteral("<-"));
    m_ruler->setText(rulerText(231)); // the longest name a rename gives
    m_ruler->setMinimumWidth(1);      // the ruler is cut at the field's width, never widens it
    m_sample->setReadOnly(true);
    m_preview->setReadOnly(true);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_fromPositionCount->setRange(1, 999);
    m_afterWordsCount->setRange(1, 99);
    m_beforeWordsCount->setRange(1, 99);

    auto *sample = new QGridLayout;
    sample->setVerticalSpacing(0);
    sample->addWidget(m_ruler, 0, 0);
    sample->addWidget(m_sample, 1, 0);
    sample->addWidget(m_preview, 2, 0);
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    sample->addLayout(arrows, 1, 1, 2, 1);

    auto *script = new QHBoxLayout(m_scriptGroup);
    script->addWidget(m_savedScripts);
    script->addWidget(m_script, 1);
    script->addWidget(m_deleteLast);

    auto *options = new QGridLayout(m_optionsGroup);
    options->addWidget(m_capitalize, 0, 0);
    options->addWidget(m_fromPosition, 1, 0);
    options->addWidget(m_fromPositionCount, 1, 1);
    options->addWidget(m_afterWords, 0, 2);
    options->addWidget(m_afterWordsCount, 0, 3);
    options->addWidget(m_beforeWords, 1, 2);
    options->addWidget(m_beforeWordsCount, 1, 3);
    options->setColumnStretch(0, 1);
    options->setColumnStretch(2, 1);
    for (QLayout *l : {static_cast<QLayout *>(script), static_cast<QLayout *>(options)}) {
        tighten(l);
    }

    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_go);
    buttons->addWidget(m_undo);
    auto *lower = new QHBoxLayout;
    lower->addWidget(m_optionsGroup, 1);
    lower->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    tighten(layout);
    layout->addLayout(sample);
    layout->addWidget(m_scriptGroup);
    layout->addLayout(lower);
    layout->addStretch();

    // The engine behind the script, the saved scripts and the page's commands comes with its
    // own change; until then they stay disabled.
    for (QWidget *w : {static_cast<QWidget *>(m_savedScripts), static_cast<QWidget *>(m_deleteLast),
                       static_cast<QWidget *>(m_go), static_cast<QWidget *>(m_undo)}) {
        w->setEnabled(false);
    }
    m_capitalize->setChecked(true);
    attachSavedScriptsMenu(m_savedScripts, this, m_script);
    connect(m_up, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(1); });
    setSamples({});
    retranslate();
}

CleanupOptions CleanupPage::options() const
{
    CleanupOptions o;
    o.capitalize = m_capitalize->isChecked();
    o.fromPosition = m_fromPosition->isChecked();
    o.fromPositionCount = m_fromPositionCount->value();
    o.afterFirstWords = m_afterWords->isChecked();
    o.afterFirstWordsCount = m_afterWordsCount->value();
    o.beforeLastWords = m_beforeWords->isChecked();
    o.beforeLastWordsCount = m_beforeWordsCount->value();
    return o;
}

void CleanupPage::showOptions(const CleanupOptions &o)
{
    m_capitalize->setChecked(o.capitalize);
    m_fromPosition->setChecked(o.fromPosition);
    m_fromPositionCount->setValue(o.fromPositionCount);
    m_afterWords->setChecked(o.afterFirstWords);
    m_afterWordsCount->setValue(o.afterFirstWordsCount);
    m_beforeWords->setChecked(o.beforeLastWords);
    m_beforeWordsCount->setValue(o.beforeLastWordsCount);
}

QString CleanupPage::script() const
{
    return m_script->text();
}

void CleanupPage::setScript(const QString &text)
{
    m_script->setText(text);
}

void CleanupPage::setSamples(const QStringList &fileNames)
{
    m_samples = fileNames;
    m_current = 0;
    m_up->setEnabled(m_samples.size() >= 2);
    m_down->setEnabled(m_samples.size() >= 2);
    showSample();
}

void CleanupPage::step(int by)
{
    if (m_samples.size() < 2) {
        return;
    }
    m_current = int((m_current + by + m_samples.size()) % m_samples.size());
    showSample();
}

void CleanupPage::showSample()
{
    m_sample->setText(m_samples.isEmpty() ? QString() : cleanupSampleOf(m_samples[m_current]));
}

void CleanupPage::retranslate()
{
    m_scriptGroup->setTitle(tr("replace characters"));
    m_optionsGroup->setTitle(tr("replacement options"));
    m_capitalize->setText(tr("capitalize first character"));
    m_fromPosition->setText(tr("from position"));
    m_afterWords->setText(tr("after first 'x' words"));
    m_beforeWords->setText(tr("before last 'x' words"));
    m_go->setText(tr("&Go!"));
    m_undo->setText(tr("&Undo"));
}

} // namespace zov
