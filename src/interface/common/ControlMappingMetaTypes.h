#pragma once

// The engine types that travel through queued Qt connections of the control
// mapping interface, registered under the names their signals use.

#include <memory>

#include <QMetaType>

#include "core/Event.h"
#include "model/ControlMappingEvent.h"
#include "model/ControlMappingTypes.h"
#include "model/DeckCellControlMappingEvent.h"
#include "model/MappingDmx.h"
#include "model/MappingMidi.h"

typedef GenericEvent<MappingMidi> MidiEvent;
typedef GenericEvent<MappingDmx> DmxEvent;
// (deck, bank index)
typedef GenericPairEvent<int, int> TabChangeEvent;
// (component, value, latched)
typedef GenericTripletEvent<ControlMappableComponent, int, bool> ControlEvent;

Q_DECLARE_METATYPE(std::shared_ptr<Event>)
Q_DECLARE_METATYPE(ControlMappableComponent)
Q_DECLARE_METATYPE(ControlMappingMode)
Q_DECLARE_METATYPE(std::shared_ptr<MidiEvent>)
Q_DECLARE_METATYPE(std::shared_ptr<DmxEvent>)
Q_DECLARE_METATYPE(std::shared_ptr<ControlMappingEvent>)
Q_DECLARE_METATYPE(std::shared_ptr<DeckCellControlMappingEvent>)
Q_DECLARE_METATYPE(std::shared_ptr<TabChangeEvent>)
Q_DECLARE_METATYPE(std::shared_ptr<ControlEvent>)

// Registers the types above once; any later call does nothing.
void registerControlMappingMetaTypes();
