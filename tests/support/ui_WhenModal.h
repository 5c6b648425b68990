// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Answers the windows that open modally during a test: `step` runs on each
// one as it comes up, and its object name is noted.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Runs `step` on every modal window that opens while it lives and notes their
// names. A window is handled once; the next window may well be built where
// the last one was, so the one handled is forgotten as soon as none is up.
class WhenModal {
public:
    explicit WhenModal(std::function<void(QWidget*)> step) : step_(std::move(step)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                handled_ = nullptr;
                return;
            }
            if (modal == handled_) {
                return;
            }
            handled_ = modal;
            seen.push_back(modal->objectName().toStdString());
            step_(modal);
        });
        timer_.start();
    }
    std::vector<std::string> seen;

private:
    std::function<void(QWidget*)> step_;
    QTimer timer_;
    QWidget* handled_ = nullptr;
};

}  // namespace testsupport
