// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/frmInput.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/Mnemonics.h"
#include "widgets/Twips.h"

// Sets up a small modal dialog with a caption, a text box, a unit chooser and an Ok button. Ok
// accepts and leaves the text for the caller to read, while reject() clears it first, so an empty
// box stands for a cancelled entry as well as for nothing typed.
frmInput::frmInput(QWidget* parent)
    : QDialog(parent),
      lblCaption(new QLabel(this)),
      txtText(new QLineEdit(this)),
      cmbUnit(new QComboBox(this)),
      btnOk(new QPushButton(QStringLiteral("Ok"), this)) {
    setObjectName(QStringLiteral("frmInput"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    txtText->setObjectName(QStringLiteral("txtText"));
    cmbUnit->setObjectName(QStringLiteral("cmbUnit"));
    btnOk->setObjectName(QStringLiteral("btnOk"));

    cmbUnit->setEditable(false);
    cmbUnit->clear();
    cmbUnit->addItems({QStringLiteral("GHz"), QStringLiteral("MHz"), QStringLiteral("KHz")});

    // Enter in the text box presses the default button, so it accepts the dialog.
    btnOk->setDefault(true);
    btnOk->setAutoDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblCaption, 0, 0, 1, 2);
    layout->addWidget(txtText, 1, 0);
    layout->addWidget(cmbUnit, 1, 1);
    layout->addWidget(btnOk, 2, 0, 1, 2, Qt::AlignRight);
    layout->setColumnStretch(0, 1);
    txtText->setMinimumWidth(TwipsToPixels(2400));
    // The dialog follows its layout's size hint: it adapts when the chooser is hidden or the
    // caption changes, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The caption names the box for screen readers, whatever the caller
    // writes into it; the unit chooser has a name of its own.
    lblCaption->setBuddy(txtText);
    cmbUnit->setAccessibleName(QStringLiteral("Unit"));
    // Comes after setBuddy, since only labels with a buddy are considered. The caption is still
    // empty here and gets its mark when the dialog shows; Ok has taken "o" by then, so "Offset"
    // would become "O&ffset".
    AssignMnemonics(this);
    txtText->setFocus();
}

void frmInput::reject() {
    // Cleared before the base class ends exec(), so the caller finds the box already empty.
    txtText->clear();
    QDialog::reject();
}
