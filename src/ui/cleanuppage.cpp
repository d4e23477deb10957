#include "ui/cleanuppage.h"

#include "cleanup/cleanuprun.h"
#include "ui/savedscriptsmenu.h"
#include "ui/widgethelpers.h"
#include "ui/widgetinteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace zov {
namespace {

constexpr char kRuleMimeType[] = "application/x-zov-cleanup-rule";
constexpr int kMarkerHeight = 5;
constexpr int kRulerPositions = 999; // as far as the from-position count goes

// The ruler's mark at a position (from 1): the tens digit at 10, 20 ..., "5" between them,
// dots elsewhere: "....5....1....5....2".
QChar rulerMark(int position)
{
    if (position % 10 == 0) {
        return QChar(u'0' + (position / 10) % 10);
    }
    return position % 5 == 0 ? QLatin1Char('5') : QLatin1Char('.');
}

// A label's text without its mnemonic marks.
QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

} // namespace

int CleanupSampleField::characterX(int index) const
{
    // The cursor rectangle is centred on the caret; the text's origin follows from it.
    const QFontMetrics metrics(font());
    const QString shown = text();
    const int origin =
        cursorRect().center().x() - metrics.horizontalAdvance(shown.left(cursorPosition()));
    const int within = int(std::min<qsizetype>(index, shown.size()));
    return origin + metrics.horizontalAdvance(shown.left(within)) +
           (index - within) * metrics.horizontalAdvance(QLatin1Char('0'));
}

CleanupRuler::CleanupRuler(const CleanupSampleField *sample, QWidget *parent)
    : QWidget(parent), m_sample(sample)
{
    setFont(sample->font());
    setMinimumWidth(1); // the ruler is cut at its width and never widens the page
}

QList<int> CleanupRuler::markedPositions() const
{
    if (!m_sample->hasSelectedText()) {
        return {};
    }
    const int first = m_sample->selectionStart() + 1;
    return {first, first + int(m_sample->selectedText().size()) - 1};
}

int CleanupRuler::markerX(int position) const
{
    const int left = m_sample->characterX(position - 1);
    const int right = m_sample->characterX(position);
    return mapFromGlobal(m_sample->mapToGlobal(QPoint((left + right) / 2, 0))).x();
}

QSize CleanupRuler::sizeHint() const
{
    return {1, QFontMetrics(font()).height() + kMarkerHeight};
}

void CleanupRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const int offset = mapFromGlobal(m_sample->mapToGlobal(QPoint(0, 0))).x();
    for (int p = 1; p <= kRulerPositions; ++p) {
        const int x = offset + m_sample->characterX(p - 1);
        if (x >= width()) {
            break;
        }
        if (x >= 0) {
            painter.drawText(x, metrics.ascent(), QString(rulerMark(p)));
        }
    }
    // The markers: small triangles pointing down at the sample.
    painter.setBrush(palette().color(QPalette::Highlight));
    const int top = height() - kMarkerHeight;
    for (const int position : markedPositions()) {
        const int x = markerX(position);
        const QPoint triangle[] = {{x - 3, top}, {x + 3, top}, {x, top + kMarkerHeight - 1}};
        painter.drawPolygon(triangle, 3);
    }
}

CleanupPage::CleanupPage(QWidget *parent)
    : QWidget(parent), m_sample(named(new CleanupSampleField, "cleanupSample")),
      m_up(named(new QToolButton, "cleanupUp")), m_down(named(new QToolButton, "cleanupDown")),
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
      m_go(named(new QPushButton, "cleanupGo")), m_undo(named(new QPushButton, "cleanupUndo")),
      m_undoRight(named(new QPushButton, "cleanupUndoRight")),
      m_ownInteraction(std::make_unique<WidgetInteraction>(this)),
      m_interaction(m_ownInteraction.get()),
      m_compute([](const QString &sample, const QString &extension, const QString &script,
                   const CleanupOptions &options) {
          return cleanNameRefusing(sample, extension, script, options);
      }),
      m_drag([](QDrag &drag) { drag.exec(Qt::CopyAction); })
{
    setObjectName(QStringLiteral("cleanupPage"));
    const QFont fixed = fixedPitchFont(9);
    m_sample->setFont(fixed);
    m_preview->setFont(fixed);
    m_ruler = named(new CleanupRuler(m_sample), "cleanupRuler");
    m_savedScripts->setText(QStringLiteral("..."));
    m_deleteLast->setText(QStringLiteral("<-"));
    m_sample->setReadOnly(true);
    m_preview->setReadOnly(true);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_fromPositionCount->setRange(1, 999);
    m_afterWordsCount->setRange(1, 99);
    m_beforeWordsCount->setRange(1, 99);
    // The right button drags rules from the sample and the ruler; the script field and the
    // button beside it open the script menu.
    for (QWidget *w : {static_cast<QWidget *>(m_sample), static_cast<QWidget *>(m_ruler)}) {
        w->setContextMenuPolicy(Qt::NoContextMenu);
        w->installEventFilter(this);
    }
    m_script->setContextMenuPolicy(Qt::CustomContextMenu);
    m_deleteLast->setContextMenuPolicy(Qt::CustomContextMenu);
    m_script->installEventFilter(this);
    buildLayout();

    // The saved scripts' button is disabled until the page knows where they are kept
    // (setSavedScriptsHome).
    m_savedScripts->setEnabled(false);
    attachSavedScriptsMenu(m_savedScripts, this, m_script);
    setUndoEnabled(false);
    m_capitalize->setChecked(true);
    connectControls();
    setSamples({});
    retranslate();
}

CleanupPage::~CleanupPage() = default;

void CleanupPage::connectControls()
{
    connect(m_up, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_script, &QLineEdit::textChanged, this, [this] {
        if (!m_showingScript) {
            recompute();
        }
    });
    for (QCheckBox *box : {m_capitalize, m_fromPosition, m_afterWords, m_beforeWords}) {
        connect(box, &QCheckBox::toggled, this, &CleanupPage::recompute);
    }
    for (QSpinBox *count : {m_fromPositionCount, m_afterWordsCount, m_beforeWordsCount}) {
        connect(count, &QSpinBox::valueChanged, this, &CleanupPage::recompute);
    }
    const auto markers = [this] {
        const QList<int> marked = m_ruler->markedPositions();
        m_ruler->setAccessibleDescription(
            marked.isEmpty() ? QString()
                             : QStringLiteral("%1-%2").arg(marked.first()).arg(marked.last()));
        m_ruler->update();
    };
    connect(m_sample, &QLineEdit::selectionChanged, this, markers);
    connect(m_sample, &QLineEdit::cursorPositionChanged, this, markers);
    connect(m_sample, &QLineEdit::textChanged, this, markers);
    connect(m_deleteLast, &QPushButton::clicked, this, &CleanupPage::deleteLast);
    connect(m_script, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { execScriptMenu(m_script, at); });
    connect(m_deleteLast, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { execScriptMenu(m_deleteLast, at); });
    connect(m_go, &QPushButton::clicked, this, &CleanupPage::goClicked);
    // The second "&Undo" (at the right of the preview) undoes as well.
    for (QPushButton *undo : {m_undo, m_undoRight}) {
        connect(undo, &QPushButton::clicked, this, &CleanupPage::undoClicked);
    }
}

void CleanupPage::buildLayout()
{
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
    sample->addWidget(m_undoRight, 2, 2);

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
}

void CleanupPage::setNameFunction(NameFunction compute)
{
    m_compute = std::move(compute);
    recompute();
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
    // One recompute for all of them, when something changed.
    const CleanupOptions before = options();
    {
        const QSignalBlocker blocks[] = {
            QSignalBlocker(m_capitalize),        QSignalBlocker(m_fromPosition),
            QSignalBlocker(m_fromPositionCount), QSignalBlocker(m_afterWords),
            QSignalBlocker(m_afterWordsCount),   QSignalBlocker(m_beforeWords),
            QSignalBlocker(m_beforeWordsCount)};
        m_capitalize->setChecked(o.capitalize);
        m_fromPosition->setChecked(o.fromPosition);
        m_fromPositionCount->setValue(o.fromPositionCount);
        m_afterWords->setChecked(o.afterFirstWords);
        m_afterWordsCount->setValue(o.afterFirstWordsCount);
        m_beforeWords->setChecked(o.beforeLastWords);
        m_beforeWordsCount->setValue(o.beforeLastWordsCount);
    }
    const CleanupOptions now = options();
    if (std::tie(before.capitalize, before.fromPosition, before.fromPositionCount,
                 before.afterFirstWords, before.afterFirstWordsCount, before.beforeLastWords,
                 before.beforeLastWordsCount) !=
        std::tie(now.capitalize, now.fromPosition, now.fromPositionCount, now.afterFirstWords,
                 now.afterFirstWordsCount, now.beforeLastWords, now.beforeLastWordsCount)) {
        recompute();
    }
}

void CleanupPage::setSamples(const QStringList &fileNames)
{
    m_samples = fileNames;
    m_current = 0;
    m_up->setEnabled(m_samples.size() >= 2);
    m_down->setEnabled(m_samples.size() >= 2);
    m_go->setEnabled(!m_samples.isEmpty());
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
    m_samplePath = m_samples.isEmpty() ? QString() : m_samples[m_current];
    m_sample->setText(cleanupSampleOf(m_samplePath));
    recompute();
}

QString CleanupPage::script() const
{
    return m_script->text();
}

void CleanupPage::setScript(const QString &script)
{
    m_script->setText(script);
}

void CleanupPage::showScript(const QString &script)
{
    m_showingScript = true;
    m_script->setText(script);
    m_showingScript = false;
}

void CleanupPage::setUndoEnabled(bool enabled)
{
    m_undo->setEnabled(enabled);
    m_undoRight->setEnabled(enabled);
}

// The preview: the sample's new name. A script that leaves a refused name loses its last rule,
// once for each refusal, and the field shows what is left of it.
void CleanupPage::recompute()
{
    const QString sample = m_sample->text();
    if (sample.isEmpty()) {
        m_preview->clear();
        return;
    }
    const CleanNameResult result =
        m_compute(sample, cleanupExtension(m_samplePath), m_script->text(), options());
    for (int i = 0; i < result.refusals; ++i) {
        m_interaction->inform(BoxKind::Error, CleanupRun::refusalMessage());
    }
    if (result.script != m_script->text()) {
        showScript(result.script);
    }
    m_preview->setText(result.name);
}

QString CleanupPage::dragRule(bool fromRuler) const
{
    if (m_sample->text().isEmpty()) {
        return {};
    }
    if (m_sample->hasSelectedText() && !fromRuler) {
        return QLatin1Char('"') + m_sample->selectedText() + QStringLiteral("\"\"\":");
    }
    const QList<int> marked = m_ruler->markedPositions();
    const QString positions = marked.isEmpty()
                                  ? QString::number(m_sample->cursorPosition() + 1)
                                  : QStringLiteral("%1-%2").arg(marked.first()).arg(marked.last());
    return positions + QStringLiteral("\"\":");
}

QMimeData *CleanupPage::ruleData(const QString &rule)
{
    auto *data = new QMimeData;
    data->setData(QLatin1String(kRuleMimeType), rule.toUtf8());
    return data;
}

QString CleanupPage::ruleOf(const QMimeData *data)
{
    return data ? QString::fromUtf8(data->data(QLatin1String(kRuleMimeType))) : QString();
}

void CleanupPage::dropRule(const QString &rule)
{
    const QString before = m_script->text();
    m_script->setText(appendRule(before, rule));
    if (m_script->text() == before) {
        recompute(); // the rule was there already; a drop recomputes all the same
    }
}

void CleanupPage::deleteLast()
{
    m_script->setText(deleteLastRule(m_script->text()));
    m_script->setFocus();
    m_script->end(false);
}

void CleanupPage::execScriptMenu(QWidget *on, const QPoint &at)
{
    // English in both languages.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("scriptMenu"));
    QAction *last = named(menu.addAction(tr("delete last")), "scriptDeleteLast");
    QAction *clean = named(menu.addAction(tr("clean")), "scriptClean");
    named(menu.addAction(tr("cancel")), "scriptCancel");
    const QAction *chosen = menu.exec(on->mapToGlobal(at));
    if (chosen == last) {
        deleteLast();
    } else if (chosen == clean) {
        m_script->clear();
    }
}

bool CleanupPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_script) {
        return scriptDrop(event) || QWidget::eventFilter(watched, event);
    }
    if (watched == m_sample || watched == m_ruler) {
        return rightButtonDrag(static_cast<QWidget *>(watched), event) ||
               QWidget::eventFilter(watched, event);
    }
    return QWidget::eventFilter(watched, event);
}

// A right-button press on the sample without a selection puts the caret on the character under
// the mouse; moving on with the button held drags the rule of the sample or of the ruler.
bool CleanupPage::rightButtonDrag(QWidget *source, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
        return false;
    }
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();
    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::RightButton) || m_pressedOn != source ||
            (at - m_pressAt).manhattanLength() < QApplication::startDragDistance()) {
            return false;
        }
        m_pressedOn = nullptr;
        startRuleDrag(source);
        return true;
    }
    if (mouse->button() != Qt::RightButton) {
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        m_pressedOn = nullptr;
    } else {
        if (source == m_sample && !m_sample->hasSelectedText()) {
            m_sample->setCursorPosition(m_sample->cursorPositionAt(at));
        }
        m_pressAt = at;
        m_pressedOn = source;
    }
    return true;
}

void CleanupPage::startRuleDrag(QWidget *source)
{
    const QString rule = dragRule(source == m_ruler);
    if (rule.isEmpty()) {
        return;
    }
    const QPointer<QDrag> drag = new QDrag(source);
    drag->setMimeData(ruleData(rule));
    m_drag(*drag);
    if (drag) {
        drag->deleteLater(); // exec has done so already; another drag function may not have
    }
}

// The script field takes a dragged rule by appending it; other drops (text) it handles itself.
bool CleanupPage::scriptDrop(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (ruleOf(drag->mimeData()).isEmpty()) {
            return false;
        }
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString rule = ruleOf(drop->mimeData());
        if (rule.isEmpty()) {
            return false;
        }
        drop->acceptProposedAction();
        dropRule(rule);
        return true;
    }
    default:
        return false;
    }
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
    // The same caption without its key, which the first button keeps.
    m_undoRight->setText(withoutMnemonic(tr("&Undo")));
    m_ruler->setAccessibleName(tr("position ruler"));
    m_sample->setAccessibleName(tr("sample name"));
    m_preview->setAccessibleName(tr("new name"));
    m_script->setAccessibleName(tr("cleanup script"));
    m_up->setAccessibleName(tr("previous selected file"));
    m_down->setAccessibleName(tr("next selected file"));
    m_savedScripts->setAccessibleName(tr("saved scripts"));
    m_deleteLast->setAccessibleName(tr("delete last rule"));
    m_fromPositionCount->setAccessibleName(tr("from position"));
    m_afterWordsCount->setAccessibleName(tr("after first 'x' words"));
    m_beforeWordsCount->setAccessibleName(tr("before last 'x' words"));
}

} // namespace zov
