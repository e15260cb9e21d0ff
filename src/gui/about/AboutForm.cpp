/*
 * Builds the about dialog: a bold fading label with the program version, a thanks line and an
 * underlined blue web label, each holding its link as its tooltip. Left-button releases on those
 * three labels are caught here and open the clicked label's tooltip through the LinkOpener. The
 * layout leaves room at the sides for the program icon, placed by hand over the first label, and
 * the dialog is fixed in size and centred on its screen.
 */
#include "about/AboutForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "ProgramVersion.h"
#include "about/FadingLabel.h"
#include "about/LinkOpener.h"
#include "view/ImageList.h"

namespace tallowin {

TAboutForm::TAboutForm(LinkOpener& opener, QWidget* parent) : QDialog(parent), opener_(opener) {
    setWindowTitle(QStringLiteral("About"));
    // A title bar without buttons: the dialog is left through its one button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    InfoLabel1 = new FadingLabel(QStringLiteral("Tallowin Starcraft Replay Manager %1\nMade by the "
                                                "Tallowin developers")
                                     .arg(QLatin1StringView(kProgramVersion.data(),
                                                            kProgramVersion.size())),
                                 this);
    InfoLabel1->setToolTip(QString::fromLatin1(kMailLink));
    QFont bold = InfoLabel1->font();
    bold.setBold(true);
    InfoLabel1->setFont(bold);
    InfoLabel1->SetFadeColors(QColor(0x10, 0x20, 0x60), QColor(0x30, 0x90, 0xFF));

    Label1 = new QLabel(
        QStringLiteral("Thanks to every player who shared replays, ideas and bug reports"), this);
    Label1->setToolTip(QString::fromLatin1(kThanksLink));

    InfoLabel2 = new QLabel(QString::fromLatin1(kWebLink).mid(8), this);
    InfoLabel2->setToolTip(QString::fromLatin1(kWebLink));
    QFont underlined = InfoLabel2->font();
    underlined.setUnderline(true);
    InfoLabel2->setFont(underlined);
    QPalette blue = InfoLabel2->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    InfoLabel2->setPalette(blue);

    // The cast lets the FadingLabel share a list of QLabel pointers with the other two.
    for (QLabel* label : {static_cast<QLabel*>(InfoLabel1), Label1, InfoLabel2}) {
        label->setAlignment(Qt::AlignCenter);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }

    OKBtn = new QPushButton(QStringLiteral("Yes, Mommy"), this);
    OKBtn->setToolTip(QStringLiteral("Close this dialog, son"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->addWidget(InfoLabel1);
    layout->addWidget(Label1);
    layout->addWidget(InfoLabel2);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    // The picture stands over the first label's left end, where its centred text leaves room.
    const int margin = layout->contentsMargins().left();
    // 36 pixels a side: 32 for the icon and 4 of gap, repeated on the right so the centred text
    // stays centred.
    layout->setContentsMargins(margin + 36, margin, margin + 36, margin);

    Image1 = new QLabel(this);
    Image1->setPixmap(IL().ProgramIcon().pixmap(32, 32));
    Image1->setFixedSize(32, 32);
    // The icon is outside the layout: it sits at the margin corner and is raised so the labels
    // made before it do not cover it.
    Image1->move(margin, margin);
    Image1->raise();

    // The size hint is used, never below 396 by 82, and then fixed.
    setFixedSize(sizeHint().expandedTo(QSize(396, 82)));
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    OKBtn->setFocus();
}

void TAboutForm::InfoLabel1Click(QLabel* sender) { opener_.Open(QUrl(sender->toolTip())); }

// Empty, so Esc and a window-system close request, which QDialog both sends to reject, leave the
// dialog open.
void TAboutForm::reject() {}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (QLabel* label : {static_cast<QLabel*>(InfoLabel1), Label1, InfoLabel2}) {
            if (watched != label) continue;
            InfoLabel1Click(label);
            // The release is consumed; presses and other buttons get the label's normal handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tallowin
