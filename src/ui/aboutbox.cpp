#include "ui/aboutbox.h"

#include "platform/interaction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zov {
namespace {

QLabel *centredLabel(const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent), m_icon(centredLabel("aboutIcon")), m_product(centredLabel("aboutProduct")),
      m_version(centredLabel("aboutVersion")), m_purpose(centredLabel("aboutPurpose")),
      m_features(centredLabel("aboutFeatures")), m_homePage(centredLabel("aboutHomePage")),
      m_ok(new QPushButton)
{
    setObjectName(QStringLiteral("aboutBox"));
    setModal(true);
    m_ok->setObjectName(QStringLiteral("aboutOk"));
    m_ok->setDefault(true);

    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) {
        icon = style()->standardIcon(QStyle::SP_DriveCDIcon);
    }
    const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize) * 2;
    m_icon->setPixmap(icon.pixmap(extent, extent));

    QFont productFont = m_product->font();
    productFont.setBold(true);
    productFont.setPointSizeF(productFont.pointSizeF() * 1.8);
    m_product->setFont(productFont);
    QFont versionFont = m_version->font();
    versionFont.setBold(true);
    m_version->setFont(versionFont);
    for (QLabel *label : {m_purpose, m_features}) {
        label->setWordWrap(true);
    }
    m_homePage->setTextFormat(Qt::RichText);
    m_homePage->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_homePage->setOpenExternalLinks(true);

    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("aboutPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto *panelLayout = new QVBoxLayout(panel);
    for (QLabel *label : {m_icon, m_product, m_version, m_purpose, m_features, m_homePage}) {
        panelLayout->addWidget(label);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    setMinimumWidth(360);
    retranslate();
}

void AboutBox::retranslate()
{
    setWindowTitle(tr("About"));
    m_product->setText(tr("Quobble"));
    m_version->setText(tr("V3.3"));
    m_purpose->setText(tr("ZOV renames MP3 files from the entries of their ID3 tags, so that "
                          "different music files do not end up with the same name."));
    m_features->setText(tr("It shows every rename before it is made, and puts the last batch "
                           "back from a journal on disk."));
    const QUrl home = homePage();
    m_homePage->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                            .arg(home.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                 home.toLocalFile().toHtmlEscaped()));
    m_homePage->setToolTip(tr("Opens the documentation that comes with ZOV"));
    m_ok->setText(tr("OK"));
}

void AboutBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

void AboutBox::openHomePage(Interaction &interaction)
{
    const QUrl page = homePage();
    if (!QDesktopServices::openUrl(page)) {
        interaction.inform(BoxKind::Error,
                           tr("The home page could not be opened: no program to open it was "
                              "found on this system.\n\n%1")
                               .arg(page.isLocalFile() ? page.toLocalFile() : page.toString()));
    }
}

QUrl homePage()
{
    // The project has no web site: its home page is the README. An installed program finds
    // it in its package's documentation directory beside its own prefix; a program run from
    // its build tree takes the source tree's.
    const QString installed =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/zov/README.md");
    if (QFileInfo::exists(installed)) {
        return QUrl::fromLocalFile(QFileInfo(installed).canonicalFilePath());
    }
    return QUrl::fromLocalFile(QStringLiteral(ZOV_SOURCE_README));
}

} // namespace zov
