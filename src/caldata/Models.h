// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The instrument models the program knows, in one table: what kind each one
// is, which class holds its data, how many pages it has and the rules the
// windows follow for it. Everything that asks "which models" or "what does
// this model do" reads this table.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class cifCaldata;

namespace caldata {

enum class ModelKind {
    PowerSensor,  // single table: frequency, calibration factor
    Attenuator,   // single table: setting, frequency, attenuation
    TabbedSet,    // several pages, one tab each
    Kit,          // data file copied in as it is; no editor
};

struct ModelInfo {
    std::string_view number;  // "PW20A"
    ModelKind kind;
    // Creates the data object; nullptr for the kits, which have none.
    std::unique_ptr<cifCaldata> (*create)();
    // Pages of the data object (the most it can have: the CS300C shows its
    // fourth page only while its option is on); 0 for the kits.
    int pageCount;
    // The first column edited in place; the columns before it are edited only
    // by adding and deleting whole points (single table) or never (tabbed).
    int firstEditableColumn;
    // Power sensors: the unit of the frequency column, "MHz" or "GHz" (also
    // the point dialog's preset unit). Empty for every other model.
    std::string_view frequencyUnit;
    // Attenuators: the frequency the point dialog starts at. Empty otherwise.
    std::string_view presetFrequency;
    // Tabbed sets: each page has a serial number of its own, shown in the
    // page serial box.
    bool showsPageSerial;
    // CS300C: the option check box that adds and removes the fourth page.
    bool hasPageOption;
    // Tabbed sets: the column that carries a unit chooser on the first page
    // and on the pages from `unitPagesFrom` on (-1: none). The pages between
    // carry none.
    std::int8_t unitColumnFirstPage;
    std::int8_t unitColumnLaterPages;
    std::int8_t unitPagesFrom;
};

// Every model, in the order of the "Add" menu.
std::span<const ModelInfo> AllModels();

// The model of that number, letter case ignored; nullptr for a model the
// program does not know.
const ModelInfo* FindModel(std::string_view number);

// Whether the tabbed editor shows a unit chooser beside the edit box of that
// page (from 0) and column.
bool HasUnitChooser(const ModelInfo& model, int page, int column);

// Whether the model is edited in the single-table editor (power sensors and
// attenuators).
inline bool IsSingleTable(const ModelInfo& model) {
    return model.kind == ModelKind::PowerSensor || model.kind == ModelKind::Attenuator;
}

}  // namespace caldata
