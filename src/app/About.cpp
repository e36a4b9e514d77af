// The About box: the program's picture, name, purpose and the maker's page.
#include "app/About.h"

#include "desktop/Pulpit.h"
#include "framework/Dostepnosc.h"
#include "platform/Adresy.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("O programie"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(396, 354);

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 12);
    imgLogo = new QLabel;
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setPixmap(QIcon(QStringLiteral(":/app/logo.svg")).pixmap(QSize(396, 101)));
    imgLogo->setFixedHeight(101);
    uklad->addWidget(imgLogo);
    uklad->addSpacing(16);

    lblNazwa = new QLabel(QStringLiteral("KELVARO Tenvik v1.6"));
    QFont pogrubiona = lblNazwa->font();
    pogrubiona.setBold(true);
    pogrubiona.setPointSizeF(pogrubiona.pointSizeF() * 1.4);
    lblNazwa->setFont(pogrubiona);
    lblNazwa->setAlignment(Qt::AlignCenter);
    uklad->addWidget(lblNazwa);

    lblOpis = new QLabel(QStringLiteral("Naliczanie stażu pracy"));
    lblOpis->setAlignment(Qt::AlignCenter);
    uklad->addWidget(lblOpis);
    uklad->addStretch();

    const QString strona = Adresy::StronaProducenta();
    lblStrona = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%2</a>")
                               .arg(strona.toHtmlEscaped(), strona.toHtmlEscaped()));
    lblStrona->setAlignment(Qt::AlignCenter);
    // The link is one Tab stop of its own: Qt's keyboard link navigation
    // keeps Shift+Tab on a label's only link, a trap.
    lblStrona->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    lblStrona->setFocusPolicy(Qt::StrongFocus);
    lblStrona->setProperty("adres", strona);
    lblStrona->installEventFilter(this);
    lblStrona->setCursor(Qt::PointingHandCursor);
    lblStrona->setToolTip(QStringLiteral("Odwiedź stronę producenta programu"));
    lblStrona->setAccessibleName(QStringLiteral("Strona producenta: ") + strona);
    Dostepnosc::RamkaFokusu(lblStrona);
    connect(lblStrona, &QLabel::linkActivated, this,
            [](const QString& adres) { Pulpit::OtworzAdres(adres); });
    uklad->addWidget(lblStrona);
    uklad->addStretch();

    btnOK = new QPushButton(QStringLiteral("OK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    uklad->addWidget(btnOK, 0, Qt::AlignCenter);
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblStrona && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
            Pulpit::OtworzAdres(lblStrona->property("adres").toString());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
