#include "EffectFactor.h"

double CMidiEffectFactor::GetValue() {
    const double v = context ? context->parameter(parameterIndex) : 0.0;
    return (maximum - minimum) * v / 255.0 + minimum;
}

double CTimeEffectFactor2::getvalue(long elapsed) {
    if (period == 0) return minimum;
    // A render earlier than the factor's start runs the wave backwards from
    // its start rather than jumping out of its bounds.
    const int64_t shifted = static_cast<int64_t>(elapsed) + static_cast<int64_t>(static_cast<uint32_t>(phase));
    int64_t remainder = shifted % static_cast<int64_t>(period);
    if (remainder < 0) remainder += period;
    const uint32_t r = static_cast<uint32_t>(remainder);
    if (halfPeriod == 0) return static_cast<double>(r) * (maximum - minimum) / period + minimum;
    const uint32_t k = r <= halfPeriod ? r : period - r;
    return static_cast<double>(k) * (maximum - minimum) / halfPeriod + minimum;
}

double CTimeEffectFactor::GetValue() { return getvalue(static_cast<long>((context ? context->time : 0) - startTime)); }
