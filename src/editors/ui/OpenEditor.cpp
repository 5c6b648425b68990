// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ui/OpenEditor.h"

#include "caldata/Models.h"
#include "editors/ui/frmCalDataInput.h"
#include "editors/ui/frmCalDataTabInput.h"

bool HasCalDataEditor(const std::string& model) {
    const caldata::ModelInfo* info = caldata::FindModel(model);
    return info != nullptr && info->kind != caldata::ModelKind::Kit;
}

bool OpenCalDataEditor(QWidget* owner, const std::string& model, const CalListEntry* entry) {
    const caldata::ModelInfo* info = caldata::FindModel(model);
    if (info != nullptr && info->kind == caldata::ModelKind::TabbedSet) {
        frmCalDataTabInput editor(owner);
        editor.Open(model, entry);
        return editor.Saved();
    }
    // Every other model, the ones without an editor too: the single-table
    // editor tells the user that it has none.
    frmCalDataInput editor(owner);
    editor.Open(model, entry);
    return editor.Saved();
}

std::unique_ptr<CalEditorBase> MakeCalDataEditor(QWidget* owner, const std::string& model) {
    const caldata::ModelInfo* info = caldata::FindModel(model);
    if (info != nullptr && info->kind == caldata::ModelKind::TabbedSet) {
        return std::make_unique<frmCalDataTabInput>(owner);
    }
    return std::make_unique<frmCalDataInput>(owner);
}
