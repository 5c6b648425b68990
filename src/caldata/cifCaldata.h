// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one interface through which the editors see the calibration data of a
// measurement standard. One class per instrument model implements it.
//
// Pages are numbered from 0. Grid rows: row 0 is the heading row, table row k
// is grid row k + 1. Columns are numbered from 0.
//
// Load, save and the template load report failure as a Result and then leave
// the object (and the file on disk) as they were; the classes never show a
// message, the editors do.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "caldata/CalGrid.h"
#include "platform/Result.h"

class cifCaldata {
public:
    virtual ~cifCaldata() = default;

    virtual std::string Path() const = 0;
    virtual void SetPath(const std::string& text) = 0;
    virtual std::string ModelNumber() const = 0;
    virtual void SetModelNumber(const std::string& text) = 0;
    virtual std::string SerialNumber() const = 0;
    virtual void SetSerialNumber(const std::string& text) = 0;
    virtual std::string CalibrationNumber() const = 0;
    virtual void SetCalibrationNumber(const std::string& text) = 0;
    virtual std::string Comment() const = 0;
    virtual void SetComment(const std::string& text) = 0;

    virtual void GetCalDate(std::int16_t& iYear, std::string& stMonth,
                            std::int16_t& iDay) const = 0;
    virtual void SetCalDate(std::int16_t iYear, const std::string& stMonth, std::int16_t iDay) = 0;
    virtual void GetDueDate(std::int16_t& iYear, std::string& stMonth,
                            std::int16_t& iDay) const = 0;
    virtual void SetDueDate(std::int16_t iYear, const std::string& stMonth, std::int16_t iDay) = 0;

    // stPath "NEW" (any letter case) loads the model's template instead.
    virtual platform::Result LoadCalibrationDataFromFile(const std::string& stPath) = 0;
    // The same from a file's bytes already read (the file's whole contents).
    virtual void LoadCalibrationDataFromBytes(std::string bytes) = 0;
    virtual platform::Result SaveCalibrationDataToFile(const std::string& stPath) = 0;

    virtual void GetCalData(std::int16_t iCalPages, CalGrid& gCaldata) = 0;
    virtual void SetCalData(std::int16_t iCalPages, const CalGrid& gCaldata) = 0;

    // Loads the model's template file.
    virtual platform::Result SetInitialDefaultData() = 0;

    virtual std::string GetCalibrationDataFormat(std::int16_t iPages, std::int16_t iGridCol,
                                                 std::int16_t iGridRow,
                                                 const std::string& stInputdata,
                                                 std::string& stScaleUnit) = 0;
    virtual std::string SetCalibrationDataFormat(std::int16_t iPages, std::int16_t iGridCol,
                                                 std::int16_t iGridRow,
                                                 const std::string& stInputdata,
                                                 const std::string& stMultiScale) = 0;
    virtual std::int16_t GetCalibrationUnit(std::int16_t iPages, std::int16_t iGridCol,
                                            std::vector<std::string>& stGetUnit) = 0;

    virtual std::string GetCalPageName(std::int16_t iPage) = 0;
    virtual std::string GetCalPageSerial(std::int16_t iPage) = 0;
    virtual void SetCalPageSerial(std::int16_t iPage, const std::string& stSerial) = 0;
    virtual std::int16_t GetCalPageCount() = 0;
};

// The class for a model number ("PW20A", ...); nullptr for a model the program
// cannot edit.
std::unique_ptr<cifCaldata> CreateCalData(std::string_view modelNumber);
