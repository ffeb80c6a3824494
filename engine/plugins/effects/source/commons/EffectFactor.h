/*
 * Settings that effects read through GetValue once per frame: a fixed number, a parameter slot
 * scaled between minimum and maximum, or a wave over the context's time. The variable kinds keep
 * the context pointer and read it at each call, so they follow what the library writes before each
 * render; a null context reads as slot value 0 or time 0.
 */
#pragma once

#include <cstdint>

#include "EffectBaseCommunicator.h"
#include "FxMemory.h"

// One setting of an effect, asked for once per frame: a constant, a
// parameter slot mapped onto two bounds, or a triangle wave over time.
class CEffectFactor : public FxAllocated {
public:
    virtual double GetValue() = 0;
    virtual ~CEffectFactor() = default;
};

class CConstantEffectFactor : public CEffectFactor {
public:
    explicit CConstantEffectFactor(double value) : value(value) {}
    double GetValue() override { return value; }

    double value;
};

class CVariableEffectFactor : public CEffectFactor {
protected:
    CVariableEffectFactor(CEffectBase* context, double minimum, double maximum)
        : context(context), minimum(minimum), maximum(maximum) {}

public:
    CEffectBase* context;
    double minimum;
    double maximum;
};

// GetValue maps slot value v linearly, 0 to minimum and 255 to maximum: bounds 0 and 100 with v 51
// give 20.
class CMidiEffectFactor : public CVariableEffectFactor {
public:
    CMidiEffectFactor(CEffectBase* context, double minimum, double maximum, int parameterIndex)
        : CVariableEffectFactor(context, minimum, maximum), parameterIndex(parameterIndex) {}
    double GetValue() override;

    int32_t parameterIndex;
};

class CTimeEffectFactor2 : public CVariableEffectFactor {
protected:
    CTimeEffectFactor2(CEffectBase* context, double minimum, double maximum, int32_t phase, int64_t startTime,
                       uint32_t period, uint32_t halfPeriod)
        : CVariableEffectFactor(context, minimum, maximum),
          phase(phase),
          startTime(startTime),
          period(period),
          halfPeriod(halfPeriod) {}

public:
    // Adds phase, taken as unsigned, to elapsed and keeps a positive remainder of period. Period 0
    // returns minimum, and halfPeriod 0 makes a ramp. Otherwise remainder 1500 with period 2000
    // and halfPeriod 1000 folds to 500, halfway between the bounds.
    virtual double getvalue(long elapsed);

    int32_t phase;
    int64_t startTime;
    uint32_t period;
    uint32_t halfPeriod;
};

class CTimeEffectFactor : public CTimeEffectFactor2 {
public:
    // A symmetric triangle: minimum at construction, maximum after
    // halfPeriodMs, minimum again after twice that.
    CTimeEffectFactor(CEffectBase* context, double minimum, double maximum, int32_t halfPeriodMs)
        : CTimeEffectFactor2(context, minimum, maximum, 0, context ? context->time : 0,
                             2u * static_cast<uint32_t>(halfPeriodMs), static_cast<uint32_t>(halfPeriodMs)) {}
    CTimeEffectFactor(CEffectBase* context, double minimum, double maximum, int32_t phase, int64_t startTime,
                      uint32_t period, uint32_t halfPeriod)
        : CTimeEffectFactor2(context, minimum, maximum, phase, startTime, period, halfPeriod) {}
    double GetValue() override;
};
