<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>BankControlMapping</name>
    <message>
        <source>Next bank</source>
        <translation>Nächste Bank</translation>
    </message>
    <message>
        <source>Previous bank</source>
        <translation>Vorherige Bank</translation>
    </message>
</context>
<context>
    <name>ControlMappingOverlay</name>
    <message>
        <source>Keyboard mapping...</source>
        <translation>Tastaturzuordnung...</translation>
    </message>
    <message>
        <source>MIDI mapping...</source>
        <translation>MIDI-Zuordnung...</translation>
    </message>
    <message>
        <source>DMX mapping...</source>
        <translation>DMX-Zuordnung...</translation>
    </message>
    <message>
        <source>Clear mapping</source>
        <translation>Zuordnung löschen</translation>
    </message>
</context>
<context>
    <name>DMXMappingDialog</name>
    <message>
        <source>DMX Mapping</source>
        <translation>DMX-Zuordnung</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Lernen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
</context>
<context>
    <name>DeviceProperties</name>
    <message>
        <source>Device Properties </source>
        <translation>Geräteeigenschaften </translation>
    </message>
    <message>
        <source>Mapping Properties </source>
        <translation>Mapping-Eigenschaften </translation>
    </message>
    <message>
        <source>[Trell-Net]</source>
        <translation>[Trell-Net]</translation>
    </message>
    <message>
        <source>[Art-Net]</source>
        <translation>[Art-Net]</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
</context>
<context>
    <name>DevicesView</name>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove 
 device(s) from the list?</source>
        <translation>Möchten Sie das Gerät bzw. die Geräte
wirklich aus der Liste entfernen?</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>Canvas Size</source>
        <translation>Leinwandgröße</translation>
    </message>
    <message>
        <source>Change Canvas Size</source>
        <translation>Leinwandgröße ändern</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
</context>
<context>
    <name>DmxMappingDialog</name>
    <message>
        <source>Please press a control on your DMX controller or</source>
        <translation>Bitte betätigen Sie ein Bedienelement an Ihrem DMX-Controller oder</translation>
    </message>
    <message>
        <source>Press ESC to abort</source>
        <translation>Drücken Sie ESC zum Abbrechen</translation>
    </message>
    <message>
        <source>Control already taken</source>
        <translation>Bedienelement bereits belegt</translation>
    </message>
    <message>
        <source>Channel can only be between 1 and 512</source>
        <translation>Der Kanal muss zwischen 1 und 512 liegen</translation>
    </message>
</context>
<context>
    <name>EffectControlPanel</name>
    <message>
        <source>Change value of the parameter.</source>
        <translation>Wert des Parameters ändern.</translation>
    </message>
    <message>
        <source>Reset parameter to default value.</source>
        <translation>Parameter auf den Standardwert zurücksetzen.</translation>
    </message>
    <message>
        <source>Change brightness value.</source>
        <translation>Helligkeit ändern.</translation>
    </message>
    <message>
        <source>Change contrast value.</source>
        <translation>Kontrast ändern.</translation>
    </message>
    <message>
        <source>Activate/deactivate freeze output video.</source>
        <translation>Einfrieren des Ausgabevideos ein-/ausschalten.</translation>
    </message>
    <message>
        <source>Activate/deactivate blackout output video.</source>
        <translation>Blackout des Ausgabevideos ein-/ausschalten.</translation>
    </message>
    <message>
        <source>Activate/deactivate stroboscope effect.</source>
        <translation>Stroboskopeffekt ein-/ausschalten.</translation>
    </message>
    <message>
        <source>Activate/deactivate effect from the list.</source>
        <translation>Effekt aus der Liste ein-/ausschalten.</translation>
    </message>
    <message>
        <source>Change stroboscope effect speed.</source>
        <translation>Geschwindigkeit des Stroboskopeffekts ändern.</translation>
    </message>
    <message>
        <source>Change stroboscope effect color.</source>
        <translation>Farbe des Stroboskopeffekts ändern.</translation>
    </message>
    <message>
        <source>Reset stroboscope effect to default values.</source>
        <translation>Stroboskopeffekt auf die Standardwerte zurücksetzen.</translation>
    </message>
    <message>
        <source>Reset effect form list to default values.</source>
        <translation>Effekt aus der Liste auf die Standardwerte zurücksetzen.</translation>
    </message>
    <message>
        <source>Reset brightness/contrast effects to default values.</source>
        <translation>Helligkeit und Kontrast auf die Standardwerte zurücksetzen.</translation>
    </message>
</context>
<context>
    <name>EffectListWidget</name>
    <message>
        <source>No effect</source>
        <translation>Kein Effekt</translation>
    </message>
    <message>
        <source>No Effects</source>
        <translation>Keine Effekte</translation>
    </message>
    <message>
        <source>Click to move up in the list of available effects.</source>
        <translation>Klicken, um in der Liste der verfügbaren Effekte nach oben zu gehen.</translation>
    </message>
    <message>
        <source>Click to browse the list of available effects.</source>
        <translation>Klicken, um die Liste der verfügbaren Effekte zu durchsuchen.</translation>
    </message>
    <message>
        <source>Click to move down in the list of available effects.</source>
        <translation>Klicken, um in der Liste der verfügbaren Effekte nach unten zu gehen.</translation>
    </message>
    <message>
        <source>RGBControl</source>
        <translation>RGB-Steuerung</translation>
    </message>
    <message>
        <source>Brightness Contrast</source>
        <translation>Helligkeit Kontrast</translation>
    </message>
    <message>
        <source>RGBControl Inverse</source>
        <translation>RGB-Steuerung invertiert</translation>
    </message>
    <message>
        <source>Brightness Contrast Inverse</source>
        <translation>Helligkeit Kontrast invertiert</translation>
    </message>
    <message>
        <source>Stroboscope</source>
        <translation>Stroboskop</translation>
    </message>
    <message>
        <source>Triangle Kaleido</source>
        <translation>Dreieck-Kaleidoskop</translation>
    </message>
    <message>
        <source>Cyclic Triangle Kaleido</source>
        <translation>Dreieck-Kaleidoskop zyklisch</translation>
    </message>
    <message>
        <source>Square Kaleido</source>
        <translation>Quadrat-Kaleidoskop</translation>
    </message>
    <message>
        <source>Square Kaleido Cyclic</source>
        <translation>Quadrat-Kaleidoskop zyklisch</translation>
    </message>
    <message>
        <source>Hexagon Kaleido</source>
        <translation>Sechseck-Kaleidoskop</translation>
    </message>
    <message>
        <source>Hexagon Kaleido Cyclic</source>
        <translation>Sechseck-Kaleidoskop zyklisch</translation>
    </message>
    <message>
        <source>Lozenge Kaleido</source>
        <translation>Rauten-Kaleidoskop</translation>
    </message>
    <message>
        <source>Lozenge Kaleido Cyclic</source>
        <translation>Rauten-Kaleidoskop zyklisch</translation>
    </message>
    <message>
        <source>AsciiArt1</source>
        <translation>ASCII-Art 1</translation>
    </message>
    <message>
        <source>AsciiArt2</source>
        <translation>ASCII-Art 2</translation>
    </message>
    <message>
        <source>Cube3D</source>
        <translation>3D-Würfel</translation>
    </message>
    <message>
        <source>Cube3DConstant</source>
        <translation>3D-Würfel gleichmäßig</translation>
    </message>
    <message>
        <source>RGB Cycling Slow</source>
        <translation>RGB-Zyklus langsam</translation>
    </message>
    <message>
        <source>RGB Cycling Fast</source>
        <translation>RGB-Zyklus schnell</translation>
    </message>
    <message>
        <source>MotionBlur</source>
        <translation>Bewegungsunschärfe</translation>
    </message>
    <message>
        <source>Solarize</source>
        <translation>Solarisation</translation>
    </message>
    <message>
        <source>Solarize Smooth</source>
        <translation>Solarisation weich</translation>
    </message>
    <message>
        <source>Inverse Solarize</source>
        <translation>Inverse Solarisation</translation>
    </message>
    <message>
        <source>Inverse Solarize Smooth</source>
        <translation>Inverse Solarisation weich</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Tontrennung</translation>
    </message>
    <message>
        <source>Posterize Smooth</source>
        <translation>Tontrennung weich</translation>
    </message>
    <message>
        <source>Saturate Quantize</source>
        <translation>Sättigung quantisieren</translation>
    </message>
    <message>
        <source>Saturate Quantize Smooth</source>
        <translation>Sättigung quantisieren weich</translation>
    </message>
    <message>
        <source>Posterize Hue</source>
        <translation>Farbton-Tontrennung</translation>
    </message>
    <message>
        <source>Posterize Hue Smooth</source>
        <translation>Farbton-Tontrennung weich</translation>
    </message>
    <message>
        <source>Vivra Special FX</source>
        <translation>Vivra Spezialeffekt</translation>
    </message>
    <message>
        <source>Vivra Special FX Smooth</source>
        <translation>Vivra Spezialeffekt weich</translation>
    </message>
    <message>
        <source>OldMovieClean</source>
        <translation>Alter Film sauber</translation>
    </message>
    <message>
        <source>OldMovieDirty</source>
        <translation>Alter Film verschmutzt</translation>
    </message>
    <message>
        <source>Brightness Contrast XT</source>
        <translation>Helligkeit Kontrast XT</translation>
    </message>
    <message>
        <source>CONTRAST_BRIGHTNESS old</source>
        <translation>Kontrast Helligkeit (alt)</translation>
    </message>
    <message>
        <source>Contrast_Bright_Invert old</source>
        <translation>Kontrast Helligkeit invertiert (alt)</translation>
    </message>
    <message>
        <source>Contrast Brightness XT Inverse</source>
        <translation>Kontrast Helligkeit XT invertiert</translation>
    </message>
</context>
<context>
    <name>KeyboardMappingDialog</name>
    <message>
        <source>Keyboard Mapping</source>
        <translation>Tastaturzuordnung</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Lernen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Please press a key on your Keyboard or</source>
        <translation>Bitte drücken Sie eine Taste auf Ihrer Tastatur oder</translation>
    </message>
    <message>
        <source>Press ESC to abort</source>
        <translation>Drücken Sie ESC zum Abbrechen</translation>
    </message>
    <message>
        <source>Key already taken</source>
        <translation>Taste bereits belegt</translation>
    </message>
</context>
<context>
    <name>KeyingRange</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Color range</source>
        <translation>Farbbereich</translation>
    </message>
    <message>
        <source>Drag to move color bar</source>
        <translation>Ziehen, um den Farbbalken zu verschieben</translation>
    </message>
    <message>
        <source>Filter slope</source>
        <translation>Filterflanke</translation>
    </message>
</context>
<context>
    <name>LoadKeyMappingTemplateDialog</name>
    <message>
        <source>Delete...</source>
        <translation>Löschen...</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Bearbeiten...</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportieren...</translation>
    </message>
    <message>
        <source>Do you really want to delete mapping template </source>
        <translation>Möchten Sie die Zuordnungsvorlage wirklich löschen: </translation>
    </message>
    <message>
        <source> ? This operation is not undoable.</source>
        <translation> ? Dieser Vorgang kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>Export Template</source>
        <translation>Vorlage exportieren</translation>
    </message>
    <message>
        <source>Xml files (*.xml)</source>
        <translation>XML-Dateien (*.xml)</translation>
    </message>
    <message>
        <source>Import Template</source>
        <translation>Vorlage importieren</translation>
    </message>
    <message>
        <source>Do you really want to reset the mapping template library to factory settings ? This operation is not undoable. Proceed anyway ?</source>
        <translation>Möchten Sie die Bibliothek der Zuordnungsvorlagen wirklich auf die Werkseinstellungen zurücksetzen? Dieser Vorgang kann nicht rückgängig gemacht werden. Trotzdem fortfahren?</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>The language has been changed to English.</source>
        <translation>Die Sprache wurde auf Englisch umgestellt.</translation>
    </message>
    <message>
        <source>Die Sprache is auf Deutsch geändert.</source>
        <translation>Die Sprache wurde auf Deutsch umgestellt.</translation>
    </message>
    <message>
        <source>Jezik je promenjen na srpski.</source>
        <translation>Die Sprache wurde auf Serbisch umgestellt.</translation>
    </message>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>This operation will clear all MIDI, keyboard and DMX mappings. This operation is not undoable. Would you like to proceed?</source>
        <translation>Dieser Vorgang löscht alle MIDI-, Tastatur- und DMX-Zuordnungen. Er kann nicht rückgängig gemacht werden. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Forget All Devices</source>
        <translation>Alle Geräte vergessen</translation>
    </message>
    <message>
        <source>This will clear all connected and disconnected devices, including their mappings, and rescan. This operation cannot be undone. Do you wish to proceed?</source>
        <translation>Dadurch werden alle verbundenen und getrennten Geräte samt ihrer Mappings entfernt und neu gesucht. Dieser Vorgang kann nicht rückgängig gemacht werden. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Document not found</source>
        <translation>Dokument nicht gefunden</translation>
    </message>
    <message>
        <source>The document &quot;%1&quot; could not be found in the folder &quot;%2&quot;.</source>
        <translation>Das Dokument „%1“ wurde im Ordner „%2“ nicht gefunden.</translation>
    </message>
    <message>
        <source>Document not opened</source>
        <translation>Dokument nicht geöffnet</translation>
    </message>
    <message>
        <source>No program to show the document &quot;%1&quot; was found.</source>
        <translation>Es wurde kein Programm zum Anzeigen des Dokuments „%1“ gefunden.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Lumivane 1.1</source>
        <translation>Lumivane 1.1</translation>
    </message>
    <message>
        <source>Connected Nodes</source>
        <translation>Verbundene Nodes</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>Hersteller</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Connected Devices</source>
        <translation>Verbundene Geräte</translation>
    </message>
    <message>
        <source>Map device on canvas</source>
        <translation>Gerät auf der Leinwand mappen</translation>
    </message>
    <message>
        <source>Map selected device</source>
        <translation>Ausgewähltes Gerät mappen</translation>
    </message>
    <message>
        <source>Forget all devices</source>
        <translation>Alle Geräte vergessen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Create Device</source>
        <translation>Gerät anlegen</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Art-Net</source>
        <translation>Art-Net</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Anlegen</translation>
    </message>
    <message>
        <source>Zones</source>
        <translation>Zonen</translation>
    </message>
    <message>
        <source>Add zone</source>
        <translation>Zone hinzufügen</translation>
    </message>
    <message>
        <source>Mapping Properties</source>
        <translation>Mapping-Eigenschaften</translation>
    </message>
    <message>
        <source>Position X:</source>
        <translation>Position X:</translation>
    </message>
    <message>
        <source>Horizontal flip:</source>
        <translation>Horizontal spiegeln:</translation>
    </message>
    <message>
        <source>Size Y:</source>
        <translation>Größe Y:</translation>
    </message>
    <message>
        <source>Position Y:</source>
        <translation>Position Y:</translation>
    </message>
    <message>
        <source>Vertical flip:</source>
        <translation>Vertikal spiegeln:</translation>
    </message>
    <message>
        <source>Size X:</source>
        <translation>Größe X:</translation>
    </message>
    <message>
        <source>Rotation:</source>
        <translation>Drehung:</translation>
    </message>
    <message>
        <source>Universe:</source>
        <translation>Universe:</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Kanal:</translation>
    </message>
    <message>
        <source>Subnet:</source>
        <translation>Subnetz:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Manufacturer:</source>
        <translation>Hersteller:</translation>
    </message>
    <message>
        <source>IP address:</source>
        <translation>IP-Adresse:</translation>
    </message>
    <message>
        <source>192.168.1.1</source>
        <translation>192.168.1.1</translation>
    </message>
    <message>
        <source>Device Properties [Art-Net]</source>
        <translation>Geräteeigenschaften [Art-Net]</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>2x2</source>
        <translation>2x2</translation>
    </message>
    <message>
        <source>Divisor:</source>
        <translation>Teiler:</translation>
    </message>
    <message>
        <source>Device Properties [Trell-Net]</source>
        <translation>Geräteeigenschaften [Trell-Net]</translation>
    </message>
    <message>
        <source>Trell-Net ID:</source>
        <translation>Trell-Net-ID:</translation>
    </message>
    <message>
        <source>00001</source>
        <translation>00001</translation>
    </message>
    <message>
        <source>Node properties LED</source>
        <translation>LED-Eigenschaften des Nodes</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Patterns</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Visuals</source>
        <translation>Visuals</translation>
    </message>
    <message>
        <source>Mixing</source>
        <translation>Mischen</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effekte</translation>
    </message>
    <message>
        <source>Sequential play mode</source>
        <translation>Sequenzielle Wiedergabe</translation>
    </message>
    <message>
        <source>Random play mode</source>
        <translation>Zufällige Wiedergabe</translation>
    </message>
    <message>
        <source>Manual play mode</source>
        <translation>Manuelle Wiedergabe</translation>
    </message>
    <message>
        <source>Time in beats</source>
        <translation>Zeit in Beats</translation>
    </message>
    <message>
        <source>0:0:00</source>
        <translation>0:0:00</translation>
    </message>
    <message>
        <source>Black output</source>
        <translation>Schwarze Ausgabe</translation>
    </message>
    <message>
        <source>Brightness control</source>
        <translation>Helligkeitsregler</translation>
    </message>
    <message>
        <source>Contrast control</source>
        <translation>Kontrastregler</translation>
    </message>
    <message>
        <source>Freeze output</source>
        <translation>Ausgabe einfrieren</translation>
    </message>
    <message>
        <source>Reset brightness/contrast</source>
        <translation>Helligkeit/Kontrast zurücksetzen</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>x1</source>
        <translation>x1</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Reset strobe</source>
        <translation>Stroboskop zurücksetzen</translation>
    </message>
    <message>
        <source>Strobe color picker</source>
        <translation>Stroboskopfarbe wählen</translation>
    </message>
    <message>
        <source>Strobe on/off</source>
        <translation>Stroboskop ein/aus</translation>
    </message>
    <message>
        <source>Strobe BPM</source>
        <translation>Stroboskop-BPM</translation>
    </message>
    <message>
        <source>Strobe frequency</source>
        <translation>Stroboskopfrequenz</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Effect on/off</source>
        <translation>Effekt ein/aus</translation>
    </message>
    <message>
        <source>Reset effect settings</source>
        <translation>Effekteinstellungen zurücksetzen</translation>
    </message>
    <message>
        <source>Reset parameter 1</source>
        <translation>Parameter 1 zurücksetzen</translation>
    </message>
    <message>
        <source>Effect parameter 1</source>
        <translation>Effektparameter 1</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>Kurve</translation>
    </message>
    <message>
        <source>Reset parameter 2</source>
        <translation>Parameter 2 zurücksetzen</translation>
    </message>
    <message>
        <source>Effect parameter 2</source>
        <translation>Effektparameter 2</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Pegel</translation>
    </message>
    <message>
        <source>Reset parameter 3</source>
        <translation>Parameter 3 zurücksetzen</translation>
    </message>
    <message>
        <source>Effect parameter 3</source>
        <translation>Effektparameter 3</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Full deck A</source>
        <translation>Nur Deck A</translation>
    </message>
    <message>
        <source>Deck A/B crossfader</source>
        <translation>Crossfader Deck A/B</translation>
    </message>
    <message>
        <source>Full deck B</source>
        <translation>Nur Deck B</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>BPM value</source>
        <translation>BPM-Wert</translation>
    </message>
    <message>
        <source>Tap-in BPM value</source>
        <translation>BPM per Tippen</translation>
    </message>
    <message>
        <source>Detect BPM value</source>
        <translation>BPM erkennen</translation>
    </message>
    <message>
        <source>BPM slider</source>
        <translation>BPM-Schieberegler</translation>
    </message>
    <message>
        <source>20</source>
        <translation>20</translation>
    </message>
    <message>
        <source>260</source>
        <translation>260</translation>
    </message>
    <message>
        <source>140</source>
        <translation>140</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>toolBar_2</source>
        <translation>Werkzeugleiste 2</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Serbian</source>
        <translation>Serbisch</translation>
    </message>
    <message>
        <source>modeNext</source>
        <translation>Nächster Modus</translation>
    </message>
    <message>
        <source>Next mode</source>
        <translation>Nächster Modus</translation>
    </message>
    <message>
        <source>modePrevious</source>
        <translation>Vorheriger Modus</translation>
    </message>
    <message>
        <source>Previous mode</source>
        <translation>Vorheriger Modus</translation>
    </message>
    <message>
        <source>mappingMode</source>
        <translation>Mapping-Modus</translation>
    </message>
    <message>
        <source>Mapping mode</source>
        <translation>Mapping-Modus</translation>
    </message>
    <message>
        <source>programmingMode</source>
        <translation>Programmiermodus</translation>
    </message>
    <message>
        <source>Programming mode</source>
        <translation>Programmiermodus</translation>
    </message>
    <message>
        <source>performanceMode</source>
        <translation>Performance-Modus</translation>
    </message>
    <message>
        <source>Performance mode</source>
        <translation>Performance-Modus</translation>
    </message>
    <message>
        <source>keyboardMapping</source>
        <translation>Tastaturzuordnung</translation>
    </message>
    <message>
        <source>Keyboard mapping</source>
        <translation>Tastaturzuordnung</translation>
    </message>
    <message>
        <source>leftPaneOnOff</source>
        <translation>Linke Leiste</translation>
    </message>
    <message>
        <source>Left panel</source>
        <translation>Linke Leiste</translation>
    </message>
    <message>
        <source>latchOnOff</source>
        <translation>Latch-Modus</translation>
    </message>
    <message>
        <source>Latch mode (Hold key)</source>
        <translation>Latch-Modus (Taste halten)</translation>
    </message>
    <message>
        <source>Lock mode</source>
        <translation>Modus sperren</translation>
    </message>
    <message>
        <source>snapToGrid</source>
        <translation>Am Raster ausrichten</translation>
    </message>
    <message>
        <source>Snap to grid</source>
        <translation>Am Raster ausrichten</translation>
    </message>
    <message>
        <source>showGrid</source>
        <translation>Raster anzeigen</translation>
    </message>
    <message>
        <source>Show grid</source>
        <translation>Raster anzeigen</translation>
    </message>
    <message>
        <source>canvasSize</source>
        <translation>Leinwandgröße</translation>
    </message>
    <message>
        <source>Canvas size</source>
        <translation>Leinwandgröße</translation>
    </message>
    <message>
        <source>cropToSelectedDevices</source>
        <translation>Auf ausgewählte Geräte zuschneiden</translation>
    </message>
    <message>
        <source>Crop to selected devices</source>
        <translation>Auf ausgewählte Geräte zuschneiden</translation>
    </message>
    <message>
        <source>solidColourOutput</source>
        <translation>Einfarbige Ausgabe</translation>
    </message>
    <message>
        <source>Solid colour output</source>
        <translation>Einfarbige Ausgabe</translation>
    </message>
    <message>
        <source>noOutput</source>
        <translation>Keine Ausgabe</translation>
    </message>
    <message>
        <source>flashingOutput</source>
        <translation>Blinkende Ausgabe</translation>
    </message>
    <message>
        <source>Flashing output</source>
        <translation>Blinkende Ausgabe</translation>
    </message>
    <message>
        <source>unlockMode</source>
        <translation>Modus entsperren</translation>
    </message>
    <message>
        <source>Unlock mode</source>
        <translation>Modus entsperren</translation>
    </message>
    <message>
        <source>logoRight</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>editSequence</source>
        <translation>Sequenz bearbeiten</translation>
    </message>
    <message>
        <source>Edit sequence</source>
        <translation>Sequenz bearbeiten</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>actionZoomIn</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Documentation...</source>
        <translation>Dokumentation...</translation>
    </message>
    <message>
        <source>Release Notes...</source>
        <translation>Versionshinweise...</translation>
    </message>
    <message>
        <source>Zandrel Web Site...</source>
        <translation>Zandrel-Website...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>Select Project...</source>
        <translation>Projekt auswählen...</translation>
    </message>
    <message>
        <source>MIDI Mapping</source>
        <translation>MIDI-Zuordnung</translation>
    </message>
    <message>
        <source>DMX Mapping</source>
        <translation>DMX-Zuordnung</translation>
    </message>
    <message>
        <source>Keyboard Mapping</source>
        <translation>Tastaturzuordnung</translation>
    </message>
    <message>
        <source>Load Controller Template...</source>
        <translation>Controller-Vorlage laden...</translation>
    </message>
    <message>
        <source>Save Controller Template...</source>
        <translation>Controller-Vorlage speichern...</translation>
    </message>
    <message>
        <source>midiMapping</source>
        <translation>MIDI-Zuordnung</translation>
    </message>
    <message>
        <source>Clear Mappings...</source>
        <translation>Zuordnungen löschen...</translation>
    </message>
    <message>
        <source>Edit Mappings...</source>
        <translation>Zuordnungen bearbeiten...</translation>
    </message>
    <message>
        <source>dmxMapping</source>
        <translation>DMX-Zuordnung</translation>
    </message>
    <message>
        <source>oscMapping</source>
        <translation>OSC-Zuordnung</translation>
    </message>
    <message>
        <source>OSC Mapping</source>
        <translation>OSC-Zuordnung</translation>
    </message>
    <message>
        <source>Shared deck mapping</source>
        <translation>Gemeinsame Deck-Zuordnung</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select next</source>
        <translation>Nächstes auswählen</translation>
    </message>
    <message>
        <source>Ctrl+Down</source>
        <translation>Ctrl+Down</translation>
    </message>
    <message>
        <source>Select previous</source>
        <translation>Vorheriges auswählen</translation>
    </message>
    <message>
        <source>Ctrl+Up</source>
        <translation>Ctrl+Up</translation>
    </message>
    <message>
        <source>Forget all devices...</source>
        <translation>Alle Geräte vergessen...</translation>
    </message>
</context>
<context>
    <name>MappingMode</name>
    <message>
        <source>Forget All Devices</source>
        <translation>Alle Geräte vergessen</translation>
    </message>
    <message>
        <source>This will clear all connected and disconnected devices, including their mappings, and rescan. This operation cannot be undone. Do you wish to proceed?</source>
        <translation>Dadurch werden alle verbundenen und getrennten Geräte samt ihrer Mappings entfernt und neu gesucht. Dieser Vorgang kann nicht rückgängig gemacht werden. Möchten Sie fortfahren?</translation>
    </message>
</context>
<context>
    <name>MappingView</name>
    <message>
        <source>Flip Horizontal</source>
        <translation>Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>Vertikal spiegeln</translation>
    </message>
    <message>
        <source>Split Device</source>
        <translation>Gerät teilen</translation>
    </message>
    <message>
        <source>Unsplit After</source>
        <translation>Teilung danach aufheben</translation>
    </message>
    <message>
        <source>Unsplit All</source>
        <translation>Alle Teilungen aufheben</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Rotate 45</source>
        <translation>Um 45 drehen</translation>
    </message>
    <message>
        <source>Rotate 90</source>
        <translation>Um 90 drehen</translation>
    </message>
    <message>
        <source>Rotate 180</source>
        <translation>Um 180 drehen</translation>
    </message>
    <message>
        <source>Rotate -45</source>
        <translation>Um -45 drehen</translation>
    </message>
    <message>
        <source>Rotate -90</source>
        <translation>Um -90 drehen</translation>
    </message>
    <message>
        <source>Rotate by...</source>
        <translation>Drehen um...</translation>
    </message>
</context>
<context>
    <name>MappingsListView</name>
    <message>
        <source>&amp;Edit...</source>
        <translation>&amp;Bearbeiten...</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>&amp;Delete...</source>
        <translation>&amp;Löschen...</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
</context>
<context>
    <name>MicControlWidget</name>
    <message>
        <source>Indicating audio input volume</source>
        <translation>Zeigt die Lautstärke des Audioeingangs</translation>
    </message>
</context>
<context>
    <name>MidiMappingDialog</name>
    <message>
        <source>MIDI Mapping</source>
        <translation>MIDI-Zuordnung</translation>
    </message>
    <message>
        <source>MIDI Channel</source>
        <translation>MIDI-Kanal</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>11</source>
        <translation>11</translation>
    </message>
    <message>
        <source>12</source>
        <translation>12</translation>
    </message>
    <message>
        <source>13</source>
        <translation>13</translation>
    </message>
    <message>
        <source>14</source>
        <translation>14</translation>
    </message>
    <message>
        <source>15</source>
        <translation>15</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
    <message>
        <source>Omni</source>
        <translation>Omni</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Lernen</translation>
    </message>
    <message>
        <source>MIDI Event</source>
        <translation>MIDI-Ereignis</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Controller</translation>
    </message>
    <message>
        <source>Pitch Bend</source>
        <translation>Pitch Bend</translation>
    </message>
    <message>
        <source>After Touch</source>
        <translation>Aftertouch</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>MIDI Value</source>
        <translation>MIDI-Wert</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Please press a control on your MIDI controller or</source>
        <translation>Bitte betätigen Sie ein Bedienelement an Ihrem MIDI-Controller oder</translation>
    </message>
    <message>
        <source>Press ESC to abort</source>
        <translation>Drücken Sie ESC zum Abbrechen</translation>
    </message>
    <message>
        <source>Control already taken</source>
        <translation>Bedienelement bereits belegt</translation>
    </message>
</context>
<context>
    <name>Mixing</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Copy mode</source>
        <translation>Kopiermodus</translation>
    </message>
    <message>
        <source>Mix</source>
        <translation>Mischen</translation>
    </message>
    <message>
        <source>Addition</source>
        <translation>Addition</translation>
    </message>
    <message>
        <source>Substraction</source>
        <translation>Subtraktion</translation>
    </message>
    <message>
        <source>Multiplication</source>
        <translation>Multiplikation</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>Transparency level</source>
        <translation>Transparenzstufe</translation>
    </message>
    <message>
        <source>Mask mode</source>
        <translation>Maskenmodus</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Luminance reject</source>
        <translation>Luminanz ausblenden</translation>
    </message>
    <message>
        <source>Luminamnce accept</source>
        <translation>Luminanz durchlassen</translation>
    </message>
    <message>
        <source>Chrominance reject</source>
        <translation>Chrominanz ausblenden</translation>
    </message>
    <message>
        <source>Chrominance accept</source>
        <translation>Chrominanz durchlassen</translation>
    </message>
    <message>
        <source>Remove B/W</source>
        <translation>S/W entfernen</translation>
    </message>
    <message>
        <source> RB </source>
        <translation> SE </translation>
    </message>
    <message>
        <source>Remove black</source>
        <translation>Schwarz entfernen</translation>
    </message>
    <message>
        <source> RW </source>
        <translation> WE </translation>
    </message>
    <message>
        <source>Remove white</source>
        <translation>Weiß entfernen</translation>
    </message>
    <message>
        <source>Keying range</source>
        <translation>Keying-Bereich</translation>
    </message>
    <message>
        <source>Color range</source>
        <translation>Farbbereich</translation>
    </message>
    <message>
        <source>Red component</source>
        <translation>Rotanteil</translation>
    </message>
    <message>
        <source>Green component</source>
        <translation>Grünanteil</translation>
    </message>
    <message>
        <source>Blue component</source>
        <translation>Blauanteil</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Move slider to set the transparency level for the selected cue.</source>
        <translation>Schieberegler bewegen, um die Transparenz des ausgewählten Cues einzustellen.</translation>
    </message>
    <message>
        <source>Mix copy mode. Selected cue&apos;s pixels&apos; colors are mixed with the pixels&apos; colors in lower layers.</source>
        <translation>Kopiermodus Mischen. Die Pixelfarben des ausgewählten Cues werden mit den Pixelfarben der unteren Ebenen gemischt.</translation>
    </message>
    <message>
        <source>Addition copy mode. Selected cue&apos;s pixels&apos; colors are added to the pixels&apos; colors in lower layers.</source>
        <translation>Kopiermodus Addition. Die Pixelfarben des ausgewählten Cues werden zu den Pixelfarben der unteren Ebenen addiert.</translation>
    </message>
    <message>
        <source>Subtraction copy mode. Selected cue&apos;s pixels&apos; colors are subtracted from the pixels&apos; colors in lower layers.</source>
        <translation>Kopiermodus Subtraktion. Die Pixelfarben des ausgewählten Cues werden von den Pixelfarben der unteren Ebenen subtrahiert.</translation>
    </message>
    <message>
        <source>Multiplication copy mode. Selected cue&apos;s pixels&apos; colors are multiplied with the pixels&apos; colors in lower layers.</source>
        <translation>Kopiermodus Multiplikation. Die Pixelfarben des ausgewählten Cues werden mit den Pixelfarben der unteren Ebenen multipliziert.</translation>
    </message>
    <message>
        <source>Minimum copy mode. Compares pixels from the selected cue with the pixels in the layers below and the pixel with the lowest brightness is taken.</source>
        <translation>Kopiermodus Minimum. Vergleicht die Pixel des ausgewählten Cues mit den Pixeln der darunterliegenden Ebenen und übernimmt jeweils das dunkelste Pixel.</translation>
    </message>
    <message>
        <source>Maximum copy mode. Compares pixels from the selected cue with the pixels in the layers below and the pixel with the highest brightness is taken.</source>
        <translation>Kopiermodus Maximum. Vergleicht die Pixel des ausgewählten Cues mit den Pixeln der darunterliegenden Ebenen und übernimmt jeweils das hellste Pixel.</translation>
    </message>
    <message>
        <source>No masking (default). No removing of any part of the selected visual based either on its brightness or color.</source>
        <translation>Keine Maske (Standard). Kein Teil des ausgewählten Visuals wird aufgrund seiner Helligkeit oder Farbe entfernt.</translation>
    </message>
    <message>
        <source>Luminance reject masking mode. Some pixels in the selected cue will be rejected based on their brightness (luminance keying).</source>
        <translation>Maskenmodus Luminanz ausblenden. Pixel des ausgewählten Cues werden anhand ihrer Helligkeit ausgeblendet (Luminanz-Keying).</translation>
    </message>
    <message>
        <source>Luminance pass masking mode. Some pixels in the selected cue will be passed based on their brightness (luminance keying).</source>
        <translation>Maskenmodus Luminanz durchlassen. Pixel des ausgewählten Cues werden anhand ihrer Helligkeit durchgelassen (Luminanz-Keying).</translation>
    </message>
    <message>
        <source>Chrominance reject mode. Some pixels in the selected cue will be rejected based on their color (chrominance keying).</source>
        <translation>Modus Chrominanz ausblenden. Pixel des ausgewählten Cues werden anhand ihrer Farbe ausgeblendet (Chrominanz-Keying).</translation>
    </message>
    <message>
        <source>Active only when masking is active, changing keying range for the selected cue. Click and drag the color bar to select the center/reference color. Top handles select the width of the color range, lower handles define the slope of the filter.</source>
        <translation>Nur bei aktiver Maske wirksam: ändert den Keying-Bereich des ausgewählten Cues. Farbbalken anklicken und ziehen, um die Mittel-/Referenzfarbe zu wählen. Die oberen Griffe bestimmen die Breite des Farbbereichs, die unteren die Flankensteilheit des Filters.</translation>
    </message>
    <message>
        <source>Click and rotate the knob to control selected cue&apos;s red component.</source>
        <translation>Regler anklicken und drehen, um den Rotanteil des ausgewählten Cues einzustellen.</translation>
    </message>
    <message>
        <source>Click and rotate the knob to control selected cue&apos;s green component.</source>
        <translation>Regler anklicken und drehen, um den Grünanteil des ausgewählten Cues einzustellen.</translation>
    </message>
    <message>
        <source>Click and rotate the knob to control selected cue&apos;s blue component.</source>
        <translation>Regler anklicken und drehen, um den Blauanteil des ausgewählten Cues einzustellen.</translation>
    </message>
    <message>
        <source>Luminance reject black masking mode. Black pixels in the selected cue will be rejected based on their brightness (luminance keying).</source>
        <translation>Maskenmodus Schwarz ausblenden. Schwarze Pixel des ausgewählten Cues werden anhand ihrer Helligkeit ausgeblendet (Luminanz-Keying).</translation>
    </message>
    <message>
        <source>Luminance reject white masking mode. White pixels in the selected cue will be rejected based on their brightness (luminance keying).</source>
        <translation>Maskenmodus Weiß ausblenden. Weiße Pixel des ausgewählten Cues werden anhand ihrer Helligkeit ausgeblendet (Luminanz-Keying).</translation>
    </message>
</context>
<context>
    <name>PerformanceStatusWidget</name>
    <message>
        <source>Real-time frames per second.</source>
        <translation>Bilder pro Sekunde in Echtzeit.</translation>
    </message>
    <message>
        <source>Real-time CPU usage.</source>
        <translation>CPU-Auslastung in Echtzeit.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>Output frequency</source>
        <translation>Ausgabefrequenz</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Hide all tooltips</source>
        <translation>Alle Tooltips ausblenden</translation>
    </message>
    <message>
        <source>MIDI</source>
        <translation>MIDI</translation>
    </message>
    <message>
        <source>MIDI Inputs</source>
        <translation>MIDI-Eingänge</translation>
    </message>
    <message>
        <source>MIDI Channels:</source>
        <translation>MIDI-Kanäle:</translation>
    </message>
    <message>
        <source>MIDI Keyboard Banks:</source>
        <translation>MIDI-Keyboard-Bänke:</translation>
    </message>
    <message>
        <source>Omni (all channels)</source>
        <translation>Omni (alle Kanäle)</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Kanäle:</translation>
    </message>
    <message>
        <source>DMX</source>
        <translation>DMX</translation>
    </message>
    <message>
        <source>Subnet</source>
        <translation>Subnetz</translation>
    </message>
    <message>
        <source>Universe</source>
        <translation>Universe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ProjectsDialog</name>
    <message>
        <source>Select Project</source>
        <translation>Projekt auswählen</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Rename project</source>
        <translation>Projekt umbenennen</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Neuer Name</translation>
    </message>
    <message>
        <source>Delete project</source>
        <translation>Projekt löschen</translation>
    </message>
    <message>
        <source>The open project can not be deleted. Open another project first.</source>
        <translation>Das geöffnete Projekt kann nicht gelöscht werden. Öffnen Sie zuerst ein anderes Projekt.</translation>
    </message>
    <message>
        <source>Delete the project &quot;%1&quot; with all its sequences? This can not be undone.</source>
        <translation>Das Projekt „%1“ mit allen Sequenzen löschen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No specified message.</source>
        <translation>Keine Meldung angegeben.</translation>
    </message>
    <message>
        <source>Component not specified</source>
        <translation>Komponente nicht angegeben</translation>
    </message>
    <message>
        <source>Deck not specified</source>
        <translation>Deck nicht angegeben</translation>
    </message>
    <message>
        <source>Selected media preview. Selected cue preview.</source>
        <translation>Vorschau des ausgewählten Mediums bzw. des ausgewählten Cues.</translation>
    </message>
    <message>
        <source>Preview for the currently active sequence.</source>
        <translation>Vorschau der aktiven Sequenz.</translation>
    </message>
    <message>
        <source>Slider for the currently active sequence.</source>
        <translation>Schieberegler der aktiven Sequenz.</translation>
    </message>
    <message>
        <source>Selected visual preview slider.</source>
        <translation>Schieberegler der Vorschau des ausgewählten Visuals.</translation>
    </message>
    <message>
        <source>Activate sequential mode of playing for sequences in the selected bank.</source>
        <translation>Sequenzielle Wiedergabe der Sequenzen in der ausgewählten Bank aktivieren.</translation>
    </message>
    <message>
        <source>Activate random mode of playing for sequences in the selected bank.</source>
        <translation>Zufällige Wiedergabe der Sequenzen in der ausgewählten Bank aktivieren.</translation>
    </message>
    <message>
        <source>Activate manual mode of playing for sequences in the selected bank.</source>
        <translation>Manuelle Wiedergabe der Sequenzen in der ausgewählten Bank aktivieren.</translation>
    </message>
    <message>
        <source>Selected sequence preview.</source>
        <translation>Vorschau der ausgewählten Sequenz.</translation>
    </message>
    <message>
        <source>Time in the selected sequence as Measure:Beat:Tick</source>
        <translation>Zeit in der ausgewählten Sequenz als Takt:Schlag:Tick</translation>
    </message>
    <message>
        <source>Main output preview. Mix of decks A and B depending on the crossfader slider position.</source>
        <translation>Vorschau der Hauptausgabe. Mischung aus Deck A und B je nach Stellung des Crossfaders.</translation>
    </message>
    <message>
        <source>Deck A and B crossfade slider.</source>
        <translation>Crossfader für Deck A und B.</translation>
    </message>
    <message>
        <source>Display content only from deck A.</source>
        <translation>Nur den Inhalt von Deck A ausgeben.</translation>
    </message>
    <message>
        <source>Display content only from deck B.</source>
        <translation>Nur den Inhalt von Deck B ausgeben.</translation>
    </message>
    <message>
        <source>Change BPM value manually.</source>
        <translation>BPM-Wert manuell ändern.</translation>
    </message>
    <message>
        <source>Set new BPM value by clicking.</source>
        <translation>Neuen BPM-Wert durch Klicken im Takt setzen.</translation>
    </message>
    <message>
        <source>Detect BPM value from the current audio input.</source>
        <translation>BPM-Wert aus dem aktuellen Audioeingang erkennen.</translation>
    </message>
    <message>
        <source>Set BPM value by clicking or moving the slider.</source>
        <translation>BPM-Wert durch Klicken oder Verschieben des Reglers einstellen.</translation>
    </message>
    <message>
        <source>Create new zone. A zone is a minimal rectangular surface covering all selected devices.</source>
        <translation>Neue Zone anlegen. Eine Zone ist die kleinste rechteckige Fläche, die alle ausgewählten Geräte umfasst.</translation>
    </message>
    <message>
        <source>Preview of the selected mapped device.</source>
        <translation>Vorschau des ausgewählten gemappten Geräts.</translation>
    </message>
    <message>
        <source>Mapping canvas. Drag and drop a device from a list of connected devices to map it.</source>
        <translation>Mapping-Leinwand. Ziehen Sie ein Gerät aus der Liste der verbundenen Geräte hierher, um es zu mappen.</translation>
    </message>
    <message>
        <source>Change the test pattern used for mapping.</source>
        <translation>Testmuster für das Mapping ändern.</translation>
    </message>
    <message>
        <source>Map selected device on canvas.</source>
        <translation>Ausgewähltes Gerät auf der Leinwand mappen.</translation>
    </message>
    <message>
        <source>Forget all detected devices.</source>
        <translation>Alle erkannten Geräte vergessen.</translation>
    </message>
    <message>
        <source>Resoulution too small</source>
        <translation>Auflösung zu klein</translation>
    </message>
    <message>
        <source>Display resolution required is 1280x768 or above</source>
        <translation>Erforderlich ist eine Bildschirmauflösung von mindestens 1280x768</translation>
    </message>
    <message>
        <source>Starting application...</source>
        <translation>Anwendung wird gestartet...</translation>
    </message>
    <message>
        <source>Click to select mapped device and activate its preview.</source>
        <translation>Klicken, um das gemappte Gerät auszuwählen und seine Vorschau zu aktivieren.</translation>
    </message>
    <message>
        <source>Click to select zone</source>
        <translation>Klicken, um die Zone auszuwählen</translation>
    </message>
    <message>
        <source>Click to enable/disable layer. Disabled layer is not mixed in the output playback.</source>
        <translation>Klicken, um die Ebene ein-/auszuschalten. Eine ausgeschaltete Ebene wird nicht in die Ausgabe gemischt.</translation>
    </message>
    <message>
        <source>Click to select cue and activate its preview. When selected, use black lines on both ends to stretch or shrink the cue.</source>
        <translation>Klicken, um den Cue auszuwählen und seine Vorschau zu aktivieren. Ist er ausgewählt, lässt er sich an den schwarzen Linien an beiden Enden strecken oder stauchen.</translation>
    </message>
    <message>
        <source>Programming sequence cursor. Indicates the sequence progress.</source>
        <translation>Cursor der Sequenzprogrammierung. Zeigt den Fortschritt der Sequenz.</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>MIDI</source>
        <translation>MIDI</translation>
    </message>
    <message>
        <source>DMX</source>
        <translation>DMX</translation>
    </message>
    <message>
        <source>File with invalid format or folder selected.</source>
        <translation>Datei mit ungültigem Format oder ein Ordner ausgewählt.</translation>
    </message>
    <message>
        <source>No file selected.</source>
        <translation>Keine Datei ausgewählt.</translation>
    </message>
    <message>
        <source>No video selected.</source>
        <translation>Kein Video ausgewählt.</translation>
    </message>
    <message>
        <source>No pattern selected.</source>
        <translation>Kein Muster ausgewählt.</translation>
    </message>
    <message>
        <source>Not enough space for cue duplication.</source>
        <translation>Nicht genug Platz, um den Cue zu duplizieren.</translation>
    </message>
    <message>
        <source>No cue selected.</source>
        <translation>Kein Cue ausgewählt.</translation>
    </message>
    <message>
        <source>Minimum canvas size is 16x16.</source>
        <translation>Die Leinwand muss mindestens 16x16 groß sein.</translation>
    </message>
    <message>
        <source>Maximum canvas size is 1024x1024.</source>
        <translation>Die Leinwand darf höchstens 1024x1024 groß sein.</translation>
    </message>
    <message>
        <source>No selected devices.</source>
        <translation>Keine Geräte ausgewählt.</translation>
    </message>
    <message>
        <source>Only one device at the time should be selected for mapping.</source>
        <translation>Zum Mappen darf nur ein Gerät gleichzeitig ausgewählt sein.</translation>
    </message>
    <message>
        <source>Select only devices to create a zone.</source>
        <translation>Wählen Sie nur Geräte aus, um eine Zone anzulegen.</translation>
    </message>
    <message>
        <source>The device is already mapped in the canvas.</source>
        <translation>Das Gerät ist bereits auf der Leinwand gemappt.</translation>
    </message>
    <message>
        <source>Can not add cue after selected that is in full layer.</source>
        <translation>Nach dem ausgewählten Cue kann kein Cue eingefügt werden, da seine Ebene voll ist.</translation>
    </message>
    <message>
        <source>Only one cue at the time should be selected.</source>
        <translation>Es darf nur ein Cue gleichzeitig ausgewählt sein.</translation>
    </message>
    <message>
        <source>Only one cue at the time can be copied.</source>
        <translation>Es kann nur ein Cue gleichzeitig kopiert werden.</translation>
    </message>
    <message>
        <source>Infinite cues can not be copied.</source>
        <translation>Endlose Cues können nicht kopiert werden.</translation>
    </message>
    <message>
        <source>No free cells.</source>
        <translation>Keine freien Zellen.</translation>
    </message>
    <message>
        <source>Sequence with the same name already exists.</source>
        <translation>Eine Sequenz mit diesem Namen existiert bereits.</translation>
    </message>
    <message>
        <source>Last sequence can not be deleted.</source>
        <translation>Die letzte Sequenz kann nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Project with that name already exists.</source>
        <translation>Ein Projekt mit diesem Namen existiert bereits.</translation>
    </message>
    <message>
        <source>Project could not be created.</source>
        <translation>Das Projekt konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Project could not be duplicated.</source>
        <translation>Das Projekt konnte nicht dupliziert werden.</translation>
    </message>
    <message>
        <source>Project could not be opened: its project file is damaged.</source>
        <translation>Das Projekt konnte nicht geöffnet werden: seine Projektdatei ist beschädigt.</translation>
    </message>
    <message>
        <source>The sequence is full: with this change it could not be saved.</source>
        <translation>Die Sequenz ist voll: mit dieser Änderung könnte sie nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Please enter a name for the new template.</source>
        <translation>Bitte geben Sie einen Namen für die neue Vorlage ein.</translation>
    </message>
    <message>
        <source>Template with the same name already exists, please choose another name.</source>
        <translation>Eine Vorlage mit diesem Namen existiert bereits, bitte wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>Please enter a description for the new template.</source>
        <translation>Bitte geben Sie eine Beschreibung für die neue Vorlage ein.</translation>
    </message>
    <message>
        <source>File name is not allowed.</source>
        <translation>Dieser Dateiname ist nicht zulässig.</translation>
    </message>
    <message>
        <source>Controller template was not found.</source>
        <translation>Die Controller-Vorlage wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Key already taken</source>
        <translation>Taste bereits belegt</translation>
    </message>
    <message>
        <source>Control already taken</source>
        <translation>Bedienelement bereits belegt</translation>
    </message>
    <message>
        <source>Cell</source>
        <translation>Zelle</translation>
    </message>
    <message>
        <source>Deck A Stop</source>
        <translation>Deck A Stopp</translation>
    </message>
    <message>
        <source>Deck A Pause</source>
        <translation>Deck A Pause</translation>
    </message>
    <message>
        <source>Deck A Play</source>
        <translation>Deck A Wiedergabe</translation>
    </message>
    <message>
        <source>Deck A Play to the last frame</source>
        <translation>Deck A bis zum letzten Bild abspielen</translation>
    </message>
    <message>
        <source>Deck A Loop</source>
        <translation>Deck A Schleife</translation>
    </message>
    <message>
        <source>Deck A Manual Mode</source>
        <translation>Deck A manueller Modus</translation>
    </message>
    <message>
        <source>Deck A Sequential Mode</source>
        <translation>Deck A sequenzieller Modus</translation>
    </message>
    <message>
        <source>Deck A Random Mode</source>
        <translation>Deck A Zufallsmodus</translation>
    </message>
    <message>
        <source>Deck B Stop</source>
        <translation>Deck B Stopp</translation>
    </message>
    <message>
        <source>Deck B Pause</source>
        <translation>Deck B Pause</translation>
    </message>
    <message>
        <source>Deck B Play</source>
        <translation>Deck B Wiedergabe</translation>
    </message>
    <message>
        <source>Deck B Play to the last frame</source>
        <translation>Deck B bis zum letzten Bild abspielen</translation>
    </message>
    <message>
        <source>Deck B Loop</source>
        <translation>Deck B Schleife</translation>
    </message>
    <message>
        <source>Deck B Manual Mode</source>
        <translation>Deck B manueller Modus</translation>
    </message>
    <message>
        <source>Deck B Sequential Mode</source>
        <translation>Deck B sequenzieller Modus</translation>
    </message>
    <message>
        <source>Deck B Random Mode</source>
        <translation>Deck B Zufallsmodus</translation>
    </message>
    <message>
        <source>Brightness-Contrast Reset</source>
        <translation>Helligkeit/Kontrast zurücksetzen</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Einfrieren</translation>
    </message>
    <message>
        <source>Blackout</source>
        <translation>Blackout</translation>
    </message>
    <message>
        <source>Strobe On/Off</source>
        <translation>Stroboskop ein/aus</translation>
    </message>
    <message>
        <source>Strobe Reset</source>
        <translation>Stroboskop zurücksetzen</translation>
    </message>
    <message>
        <source>Strobe BPM</source>
        <translation>Stroboskop-BPM</translation>
    </message>
    <message>
        <source>Effect Enable</source>
        <translation>Effekt aktivieren</translation>
    </message>
    <message>
        <source>Previous Effect</source>
        <translation>Vorheriger Effekt</translation>
    </message>
    <message>
        <source>Next Effect</source>
        <translation>Nächster Effekt</translation>
    </message>
    <message>
        <source>Reset Effects</source>
        <translation>Effekte zurücksetzen</translation>
    </message>
    <message>
        <source>Parameter 1</source>
        <translation>Parameter 1</translation>
    </message>
    <message>
        <source>Parameter 1 Reset</source>
        <translation>Parameter 1 zurücksetzen</translation>
    </message>
    <message>
        <source>Parameter 2</source>
        <translation>Parameter 2</translation>
    </message>
    <message>
        <source>Parameter 2 Reset</source>
        <translation>Parameter 2 zurücksetzen</translation>
    </message>
    <message>
        <source>Parameter 3</source>
        <translation>Parameter 3</translation>
    </message>
    <message>
        <source>Parameter 3 Reset</source>
        <translation>Parameter 3 zurücksetzen</translation>
    </message>
    <message>
        <source>Full Deck A</source>
        <translation>Nur Deck A</translation>
    </message>
    <message>
        <source>Full Deck B</source>
        <translation>Nur Deck B</translation>
    </message>
    <message>
        <source>Crossfader</source>
        <translation>Crossfader</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>BPM Tap</source>
        <translation>BPM tippen</translation>
    </message>
    <message>
        <source>BMP Beat Detection</source>
        <translation>BPM-Beaterkennung</translation>
    </message>
    <message>
        <source>Deck A Tabs</source>
        <translation>Deck A Reiter</translation>
    </message>
    <message>
        <source>Deck A previous</source>
        <translation>Deck A zurück</translation>
    </message>
    <message>
        <source>Deck A next</source>
        <translation>Deck A weiter</translation>
    </message>
    <message>
        <source>Deck B Tabs</source>
        <translation>Deck B Reiter</translation>
    </message>
    <message>
        <source>Deck B previous</source>
        <translation>Deck B zurück</translation>
    </message>
    <message>
        <source>Deck B next</source>
        <translation>Deck B weiter</translation>
    </message>
    <message>
        <source>Deck A set</source>
        <translation>Deck A setzen</translation>
    </message>
    <message>
        <source>Deck B set</source>
        <translation>Deck B setzen</translation>
    </message>
    <message>
        <source>Deck A activate</source>
        <translation>Deck A aktivieren</translation>
    </message>
    <message>
        <source>Deck B activate</source>
        <translation>Deck B aktivieren</translation>
    </message>
    <message>
        <source>Deck A</source>
        <translation>Deck A</translation>
    </message>
    <message>
        <source>Deck B</source>
        <translation>Deck B</translation>
    </message>
</context>
<context>
    <name>QuillamapInterface</name>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>There is no empty layer left for the visual.</source>
        <translation>Es ist keine leere Ebene mehr für das Visual frei.</translation>
    </message>
    <message>
        <source>No layer has room for the visual at the cursor position.</source>
        <translation>Keine Ebene hat an der Cursorposition Platz für das Visual.</translation>
    </message>
</context>
<context>
    <name>SequenceMenu</name>
    <message>
        <source>1 cell/beat</source>
        <translation>1 Zelle/Beat</translation>
    </message>
    <message>
        <source>2 cells/beat</source>
        <translation>2 Zellen/Beat</translation>
    </message>
    <message>
        <source>4 cells/beat</source>
        <translation>4 Zellen/Beat</translation>
    </message>
    <message>
        <source>8 cells/beat</source>
        <translation>8 Zellen/Beat</translation>
    </message>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>Do you really want to delete this sequence?</source>
        <translation>Möchten Sie diese Sequenz wirklich löschen?</translation>
    </message>
    <message>
        <source>Select a sequence from the list of saved sequences.</source>
        <translation>Sequenz aus der Liste der gespeicherten Sequenzen auswählen.</translation>
    </message>
    <message>
        <source>Add new sequence.</source>
        <translation>Neue Sequenz hinzufügen.</translation>
    </message>
    <message>
        <source>Remove the active sequence from the list.</source>
        <translation>Aktive Sequenz aus der Liste entfernen.</translation>
    </message>
    <message>
        <source>Rename the active sequence.</source>
        <translation>Aktive Sequenz umbenennen.</translation>
    </message>
    <message>
        <source>Select the resolution for the sequence grid in beats.</source>
        <translation>Auflösung des Sequenzrasters in Beats wählen.</translation>
    </message>
    <message>
        <source>Duplicate selected cue.</source>
        <translation>Ausgewählten Cue duplizieren.</translation>
    </message>
</context>
<context>
    <name>SplitDeviceDialog</name>
    <message>
        <source>Split device</source>
        <translation>Gerät teilen</translation>
    </message>
    <message>
        <source>Split position:</source>
        <translation>Teilungsposition:</translation>
    </message>
</context>
<context>
    <name>TopToolbar</name>
    <message>
        <source>Canvas size</source>
        <translation>Leinwandgröße</translation>
    </message>
    <message>
        <source>The canvas width and height must be numbers greater than 0.</source>
        <translation>Breite und Höhe der Leinwand müssen Zahlen größer als 0 sein.</translation>
    </message>
    <message>
        <source>Switch to LED mapping mode.</source>
        <translation>In den LED-Mapping-Modus wechseln.</translation>
    </message>
    <message>
        <source>Switch to programming mode.</source>
        <translation>In den Programmiermodus wechseln.</translation>
    </message>
    <message>
        <source>Switch to performance mode.</source>
        <translation>In den Performance-Modus wechseln.</translation>
    </message>
    <message>
        <source>Remove left vertical pane (browser and preview).</source>
        <translation>Linke senkrechte Leiste (Browser und Vorschau) ausblenden.</translation>
    </message>
    <message>
        <source>Toggle latch mode. When inactive, sequence is played only while the mapped key is kept pressed. </source>
        <translation>Latch-Modus umschalten. Ist er aus, wird die Sequenz nur gespielt, solange die zugeordnete Taste gedrückt bleibt. </translation>
    </message>
    <message>
        <source>Lock the currently active mode. No changes and editing possible when locked.</source>
        <translation>Aktiven Modus sperren. Im gesperrten Zustand sind keine Änderungen möglich.</translation>
    </message>
    <message>
        <source>Enable/disable sequence editing.</source>
        <translation>Bearbeiten der Sequenz ein-/ausschalten.</translation>
    </message>
    <message>
        <source>Activate/deactivate keyboard mapping. Alphanumeric keys and their combinations with Alt and Ctrl keys are allowed.</source>
        <translation>Tastaturzuordnung ein-/ausschalten. Erlaubt sind alphanumerische Tasten und ihre Kombinationen mit Alt und Strg.</translation>
    </message>
    <message>
        <source>Activate/deactivate MIDI mapping.</source>
        <translation>MIDI-Zuordnung ein-/ausschalten.</translation>
    </message>
    <message>
        <source>Activate/deactivate DMX mapping.</source>
        <translation>DMX-Zuordnung ein-/ausschalten.</translation>
    </message>
    <message>
        <source>Activate/deactivate shared deck mapping.</source>
        <translation>Gemeinsame Deck-Zuordnung ein-/ausschalten.</translation>
    </message>
    <message>
        <source>Activate/deactivate OSC mapping.</source>
        <translation>OSC-Zuordnung ein-/ausschalten.</translation>
    </message>
    <message>
        <source>Switch to previous mode.</source>
        <translation>Zum vorherigen Modus wechseln.</translation>
    </message>
    <message>
        <source>Switch to next mode.</source>
        <translation>Zum nächsten Modus wechseln.</translation>
    </message>
    <message>
        <source>Snap to grid.</source>
        <translation>Am Raster ausrichten.</translation>
    </message>
    <message>
        <source>Show/hide grid.</source>
        <translation>Raster ein-/ausblenden.</translation>
    </message>
    <message>
        <source>Change the canvas size.</source>
        <translation>Größe der Leinwand ändern.</translation>
    </message>
    <message>
        <source>Crop canvas to selected devices or to all mapped devices if no device is selected.</source>
        <translation>Leinwand auf die ausgewählten Geräte zuschneiden, oder auf alle gemappten Geräte, wenn keines ausgewählt ist.</translation>
    </message>
    <message>
        <source>Solid color output. All mapped devices will display solid color.</source>
        <translation>Einfarbige Ausgabe. Alle gemappten Geräte zeigen eine einheitliche Farbe.</translation>
    </message>
    <message>
        <source>No output. No picture will be sent to mapped devices.</source>
        <translation>Keine Ausgabe. An die gemappten Geräte wird kein Bild gesendet.</translation>
    </message>
    <message>
        <source>Flashing output. Mapped devices will blink.</source>
        <translation>Blinkende Ausgabe. Die gemappten Geräte blinken.</translation>
    </message>
    <message>
        <source>Click to zoom in the canvas.</source>
        <translation>Klicken, um die Leinwand zu vergrößern.</translation>
    </message>
    <message>
        <source>Click to zoom out the canvas.</source>
        <translation>Klicken, um die Leinwand zu verkleinern.</translation>
    </message>
</context>
<context>
    <name>TrellForceLEDGroup</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>  LED Group</source>
        <translation>  LED-Gruppe</translation>
    </message>
    <message>
        <source>  Protocol:</source>
        <translation>  Protokoll:</translation>
    </message>
</context>
<context>
    <name>TrellForceLEDGroupWidget</name>
    <message>
        <source>LED Group </source>
        <translation>LED-Gruppe </translation>
    </message>
</context>
<context>
    <name>TrellForceLEDOutput</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>LED Strip</source>
        <translation>LED-Streifen</translation>
    </message>
    <message>
        <source> LEDs</source>
        <translation> LEDs</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
</context>
<context>
    <name>TrellForceLEDOutputWidget</name>
    <message>
        <source>LED Strip </source>
        <translation>LED-Streifen </translation>
    </message>
    <message>
        <source>Short-circuit: %1
Total dropped frame: %2</source>
        <translation>Kurzschluss: %1
Verworfene Frames insgesamt: %2</translation>
    </message>
</context>
<context>
    <name>TrellForceNodeDevicesVisibilitySelector</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>TrellForceNodeDevicesVisibilitySelectorDropDown</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Show All</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Show None</source>
        <translation>Keine anzeigen</translation>
    </message>
</context>
<context>
    <name>TrellNetDevicesSearchField</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>TrellNetDevicesSearchFieldDropDown</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Show Trell Force devices</source>
        <translation>Trell-Force-Geräte anzeigen</translation>
    </message>
    <message>
        <source>Show standalone devices</source>
        <translation>Eigenständige Geräte anzeigen</translation>
    </message>
</context>
<context>
    <name>TrellNetStatusWidget</name>
    <message>
        <source>All detected Trell-Net devices are working</source>
        <translation>Alle erkannten Trell-Net-Geräte arbeiten</translation>
    </message>
    <message>
        <source>Trell-Net devices are not detected on network</source>
        <translation>Im Netzwerk wurden keine Trell-Net-Geräte erkannt</translation>
    </message>
    <message>
        <source>Connection to some Trell-Net devices is lost</source>
        <translation>Die Verbindung zu einigen Trell-Net-Geräten ist unterbrochen</translation>
    </message>
    <message>
        <source>Another Trell-Net server is 
currently active on network</source>
        <translation>Ein anderer Trell-Net-Server ist
im Netzwerk aktiv</translation>
    </message>
    <message>
        <source>Status of devices</source>
        <translation>Gerätestatus</translation>
    </message>
    <message>
        <source>TrellNet devices status indicator. Red: No Trell-Net devices detected. Yellow: Trell-Net devices are missing or another server is detected on network. Green: All Trell-Net devices are detected.</source>
        <translation>Statusanzeige der Trell-Net-Geräte. Rot: keine Trell-Net-Geräte erkannt. Gelb: Trell-Net-Geräte fehlen oder ein anderer Server ist im Netzwerk aktiv. Grün: alle Trell-Net-Geräte erkannt.</translation>
    </message>
    <message>
        <source>MIDI/DMX activity indicator.</source>
        <translation>Aktivitätsanzeige für MIDI/DMX.</translation>
    </message>
</context>
<context>
    <name>VideoControls</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play once</source>
        <translation>Einmal abspielen</translation>
    </message>
    <message>
        <source>Pause at end</source>
        <translation>Am Ende anhalten</translation>
    </message>
    <message>
        <source>Play in loop</source>
        <translation>In Schleife abspielen</translation>
    </message>
    <message>
        <source>Stop playing selected visual or sequence.</source>
        <translation>Wiedergabe des ausgewählten Visuals bzw. der Sequenz stoppen.</translation>
    </message>
    <message>
        <source>Pause the selected visual or sequence.</source>
        <translation>Ausgewähltes Visual bzw. Sequenz anhalten.</translation>
    </message>
    <message>
        <source>Play the selected visual or sequence forward once.</source>
        <translation>Ausgewähltes Visual bzw. Sequenz einmal vorwärts abspielen.</translation>
    </message>
    <message>
        <source>Play the selected visual or sequence forward once and freeze the last frame.</source>
        <translation>Ausgewähltes Visual bzw. Sequenz einmal vorwärts abspielen und auf dem letzten Bild stehen bleiben.</translation>
    </message>
    <message>
        <source>Play the selected visual or sequence in the loop.</source>
        <translation>Ausgewähltes Visual bzw. Sequenz in einer Schleife abspielen.</translation>
    </message>
</context>
<context>
    <name>Visual</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Play mode</source>
        <translation>Wiedergabemodus</translation>
    </message>
    <message>
        <source>Play forward</source>
        <translation>Vorwärts abspielen</translation>
    </message>
    <message>
        <source>Play backward</source>
        <translation>Rückwärts abspielen</translation>
    </message>
    <message>
        <source>Play ping pong</source>
        <translation>Ping-Pong abspielen</translation>
    </message>
    <message>
        <source>Number of times</source>
        <translation>Anzahl Durchläufe</translation>
    </message>
    <message>
        <source>Select zone</source>
        <translation>Zone auswählen</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Text for pattern</source>
        <translation>Text für das Muster</translation>
    </message>
    <message>
        <source>Lumivane</source>
        <translation>Lumivane</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Rotation in degrees</source>
        <translation>Drehung in Grad</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>Rotation button</source>
        <translation>Drehregler</translation>
    </message>
    <message>
        <source>Select used shape</source>
        <translation>Verwendete Form auswählen</translation>
    </message>
    <message>
        <source>Colors used in pattern</source>
        <translation>Im Muster verwendete Farben</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Color settings</source>
        <translation>Farbeinstellungen</translation>
    </message>
    <message>
        <source>Fill Sequence</source>
        <translation>Sequenz füllen</translation>
    </message>
    <message>
        <source>Play the selected cue forward.</source>
        <translation>Ausgewählten Cue vorwärts abspielen.</translation>
    </message>
    <message>
        <source>Play the selected cue backwards.</source>
        <translation>Ausgewählten Cue rückwärts abspielen.</translation>
    </message>
    <message>
        <source>Play the selected cue forward and backwards (ping-pong).</source>
        <translation>Ausgewählten Cue abwechselnd vorwärts und rückwärts abspielen (Ping-Pong).</translation>
    </message>
    <message>
        <source>Select the number of plays for the selected visual.</source>
        <translation>Anzahl der Durchläufe für das ausgewählte Visual wählen.</translation>
    </message>
    <message>
        <source>Choose the zone for the selected visual.</source>
        <translation>Zone für das ausgewählte Visual wählen.</translation>
    </message>
    <message>
        <source>Click to enter text to be displayed in selected cue.</source>
        <translation>Klicken, um den im ausgewählten Cue angezeigten Text einzugeben.</translation>
    </message>
    <message>
        <source>Click to select font for the entered text.</source>
        <translation>Klicken, um die Schrift für den eingegebenen Text zu wählen.</translation>
    </message>
    <message>
        <source>Click to enter rotation angle in degrees for the selected cue.</source>
        <translation>Klicken, um den Drehwinkel des ausgewählten Cues in Grad einzugeben.</translation>
    </message>
    <message>
        <source>Rotate the knob to set the rotation angle in degrees for the selected cue.</source>
        <translation>Regler drehen, um den Drehwinkel des ausgewählten Cues in Grad einzustellen.</translation>
    </message>
    <message>
        <source>Click to choose a shape to be displayed in the selected cue.</source>
        <translation>Klicken, um die im ausgewählten Cue angezeigte Form zu wählen.</translation>
    </message>
</context>
<context>
    <name>VisualActions</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Add at cursor position</source>
        <translation>An der Cursorposition einfügen</translation>
    </message>
    <message>
        <source>Add after selected</source>
        <translation>Nach dem ausgewählten einfügen</translation>
    </message>
    <message>
        <source>Fill entire first empty layer</source>
        <translation>Erste leere Ebene ganz füllen</translation>
    </message>
</context>
<context>
    <name>VisualActionsWidget</name>
    <message>
        <source>Click to add selected visual at the cursor position in the first available layer.</source>
        <translation>Klicken, um das ausgewählte Visual an der Cursorposition in die erste freie Ebene einzufügen.</translation>
    </message>
    <message>
        <source>Click to add selected visual after the selected cue in the sequence grid.</source>
        <translation>Klicken, um das ausgewählte Visual im Sequenzraster nach dem ausgewählten Cue einzufügen.</translation>
    </message>
    <message>
        <source>Click to add selected visual to be repeated in the first empty layer.</source>
        <translation>Klicken, um das ausgewählte Visual wiederholt in die erste leere Ebene einzufügen.</translation>
    </message>
</context>
<context>
    <name>VisualColorsItem</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Color Lbl</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Color #%1</source>
        <translation>Farbe %1</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Farbe auswählen</translation>
    </message>
    <message>
        <source>Click to choose a color to be used in the selected cue.</source>
        <translation>Klicken, um eine Farbe für den ausgewählten Cue zu wählen.</translation>
    </message>
</context>
<context>
    <name>ZoneListItemWidget</name>
    <message>
        <source>Click to select/deselect zone.</source>
        <translation>Klicken, um die Zone aus- oder abzuwählen.</translation>
    </message>
    <message>
        <source>Double click to edit zone name.</source>
        <translation>Doppelklicken, um den Zonennamen zu bearbeiten.</translation>
    </message>
    <message>
        <source>Click to show/hide zone.</source>
        <translation>Klicken, um die Zone ein- oder auszublenden.</translation>
    </message>
    <message>
        <source>Click to delete zone.</source>
        <translation>Klicken, um die Zone zu löschen.</translation>
    </message>
</context>
<context>
    <name>aboutDialog</name>
    <message>
        <source>About Lumivane</source>
        <translation>Über Lumivane</translation>
    </message>
    <message>
        <source>Zandrel Lumivane

Version 1.2

Copyright Zandrel. All rights reserved. Provided as it is, without warranty of any kind.

Thanks to everyone who lit stages and facades with it.

Built with Qt, Boost, TinyXML, TinyXML-2, AngelScript, cairo, pixman, KISS FFT, QuaZip, FFmpeg and ALSA.</source>
        <translation>Zandrel Lumivane

Version 1.2

Copyright Zandrel. Alle Rechte vorbehalten. Bereitgestellt wie besehen, ohne jegliche Gewährleistung.

Dank an alle, die damit Bühnen und Fassaden zum Leuchten gebracht haben.

Erstellt mit Qt, Boost, TinyXML, TinyXML-2, AngelScript, cairo, pixman, KISS FFT, QuaZip, FFmpeg und ALSA.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>bankMapping</name>
    <message>
        <source>bankMapping</source>
        <translation>Bank-Zuordnung</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>11</source>
        <translation>11</translation>
    </message>
    <message>
        <source>12</source>
        <translation>12</translation>
    </message>
    <message>
        <source>13</source>
        <translation>13</translation>
    </message>
    <message>
        <source>14</source>
        <translation>14</translation>
    </message>
    <message>
        <source>15</source>
        <translation>15</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
</context>
<context>
    <name>colorPicker</name>
    <message>
        <source>Select stroboscope color</source>
        <translation>Stroboskopfarbe auswählen</translation>
    </message>
</context>
<context>
    <name>controlMappingOverlay</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>deckBanks</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source> 1</source>
        <translation> 1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>11</source>
        <translation>11</translation>
    </message>
    <message>
        <source>12</source>
        <translation>12</translation>
    </message>
    <message>
        <source>13</source>
        <translation>13</translation>
    </message>
    <message>
        <source>14</source>
        <translation>14</translation>
    </message>
    <message>
        <source>15</source>
        <translation>15</translation>
    </message>
    <message>
        <source>16</source>
        <translation>16</translation>
    </message>
</context>
<context>
    <name>editKeyMappingTemplateDialog</name>
    <message>
        <source>Edit Mapping Template</source>
        <translation>Zuordnungsvorlage bearbeiten</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>editMappingsDialog</name>
    <message>
        <source>Edit Mappings</source>
        <translation>Zuordnungen bearbeiten</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Bearbeiten...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>effectListUI</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>Schaltfläche</translation>
    </message>
    <message>
        <source>Selected effect</source>
        <translation>Ausgewählter Effekt</translation>
    </message>
    <message>
        <source>Color Distortion</source>
        <translation>Farbverzerrung</translation>
    </message>
    <message>
        <source>Previous effect</source>
        <translation>Vorheriger Effekt</translation>
    </message>
    <message>
        <source>Browse effects</source>
        <translation>Effekte durchsuchen</translation>
    </message>
    <message>
        <source>Next effect</source>
        <translation>Nächster Effekt</translation>
    </message>
</context>
<context>
    <name>effectUI</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Parameter 1</source>
        <translation>Parameter 1</translation>
    </message>
    <message>
        <source>Parameter 2</source>
        <translation>Parameter 2</translation>
    </message>
    <message>
        <source>Parameter 3</source>
        <translation>Parameter 3</translation>
    </message>
    <message>
        <source>Parameter 4</source>
        <translation>Parameter 4</translation>
    </message>
</context>
<context>
    <name>loadKeyMappingTemplateDialog</name>
    <message>
        <source>Choose Mapping Template</source>
        <translation>Zuordnungsvorlage wählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Reset...</source>
        <translation>Zurücksetzen...</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importieren...</translation>
    </message>
    <message>
        <source>Select a mapping template</source>
        <translation>Wählen Sie eine Zuordnungsvorlage</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
</context>
<context>
    <name>menu</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Select sequence</source>
        <translation>Sequenz auswählen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>New sequence</source>
        <translation>Neue Sequenz</translation>
    </message>
    <message>
        <source>Delete sequence</source>
        <translation>Sequenz löschen</translation>
    </message>
    <message>
        <source>Rename sequence</source>
        <translation>Sequenz umbenennen</translation>
    </message>
    <message>
        <source>Duplicate sequence</source>
        <translation>Sequenz duplizieren</translation>
    </message>
    <message>
        <source>Sequence resolution</source>
        <translation>Sequenzauflösung</translation>
    </message>
</context>
<context>
    <name>micControl</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Audio input volume</source>
        <translation>Lautstärke des Audioeingangs</translation>
    </message>
</context>
<context>
    <name>performanceStatus</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>CPU load</source>
        <translation>CPU-Last</translation>
    </message>
    <message>
        <source>40%</source>
        <translation>40%</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message>
        <source>40</source>
        <translation>40</translation>
    </message>
</context>
<context>
    <name>pfSequence</name>
    <message>
        <source>Edit sequence</source>
        <translation>Sequenz bearbeiten</translation>
    </message>
</context>
<context>
    <name>pfSequenceGrid</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
</context>
<context>
    <name>projectsDialog</name>
    <message>
        <source>Select Project</source>
        <translation>Projekt auswählen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>rotateDialog</name>
    <message>
        <source>Rotate By</source>
        <translation>Drehen um</translation>
    </message>
    <message>
        <source>Rotate By:</source>
        <translation>Drehen um:</translation>
    </message>
</context>
<context>
    <name>saveKeyMappingTemplateDialog</name>
    <message>
        <source>Save Mapping Template</source>
        <translation>Zuordnungsvorlage speichern</translation>
    </message>
    <message>
        <source>Create a new template</source>
        <translation>Neue Vorlage anlegen</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Update an existing template</source>
        <translation>Bestehende Vorlage aktualisieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>trellStatus</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>TRELL-NET</source>
        <translation>TRELL-NET</translation>
    </message>
    <message>
        <source>MIDI/DMX</source>
        <translation>MIDI/DMX</translation>
    </message>
    <message>
        <source>Status of devices</source>
        <translation>Gerätestatus</translation>
    </message>
    <message>
        <source>MIDI active</source>
        <translation>MIDI aktiv</translation>
    </message>
</context>
<context>
    <name>zoneItem</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Double click to edit</source>
        <translation>Zum Bearbeiten doppelklicken</translation>
    </message>
    <message>
        <source>Show/hide zone</source>
        <translation>Zone ein-/ausblenden</translation>
    </message>
    <message>
        <source>Delete zone</source>
        <translation>Zone löschen</translation>
    </message>
</context>
</TS>
