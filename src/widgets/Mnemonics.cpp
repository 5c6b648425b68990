// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

namespace {

// One text that may take a mnemonic, read and written through its control.
struct Marked {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

// The position of the character after a single "&", or -1.
qsizetype MarkPosition(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] == QLatin1Char('&')) {
                ++i;  // "&&" is a shown "&"
                continue;
            }
            return i + 1;
        }
    }
    return -1;
}

// The shown text's position of each character of `text` (marks skipped).
QString WithMark(const QString& text, qsizetype shownIndex) {
    QString out;
    qsizetype shown = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            if (shown == shownIndex) {
                out += QLatin1Char('&');
            }
            out += QStringLiteral("&&");
            ++i;
            ++shown;
            continue;
        }
        if (shown == shownIndex) {
            out += QLatin1Char('&');
        }
        out += text[i];
        ++shown;
    }
    return out;
}

// The shown character to mark: a word's first letter or digit before any
// other, the first one not taken; -1 when every one is taken.
qsizetype Choose(const QString& shown, const QSet<QChar>& taken) {
    std::vector<qsizetype> firsts;
    std::vector<qsizetype> others;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (!shown[i].isLetterOrNumber() || shown[i].unicode() > 0x7F) {
            continue;
        }
        const bool wordStart = i == 0 || !shown[i - 1].isLetterOrNumber();
        (wordStart ? firsts : others).push_back(i);
    }
    for (const auto* list : {&firsts, &others}) {
        for (const qsizetype i : *list) {
            if (!taken.contains(shown[i].toLower())) {
                return i;
            }
        }
    }
    return -1;
}

void Assign(const std::vector<Marked>& texts);

void Collect(QWidget* root, std::vector<Marked>& out) {
    // The menus of the menu bar first, then the buttons, then the labels of
    // input boxes, in the order they were made.
    if (auto* window = qobject_cast<QMainWindow*>(root)) {
        if (QMenuBar* bar = window->menuBar()) {
            for (QAction* action : bar->actions()) {
                if (!action->isSeparator() && !action->text().isEmpty()) {
                    out.push_back({[action] { return action->text(); },
                                   [action](const QString& t) { action->setText(t); }});
                }
            }
        }
    }
    // Push buttons before option and check buttons: the window's commands
    // get their words' first letters.
    const QList<QAbstractButton*> buttons = root->findChildren<QAbstractButton*>();
    for (const bool push : {true, false}) {
        for (QAbstractButton* button : buttons) {
            const bool isPush = qobject_cast<QPushButton*>(button) != nullptr ||
                                qobject_cast<QToolButton*>(button) != nullptr;
            if (isPush == push && !button->text().isEmpty() && button->window() == root->window()) {
                out.push_back({[button] { return button->text(); },
                               [button](const QString& t) { button->setText(t); }});
            }
        }
    }
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->buddy() != nullptr && !label->text().isEmpty() &&
            label->textFormat() != Qt::RichText && label->window() == root->window()) {
            out.push_back({[label] { return label->text(); },
                           [label](const QString& t) { label->setText(t); }});
        }
    }
}

}  // namespace

QString WithoutMnemonic(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

QChar MnemonicOf(const QString& text) {
    const qsizetype at = MarkPosition(text);
    return at < 0 ? QChar() : text[at].toLower();
}

namespace {

void AssignNow(QWidget* window);

// Assigns again each time the window shows, for texts its owner set since
// (a caption the caller of a dialog writes).
class AssignOnShow final : public QObject {
public:
    static constexpr const char* kName = "assignMnemonicsOnShow";

    explicit AssignOnShow(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QString::fromLatin1(kName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            AssignNow(window_);
        }
        return false;
    }

private:
    QWidget* window_;
};

}  // namespace

void AssignMnemonics(QWidget* window) {
    if (window->findChild<QObject*>(QString::fromLatin1(AssignOnShow::kName),
                                    Qt::FindDirectChildrenOnly) == nullptr) {
        new AssignOnShow(window);
    }
    AssignNow(window);
}

namespace {

void AssignNow(QWidget* window) {
    std::vector<Marked> texts;
    Collect(window, texts);
    Assign(texts);
    // Each menu of the menu bar: its entries among themselves.
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        for (QAction* action : main->menuBar()->actions()) {
            if (QMenu* menu = action->menu()) {
                std::vector<Marked> entries;
                for (QAction* entry : menu->actions()) {
                    if (!entry->isSeparator() && !entry->text().isEmpty()) {
                        entries.push_back({[entry] { return entry->text(); },
                                           [entry](const QString& t) { entry->setText(t); }});
                    }
                }
                Assign(entries);
            }
        }
    }
}

void Assign(const std::vector<Marked>& texts) {
    QSet<QChar> taken;
    for (const Marked& m : texts) {
        const QChar c = MnemonicOf(m.get());
        if (!c.isNull()) {
            taken.insert(c);
        }
    }
    for (const Marked& m : texts) {
        const QString text = m.get();
        if (MarkPosition(text) >= 0) {
            continue;
        }
        const qsizetype at = Choose(WithoutMnemonic(text), taken);
        if (at < 0) {
            continue;
        }
        taken.insert(WithoutMnemonic(text)[at].toLower());
        m.set(WithMark(text, at));
    }
}

}  // namespace
