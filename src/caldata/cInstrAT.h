// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Step attenuators: one table of attenuator setting, frequency and calibrated
// attenuation. The two models differ only in their constants.

#include <string>
#include <vector>

#include "caldata/CalDataBase.h"

// Holds the single table that the grid exchange, the file reading and the file writing all work
// on. A derived model hands its constants to the protected constructor and adds nothing else. For
// a load, BeginBodyRead has to come before the ReadBodyLine calls, because they append at the row
// counter it resets.
class cInstrAttenuator : public CalDataBase {
public:
    void GetCalData(std::int16_t iCalPages, CalGrid& gCaldata) override;
    void SetCalData(std::int16_t iCalPages, const CalGrid& gCaldata) override;
    std::string GetCalibrationDataFormat(std::int16_t iPages, std::int16_t iGridCol,
                                         std::int16_t iGridRow, const std::string& stInputdata,
                                         std::string& stScaleUnit) override;
    std::string SetCalibrationDataFormat(std::int16_t iPages, std::int16_t iGridCol,
                                         std::int16_t iGridRow, const std::string& stInputdata,
                                         const std::string& stMultiScale) override;
    std::int16_t GetCalibrationUnit(std::int16_t iPages, std::int16_t iGridCol,
                                    std::vector<std::string>& stGetUnit) override;

    // The table (setting, frequency, attenuation).
    const CalTable& Table() const { return table_; }

protected:
    // The object keeps a copy of this struct but not of the texts, so the pointers must outlive
    // it; string literals do.
    struct Constants {
        const char* modelNumber;
        const char* frequencyHeading;
        const char* extraCommentLine;  // nullptr for none
        int widthLess[3];              // column width = grid width / 3 - this
    };
    explicit cInstrAttenuator(const Constants& constants);

    void BeginBodyRead() override { nextRow_ = 0; }
    void ReadBodyLine(const std::string& line, platform::TextItemReader& lines) override;
    void WriteBody(LineWriter& out) const override;

private:
    Constants constants_;
    CalTable table_;
    // The table row the next data line goes to; ReadBodyLine raises it only for lines it takes as
    // rows.
    int nextRow_ = 0;
};

class cInstrAT50G final : public cInstrAttenuator {
public:
    cInstrAT50G();
};

class cInstrAT50H final : public cInstrAttenuator {
public:
    cInstrAT50H();
};
