// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Helpers of the station window tests: answering the windows that open
// modally, clicking and typing into controls found by object name, and a
// temporary calibration data and station data directory.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/UserDialogs.h"
#include "store/CalStore.h"
#include "store/Globals.h"
#include "support/Overrides.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"

namespace stationtest {

using Names = std::vector<std::string>;

// Each window that opens modally while this lives gets the next step (in
// order); its object name is noted. A modal window for which no step is left
// is rejected and noted as unexpected.
class ModalSteps {
public:
    ModalSteps() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    void Then(std::function<void(QWidget*)> step) { steps_.push_back(std::move(step)); }
    bool AllUsed() const { return steps_.empty(); }

    Names seen;
    Names unexpected;

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // A window is marked once handled (a later window may live at the
        // same address).
        if (modal == nullptr || !modal->isVisible() || modal->property("stepTaken").toBool()) {
            return;
        }
        modal->setProperty("stepTaken", true);
        seen.push_back(modal->objectName().toStdString());
        if (steps_.empty()) {
            unexpected.push_back(modal->objectName().toStdString());
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return;
        }
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step(modal);
    }

    std::deque<std::function<void(QWidget*)>> steps_;
    QTimer timer_;
};

// A note of the station windows: the text under the program's title, with
// an OK button.
inline platform::MessageRequest Info(const std::string& text) {
    return {text, "Norvale Vantrel", platform::MsgButtons::Ok, platform::MsgIcon::Information,
            platform::MsgDefault::First};
}

template <typename T>
T* Find(const QWidget* form, const QString& name) {
    T* w = form->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

inline void Click(const QWidget* form, const char* button) {
    auto* b = Find<QPushButton>(form, QString::fromLatin1(button));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

inline Names Texts(const QListWidget* list) {
    Names out;
    for (int i = 0; i < list->count(); ++i) {
        out.push_back(list->item(i)->text().toStdString());
    }
    return out;
}

inline Names Texts(const QComboBox* box) {
    Names out;
    for (int i = 0; i < box->count(); ++i) {
        out.push_back(box->itemText(i).toStdString());
    }
    return out;
}

// Clicks the entry of a list showing `text` (the first one from `from`).
inline void ClickEntry(QListWidget* list, const QString& text, int from = 0) {
    for (int i = from; i < list->count(); ++i) {
        if (list->item(i)->text() == text) {
            list->scrollToItem(list->item(i));
            const QRect r = list->visualItemRect(list->item(i));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
            return;
        }
    }
    ADD_FAILURE() << "no entry " << text.toStdString();
}

// A calibration file of the newer header form; an empty due date gives a
// listing entry without one.
inline std::string CalFile(const std::string& model, const std::string& serial,
                           const std::string& due = "20060315",
                           const std::string& comment = "annual") {
    return testsupport::CrLf({"#MODEL_NO : " + model, "#SER_NO   : " + serial,
                              "#CAL_DATE : 20050315", "#CAL_NO   : C-1", "#DUE_DATE : " + due,
                              "#COMMENT  : " + comment, "*   50.000 MHz :  100.0 %"});
}

// A calibration data directory "cal" and a station data directory "st" in a
// temporary folder, published as the program's globals; deleted files go to
// a trash of the test's own, in a home on the same volume (a file on another
// volume goes to that volume's trash).
class StationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tmp_.MakeFolder("cal");
        tmp_.MakeFolder("st");
        tmp_.MakeFolder("data");
    }
    std::string Cal(const std::string& name) const { return tmp_ / ("cal/" + name); }
    std::string St(const std::string& name) const { return tmp_ / ("st/" + name); }

    testsupport::TempDir tmp_;
    testsupport::ScopedDataFolders folders_{tmp_ / "cal", tmp_ / "st"};
    testsupport::ScopedCalList listing_;
    testsupport::ScopedEnv home_{"HOME", tmp_.path()};
    testsupport::ScopedEnv dataHome_{"XDG_DATA_HOME", tmp_ / "data"};
};

}  // namespace stationtest
