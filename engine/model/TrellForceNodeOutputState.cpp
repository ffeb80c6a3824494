/*
 * Copies one output's report from the service record. The state text is taken only up to its first
 * zero byte or its field's end, and the error count starts at zero.
 */
#include "model/TrellForceNodeOutputState.h"

#include <cstring>

TrellForceNodeOutputState::TrellForceNodeOutputState(unsigned outputNumber, const TrellNetInterfaceOutputState& record)
    : outputNumber(outputNumber),
      formatId(record.formatId),
      width(record.width),
      height(record.height),
      meanPower(record.meanPower),
      peakPower(record.peakPower),
      errorCount(0),
      state(record.state),
      stateDescription(record.stateDescription, strnlen(record.stateDescription, sizeof record.stateDescription)) {}
