// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ui_Access.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include "widgets/Contrast.h"
#include "widgets/Mnemonics.h"

namespace testsupport {
namespace {

// Gives a widget a findable name for the reports: its object name, else its class with the nearest
// named ancestor, as in "(in form) QLabel", else the class alone. The loop ends as soon as a name
// was built.
std::string Name(const QWidget* w) {
    QString name = w->objectName();
    for (const QWidget* p = w->parentWidget(); name.isEmpty() && p != nullptr;
         p = p->parentWidget()) {
        if (!p->objectName().isEmpty()) {
            name = QStringLiteral("(in ") + p->objectName() + QStringLiteral(") ") +
                   QString::fromLatin1(w->metaObject()->className());
        }
    }
    return name.isEmpty() ? std::string(w->metaObject()->className()) : name.toStdString();
}

// What is painted behind a widget: the background role of the nearest widget
// (itself included) that fills its background, the window at the latest.
QColor BehindOf(const QWidget* w) {
    for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
        // A window ends the search even without autoFillBackground, since nothing of its own
        // window lies behind it.
        if (p->autoFillBackground() || p->isWindow()) {
            return p->palette().color(QPalette::Active, p->backgroundRole());
        }
    }
    return w->palette().color(QPalette::Active, QPalette::Window);
}

// The widgets inside a control that belong to it (a combo box's line edit
// and list, a spin box's line edit, a view's headers and editors).
bool IsPartOfAControl(const QWidget* w) {
    // The walk starts at the parent, so a combo box or spin box is not taken for a part of itself,
    // and it ends at the window.
    for (const QWidget* p = w->parentWidget(); p != nullptr && !p->isWindow();
         p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(p) != nullptr) {
            return true;
        }
    }
    return qobject_cast<const QHeaderView*>(w) != nullptr;
}

// Adds one line to `out` when the contrast is below `minimum`; a ratio equal to it passes. The
// line reads: where, the text without its mnemonic mark and cut to 40 characters, the ratio with
// two decimals, then the front and back colours.
void Check(std::vector<std::string>& out, const std::string& where, const QString& text,
           const QColor& front, const QColor& back, double minimum) {
    // The background is laid over black first, so that a translucent one still gives a definite
    // colour to measure against.
    const double ratio = ContrastRatio(front, Composited(back, Qt::black));
    if (ratio < minimum) {
        out.push_back(where + ": \"" + WithoutMnemonic(text).left(40).toStdString() + "\" (" +
                      QString::number(ratio, 'f', 2).toStdString() + ":1, " +
                      Composited(front, back).name().toStdString() + " on " +
                      back.name().toStdString() + ")");
    }
}

// Checks the cells directly under the view's root index; children of tree rows are not visited.
// Colours come from the palette first and are then replaced by those the model gives for a cell.
void CheckItems(std::vector<std::string>& out, const QAbstractItemView* view, double minimum,
                bool toolkitPairs) {
    const QAbstractItemModel* model = view->model();
    if (model == nullptr) {
        return;
    }
    const QPalette& pal = view->palette();
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r) {
        for (int c = 0; c < model->columnCount(root); ++c) {
            const QModelIndex index = model->index(r, c, root);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) {
                continue;
            }
            const bool selected =
                view->selectionModel() != nullptr && view->selectionModel()->isSelected(index);
            // Selected cells are measured in the palette's highlight pair, and only when the
            // caller asks for the toolkit's own pairs.
            if (selected && !toolkitPairs) {
                continue;
            }
            QColor front =
                pal.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
            QColor back =
                pal.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
            // The model's own brushes count only for unselected cells; a selected one keeps the
            // highlight pair chosen above.
            if (!selected) {
                const QVariant f = index.data(Qt::ForegroundRole);
                const QVariant b = index.data(Qt::BackgroundRole);
                // A default QBrush has the style NoBrush and still returns a colour, so without
                // this test an unset brush would replace the palette's colour.
                if (f.canConvert<QBrush>() && f.value<QBrush>().style() != Qt::NoBrush) {
                    front = f.value<QBrush>().color();
                }
                if (b.canConvert<QBrush>() && b.value<QBrush>().style() != Qt::NoBrush) {
                    // A translucent cell colour is seen through to the view's base, so the mixture
                    // is what the text is measured against.
                    back = Composited(b.value<QBrush>().color(), back);
                }
            }
            Check(out, Name(view) + " row " + std::to_string(r) + " column " + std::to_string(c),
                  text, front, back, minimum);
        }
    }
}

}  // namespace

// A fixed dark palette, so that contrast results do not depend on the desktop's theme. Colours set
// without a group apply to the active, inactive and disabled groups alike.
QPalette DarkFusionPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x2A, 0x2A, 0x2A);
    const QColor text(Qt::white);
    const QColor disabled(0x7F, 0x7F, 0x7F);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    // Tool tips stay light in this dark palette, so their text must be dark.
    p.setColor(QPalette::ToolTipBase, Qt::white);
    p.setColor(QPalette::ToolTipText, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(0x2A, 0x82, 0xDA));
    p.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    p.setColor(QPalette::HighlightedText, Qt::black);
    QColor placeholder = text;
    // Alpha 128 of 255 is about half: white over the base 0x2A comes out near 0x95, a mid grey.
    placeholder.setAlpha(128);
    p.setColor(QPalette::PlaceholderText, placeholder);
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x25));
    p.setColor(QPalette::Dark, QColor(0x19, 0x19, 0x19));
    p.setColor(QPalette::Shadow, Qt::black);
    // This has to follow the calls above, which set all groups at once and would overwrite the
    // disabled colours.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabled);
    }
    return p;
}

// The old style is kept by name, not by pointer, because QApplication::setStyle deletes the style
// it replaces. Both old values are read before the body changes anything.
ScopedStyleAndPalette::ScopedStyleAndPalette(const QPalette& palette, const QString& style)
    : oldStyle_(QApplication::style()->name()), oldPalette_(QApplication::palette()) {
    QApplication::setStyle(QStyleFactory::create(style));
    // The palette is set after the style, so that it is the given one that stands and not one the
    // new style brings.
    QApplication::setPalette(palette);
    QApplication::processEvents();  // the widgets take the palette on an event
}

// Makes the old style anew from its name, then restores the palette in the same order as the
// constructor, and lets the widgets take both before the next test runs.
ScopedStyleAndPalette::~ScopedStyleAndPalette() {
    QApplication::setStyle(QStyleFactory::create(oldStyle_));
    QApplication::setPalette(oldPalette_);
    QApplication::processEvents();
}

// Walks the window and its descendants and picks the colour pair for each by its class. The first
// matching cast wins, so derived classes must come before their bases: QPushButton and QToolButton
// before QAbstractButton, QHeaderView before QAbstractItemView. `toolkitPairs` adds selected cells
// and placeholder texts.
std::vector<std::string> LowContrastTexts(QWidget* window, double minimum, bool toolkitPairs) {
    std::vector<std::string> out;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren returns descendants only, so the window itself is added by hand.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // isVisibleTo asks whether the widget would show if the window did, so the window need not
        // be on screen. Disabled widgets are left out, and so are those in another window, such as
        // a dialog or popup that is a child of this one.
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->window() != window) {
            continue;
        }
        const QPalette& pal = w->palette();
        const auto color = [&](QPalette::ColorRole role) {
            return pal.color(QPalette::Active, role);
        };
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().isEmpty()) {
                Check(out, Name(w), label->text(), color(label->foregroundRole()), BehindOf(w),
                      minimum);
            }
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            if (!button->text().isEmpty()) {
                Check(out, Name(w), button->text(), color(QPalette::ButtonText),
                      color(QPalette::Button), minimum);
            }
        } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
            // An icon-only tool button keeps its text but does not draw it, so there is nothing to
            // measure.
            if (!tool->text().isEmpty() && tool->toolButtonStyle() != Qt::ToolButtonIconOnly) {
                Check(out, Name(w), tool->text(), color(QPalette::ButtonText),
                      color(QPalette::Button), minimum);
            }
        } else if (auto* other = qobject_cast<QAbstractButton*>(w)) {
            if (!other->text().isEmpty()) {  // option and check buttons
                Check(out, Name(w), other->text(), color(w->foregroundRole()), BehindOf(w),
                      minimum);
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (!group->title().isEmpty()) {
                Check(out, Name(w), group->title(), color(QPalette::WindowText), BehindOf(w),
                      minimum);
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A line edit with neither a frame nor a filled background is measured against what
            // lies behind it, not against its base colour.
            const QColor back = edit->hasFrame() || edit->autoFillBackground()
                                    ? color(QPalette::Base)
                                    : BehindOf(w);
            if (!edit->text().isEmpty()) {
                // The placeholder is drawn only while the edit is empty, so one edit gives at most
                // one of the two checks.
                Check(out, Name(w), edit->text(), color(QPalette::Text), back, minimum);
            } else if (!edit->placeholderText().isEmpty() && toolkitPairs) {
                Check(out, Name(w) + " (placeholder)", edit->placeholderText(),
                      color(QPalette::PlaceholderText), back, minimum);
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // An editable combo box shows its text in an inner line edit, which the walk reaches
            // as a widget of its own.
            if (!combo->currentText().isEmpty() && !combo->isEditable()) {
                Check(out, Name(w), combo->currentText(), color(QPalette::ButtonText),
                      color(QPalette::Button), minimum);
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                // An invalid colour means that none was set for this tab, and the bar's palette
                // applies.
                const QColor front = tabs->tabTextColor(i).isValid() ? tabs->tabTextColor(i)
                                                                     : color(QPalette::WindowText);
                Check(out, Name(w) + " tab " + std::to_string(i), tabs->tabText(i), front,
                      color(QPalette::Window), minimum);
            }
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            const QAbstractItemModel* model = header->model();
            // With no model the count is 0, so the loop never calls headerData through a null
            // pointer.
            const int count = model == nullptr ? 0 : header->count();
            for (int i = 0; i < count; ++i) {
                const QString text = model->headerData(i, header->orientation()).toString();
                // Hidden sections still have a heading in the model, though it is not drawn.
                if (!text.isEmpty() && !header->isSectionHidden(i)) {
                    Check(out, Name(w) + " heading " + std::to_string(i), text,
                          color(QPalette::ButtonText), color(QPalette::Button), minimum);
                }
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            CheckItems(out, view, minimum, toolkitPairs);
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            // The bar paints its menu titles itself, so they are read from its actions, as no
            // child widget stands for them.
            for (QAction* action : bar->actions()) {
                if (action->isEnabled() && !action->text().isEmpty()) {
                    Check(out, Name(w), action->text(), color(QPalette::ButtonText),
                          color(QPalette::Window), minimum);
                }
            }
        }
    }
    return out;
}

// Lists the inputs a screen reader could not announce by name, asking Qt's accessibility interface
// for the name it would pass on.
std::vector<std::string> UnnamedInputs(QWidget* window) {
    std::vector<std::string> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(w) != nullptr ||
                           qobject_cast<QAbstractSpinBox*>(w) != nullptr ||
                           qobject_cast<QComboBox*>(w) != nullptr ||
                           qobject_cast<QAbstractItemView*>(w) != nullptr ||
                           qobject_cast<QTextEdit*>(w) != nullptr ||
                           qobject_cast<QPlainTextEdit*>(w) != nullptr;
        // Inner parts are skipped because the combo box or spin box around them is checked itself;
        // without this, its line edit would be reported as well.
        if (!input || w->window() != window || IsPartOfAControl(w)) {
            continue;
        }
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // A widget without an accessible interface counts as unnamed, and so does one whose name
        // is only blanks.
        if (a == nullptr || a->text(QAccessible::Name).trimmed().isEmpty()) {
            out.push_back(Name(w));
        }
    }
    return out;
}

// Gathers menus, buttons and buddy labels into one list, since they share the window's Alt keys,
// then goes through it twice: first to find letters used twice, then to find controls without a
// letter that could have one.
std::vector<std::string> MnemonicProblems(QWidget* window) {
    struct Control {
        std::string name;
        QString text;
    };
    std::vector<Control> controls;
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        // QMainWindow::menuBar() makes an empty bar when the window has none, so the result is not
        // null and the loop then finds no actions.
        for (QAction* action : main->menuBar()->actions()) {
            if (!action->text().isEmpty()) {
                controls.push_back(
                    {"menu " + WithoutMnemonic(action->text()).toStdString(), action->text()});
            }
        }
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->text().isEmpty() && b->window() == window && !IsPartOfAControl(b)) {
            controls.push_back({Name(b), b->text()});
        }
    }
    for (QLabel* l : window->findChildren<QLabel*>()) {
        // A label's mnemonic moves the focus to its buddy, so a label without one needs no letter.
        if (l->buddy() != nullptr && !l->text().isEmpty() && l->window() == window) {
            controls.push_back({Name(l), l->text()});
        }
    }
    std::vector<std::string> out;
    QMap<QChar, std::string> owner;
    for (const Control& c : controls) {
        const QChar m = MnemonicOf(c.text);
        if (m.isNull()) {
            continue;
        }
        // The first control keeps the letter: if three share one, two lines come out, both naming
        // the first.
        if (owner.contains(m)) {
            out.push_back("'" + QString(m).toStdString() + "' of both " + owner[m] + " and " +
                          c.name);
        } else {
            owner[m] = c.name;
        }
    }
    // A second pass is needed because a letter is known to be free only after the owners of all
    // controls are recorded.
    for (const Control& c : controls) {
        if (!MnemonicOf(c.text).isNull()) {
            continue;
        }
        for (const QChar ch : WithoutMnemonic(c.text)) {
            // Only ASCII letters and digits are offered, looked up in lower case. With "o" and "p"
            // taken, "Open" is reported with "e"; if all its characters are taken, nothing is
            // reported.
            if (ch.isLetterOrNumber() && ch.unicode() <= 0x7F && !owner.contains(ch.toLower())) {
                out.push_back(c.name + " (\"" + c.text.toStdString() +
                              "\") has no mnemonic though '" + QString(ch).toStdString() +
                              "' is free");
                // One free letter is enough for the report. It is not marked as taken, so two
                // controls may be offered the same one.
                break;
            }
        }
    }
    return out;
}

}  // namespace testsupport
