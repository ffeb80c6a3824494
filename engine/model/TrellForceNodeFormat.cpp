#include "model/TrellForceNodeFormat.h"

#include <cstring>

TrellForceNodeFormat::TrellForceNodeFormat(const TrellNetInterfaceFormatDesciption& record)
    : id(record.formatId),
      // The text comes from a plug-in: it is read only up to its field's end.
      description(record.description, strnlen(record.description, sizeof record.description)) {}
