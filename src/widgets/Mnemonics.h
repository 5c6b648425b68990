#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Mnemonics (Alt+letter) for a window's controls, chosen from their own texts
// so the visible texts stay as they are: each push, option and check button,
// each label of an input box (its buddy takes the focus) and each menu of the
// menu bar gets the first letter not yet taken in the window, a word's
// first letter before the others. A text that already marks one keeps it,
// and its letter is taken first.

#include <QString>

class QWidget;

// Marks a mnemonic in every control of the window (or of the widget and
// what it holds) that has none yet. Call it once the window is built; a
// text set later has no mnemonic unless it marks one.
void AssignMnemonics(QWidget* window);

// The text as shown: the "&" marks taken out, "&&" shown as "&".
QString WithoutMnemonic(const QString& text);

// The letter a text marks (lower case), or a null character when it marks none.
QChar MnemonicOf(const QString& text);
