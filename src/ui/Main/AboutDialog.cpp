/*
 * Builds the whole dialog in its constructor: a 64-pixel picture, the program name in bold and six
 * points larger than the default, a centred version row and an OK button that closes it.
 * ChangeLanguage comes last because it works on the finished dialog, once the widgets exist with
 * their English texts and object names.
 */
#include "ui/Main/AboutDialog.h"

#include "settings/FormTranslations.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/pinvault.svg")).pixmap(64, 64));
    auto* name = new QLabel(QStringLiteral("Pinvault"), this);
    name->setObjectName(QStringLiteral("lbProgramName"));
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    name->setFont(big);
    auto* versionRow = new QHBoxLayout;
    auto* versionCaption = new QLabel(QStringLiteral("version:"), this);
    versionCaption->setObjectName(QStringLiteral("lb_version"));
    // PINVAULT_VERSION must be a macro holding a string literal, as QStringLiteral builds the
    // string at compile time.
    auto* version = new QLabel(QStringLiteral(PINVAULT_VERSION), this);
    version->setObjectName(QStringLiteral("lbVersionNumber"));
    versionRow->addStretch();
    versionRow->addWidget(versionCaption);
    versionRow->addWidget(version);
    versionRow->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addLayout(versionRow);
    layout->addWidget(buttons);
    ChangeLanguage(this);
}
