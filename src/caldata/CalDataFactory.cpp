
#include "caldata/cInstrAT.h"
#include "caldata/cInstrCS300.h"
#include "caldata/cInstrPW.h"
#include "caldata/cInstrRS400A.h"
#include "caldata/cifCaldata.h"

std::unique_ptr<cifCaldata> CreateCalData(std::string_view modelNumber) {
    if (modelNumber == "PW10A") {
        return std::make_unique<cInstrPW10A>();
    }
    if (modelNumber == "PW10D") {
        return std::make_unique<cInstrPW10D>();
    }
    if (modelNumber == "PW20A") {
        return std::make_unique<cInstrPW20A>();
    }
    if (modelNumber == "PW30A") {
        return std::make_unique<cInstrPW30A>();
    }
    if (modelNumber == "AT50G") {
        return std::make_unique<cInstrAT50G>();
    }
    if (modelNumber == "AT50H") {
        return std::make_unique<cInstrAT50H>();
    }
    if (modelNumber == "CS300A") {
        return std::make_unique<cInstrCS300A>();
    }
    if (modelNumber == "CS300C") {
        return std::make_unique<cInstrCS300C>();
    }
    if (modelNumber == "RS400A") {
        return std::make_unique<cInstrRS400A>();
    }
    return nullptr;
}
