#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of a window for keyboard and screen-reader users, run on the real
// widgets: the contrast of every text shown, the accessible name of every
// input box and the mnemonics of the controls; and the dark Fusion palette
// the contrast is checked under, as a guard.

#include <QPalette>
#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace testsupport {

// The dark palette a user gets from Fusion with a dark colour scheme: the
// colours of the common dark Fusion palette (Window #353535, Base #2a2a2a,
// white text, Highlight #2a82da), placeholder text at half the text colour.
QPalette DarkFusionPalette();

// The application's style and palette set to Fusion and `palette` for the
// guard's lifetime, the old ones put back afterwards.
class ScopedStyleAndPalette {
public:
    explicit ScopedStyleAndPalette(const QPalette& palette, const QString& style = "Fusion");
    ~ScopedStyleAndPalette();
    ScopedStyleAndPalette(const ScopedStyleAndPalette&) = delete;
    ScopedStyleAndPalette& operator=(const ScopedStyleAndPalette&) = delete;

private:
    QString oldStyle_;
    QPalette oldPalette_;
};

// Every text of the window shown with less than `minimum` contrast to what
// lies behind it, as "object: text (ratio)": labels, buttons, option and
// check buttons, group box titles, input boxes, tab captions, list and table
// items (their own colours where they have them) and the menu bar. Disabled
// controls are left out, as the guidelines leave them out. With
// `toolkitPairs` false the pairs the toolkit itself draws with the palette's
// colours (a selected item, a box's placeholder text) are left out too: under
// Qt's own light palette they are below 4.5:1 in every program, and what is
// checked there is what the windows choose.
std::vector<std::string> LowContrastTexts(QWidget* window, double minimum = 4.5,
                                          bool toolkitPairs = true);

// Every input box of the window (line edits, spin boxes, combo boxes, lists
// and tables, text boxes) whose accessible name is empty, by object name.
std::vector<std::string> UnnamedInputs(QWidget* window);

// What is wrong with the mnemonics of the window's buttons, labels of input
// boxes and menus: two controls on one letter, and a control without one
// while its text has a letter no other control takes.
std::vector<std::string> MnemonicProblems(QWidget* window);

}  // namespace testsupport
