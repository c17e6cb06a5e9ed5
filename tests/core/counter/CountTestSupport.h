#pragma once

#include <initializer_list>
#include <string>

#include "settings/Settings.h"

// Bytes of a count file: the header date number, then the day records.
inline std::string CountBytes(int firstDate, std::initializer_list<unsigned> records) {
    std::string out = settings::Int32Bytes(firstDate);
    for (unsigned r : records) {
        out += static_cast<char>(r & 0xFF);
        out += static_cast<char>(r >> 8);
    }
    return out;
}
