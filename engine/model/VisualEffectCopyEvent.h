#pragma once

#include "core/Event.h"
#include "model/VisualEffect.h"

// Keeps the copy that VisualEffectCopyEvent points at; a base of its own so
// that the copy exists before the event is given its address.
class VisualEffectCopy {
protected:
    explicit VisualEffectCopy(const VisualEffect& effect) : copy(effect) {}
    VisualEffect copy;
};

// An effect event whose pointer points at a copy the event owns, never into
// the model: the receivers on other threads read it while the model changes.
class VisualEffectCopyEvent : private VisualEffectCopy, public GenericPEvent<VisualEffect> {
public:
    VisualEffectCopyEvent(Signal signal, const VisualEffect& effect)
        : VisualEffectCopy(effect), GenericPEvent<VisualEffect>(signal, &copy) {}
    VisualEffectCopyEvent(const VisualEffectCopyEvent&) = delete;
    VisualEffectCopyEvent& operator=(const VisualEffectCopyEvent&) = delete;
};
