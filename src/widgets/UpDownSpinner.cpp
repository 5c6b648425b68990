// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/UpDownSpinner.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "platform/ui/Text.h"
#include "store/HeaderRules.h"
#include "widgets/Twips.h"

// Steps the number in a text box with two arrow buttons. A click goes to Step, which starts from
// the box's text, and on to SetPosition, which clamps the result, stores it and writes the box.
// Typing in the box does not change the stored position until the next step.
UpDownSpinner::UpDownSpinner(QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent),
      buddy_(buddy),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)),
      min_(minimum),
      max_(std::max(minimum, maximum)),
      pos_(minimum) {
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        // A held arrow emits clicked repeatedly, one step each time.
        b->setAutoRepeat(true);
        // Clicking an arrow leaves the focus where it was, and Tab passes the arrows by.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(TwipsToPixels(240), TwipsToPixels(150));
        b->setIconSize(QSize(TwipsToPixels(120), TwipsToPixels(90)));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDownSpinner::SetRange(int minimum, int maximum) {
    min_ = minimum;
    // std::clamp requires a maximum that is not below the minimum.
    max_ = std::max(minimum, maximum);
    pos_ = std::clamp(pos_, min_, max_);
}

void UpDownSpinner::SetPosition(int position) {
    pos_ = std::clamp(position, min_, max_);
    buddy_->setText(QString::number(pos_));
}

void UpDownSpinner::Step(int delta) {
    const std::optional<std::int16_t> inBox =
        store::WholeNumber(platform::ToFileText(buddy_->text()));
    // The typed number is not clamped before the step: with a range of 1904 to 2037 and 2050 in
    // the box, both up (2051) and down (2049) end at 2037.
    const int base = inBox ? *inBox : pos_;
    SetPosition(base + delta);
}
