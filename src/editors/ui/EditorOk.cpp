#include "editors/ui/EditorOk.h"

#include "app/ui/Messages.h"
#include "caldata/cifCaldata.h"
#include "editors/ui/CalHeaderPanel.h"
#include "editors/ui/CellEditor.h"

bool SaveCalDataFile(QWidget* owner, cifCaldata& data, const std::string& path) {
    const platform::Result saved = data.SaveCalibrationDataToFile(path);
    if (saved.ok) {
        return true;
    }
    messages::Fail(owner, "The calibration data could not be saved.", saved);
    return false;
}

bool RunEditorOk(QWidget* owner, CellEditor& cells, const CalHeaderPanel& header, cifCaldata& data,
                 const std::function<void()>& storeTable) {
    cells.Commit();
    if (!header.CheckForSave(owner)) {
        return false;
    }
    header.StoreInto(data);
    if (storeTable) {
        storeTable();
    }
    return SaveCalDataFile(owner, data, header.FilePath());
}
