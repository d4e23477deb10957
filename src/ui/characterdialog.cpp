#include "ui/characterdialog.h"

#include "app/zovini.h"
#include "platform/interaction.h"
#include "platform/namerules.h"
#include "rename/renamesettings.h"
#include "ui/widgethelpers.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zov {
namespace {

constexpr int kCharacters = int(kForbiddenNameChars.size());
constexpr int kDelimiterLength = 3;

// The order in which the warning lists the nine: the question mark before the double quote.
constexpr std::array<std::size_t, kForbiddenNameChars.size()> kWarningOrder = {0, 1, 2, 3, 5,
                                                                               4, 6, 7, 8};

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

    const QString forbidden = forbiddenNameCharsText();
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
    const ZovIni::Characters stored =
        ZovIni(m_configDir).readCharacters({defaults.replacementChars, defaults.delimiter});
    for (int i = 0; i < kCharacters; ++i) {
        m_edits[std::size_t(i)]->setText(stored.characters.at(i));
    }
    m_delimiter->setText(stored.delimiter);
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
    for (const std::size_t k : kWarningOrder) {
        text += QLatin1Char(' ');
        text += QLatin1Char(kForbiddenNameChars[k]);
    }
    return text + QLatin1Char(' ');
}

void CharacterDialog::accept()
{
    for (const QChar c : characters() + delimiter()) {
        if (isForbiddenNameChar(c.unicode())) {
            m_interaction.inform(BoxKind::Warning, forbiddenWarning());
            return;
        }
    }
    QString error;
    if (!ZovIni(m_configDir).writeCharacters(characters(), delimiter(), &error)) {
        m_interaction.inform(BoxKind::Error, ZovIni::writeFailedMessage(error));
        return;
    }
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
