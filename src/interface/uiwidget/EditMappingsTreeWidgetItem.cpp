/*
 * Builds the two texts of one mappings row, the control and its input, once in the constructor
 * from the item's own copies of the group and the mapping.
 */
#include "uiwidget/EditMappingsTreeWidgetItem.h"

#include <QCoreApplication>

#include "core/Trace.h"

EditMappingsTreeWidgetItem::EditMappingsTreeWidgetItem(const ControlMappingIdGroup& group, MappingType type,
                                                       const ControlMapping& mapping)
    : QTreeWidgetItem(0), group(group), mapping(mapping), type(type) {
    setText(0, controlText());
    setText(1, inputText());
    // The text takes the table's own colour, which the dialogs' style sheet gives.
    for (int column = 0; column < 2; ++column) setTextAlignment(column, Qt::AlignLeft);
}

EditMappingsTreeWidgetItem::~EditMappingsTreeWidgetItem() = default;

QString EditMappingsTreeWidgetItem::controlText() const {
    QString component = translator.translateComponent(group.getComponent());
    // Indexes are shown from 1: cell index 0 reads as deck, component, then 1.
    if (group.isCell())
        return translator.translateDeck(group.getDeckID()) + " " + component + " " +
               QString::number(group.getCellIndex() + 1);
    // A tab has no deck, just the component and its number.
    if (group.isTab()) return component + " " + QString::number(group.getCellIndex() + 1);
    return component;
}

QString EditMappingsTreeWidgetItem::inputText() const {
    switch (type) {
    case MAPPING_TYPE_KEY:
        return QCoreApplication::translate("QObject", "Keyboard") + " " + converter.keyText(mapping.getMappingKey());
    case MAPPING_TYPE_MIDI:
        return QCoreApplication::translate("QObject", "MIDI") + " " + converter.midiText(mapping.getMappingMidi());
    case MAPPING_TYPE_DMX:
        return QCoreApplication::translate("QObject", "DMX") + " " + converter.dmxText(mapping.getMappingDmx());
    default:
        // Any other type is logged and leaves the input column empty.
        T_StaticSingleton<Trace>::Instance().UserLog("Type not supported");
        return QString();
    }
}
