// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldata/Models.h"

#include <array>

#include "caldata/cInstrAT.h"
#include "caldata/cInstrCS300.h"
#include "caldata/cInstrPW.h"
#include "caldata/cInstrRS400A.h"
#include "caldata/cifCaldata.h"
#include "common/Text.h"

namespace caldata {

namespace {

template <class T>
std::unique_ptr<cifCaldata> Make() {
    return std::make_unique<T>();
}

constexpr std::int8_t kNone = -1;

constexpr ModelInfo Kit(std::string_view number) {
    return {number, ModelKind::Kit, nullptr, 0, 0, {}, {}, false, false, kNone, kNone, kNone};
}

constexpr ModelInfo Sensor(std::string_view number, std::unique_ptr<cifCaldata> (*create)(),
                           std::string_view unit) {
    return {number, ModelKind::PowerSensor, create, 1, 1, unit, {}, false, false, kNone, kNone,
            kNone};
}

constexpr ModelInfo Attenuator(std::string_view number, std::unique_ptr<cifCaldata> (*create)(),
                               std::string_view presetFrequency) {
    return {number,
            ModelKind::Attenuator,
            create,
            1,
            2,
            {},
            presetFrequency,
            false,
            false,
            kNone,
            kNone,
            kNone};
}

// The "Add" menu's order.
constexpr std::array<ModelInfo, 11> kModels = {
    Kit("KT500A"),
    Kit("KT500B"),
    // Capacitor sets: a serial number per page, a unit chooser in column 2 of
    // every page.
    ModelInfo{
        "CS300A", ModelKind::TabbedSet, &Make<cInstrCS300A>, 4, 1, {}, {}, true, false, 2, 2, 1},
    ModelInfo{
        "CS300C", ModelKind::TabbedSet, &Make<cInstrCS300C>, 4, 1, {}, {}, true, true, 2, 2, 1},
    // Resistor set: no page serials; the uncertainty in ppm or % is column 3
    // of the DC page and column 2 of the high-frequency pages (from the third
    // on); the inductance page has none.
    ModelInfo{
        "RS400A", ModelKind::TabbedSet, &Make<cInstrRS400A>, 7, 1, {}, {}, false, false, 3, 2, 2},
    Sensor("PW10D", &Make<cInstrPW10D>, "MHz"),
    Sensor("PW20A", &Make<cInstrPW20A>, "MHz"),
    Sensor("PW30A", &Make<cInstrPW30A>, "GHz"),
    Sensor("PW10A", &Make<cInstrPW10A>, "MHz"),
    Attenuator("AT50G", &Make<cInstrAT50G>, "1.00E05"),
    Attenuator("AT50H", &Make<cInstrAT50H>, "5.00E07"),
};

}  // namespace

std::span<const ModelInfo> AllModels() {
    return kModels;
}

const ModelInfo* FindModel(std::string_view number) {
    for (const ModelInfo& model : kModels) {
        if (EqualsIgnoringCase(model.number, number)) {
            return &model;
        }
    }
    return nullptr;
}

bool HasUnitChooser(const ModelInfo& model, int page, int column) {
    if (model.kind != ModelKind::TabbedSet || page < 0) {
        return false;
    }
    if (page == 0) {
        return column == model.unitColumnFirstPage;
    }
    return page >= model.unitPagesFrom && column == model.unitColumnLaterPages;
}

}  // namespace caldata
