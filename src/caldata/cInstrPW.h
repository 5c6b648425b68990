// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Power sensors: one table of calibration frequency and calibration factor in
// percent; the power reference frequency is marked in the file. The four models
// differ only in their constants.

#include <string>
#include <vector>

#include "caldata/CalDataBase.h"

class cInstrPowerSensor : public CalDataBase {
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

    // The table (column 0 frequency, column 1 calibration factor).
    const CalTable& Table() const { return table_; }

protected:
    struct Constants {
        const char* modelNumber;
        const char* frequencyUnit;  // "MHz" or "GHz"
        double referenceFrequency;  // in the frequency unit
        bool unitListStar;          // GetCalibrationUnit gives the single entry "*"
    };
    explicit cInstrPowerSensor(const Constants& constants);

    void BeginBodyRead() override { nextRow_ = 0; }
    void ReadBodyLine(const std::string& line, platform::TextItemReader& lines) override;
    void WriteBody(LineWriter& out) const override;

private:
    Constants constants_;
    CalTable table_;
    int nextRow_ = 0;
};

class cInstrPW10A final : public cInstrPowerSensor {
public:
    cInstrPW10A();
};

class cInstrPW10D final : public cInstrPowerSensor {
public:
    cInstrPW10D();
};

class cInstrPW20A final : public cInstrPowerSensor {
public:
    cInstrPW20A();
};

class cInstrPW30A final : public cInstrPowerSensor {
public:
    cInstrPW30A();
};
