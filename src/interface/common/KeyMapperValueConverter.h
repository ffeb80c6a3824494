#pragma once

#include <QString>
#include <QWidget>

class MappingDmx;
class MappingKey;
class MappingMidi;

// The short texts of a control assignment shown on the overlays, in the
// keyboard mapping dialog and in the mappings list. Built from fixed pieces,
// never translated. A widget only by descent: it is never shown.
class KeyMapperValueConverter : public QWidget {
public:
    KeyMapperValueConverter() = default;

    // Modifier signs, then the key: "∂⌘F1"; empty when unmapped.
    QString keyText(const MappingKey& key) const;
    // Channel prefix, then the note name or control: "1/C#3", "cc7"; empty when unmapped.
    QString midiText(const MappingMidi& midi) const;
    // The channel in decimal ("-1" when unmapped).
    QString dmxText(const MappingDmx& dmx) const;
};
