#include "ui/characterdialog.h"

#include "app/zovini.h"
#include "platform/interaction.h"
#include "rename/renamesettings.h"
#include "ui/widgethelpers.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace zov {
namespace {

constexpr int kCharacters = 9;
constexpr int kDelimiterLength = 3;
const QString kCharacterKey = QStringLiteral("Character=");
const QString kDelimiterKey = QStringLiteral("Delimiter=");

// The value of a line of ZOV.INI: everything after its key, or nothing when the line is not
// there.
std::optional<QString> valueOf(const QStringList &lines, int number)
{
    if (lines.size() < number) {
        return std::nullopt;
    }
    const QString &line = lines[number - 1];
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.mid(eq + 1);
}

} // namespace

CharacterDialog::CharacterDialog(const QString &configDir, Interaction &interaction,
                                 QWidget *parent)
    : QDialog(parent), m_configDir(configDir), m_interaction(interaction),
      m_delimiterLabel(named(new QLabel, QStringLiteral("characterDelimiterLabel"))),
      m_delimiter(named(new QLineEdit, QStringLiteral("characterDelimiter"))),
      m_ok(named(new QPushButton, QStringLiteral("characterOk"))),
      m_cancel(named(new QPushButton, QStringLiteral("characterCancel")))
{
    setObjectName(QStringLiteral("characterDialog"));
    setModal(true);

    const QString forbidden = forbiddenFileNameChars();
    auto *grid = new QGridLayout;
    for (int i = 0; i < kCharacters; ++i) {
        auto *label = named(new QLabel, QStringLiteral("characterLabel%1").arg(i));
        label->setTextFormat(Qt::PlainText);
        label->setText(forbidden.at(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *edit = named(new QLineEdit, QStringLiteral("characterEdit%1").arg(i));
        edit->setMaxLength(1);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 3);
        label->setBuddy(edit);
        m_labels[std::size_t(i)] = label;
        m_edits[std::size_t(i)] = edit;
        // Three rows of three: each character beside the box for its replacement.
        grid->addWidget(label, i / 3, (i % 3) * 2);
        grid->addWidget(edit, i / 3, (i % 3) * 2 + 1);
    }
    m_delimiter->setMaxLength(kDelimiterLength);
    m_delimiter->setMaximumWidth(m_delimiter->fontMetrics().horizontalAdvance(QLatin1Char('W')) *
                                 (kDelimiterLength + 3));
    m_delimiterLabel->setBuddy(m_delimiter);
    m_ok->setDefault(true);

    auto *delimiterRow = new QHBoxLayout;
    delimiterRow->addWidget(m_delimiterLabel);
    delimiterRow->addWidget(m_delimiter);
    delimiterRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(delimiterRow);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &CharacterDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CharacterDialog::reject);

    load();
    retranslate();
}

void CharacterDialog::load()
{
    const RenameSettings defaults;
    QString characters = defaults.replacementChars;
    QString delimiter = defaults.delimiter;
    const ZovIni ini(m_configDir);
    if (ini.exists()) {
        const QStringList lines = ini.readLines();
        const QString stored = valueOf(lines, 27).value_or(QString());
        for (qsizetype i = 0; i < stored.size() && i < characters.size(); ++i) {
            characters[i] = stored[i];
        }
        delimiter = valueOf(lines, 28).value_or(delimiter).left(kDelimiterLength);
    }
    for (int i = 0; i < kCharacters; ++i) {
        m_edits[std::size_t(i)]->setText(characters.at(i));
    }
    m_delimiter->setText(delimiter);
}

QString CharacterDialog::characters() const
{
    QString characters;
    for (const QLineEdit *edit : m_edits) {
        characters += edit->text().isEmpty() ? QStringLiteral(" ") : edit->text().left(1);
    }
    return characters;
}

QString CharacterDialog::delimiter() const
{
    return m_delimiter->text();
}

QString CharacterDialog::forbiddenWarning()
{
    QString text = tr("following delimiter are no allowed") + QLatin1Char('\n');
    for (const QChar c : QStringLiteral("\\/:*?\"<>|")) {
        text += QLatin1Char(' ') + c;
    }
    return text + QLatin1Char(' ');
}

void CharacterDialog::accept()
{
    const QString forbidden = forbiddenFileNameChars();
    const QString entered = characters() + delimiter();
    for (const QChar c : entered) {
        if (forbidden.contains(c)) {
            m_interaction.inform(BoxKind::Warning, forbiddenWarning());
            return;
        }
    }
    ZovIni(m_configDir)
        .replaceLines({{27, kCharacterKey + characters()}, {28, kDelimiterKey + delimiter()}});
    QDialog::accept();
}

void CharacterDialog::retranslate()
{
    setWindowTitle(tr("Character"));
    m_delimiterLabel->setText(tr("Delimiter"));
    m_delimiter->setToolTip(tr("you can use several character"));
    m_ok->setText(tr("&OK"));
    m_cancel->setText(tr("&Cancel"));
}

void CharacterDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

} // namespace zov
