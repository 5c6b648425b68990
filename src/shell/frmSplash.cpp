// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/frmSplash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/Clock.h"
#include "platform/ui/Text.h"
#include "shell/ProductPicture.h"
#include "store/CommonString.h"
#include "store/Globals.h"

// Lays out the splash and controls how long it stands and when it may close. The first show
// records the clock in shownAt_, from which StandUntil works out the time left and passes it to
// Stand, which keeps events running while it waits. A close request is refused until Unload sets
// unloading_, so the owner shows the splash, waits, and then calls Unload.
frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmSplash");
    // Taking the splash away must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(platform::FromFileText(AppCaption()));

    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    // Drawn for the screen's pixel ratio, so the picture stays sharp when the
    // desktop scales windows up.
    Picture1->setPixmap(ProductPicture(128, devicePixelRatioF()));
    Picture1->setFixedSize(128, 128);

    Label1 = new QLabel(platform::FromFileText(kAppTitle), this);
    Label1->setObjectName("Label1");
    QFont titleFont = Label1->font();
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

    // Fixed once the layout is filled, so the hint covers all the texts, and before centring,
    // which depends on the final size.
    setFixedSize(sizeHint().expandedTo(QSize(460, 190)));
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void frmSplash::Stand(double seconds) {
    // A hundredth of a second between readings: the splash still paints and
    // the second still ends within that much of its time.
    constexpr double kPause = 0.01;
    WaitSeconds(seconds, [] {
        QApplication::processEvents();
        platform::CurrentClock().Pause(kPause);
    });
}

void frmSplash::StandUntil(double seconds) {
    // A splash that was never shown has no starting time, so it stands for the full period.
    if (shownAt_ < 0) {
        Stand(seconds);
        return;
    }
    double shown = platform::CurrentClock().SecondsSinceMidnight() - shownAt_;
    if (shown < 0) {
        // The clock restarts at midnight: shown at 86399.7 and read at 0.2 gives -86399.5, which
        // becomes 0.5 seconds.
        shown += 86400;  // shown before midnight
    }
    // If the time has already passed, the call returns without waiting.
    if (shown < seconds) {
        Stand(seconds - shown);
    }
}

void frmSplash::showEvent(QShowEvent* event) {
    // Only the first show counts; hiding the splash and showing it again does not restart its
    // time.
    if (shownAt_ < 0) {
        shownAt_ = platform::CurrentClock().SecondsSinceMidnight();
    }
    QWidget::showEvent(event);
}

void frmSplash::Unload() {
    // Must be set before close(), which delivers the close event before it returns; otherwise
    // closeEvent would refuse it.
    unloading_ = true;
    close();
}

void frmSplash::closeEvent(QCloseEvent* event) {
    if (!unloading_) {
        // An ignored close event leaves the window on screen.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
