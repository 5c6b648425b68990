// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ui/frmInputAT50H.h"
#include "widgets/Mnemonics.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// Fills two combo boxes that take no typed text with fixed settings and frequencies, and turns the
// way the dialog closes into a text result. Both buttons lead to the overridden accept() and
// reject(), which set the global gPointDialogResult before QDialog ends the modal loop, so the
// result is in place when exec() returns. The choices stay in the combo boxes, so the caller has
// to read them while the dialog object still exists.
frmInputAT50H::frmInputAT50H(QWidget* parent)
    : QDialog(parent),
      lblCaption(new QLabel(this)),
      cmbSetting(new QComboBox(this)),
      cmbFreq(new QComboBox(this)),
      btnOk(new QPushButton(QStringLiteral("Ok"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("frmInputAT50H"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    cmbSetting->setObjectName(QStringLiteral("cmbSetting"));
    cmbFreq->setObjectName(QStringLiteral("cmbFreq"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    cmbSetting->setEditable(false);
    cmbFreq->setEditable(false);
    cmbSetting->clear();
    cmbFreq->clear();
    // The upper bound is included, so 0, 10 ... 120 gives 13 entries, and entry i reads 10 * i.
    for (int setting = 0; setting <= 120; setting += 10) {
        cmbSetting->addItem(QString::number(setting));
    }
    // Written out as texts rather than formatted from numbers: "6.9925E09" has more decimals than
    // the others.
    cmbFreq->addItems(
        {QStringLiteral("1.00E05"), QStringLiteral("3.00E05"), QStringLiteral("1.00E06"),
         QStringLiteral("1.00E07"), QStringLiteral("5.00E07"), QStringLiteral("1.00E08"),
         QStringLiteral("1.00E09"), QStringLiteral("3.00E09"), QStringLiteral("6.9925E09")});

    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &frmInputAT50H::accept);
    connect(btnCancel, &QPushButton::clicked, this, &frmInputAT50H::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblCaption, 0, 0, 1, 2);
    layout->addWidget(cmbSetting, 1, 0);
    layout->addWidget(cmbFreq, 1, 1);
    layout->addLayout(buttons, 2, 0, 1, 2);
    // The window follows the layout's size, so a longer prompt set by the caller widens it, and
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    cmbSetting->setAccessibleName(QStringLiteral("Setting (dB)"));
    cmbFreq->setAccessibleName(QStringLiteral("Frequency (Hz)"));
    AssignMnemonics(this);
}

void frmInputAT50H::accept() {
    gPointDialogResult = "OK";
    QDialog::accept();
}

void frmInputAT50H::reject() {
    // QDialog also sends Escape and the close box here, which is why they give "CANCEL" too.
    gPointDialogResult = "CANCEL";
    QDialog::reject();
}
