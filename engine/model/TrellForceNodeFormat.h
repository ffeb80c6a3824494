#pragma once

#include <cstdint>
#include <string>

#include "TrellNetServices.h"

// One LED driver format a TrellForce node supports.
class TrellForceNodeFormat {
public:
    explicit TrellForceNodeFormat(const TrellNetInterfaceFormatDesciption& record);

    uint32_t getID() const { return id; }
    std::string getDescription() const { return description; }

private:
    uint32_t id;
    std::string description;
};
