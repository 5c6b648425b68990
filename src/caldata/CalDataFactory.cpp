// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldata/Models.h"
#include "caldata/cifCaldata.h"

std::unique_ptr<cifCaldata> CreateCalData(std::string_view modelNumber) {
    // Only the model number as the table spells it ("PW20A", not "pw20a").
    const caldata::ModelInfo* model = caldata::FindModel(modelNumber);
    if (model == nullptr || model->create == nullptr || model->number != modelNumber) {
        return nullptr;
    }
    return model->create();
}
