// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ui/EditorOk.h"

#include "caldata/cifCaldata.h"
#include "editors/ui/CalHeaderPanel.h"
#include "editors/ui/CellEditor.h"
#include "history/CalHistory.h"
#include "platform/Path.h"
#include "store/CalStore.h"
#include "store/ui/Messages.h"

bool SaveCalDataFile(QWidget* owner, cifCaldata& data, const std::string& path) {
    // The file's earlier version is kept in the history first.
    const platform::Result saved = history::SaveCalData(data, path, history::Action::Save);
    if (saved.ok) {
        return true;
    }
    messages::Fail(owner, "The calibration data could not be saved.", saved);
    return false;
}

bool ConfirmReplace(QWidget* owner, const store::LoadedFile& loaded, const std::string& modelFolder,
                    const std::string& fileName, const std::string& serial) {
    const std::string target = platform::JoinPath(modelFolder, fileName);
    if (store::ChangedSinceLoad(loaded, target) &&
        !messages::AskYesNo(owner, store::ChangedSinceLoadQuestion(target))) {
        return false;
    }
    if (const std::optional<std::string> other =
            store::OtherSerialIn(modelFolder, fileName, serial);
        other && !messages::AskYesNo(owner, store::OtherSerialQuestion(target, *other, serial))) {
        return false;
    }
    return true;
}

bool RunEditorOk(QWidget* owner, CellEditor& cells, const CalHeaderPanel& header, cifCaldata& data,
                 const editors::EditorContext& context, const std::function<void()>& storeTable) {
    cells.Commit();
    if (!header.CheckForSave(owner)) {
        return false;
    }
    const std::string serial = header.Serial();
    if (!ConfirmReplace(owner, context.loaded, context.modelFolder, context.SaveFileName(serial),
                        serial)) {
        return false;
    }
    header.StoreInto(data);
    if (storeTable) {
        storeTable();
    }
    return SaveCalDataFile(owner, data, context.SavePath(serial));
}
