
#include "caldata/cInstrAT.h"
#include "caldata/cInstrPW.h"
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
    // Capacitor and resistor sets: CS300A, CS300C, RS400A.
    return nullptr;
}
