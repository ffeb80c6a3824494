#pragma once

#include <QTreeWidgetItem>

#include "common/EnumTranslator.h"
#include "common/KeyMapperValueConverter.h"
#include "model/ControlMapping.h"
#include "model/ControlMappingId.h"
#include "model/ControlMappingIdGroup.h"

// One row of the mappings list: one assigned input (key, MIDI or DMX) of one
// control, with a copy of the control's whole assignment.
class EditMappingsTreeWidgetItem : public QTreeWidgetItem {
public:
    EditMappingsTreeWidgetItem(const ControlMappingIdGroup& group, MappingType type, const ControlMapping& mapping);
    ~EditMappingsTreeWidgetItem() override;

    ControlMappingId getControlMappingId() const { return ControlMappingId(group, type); }
    ControlMapping& getControlMapping() { return mapping; }

private:
    QString controlText() const;
    QString inputText() const;

    ControlMappingIdGroup group;
    ControlMapping mapping;
    EnumTranslator translator;
    KeyMapperValueConverter converter;
    MappingType type;
};
