/*
 * Builds a splash window of fixed size, with a picture drawn in code on the left and the title,
 * subtitle and revision on the right, and centres it on its screen. The window stays open until
 * Unload is called, because closeEvent turns down a close request while the flag set by Unload is
 * false.
 */
#include "app/ui/frmSplash.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include "app/Globals.h"
#include "platform/ui/Text.h"

namespace {

// The product picture: a calibration dial on a blue ground.
QPixmap ProductPicture() {
    QPixmap pixmap(128, 128);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, 128);
    ground.setColorAt(0, QColor(0x2b, 0x5f, 0x9e));
    ground.setColorAt(1, QColor(0x13, 0x2f, 0x55));
    p.setBrush(ground);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 16, 16);

    const QPointF centre(64, 72);
    p.setPen(QPen(QColor(0xe8, 0xef, 0xf7), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt takes arc angles in sixteenths of a degree, anticlockwise from three o'clock, so the arc
    // starts at 20 degrees and ends at 160, which is 70 degrees to each side of the top.
    p.drawArc(QRectF(centre.x() - 42, centre.y() - 42, 84, 84), 20 * 16, 140 * 16);
    for (int i = 0; i <= 6; ++i) {
        // Saving and restoring keeps one tick's shift and rotation from adding to the next.
        p.save();
        p.translate(centre);
        // Seven ticks from -70 to 70 degrees, about 23.3 apart, so the outer two meet the ends of
        // the arc. Ticks 0, 3 and 6 are 12 units long, the others 7.
        p.rotate(-70.0 + i * (140.0 / 6));
        p.drawLine(QPointF(0, -42), QPointF(0, i % 3 == 0 ? -30 : -35));
        p.restore();
    }
    p.setPen(QPen(QColor(0xf5, 0xa6, 0x23), 5, Qt::SolidLine, Qt::RoundCap));
    p.save();
    p.translate(centre);
    // Positive angles turn clockwise, so the needle leans to the right of the top.
    p.rotate(25);
    p.drawLine(QPointF(0, 0), QPointF(0, -38));
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xef, 0xf7));
    // Drawn last to cover the foot of the needle.
    p.drawEllipse(centre, 6, 6);
    return pixmap;
}

}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmSplash");
    // Taking the splash away must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(platform::FromFileText(AppCaption()));

    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setPixmap(ProductPicture());
    Picture1->setFixedSize(128, 128);

    Label1 = new QLabel(platform::FromFileText(kAppTitle), this);
    Label1->setObjectName("Label1");
    QFont titleFont = Label1->font();
    // Scaled from the label's own font, so the title follows the size in force: 9 points become
    // 18.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.0);
    titleFont.setBold(true);
    Label1->setFont(titleFont);

    Label2 = new QLabel(QStringLiteral("Calibration Factor Data Editor"), this);
    Label2->setObjectName("Label2");
    QFont subFont = Label2->font();
    subFont.setPointSizeF(subFont.pointSizeF() * 1.2);
    Label2->setFont(subFont);

    lblRevision =
        new QLabel(QStringLiteral("Rev.") + platform::FromFileText(VersionString()), this);
    lblRevision->setObjectName("lblRevision");
    lblRevision->setAlignment(Qt::AlignRight | Qt::AlignBottom);

    auto* texts = new QVBoxLayout;
    // This stretch and the one below the subtitle share the spare height, which keeps the revision
    // at the bottom.
    texts->addStretch();
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    texts->addStretch();
    texts->addWidget(lblRevision);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(24);
    layout->addWidget(Picture1, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);

    // The size must be fixed before the move, which centres the window by rect().
    setFixedSize(sizeHint().expandedTo(QSize(460, 190)));
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void frmSplash::Unload() {
    // Must be set before close(), which calls closeEvent before it returns.
    unloading_ = true;
    close();
}

void frmSplash::closeEvent(QCloseEvent* event) {
    if (!unloading_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
