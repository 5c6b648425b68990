// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The ground every calibration editor window test stands on, set up once
// here instead of in each test file: a temporary folder whose "cal" is the
// calibration folder, the source tree's templates, scripted message boxes, an
// empty listing, no point dialog result, no remembered editor size and a
// state folder of its own (where the file dialogs' last folders go). Every
// one of them is a guard, so it is put back however the test ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSize>
#include <QTest>
#include <memory>
#include <string>

#include "editors/ui/EditorSize.h"
#include "store/CalStore.h"
#include "support/Overrides.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"
#include "support/ui_ScriptedDialogs.h"

namespace testsupport {

// The sizes the editors remember while the program runs, forgotten for the
// guard's lifetime (each test's editor opens at its own size) and put back
// afterwards, so a test that resizes an editor changes no later test.
class ScopedEditorSizes {
public:
    ScopedEditorSizes()
        : singleTable_(RememberedEditorSize(EditorWindow::SingleTable), QSize()),
          tabbed_(RememberedEditorSize(EditorWindow::Tabbed), QSize()) {}

private:
    ScopedValue<QSize> singleTable_;
    ScopedValue<QSize> tabbed_;
};

class EditorWindowTest : public ::testing::Test {
protected:
    EditorWindowTest() { tmp_.MakeFolder("cal"); }

    // tmp_/cal/<rel>
    std::string CalPath(const std::string& rel) const { return tmp_ / ("cal/" + rel); }

    // Writes `bytes` to cal/<model>/<name> and lists that file alone, as the
    // menu lists a model folder holding only it: its index is 0.
    std::string ListOne(const std::string& model, const std::string& name,
                        const std::string& bytes) {
        tmp_.Write("cal/" + model + "/" + name, bytes);
        CalListEntry entry;
        entry.Path = CalPath(model + "/" + name);
        gCalList = {entry};
        return entry.Path;
    }

    // Makes the editor over entry `index` of the listing (or kNewCalData) of
    // `model` as the menu does, shows it and makes it the active window.
    template <class Editor>
    static std::unique_ptr<Editor> OpenEditor(int index, const std::string& model) {
        auto form = std::make_unique<Editor>();
        EXPECT_TRUE(form->PrepareDat(index, model)) << model << ", entry " << index;
        Show(*form);
        return form;
    }
    static void Show(QWidget& form) {
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    TempDir tmp_;
    ScopedDataFolders folders_{tmp_ / "cal"};
    ScopedTemplateFolders templates_{{VANTREL_SOURCE_TEMPLATES}};
    ScopedCalList listing_;
    ScopedPointDialogResult pointDialogResult_;
    ScopedEditorSizes editorSizes_;
    ScopedStateFolder state_{tmp_ / "state"};
    ScriptedDialogs dialogs_;
};

template <class Param>
class EditorWindowTestWithParam : public EditorWindowTest,
                                  public ::testing::WithParamInterface<Param> {};

}  // namespace testsupport
