<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sr" sourcelanguage="en">
<context>
    <name>BankControlMapping</name>
    <message>
        <source>Next bank</source>
        <translation>Sledeća banka</translation>
    </message>
    <message>
        <source>Previous bank</source>
        <translation>Prethodna banka</translation>
    </message>
</context>
<context>
    <name>ControlMappingOverlay</name>
    <message>
        <source>Keyboard mapping...</source>
        <translation>Mapiranje tastature...</translation>
    </message>
    <message>
        <source>MIDI mapping...</source>
        <translation>MIDI mapiranje...</translation>
    </message>
    <message>
        <source>DMX mapping...</source>
        <translation>DMX mapiranje...</translation>
    </message>
    <message>
        <source>Clear mapping</source>
        <translation>Obriši mapiranje</translation>
    </message>
</context>
<context>
    <name>DMXMappingDialog</name>
    <message>
        <source>DMX Mapping</source>
        <translation>DMX mapiranje</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Nauči</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Obriši</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>U redu</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Otkaži</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Primeni</translation>
    </message>
</context>
<context>
    <name>DeviceProperties</name>
    <message>
        <source>Device Properties </source>
        <translation>Svojstva uređaja </translation>
    </message>
    <message>
        <source>Mapping Properties </source>
        <translation>Svojstva mapiranja </translation>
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
        <translation>Zona</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Uređaj</translation>
    </message>
</context>
<context>
    <name>DevicesView</name>
    <message>
        <source>Remove</source>
        <translation>Ukloni</translation>
    </message>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove 
 device(s) from the list?</source>
        <translation>Da li ste sigurni da želite da uklonite
uređaj(e) sa liste?</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>Canvas Size</source>
        <translation>Veličina platna</translation>
    </message>
    <message>
        <source>Change Canvas Size</source>
        <translation>Promena veličine platna</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Širina</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Visina</translation>
    </message>
</context>
<context>
    <name>DmxMappingDialog</name>
    <message>
        <source>Please press a control on your DMX controller or</source>
        <translation>Pritisnite kontrolu na svom DMX kontroleru ili</translation>
    </message>
    <message>
        <source>Press ESC to abort</source>
        <translation>Pritisnite ESC za prekid</translation>
    </message>
    <message>
        <source>Control already taken</source>
        <translation>Kontrola je već zauzeta</translation>
    </message>
    <message>
        <source>Channel can only be between 1 and 512</source>
        <translation>Kanal može biti samo između 1 i 512</translation>
    </message>
</context>
<context>
    <name>EffectControlPanel</name>
    <message>
        <source>Change value of the parameter.</source>
        <translation>Promenite vrednost parametra.</translation>
    </message>
    <message>
        <source>Reset parameter to default value.</source>
        <translation>Vratite parametar na podrazumevanu vrednost.</translation>
    </message>
    <message>
        <source>Change brightness value.</source>
        <translation>Promenite osvetljenost.</translation>
    </message>
    <message>
        <source>Change contrast value.</source>
        <translation>Promenite kontrast.</translation>
    </message>
    <message>
        <source>Activate/deactivate freeze output video.</source>
        <translation>Uključite/isključite zamrzavanje izlaznog videa.</translation>
    </message>
    <message>
        <source>Activate/deactivate blackout output video.</source>
        <translation>Uključite/isključite zatamnjenje izlaznog videa.</translation>
    </message>
    <message>
        <source>Activate/deactivate stroboscope effect.</source>
        <translation>Uključite/isključite efekat stroboskopa.</translation>
    </message>
    <message>
        <source>Activate/deactivate effect from the list.</source>
        <translation>Uključite/isključite efekat sa liste.</translation>
    </message>
    <message>
        <source>Change stroboscope effect speed.</source>
        <translation>Promenite brzinu efekta stroboskopa.</translation>
    </message>
    <message>
        <source>Change stroboscope effect color.</source>
        <translation>Promenite boju efekta stroboskopa.</translation>
    </message>
    <message>
        <source>Reset stroboscope effect to default values.</source>
        <translation>Vratite efekat stroboskopa na podrazumevane vrednosti.</translation>
    </message>
    <message>
        <source>Reset effect form list to default values.</source>
        <translation>Vratite efekat sa liste na podrazumevane vrednosti.</translation>
    </message>
    <message>
        <source>Reset brightness/contrast effects to default values.</source>
        <translation>Vratite osvetljenost i kontrast na podrazumevane vrednosti.</translation>
    </message>
</context>
<context>
    <name>EffectListWidget</name>
    <message>
        <source>No effect</source>
        <translation>Bez efekta</translation>
    </message>
    <message>
        <source>No Effects</source>
        <translation>Nema efekata</translation>
    </message>
    <message>
        <source>Click to move up in the list of available effects.</source>
        <translation>Kliknite za pomeranje naviše u listi dostupnih efekata.</translation>
    </message>
    <message>
        <source>Click to browse the list of available effects.</source>
        <translation>Kliknite za pregled liste dostupnih efekata.</translation>
    </message>
    <message>
        <source>Click to move down in the list of available effects.</source>
        <translation>Kliknite za pomeranje naniže u listi dostupnih efekata.</translation>
    </message>
    <message>
        <source>RGBControl</source>
        <translation>RGB kontrola</translation>
    </message>
    <message>
        <source>Brightness Contrast</source>
        <translation>Osvetljenost i kontrast</translation>
    </message>
    <message>
        <source>RGBControl Inverse</source>
        <translation>RGB kontrola inverzna</translation>
    </message>
    <message>
        <source>Brightness Contrast Inverse</source>
        <translation>Osvetljenost i kontrast inverzno</translation>
    </message>
    <message>
        <source>Stroboscope</source>
        <translation>Stroboskop</translation>
    </message>
    <message>
        <source>Triangle Kaleido</source>
        <translation>Trougaoni kaleidoskop</translation>
    </message>
    <message>
        <source>Cyclic Triangle Kaleido</source>
        <translation>Trougaoni kaleidoskop ciklični</translation>
    </message>
    <message>
        <source>Square Kaleido</source>
        <translation>Kvadratni kaleidoskop</translation>
    </message>
    <message>
        <source>Square Kaleido Cyclic</source>
        <translation>Kvadratni kaleidoskop ciklični</translation>
    </message>
    <message>
        <source>Hexagon Kaleido</source>
        <translation>Šestougaoni kaleidoskop</translation>
    </message>
    <message>
        <source>Hexagon Kaleido Cyclic</source>
        <translation>Šestougaoni kaleidoskop ciklični</translation>
    </message>
    <message>
        <source>Lozenge Kaleido</source>
        <translation>Rombni kaleidoskop</translation>
    </message>
    <message>
        <source>Lozenge Kaleido Cyclic</source>
        <translation>Rombni kaleidoskop ciklični</translation>
    </message>
    <message>
        <source>AsciiArt1</source>
        <translation>ASCII umetnost 1</translation>
    </message>
    <message>
        <source>AsciiArt2</source>
        <translation>ASCII umetnost 2</translation>
    </message>
    <message>
        <source>Cube3D</source>
        <translation>3D kocka</translation>
    </message>
    <message>
        <source>Cube3DConstant</source>
        <translation>3D kocka ravnomerna</translation>
    </message>
    <message>
        <source>RGB Cycling Slow</source>
        <translation>RGB ciklus spori</translation>
    </message>
    <message>
        <source>RGB Cycling Fast</source>
        <translation>RGB ciklus brzi</translation>
    </message>
    <message>
        <source>MotionBlur</source>
        <translation>Zamućenje pokreta</translation>
    </message>
    <message>
        <source>Solarize</source>
        <translation>Solarizacija</translation>
    </message>
    <message>
        <source>Solarize Smooth</source>
        <translation>Solarizacija meka</translation>
    </message>
    <message>
        <source>Inverse Solarize</source>
        <translation>Inverzna solarizacija</translation>
    </message>
    <message>
        <source>Inverse Solarize Smooth</source>
        <translation>Inverzna solarizacija meka</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterizacija</translation>
    </message>
    <message>
        <source>Posterize Smooth</source>
        <translation>Posterizacija meka</translation>
    </message>
    <message>
        <source>Saturate Quantize</source>
        <translation>Kvantizacija zasićenja</translation>
    </message>
    <message>
        <source>Saturate Quantize Smooth</source>
        <translation>Kvantizacija zasićenja meka</translation>
    </message>
    <message>
        <source>Posterize Hue</source>
        <translation>Posterizacija nijanse</translation>
    </message>
    <message>
        <source>Posterize Hue Smooth</source>
        <translation>Posterizacija nijanse meka</translation>
    </message>
    <message>
        <source>Vivra Special FX</source>
        <translation>Vivra specijalni efekat</translation>
    </message>
    <message>
        <source>Vivra Special FX Smooth</source>
        <translation>Vivra specijalni efekat meki</translation>
    </message>
    <message>
        <source>OldMovieClean</source>
        <translation>Stari film čist</translation>
    </message>
    <message>
        <source>OldMovieDirty</source>
        <translation>Stari film prljav</translation>
    </message>
    <message>
        <source>Brightness Contrast XT</source>
        <translation>Osvetljenost i kontrast XT</translation>
    </message>
    <message>
        <source>CONTRAST_BRIGHTNESS old</source>
        <translation>Kontrast i osvetljenost (staro)</translation>
    </message>
    <message>
        <source>Contrast_Bright_Invert old</source>
        <translation>Kontrast i osvetljenost inverzno (staro)</translation>
    </message>
    <message>
        <source>Contrast Brightness XT Inverse</source>
        <translation>Kontrast i osvetljenost XT inverzno</translation>
    </message>
</context>
<context>
    <name>KeyboardMappingDialog</name>
    <message>
        <source>Keyboard Mapping</source>
        <translation>Mapiranje tastature</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Taster</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>Nauči</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Obriši</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>U redu</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Otkaži</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Primeni</translation>
    </message>
    <message>
        <source>Please press a key on your Keyboard or</source>
        <translation>Pritisnite taster na tastaturi ili</translation>
    </message>
    <message>
        <source>Press ESC to abort</source>
        <translation>Pritisnite ESC za prekid</translation>
    </message>
    <message>
        <source>Key already taken</source>
        <translation>Taster je već zauzet</translation>
    </message>
</context>
<context>
    <name>KeyingRange</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>Color range</source>
        <translation>Opseg boja</translation>
    </message>
    <message>
        <source>Drag to move color bar</source>
        <translation>Prevucite da pomerite traku boja</translation>
    </message>
    <message>
        <source>Filter slope</source>
        <translation>Nagib filtera</translation>
    </message>
</context>
<context>
    <name>LoadKeyMappingTemplateDialog</name>
    <message>
        <source>Delete...</source>
        <translation>Obriši...</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Izmeni...</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Izvezi...</translation>
    </message>
    <message>
        <source>Do you really want to delete mapping template </source>
        <translation>Da li zaista želite da obrišete šablon mapiranja </translation>
    </message>
    <message>
        <source> ? This operation is not undoable.</source>
        <translation> ? Ova operacija se ne može opozvati.</translation>
    </message>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>Export Template</source>
        <translation>Izvoz šablona</translation>
    </message>
    <message>
        <source>Xml files (*.xml)</source>
        <translation>XML datoteke (*.xml)</translation>
    </message>
    <message>
        <source>Import Template</source>
        <translation>Uvoz šablona</translation>
    </message>
    <message>
        <source>Do you really want to reset the mapping template library to factory settings ? This operation is not undoable. Proceed anyway ?</source>
        <translation>Da li zaista želite da vratite biblioteku šablona mapiranja na fabrička podešavanja? Ova operacija se ne može opozvati. Ipak nastaviti?</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>The language has been changed to English.</source>
        <translation>Jezik je promenjen na engleski.</translation>
    </message>
    <message>
        <source>Die Sprache is auf Deutsch geändert.</source>
        <translation>Jezik je promenjen na nemački.</translation>
    </message>
    <message>
        <source>Jezik je promenjen na srpski.</source>
        <translation>Jezik je promenjen na srpski.</translation>
    </message>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>This operation will clear all MIDI, keyboard and DMX mappings. This operation is not undoable. Would you like to proceed?</source>
        <translation>Ova operacija briše sva MIDI, DMX i mapiranja tastature. Ne može se opozvati. Želite li da nastavite?</translation>
    </message>
    <message>
        <source>Forget All Devices</source>
        <translation>Zaboravi sve uređaje</translation>
    </message>
    <message>
        <source>This will clear all connected and disconnected devices, including their mappings, and rescan. This operation cannot be undone. Do you wish to proceed?</source>
        <translation>Ovo briše sve povezane i nepovezane uređaje, zajedno sa njihovim mapiranjima, i ponovo ih traži. Ova operacija se ne može opozvati. Želite li da nastavite?</translation>
    </message>
    <message>
        <source>Document not found</source>
        <translation>Dokument nije pronađen</translation>
    </message>
    <message>
        <source>The document &quot;%1&quot; could not be found in the folder &quot;%2&quot;.</source>
        <translation>Dokument „%1“ nije pronađen u fascikli „%2“.</translation>
    </message>
    <message>
        <source>Document not opened</source>
        <translation>Dokument nije otvoren</translation>
    </message>
    <message>
        <source>No program to show the document &quot;%1&quot; was found.</source>
        <translation>Nije pronađen program za prikaz dokumenta „%1“.</translation>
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
        <translation>Povezani čvorovi</translation>
    </message>
    <message>
        <source>Device name</source>
        <translation>Naziv uređaja</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>Proizvođač</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Connected Devices</source>
        <translation>Povezani uređaji</translation>
    </message>
    <message>
        <source>Map device on canvas</source>
        <translation>Mapiraj uređaj na platnu</translation>
    </message>
    <message>
        <source>Map selected device</source>
        <translation>Mapiraj izabrani uređaj</translation>
    </message>
    <message>
        <source>Forget all devices</source>
        <translation>Zaboravi sve uređaje</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Pregled</translation>
    </message>
    <message>
        <source>Create Device</source>
        <translation>Napravi uređaj</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protokol</translation>
    </message>
    <message>
        <source>Art-Net</source>
        <translation>Art-Net</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Uređaj</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Napravi</translation>
    </message>
    <message>
        <source>Zones</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Add zone</source>
        <translation>Dodaj zonu</translation>
    </message>
    <message>
        <source>Mapping Properties</source>
        <translation>Svojstva mapiranja</translation>
    </message>
    <message>
        <source>Position X:</source>
        <translation>Položaj X:</translation>
    </message>
    <message>
        <source>Horizontal flip:</source>
        <translation>Horizontalno obrtanje:</translation>
    </message>
    <message>
        <source>Size Y:</source>
        <translation>Veličina Y:</translation>
    </message>
    <message>
        <source>Position Y:</source>
        <translation>Položaj Y:</translation>
    </message>
    <message>
        <source>Vertical flip:</source>
        <translation>Vertikalno obrtanje:</translation>
    </message>
    <message>
        <source>Size X:</source>
        <translation>Veličina X:</translation>
    </message>
    <message>
        <source>Rotation:</source>
        <translation>Rotacija:</translation>
    </message>
    <message>
        <source>Universe:</source>
        <translation>Univerzum:</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Kanal:</translation>
    </message>
    <message>
        <source>Subnet:</source>
        <translation>Podmreža:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Naziv:</translation>
    </message>
    <message>
        <source>Manufacturer:</source>
        <translation>Proizvođač:</translation>
    </message>
    <message>
        <source>IP address:</source>
        <translation>IP adresa:</translation>
    </message>
    <message>
        <source>192.168.1.1</source>
        <translation>192.168.1.1</translation>
    </message>
    <message>
        <source>Device Properties [Art-Net]</source>
        <translation>Svojstva uređaja [Art-Net]</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Veličina:</translation>
    </message>
    <message>
        <source>2x2</source>
        <translation>2x2</translation>
    </message>
    <message>
        <source>Divisor:</source>
        <translation>Delilac:</translation>
    </message>
    <message>
        <source>Device Properties [Trell-Net]</source>
        <translation>Svojstva uređaja [Trell-Net]</translation>
    </message>
    <message>
        <source>Trell-Net ID:</source>
        <translation>Trell-Net ID:</translation>
    </message>
    <message>
        <source>00001</source>
        <translation>00001</translation>
    </message>
    <message>
        <source>Node properties LED</source>
        <translation>LED svojstva čvora</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Datoteke</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Video snimci</translation>
    </message>
    <message>
        <source>Patterns</source>
        <translation>Obrasci</translation>
    </message>
    <message>
        <source>Visuals</source>
        <translation>Vizuali</translation>
    </message>
    <message>
        <source>Mixing</source>
        <translation>Miksovanje</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Efekti</translation>
    </message>
    <message>
        <source>Sequential play mode</source>
        <translation>Redosledna reprodukcija</translation>
    </message>
    <message>
        <source>Random play mode</source>
        <translation>Nasumična reprodukcija</translation>
    </message>
    <message>
        <source>Manual play mode</source>
        <translation>Ručna reprodukcija</translation>
    </message>
    <message>
        <source>Time in beats</source>
        <translation>Vreme u taktovima</translation>
    </message>
    <message>
        <source>0:0:00</source>
        <translation>0:0:00</translation>
    </message>
    <message>
        <source>Black output</source>
        <translation>Crni izlaz</translation>
    </message>
    <message>
        <source>Brightness control</source>
        <translation>Kontrola osvetljenosti</translation>
    </message>
    <message>
        <source>Contrast control</source>
        <translation>Kontrola kontrasta</translation>
    </message>
    <message>
        <source>Freeze output</source>
        <translation>Zamrzni izlaz</translation>
    </message>
    <message>
        <source>Reset brightness/contrast</source>
        <translation>Resetuj osvetljenost/kontrast</translation>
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
        <translation>Resetuj stroboskop</translation>
    </message>
    <message>
        <source>Strobe color picker</source>
        <translation>Izbor boje stroboskopa</translation>
    </message>
    <message>
        <source>Strobe on/off</source>
        <translation>Stroboskop uklj./isklj.</translation>
    </message>
    <message>
        <source>Strobe BPM</source>
        <translation>BPM stroboskopa</translation>
    </message>
    <message>
        <source>Strobe frequency</source>
        <translation>Frekvencija stroboskopa</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Effect on/off</source>
        <translation>Efekat uklj./isklj.</translation>
    </message>
    <message>
        <source>Reset effect settings</source>
        <translation>Resetuj podešavanja efekta</translation>
    </message>
    <message>
        <source>Reset parameter 1</source>
        <translation>Resetuj parametar 1</translation>
    </message>
    <message>
        <source>Effect parameter 1</source>
        <translation>Parametar efekta 1</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>Kriva</translation>
    </message>
    <message>
        <source>Reset parameter 2</source>
        <translation>Resetuj parametar 2</translation>
    </message>
    <message>
        <source>Effect parameter 2</source>
        <translation>Parametar efekta 2</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Nivo</translation>
    </message>
    <message>
        <source>Reset parameter 3</source>
        <translation>Resetuj parametar 3</translation>
    </message>
    <message>
        <source>Effect parameter 3</source>
        <translation>Parametar efekta 3</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Režim</translation>
    </message>
    <message>
        <source>Full deck A</source>
        <translation>Samo dek A</translation>
    </message>
    <message>
        <source>Deck A/B crossfader</source>
        <translation>Kros-fejder deka A/B</translation>
    </message>
    <message>
        <source>Full deck B</source>
        <translation>Samo dek B</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>BPM value</source>
        <translation>Vrednost BPM</translation>
    </message>
    <message>
        <source>Tap-in BPM value</source>
        <translation>BPM tapkanjem</translation>
    </message>
    <message>
        <source>Detect BPM value</source>
        <translation>Detektuj BPM</translation>
    </message>
    <message>
        <source>BPM slider</source>
        <translation>BPM klizač</translation>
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
        <translation>Traka s alatkama</translation>
    </message>
    <message>
        <source>toolBar_2</source>
        <translation>Traka s alatkama 2</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datoteka</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Uređivanje</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Pomoć</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Engleski</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Nemački</translation>
    </message>
    <message>
        <source>Serbian</source>
        <translation>Srpski</translation>
    </message>
    <message>
        <source>modeNext</source>
        <translation>Sledeći režim</translation>
    </message>
    <message>
        <source>Next mode</source>
        <translation>Sledeći režim</translation>
    </message>
    <message>
        <source>modePrevious</source>
        <translation>Prethodni režim</translation>
    </message>
    <message>
        <source>Previous mode</source>
        <translation>Prethodni režim</translation>
    </message>
    <message>
        <source>mappingMode</source>
        <translation>Režim mapiranja</translation>
    </message>
    <message>
        <source>Mapping mode</source>
        <translation>Režim mapiranja</translation>
    </message>
    <message>
        <source>programmingMode</source>
        <translation>Režim programiranja</translation>
    </message>
    <message>
        <source>Programming mode</source>
        <translation>Režim programiranja</translation>
    </message>
    <message>
        <source>performanceMode</source>
        <translation>Režim nastupa</translation>
    </message>
    <message>
        <source>Performance mode</source>
        <translation>Režim nastupa</translation>
    </message>
    <message>
        <source>keyboardMapping</source>
        <translation>Mapiranje tastature</translation>
    </message>
    <message>
        <source>Keyboard mapping</source>
        <translation>Mapiranje tastature</translation>
    </message>
    <message>
        <source>leftPaneOnOff</source>
        <translation>Levi panel</translation>
    </message>
    <message>
        <source>Left panel</source>
        <translation>Levi panel</translation>
    </message>
    <message>
        <source>latchOnOff</source>
        <translation>Režim zadržavanja</translation>
    </message>
    <message>
        <source>Latch mode (Hold key)</source>
        <translation>Režim zadržavanja (držanje tastera)</translation>
    </message>
    <message>
        <source>Lock mode</source>
        <translation>Zaključaj režim</translation>
    </message>
    <message>
        <source>snapToGrid</source>
        <translation>Poravnaj sa mrežom</translation>
    </message>
    <message>
        <source>Snap to grid</source>
        <translation>Poravnaj sa mrežom</translation>
    </message>
    <message>
        <source>showGrid</source>
        <translation>Prikaži mrežu</translation>
    </message>
    <message>
        <source>Show grid</source>
        <translation>Prikaži mrežu</translation>
    </message>
    <message>
        <source>canvasSize</source>
        <translation>Veličina platna</translation>
    </message>
    <message>
        <source>Canvas size</source>
        <translation>Veličina platna</translation>
    </message>
    <message>
        <source>cropToSelectedDevices</source>
        <translation>Iseci na izabrane uređaje</translation>
    </message>
    <message>
        <source>Crop to selected devices</source>
        <translation>Iseci na izabrane uređaje</translation>
    </message>
    <message>
        <source>solidColourOutput</source>
        <translation>Jednobojni izlaz</translation>
    </message>
    <message>
        <source>Solid colour output</source>
        <translation>Jednobojni izlaz</translation>
    </message>
    <message>
        <source>noOutput</source>
        <translation>Bez izlaza</translation>
    </message>
    <message>
        <source>flashingOutput</source>
        <translation>Trepćući izlaz</translation>
    </message>
    <message>
        <source>Flashing output</source>
        <translation>Trepćući izlaz</translation>
    </message>
    <message>
        <source>unlockMode</source>
        <translation>Otključaj režim</translation>
    </message>
    <message>
        <source>Unlock mode</source>
        <translation>Otključaj režim</translation>
    </message>
    <message>
        <source>logoRight</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>editSequence</source>
        <translation>Uredi sekvencu</translation>
    </message>
    <message>
        <source>Edit sequence</source>
        <translation>Uredi sekvencu</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Podešavanja...</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Izlaz</translation>
    </message>
    <message>
        <source>actionZoomIn</source>
        <translation>Uvećaj</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Uvećaj</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Umanji</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Umanji</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Opozovi</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ponovi</translation>
    </message>
    <message>
        <source>Documentation...</source>
        <translation>Dokumentacija...</translation>
    </message>
    <message>
        <source>Release Notes...</source>
        <translation>Napomene o izdanju...</translation>
    </message>
    <message>
        <source>Zandrel Web Site...</source>
        <translation>Veb-sajt kompanije Zandrel...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>O programu...</translation>
    </message>
    <message>
        <source>Select Project...</source>
        <translation>Izaberi projekat...</translation>
    </message>
    <message>
        <source>MIDI Mapping</source>
        <translation>MIDI mapiranje</translation>
    </message>
    <message>
        <source>DMX Mapping</source>
        <translation>DMX mapiranje</translation>
    </message>
    <message>
        <source>Keyboard Mapping</source>
        <translation>Mapiranje tastature</translation>
    </message>
    <message>
        <source>Load Controller Template...</source>
        <translation>Učitaj šablon kontrolera...</translation>
    </message>
    <message>
        <source>Save Controller Template...</source>
        <translation>Sačuvaj šablon kontrolera...</translation>
    </message>
    <message>
        <source>midiMapping</source>
        <translation>MIDI mapiranje</translation>
    </message>
    <message>
        <source>Clear Mappings...</source>
        <translation>Obriši mapiranja...</translation>
    </message>
    <message>
        <source>Edit Mappings...</source>
        <translation>Uredi mapiranja...</translation>
    </message>
    <message>
        <source>dmxMapping</source>
        <translation>DMX mapiranje</translation>
    </message>
    <message>
        <source>oscMapping</source>
        <translation>OSC mapiranje</translation>
    </message>
    <message>
        <source>OSC Mapping</source>
        <translation>OSC mapiranje</translation>
    </message>
    <message>
        <source>Shared deck mapping</source>
        <translation>Zajedničko mapiranje dekova</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiraj</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Nalepi</translation>
    </message>
    <message>
        <source>Select next</source>
        <translation>Izaberi sledeće</translation>
    </message>
    <message>
        <source>Ctrl+Down</source>
        <translation>Ctrl+Down</translation>
    </message>
    <message>
        <source>Select previous</source>
        <translation>Izaberi prethodno</translation>
    </message>
    <message>
        <source>Ctrl+Up</source>
        <translation>Ctrl+Up</translation>
    </message>
    <message>
        <source>Forget all devices...</source>
        <translation>Zaboravi sve uređaje...</translation>
    </message>
</context>
<context>
    <name>MappingMode</name>
    <message>
        <source>Forget All Devices</source>
        <translation>Zaboravi sve uređaje</translation>
    </message>
    <message>
        <source>This will clear all connected and disconnected devices, including their mappings, and rescan. This operation cannot be undone. Do you wish to proceed?</source>
        <translation>Ovo briše sve povezane i nepovezane uređaje, zajedno sa njihovim mapiranjima, i ponovo ih traži. Ova operacija se ne može opozvati. Želite li da nastavite?</translation>
    </message>
</context>
<context>
    <name>MappingView</name>
    <message>
        <source>Flip Horizontal</source>
        <translation>Obrni horizontalno</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>Obrni vertikalno</translation>
    </message>
    <message>
        <source>Split Device</source>
        <translation>Podeli uređaj</translation>
    </message>
    <message>
        <source>Unsplit After</source>
        <translation>Spoji nakon ovog</translation>
    </message>
    <message>
        <source>Unsplit All</source>
        <translation>Spoji sve</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotiraj</translation>
    </message>
    <message>
        <source>Rotate 45</source>
        <translation>Rotiraj za 45</translation>
    </message>
    <message>
        <source>Rotate 90</source>
        <translation>Rotiraj za 90</translation>
    </message>
    <message>
        <source>Rotate 180</source>
        <translation>Rotiraj za 180</translation>
    </message>
    <message>
        <source>Rotate -45</source>
        <translation>Rotiraj za -45</translation>
    </message>
    <message>
        <source>Rotate -90</source>
        <translation>Rotiraj za -90</translation>
    </message>
    <message>
        <source>Rotate by...</source>
        <translation>Rotiraj za...</translation>
    </message>
</context>
<context>
    <name>MappingsListView</name>
    <message>
        <source>&amp;Edit...</source>
        <translation>&amp;Izmeni...</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>&amp;Delete...</source>
        <translation>&amp;Obriši...</translation>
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
        <translation>Prikazuje jačinu audio ulaza</translation>
    </message>
</context>
<context>
    <name>MidiMappingDialog</name>
    <message>
        <source>MIDI Mapping</source>
        <translation>MIDI mapiranje</translation>
    </message>
    <message>
        <source>MIDI Channel</source>
        <translation>MIDI kanal</translation>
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
        <translation>Nauči</translation>
    </message>
    <message>
        <source>MIDI Event</source>
        <translation>MIDI događaj</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Kontroler</translation>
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
        <translation>Obriši</translation>
    </message>
    <message>
        <source>MIDI Value</source>
        <translation>MIDI vrednost</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>U redu</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Otkaži</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Primeni</translation>
    </message>
    <message>
        <source>Please press a control on your MIDI controller or</source>
        <translation>Pritisnite kontrolu na svom MIDI kontroleru ili</translation>
    </message>
    <message>
        <source>Press ESC to abort</source>
        <translation>Pritisnite ESC za prekid</translation>
    </message>
    <message>
        <source>Control already taken</source>
        <translation>Kontrola je već zauzeta</translation>
    </message>
</context>
<context>
    <name>Mixing</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>Copy mode</source>
        <translation>Režim kopiranja</translation>
    </message>
    <message>
        <source>Mix</source>
        <translation>Mešanje</translation>
    </message>
    <message>
        <source>Addition</source>
        <translation>Sabiranje</translation>
    </message>
    <message>
        <source>Substraction</source>
        <translation>Oduzimanje</translation>
    </message>
    <message>
        <source>Multiplication</source>
        <translation>Množenje</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maksimum</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Providnost</translation>
    </message>
    <message>
        <source>Transparency level</source>
        <translation>Nivo providnosti</translation>
    </message>
    <message>
        <source>Mask mode</source>
        <translation>Režim maske</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Bez maske</translation>
    </message>
    <message>
        <source>Luminance reject</source>
        <translation>Odbaci po osvetljenosti</translation>
    </message>
    <message>
        <source>Luminamnce accept</source>
        <translation>Propusti po osvetljenosti</translation>
    </message>
    <message>
        <source>Chrominance reject</source>
        <translation>Odbaci po boji</translation>
    </message>
    <message>
        <source>Chrominance accept</source>
        <translation>Propusti po boji</translation>
    </message>
    <message>
        <source>Remove B/W</source>
        <translation>Ukloni c/b</translation>
    </message>
    <message>
        <source> RB </source>
        <translation> UC </translation>
    </message>
    <message>
        <source>Remove black</source>
        <translation>Ukloni crno</translation>
    </message>
    <message>
        <source> RW </source>
        <translation> UB </translation>
    </message>
    <message>
        <source>Remove white</source>
        <translation>Ukloni belo</translation>
    </message>
    <message>
        <source>Keying range</source>
        <translation>Opseg kijinga</translation>
    </message>
    <message>
        <source>Color range</source>
        <translation>Opseg boja</translation>
    </message>
    <message>
        <source>Red component</source>
        <translation>Crvena komponenta</translation>
    </message>
    <message>
        <source>Green component</source>
        <translation>Zelena komponenta</translation>
    </message>
    <message>
        <source>Blue component</source>
        <translation>Plava komponenta</translation>
    </message>
    <message>
        <source>R</source>
        <translation>C</translation>
    </message>
    <message>
        <source>G</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>B</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Move slider to set the transparency level for the selected cue.</source>
        <translation>Pomerite klizač da podesite nivo providnosti izabranog klipa.</translation>
    </message>
    <message>
        <source>Mix copy mode. Selected cue&apos;s pixels&apos; colors are mixed with the pixels&apos; colors in lower layers.</source>
        <translation>Režim kopiranja mešanjem. Boje piksela izabranog klipa mešaju se sa bojama piksela u nižim slojevima.</translation>
    </message>
    <message>
        <source>Addition copy mode. Selected cue&apos;s pixels&apos; colors are added to the pixels&apos; colors in lower layers.</source>
        <translation>Režim kopiranja sabiranjem. Boje piksela izabranog klipa dodaju se bojama piksela u nižim slojevima.</translation>
    </message>
    <message>
        <source>Subtraction copy mode. Selected cue&apos;s pixels&apos; colors are subtracted from the pixels&apos; colors in lower layers.</source>
        <translation>Režim kopiranja oduzimanjem. Boje piksela izabranog klipa oduzimaju se od boja piksela u nižim slojevima.</translation>
    </message>
    <message>
        <source>Multiplication copy mode. Selected cue&apos;s pixels&apos; colors are multiplied with the pixels&apos; colors in lower layers.</source>
        <translation>Režim kopiranja množenjem. Boje piksela izabranog klipa množe se bojama piksela u nižim slojevima.</translation>
    </message>
    <message>
        <source>Minimum copy mode. Compares pixels from the selected cue with the pixels in the layers below and the pixel with the lowest brightness is taken.</source>
        <translation>Režim kopiranja minimumom. Pikseli izabranog klipa porede se sa pikselima u slojevima ispod i uzima se piksel najmanje osvetljenosti.</translation>
    </message>
    <message>
        <source>Maximum copy mode. Compares pixels from the selected cue with the pixels in the layers below and the pixel with the highest brightness is taken.</source>
        <translation>Režim kopiranja maksimumom. Pikseli izabranog klipa porede se sa pikselima u slojevima ispod i uzima se piksel najveće osvetljenosti.</translation>
    </message>
    <message>
        <source>No masking (default). No removing of any part of the selected visual based either on its brightness or color.</source>
        <translation>Bez maske (podrazumevano). Nijedan deo izabranog vizuala se ne uklanja na osnovu osvetljenosti ili boje.</translation>
    </message>
    <message>
        <source>Luminance reject masking mode. Some pixels in the selected cue will be rejected based on their brightness (luminance keying).</source>
        <translation>Režim maske odbacivanja po osvetljenosti. Neki pikseli izabranog klipa biće odbačeni na osnovu osvetljenosti (luma kijing).</translation>
    </message>
    <message>
        <source>Luminance pass masking mode. Some pixels in the selected cue will be passed based on their brightness (luminance keying).</source>
        <translation>Režim maske propuštanja po osvetljenosti. Neki pikseli izabranog klipa biće propušteni na osnovu osvetljenosti (luma kijing).</translation>
    </message>
    <message>
        <source>Chrominance reject mode. Some pixels in the selected cue will be rejected based on their color (chrominance keying).</source>
        <translation>Režim odbacivanja po boji. Neki pikseli izabranog klipa biće odbačeni na osnovu boje (kroma kijing).</translation>
    </message>
    <message>
        <source>Active only when masking is active, changing keying range for the selected cue. Click and drag the color bar to select the center/reference color. Top handles select the width of the color range, lower handles define the slope of the filter.</source>
        <translation>Aktivno samo kada je maska uključena; menja opseg kijinga izabranog klipa. Kliknite i prevucite traku boja da izaberete središnju/referentnu boju. Gornje ručice određuju širinu opsega boja, a donje nagib filtera.</translation>
    </message>
    <message>
        <source>Click and rotate the knob to control selected cue&apos;s red component.</source>
        <translation>Kliknite i okrenite dugme da podesite crvenu komponentu izabranog klipa.</translation>
    </message>
    <message>
        <source>Click and rotate the knob to control selected cue&apos;s green component.</source>
        <translation>Kliknite i okrenite dugme da podesite zelenu komponentu izabranog klipa.</translation>
    </message>
    <message>
        <source>Click and rotate the knob to control selected cue&apos;s blue component.</source>
        <translation>Kliknite i okrenite dugme da podesite plavu komponentu izabranog klipa.</translation>
    </message>
    <message>
        <source>Luminance reject black masking mode. Black pixels in the selected cue will be rejected based on their brightness (luminance keying).</source>
        <translation>Režim maske odbacivanja crnog. Crni pikseli izabranog klipa biće odbačeni na osnovu osvetljenosti (luma kijing).</translation>
    </message>
    <message>
        <source>Luminance reject white masking mode. White pixels in the selected cue will be rejected based on their brightness (luminance keying).</source>
        <translation>Režim maske odbacivanja belog. Beli pikseli izabranog klipa biće odbačeni na osnovu osvetljenosti (luma kijing).</translation>
    </message>
</context>
<context>
    <name>PerformanceStatusWidget</name>
    <message>
        <source>Real-time frames per second.</source>
        <translation>Broj kadrova u sekundi u realnom vremenu.</translation>
    </message>
    <message>
        <source>Real-time CPU usage.</source>
        <translation>Opterećenje procesora u realnom vremenu.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Podešavanja</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Aplikacija</translation>
    </message>
    <message>
        <source>Output frequency</source>
        <translation>Izlazna frekvencija</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Hide all tooltips</source>
        <translation>Sakrij sve opise alatki</translation>
    </message>
    <message>
        <source>MIDI</source>
        <translation>MIDI</translation>
    </message>
    <message>
        <source>MIDI Inputs</source>
        <translation>MIDI ulazi</translation>
    </message>
    <message>
        <source>MIDI Channels:</source>
        <translation>MIDI kanali:</translation>
    </message>
    <message>
        <source>MIDI Keyboard Banks:</source>
        <translation>Banke MIDI klavijature:</translation>
    </message>
    <message>
        <source>Omni (all channels)</source>
        <translation>Omni (svi kanali)</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Kanali:</translation>
    </message>
    <message>
        <source>DMX</source>
        <translation>DMX</translation>
    </message>
    <message>
        <source>Subnet</source>
        <translation>Podmreža</translation>
    </message>
    <message>
        <source>Universe</source>
        <translation>Univerzum</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>U redu</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Otkaži</translation>
    </message>
</context>
<context>
    <name>ProjectsDialog</name>
    <message>
        <source>Select Project</source>
        <translation>Izbor projekta</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Novi projekat</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Naziv</translation>
    </message>
    <message>
        <source>Rename project</source>
        <translation>Preimenuj projekat</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Novi naziv</translation>
    </message>
    <message>
        <source>Delete project</source>
        <translation>Obriši projekat</translation>
    </message>
    <message>
        <source>The open project can not be deleted. Open another project first.</source>
        <translation>Otvoreni projekat ne može da se obriše. Prvo otvorite drugi projekat.</translation>
    </message>
    <message>
        <source>Delete the project &quot;%1&quot; with all its sequences? This can not be undone.</source>
        <translation>Obrisati projekat „%1“ sa svim njegovim sekvencama? Ovo se ne može opozvati.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No specified message.</source>
        <translation>Poruka nije navedena.</translation>
    </message>
    <message>
        <source>Component not specified</source>
        <translation>Komponenta nije navedena</translation>
    </message>
    <message>
        <source>Deck not specified</source>
        <translation>Dek nije naveden</translation>
    </message>
    <message>
        <source>Selected media preview. Selected cue preview.</source>
        <translation>Pregled izabranog medija. Pregled izabranog klipa.</translation>
    </message>
    <message>
        <source>Preview for the currently active sequence.</source>
        <translation>Pregled trenutno aktivne sekvence.</translation>
    </message>
    <message>
        <source>Slider for the currently active sequence.</source>
        <translation>Klizač trenutno aktivne sekvence.</translation>
    </message>
    <message>
        <source>Selected visual preview slider.</source>
        <translation>Klizač pregleda izabranog vizuala.</translation>
    </message>
    <message>
        <source>Activate sequential mode of playing for sequences in the selected bank.</source>
        <translation>Uključite redoslednu reprodukciju sekvenci u izabranoj banci.</translation>
    </message>
    <message>
        <source>Activate random mode of playing for sequences in the selected bank.</source>
        <translation>Uključite nasumičnu reprodukciju sekvenci u izabranoj banci.</translation>
    </message>
    <message>
        <source>Activate manual mode of playing for sequences in the selected bank.</source>
        <translation>Uključite ručnu reprodukciju sekvenci u izabranoj banci.</translation>
    </message>
    <message>
        <source>Selected sequence preview.</source>
        <translation>Pregled izabrane sekvence.</translation>
    </message>
    <message>
        <source>Time in the selected sequence as Measure:Beat:Tick</source>
        <translation>Vreme u izabranoj sekvenci kao Takt:Otkucaj:Tik</translation>
    </message>
    <message>
        <source>Main output preview. Mix of decks A and B depending on the crossfader slider position.</source>
        <translation>Pregled glavnog izlaza. Mešavina dekova A i B u zavisnosti od položaja kros-fejdera.</translation>
    </message>
    <message>
        <source>Deck A and B crossfade slider.</source>
        <translation>Kros-fejder za dekove A i B.</translation>
    </message>
    <message>
        <source>Display content only from deck A.</source>
        <translation>Prikaži sadržaj samo sa deka A.</translation>
    </message>
    <message>
        <source>Display content only from deck B.</source>
        <translation>Prikaži sadržaj samo sa deka B.</translation>
    </message>
    <message>
        <source>Change BPM value manually.</source>
        <translation>Ručno promenite vrednost BPM.</translation>
    </message>
    <message>
        <source>Set new BPM value by clicking.</source>
        <translation>Postavite novu vrednost BPM kliktanjem.</translation>
    </message>
    <message>
        <source>Detect BPM value from the current audio input.</source>
        <translation>Detektujte vrednost BPM iz trenutnog audio ulaza.</translation>
    </message>
    <message>
        <source>Set BPM value by clicking or moving the slider.</source>
        <translation>Podesite vrednost BPM klikom ili pomeranjem klizača.</translation>
    </message>
    <message>
        <source>Create new zone. A zone is a minimal rectangular surface covering all selected devices.</source>
        <translation>Napravite novu zonu. Zona je najmanja pravougaona površina koja obuhvata sve izabrane uređaje.</translation>
    </message>
    <message>
        <source>Preview of the selected mapped device.</source>
        <translation>Pregled izabranog mapiranog uređaja.</translation>
    </message>
    <message>
        <source>Mapping canvas. Drag and drop a device from a list of connected devices to map it.</source>
        <translation>Platno za mapiranje. Prevucite uređaj sa liste povezanih uređaja da biste ga mapirali.</translation>
    </message>
    <message>
        <source>Change the test pattern used for mapping.</source>
        <translation>Promenite test obrazac koji se koristi za mapiranje.</translation>
    </message>
    <message>
        <source>Map selected device on canvas.</source>
        <translation>Mapirajte izabrani uređaj na platnu.</translation>
    </message>
    <message>
        <source>Forget all detected devices.</source>
        <translation>Zaboravite sve otkrivene uređaje.</translation>
    </message>
    <message>
        <source>Resoulution too small</source>
        <translation>Rezolucija je premala</translation>
    </message>
    <message>
        <source>Display resolution required is 1280x768 or above</source>
        <translation>Potrebna je rezolucija ekrana od najmanje 1280x768</translation>
    </message>
    <message>
        <source>Starting application...</source>
        <translation>Pokretanje aplikacije...</translation>
    </message>
    <message>
        <source>Click to select mapped device and activate its preview.</source>
        <translation>Kliknite da izaberete mapirani uređaj i uključite njegov pregled.</translation>
    </message>
    <message>
        <source>Click to select zone</source>
        <translation>Kliknite da izaberete zonu</translation>
    </message>
    <message>
        <source>Click to enable/disable layer. Disabled layer is not mixed in the output playback.</source>
        <translation>Kliknite da uključite/isključite sloj. Isključen sloj se ne meša u izlaznu reprodukciju.</translation>
    </message>
    <message>
        <source>Click to select cue and activate its preview. When selected, use black lines on both ends to stretch or shrink the cue.</source>
        <translation>Kliknite da izaberete klip i uključite njegov pregled. Kada je izabran, crnim linijama na oba kraja možete ga produžiti ili skratiti.</translation>
    </message>
    <message>
        <source>Programming sequence cursor. Indicates the sequence progress.</source>
        <translation>Kursor programiranja sekvence. Pokazuje napredak sekvence.</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Tastatura</translation>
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
        <translation>Izabrana je datoteka neispravnog formata ili fascikla.</translation>
    </message>
    <message>
        <source>No file selected.</source>
        <translation>Nije izabrana nijedna datoteka.</translation>
    </message>
    <message>
        <source>No video selected.</source>
        <translation>Nije izabran nijedan video.</translation>
    </message>
    <message>
        <source>No pattern selected.</source>
        <translation>Nije izabran nijedan obrazac.</translation>
    </message>
    <message>
        <source>Not enough space for cue duplication.</source>
        <translation>Nema dovoljno mesta za dupliranje klipa.</translation>
    </message>
    <message>
        <source>No cue selected.</source>
        <translation>Nije izabran nijedan klip.</translation>
    </message>
    <message>
        <source>Minimum canvas size is 16x16.</source>
        <translation>Najmanja veličina platna je 16x16.</translation>
    </message>
    <message>
        <source>Maximum canvas size is 1024x1024.</source>
        <translation>Najveća veličina platna je 1024x1024.</translation>
    </message>
    <message>
        <source>No selected devices.</source>
        <translation>Nema izabranih uređaja.</translation>
    </message>
    <message>
        <source>Only one device at the time should be selected for mapping.</source>
        <translation>Za mapiranje treba izabrati samo jedan uređaj istovremeno.</translation>
    </message>
    <message>
        <source>Select only devices to create a zone.</source>
        <translation>Za pravljenje zone izaberite samo uređaje.</translation>
    </message>
    <message>
        <source>The device is already mapped in the canvas.</source>
        <translation>Uređaj je već mapiran na platnu.</translation>
    </message>
    <message>
        <source>Can not add cue after selected that is in full layer.</source>
        <translation>Klip ne može da se doda posle izabranog jer je njegov sloj pun.</translation>
    </message>
    <message>
        <source>Only one cue at the time should be selected.</source>
        <translation>Treba izabrati samo jedan klip istovremeno.</translation>
    </message>
    <message>
        <source>Only one cue at the time can be copied.</source>
        <translation>Istovremeno se može kopirati samo jedan klip.</translation>
    </message>
    <message>
        <source>Infinite cues can not be copied.</source>
        <translation>Beskonačni klipovi ne mogu da se kopiraju.</translation>
    </message>
    <message>
        <source>No free cells.</source>
        <translation>Nema slobodnih ćelija.</translation>
    </message>
    <message>
        <source>Sequence with the same name already exists.</source>
        <translation>Sekvenca sa istim nazivom već postoji.</translation>
    </message>
    <message>
        <source>Last sequence can not be deleted.</source>
        <translation>Poslednja sekvenca ne može da se obriše.</translation>
    </message>
    <message>
        <source>Project with that name already exists.</source>
        <translation>Projekat sa tim nazivom već postoji.</translation>
    </message>
    <message>
        <source>Project could not be created.</source>
        <translation>Projekat nije mogao da se napravi.</translation>
    </message>
    <message>
        <source>Project could not be duplicated.</source>
        <translation>Projekat nije mogao da se duplira.</translation>
    </message>
    <message>
        <source>Project could not be opened: its project file is damaged.</source>
        <translation>Projekat nije mogao da se otvori: njegova datoteka projekta je oštećena.</translation>
    </message>
    <message>
        <source>The sequence is full: with this change it could not be saved.</source>
        <translation>Sekvenca je puna: sa ovom izmenom ne bi mogla da se sačuva.</translation>
    </message>
    <message>
        <source>Please enter a name for the new template.</source>
        <translation>Unesite naziv novog šablona.</translation>
    </message>
    <message>
        <source>Template with the same name already exists, please choose another name.</source>
        <translation>Šablon sa istim nazivom već postoji, izaberite drugi naziv.</translation>
    </message>
    <message>
        <source>Please enter a description for the new template.</source>
        <translation>Unesite opis novog šablona.</translation>
    </message>
    <message>
        <source>File name is not allowed.</source>
        <translation>Naziv datoteke nije dozvoljen.</translation>
    </message>
    <message>
        <source>Controller template was not found.</source>
        <translation>Šablon kontrolera nije pronađen.</translation>
    </message>
    <message>
        <source>Key already taken</source>
        <translation>Taster je već zauzet</translation>
    </message>
    <message>
        <source>Control already taken</source>
        <translation>Kontrola je već zauzeta</translation>
    </message>
    <message>
        <source>Cell</source>
        <translation>Ćelija</translation>
    </message>
    <message>
        <source>Deck A Stop</source>
        <translation>Dek A zaustavljanje</translation>
    </message>
    <message>
        <source>Deck A Pause</source>
        <translation>Dek A pauza</translation>
    </message>
    <message>
        <source>Deck A Play</source>
        <translation>Dek A reprodukcija</translation>
    </message>
    <message>
        <source>Deck A Play to the last frame</source>
        <translation>Dek A reprodukcija do poslednjeg kadra</translation>
    </message>
    <message>
        <source>Deck A Loop</source>
        <translation>Dek A petlja</translation>
    </message>
    <message>
        <source>Deck A Manual Mode</source>
        <translation>Dek A ručni režim</translation>
    </message>
    <message>
        <source>Deck A Sequential Mode</source>
        <translation>Dek A redosledni režim</translation>
    </message>
    <message>
        <source>Deck A Random Mode</source>
        <translation>Dek A nasumični režim</translation>
    </message>
    <message>
        <source>Deck B Stop</source>
        <translation>Dek B zaustavljanje</translation>
    </message>
    <message>
        <source>Deck B Pause</source>
        <translation>Dek B pauza</translation>
    </message>
    <message>
        <source>Deck B Play</source>
        <translation>Dek B reprodukcija</translation>
    </message>
    <message>
        <source>Deck B Play to the last frame</source>
        <translation>Dek B reprodukcija do poslednjeg kadra</translation>
    </message>
    <message>
        <source>Deck B Loop</source>
        <translation>Dek B petlja</translation>
    </message>
    <message>
        <source>Deck B Manual Mode</source>
        <translation>Dek B ručni režim</translation>
    </message>
    <message>
        <source>Deck B Sequential Mode</source>
        <translation>Dek B redosledni režim</translation>
    </message>
    <message>
        <source>Deck B Random Mode</source>
        <translation>Dek B nasumični režim</translation>
    </message>
    <message>
        <source>Brightness-Contrast Reset</source>
        <translation>Resetovanje osvetljenosti i kontrasta</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Osvetljenost</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Zamrzavanje</translation>
    </message>
    <message>
        <source>Blackout</source>
        <translation>Zatamnjenje</translation>
    </message>
    <message>
        <source>Strobe On/Off</source>
        <translation>Stroboskop uklj./isklj.</translation>
    </message>
    <message>
        <source>Strobe Reset</source>
        <translation>Resetovanje stroboskopa</translation>
    </message>
    <message>
        <source>Strobe BPM</source>
        <translation>BPM stroboskopa</translation>
    </message>
    <message>
        <source>Effect Enable</source>
        <translation>Uključivanje efekta</translation>
    </message>
    <message>
        <source>Previous Effect</source>
        <translation>Prethodni efekat</translation>
    </message>
    <message>
        <source>Next Effect</source>
        <translation>Sledeći efekat</translation>
    </message>
    <message>
        <source>Reset Effects</source>
        <translation>Resetovanje efekata</translation>
    </message>
    <message>
        <source>Parameter 1</source>
        <translation>Parametar 1</translation>
    </message>
    <message>
        <source>Parameter 1 Reset</source>
        <translation>Resetovanje parametra 1</translation>
    </message>
    <message>
        <source>Parameter 2</source>
        <translation>Parametar 2</translation>
    </message>
    <message>
        <source>Parameter 2 Reset</source>
        <translation>Resetovanje parametra 2</translation>
    </message>
    <message>
        <source>Parameter 3</source>
        <translation>Parametar 3</translation>
    </message>
    <message>
        <source>Parameter 3 Reset</source>
        <translation>Resetovanje parametra 3</translation>
    </message>
    <message>
        <source>Full Deck A</source>
        <translation>Samo dek A</translation>
    </message>
    <message>
        <source>Full Deck B</source>
        <translation>Samo dek B</translation>
    </message>
    <message>
        <source>Crossfader</source>
        <translation>Kros-fejder</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>BPM Tap</source>
        <translation>BPM tapkanjem</translation>
    </message>
    <message>
        <source>BMP Beat Detection</source>
        <translation>Detekcija ritma (BPM)</translation>
    </message>
    <message>
        <source>Deck A Tabs</source>
        <translation>Dek A kartice</translation>
    </message>
    <message>
        <source>Deck A previous</source>
        <translation>Dek A prethodna</translation>
    </message>
    <message>
        <source>Deck A next</source>
        <translation>Dek A sledeća</translation>
    </message>
    <message>
        <source>Deck B Tabs</source>
        <translation>Dek B kartice</translation>
    </message>
    <message>
        <source>Deck B previous</source>
        <translation>Dek B prethodna</translation>
    </message>
    <message>
        <source>Deck B next</source>
        <translation>Dek B sledeća</translation>
    </message>
    <message>
        <source>Deck A set</source>
        <translation>Dek A postavljanje</translation>
    </message>
    <message>
        <source>Deck B set</source>
        <translation>Dek B postavljanje</translation>
    </message>
    <message>
        <source>Deck A activate</source>
        <translation>Dek A aktiviranje</translation>
    </message>
    <message>
        <source>Deck B activate</source>
        <translation>Dek B aktiviranje</translation>
    </message>
    <message>
        <source>Deck A</source>
        <translation>Dek A</translation>
    </message>
    <message>
        <source>Deck B</source>
        <translation>Dek B</translation>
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
        <translation>Nema više praznog sloja za vizual.</translation>
    </message>
    <message>
        <source>No layer has room for the visual at the cursor position.</source>
        <translation>Nijedan sloj nema mesta za vizual na poziciji kursora.</translation>
    </message>
</context>
<context>
    <name>SequenceMenu</name>
    <message>
        <source>1 cell/beat</source>
        <translation>1 ćelija/otkucaj</translation>
    </message>
    <message>
        <source>2 cells/beat</source>
        <translation>2 ćelije/otkucaj</translation>
    </message>
    <message>
        <source>4 cells/beat</source>
        <translation>4 ćelije/otkucaj</translation>
    </message>
    <message>
        <source>8 cells/beat</source>
        <translation>8 ćelija/otkucaj</translation>
    </message>
    <message>
        <source>Zandrel Lumivane</source>
        <translation>Zandrel Lumivane</translation>
    </message>
    <message>
        <source>Do you really want to delete this sequence?</source>
        <translation>Da li zaista želite da obrišete ovu sekvencu?</translation>
    </message>
    <message>
        <source>Select a sequence from the list of saved sequences.</source>
        <translation>Izaberite sekvencu sa liste sačuvanih sekvenci.</translation>
    </message>
    <message>
        <source>Add new sequence.</source>
        <translation>Dodajte novu sekvencu.</translation>
    </message>
    <message>
        <source>Remove the active sequence from the list.</source>
        <translation>Uklonite aktivnu sekvencu sa liste.</translation>
    </message>
    <message>
        <source>Rename the active sequence.</source>
        <translation>Preimenujte aktivnu sekvencu.</translation>
    </message>
    <message>
        <source>Select the resolution for the sequence grid in beats.</source>
        <translation>Izaberite rezoluciju mreže sekvence u otkucajima.</translation>
    </message>
    <message>
        <source>Duplicate selected cue.</source>
        <translation>Duplirajte izabrani klip.</translation>
    </message>
</context>
<context>
    <name>SplitDeviceDialog</name>
    <message>
        <source>Split device</source>
        <translation>Podeli uređaj</translation>
    </message>
    <message>
        <source>Split position:</source>
        <translation>Mesto podele:</translation>
    </message>
</context>
<context>
    <name>TopToolbar</name>
    <message>
        <source>Canvas size</source>
        <translation>Veličina platna</translation>
    </message>
    <message>
        <source>The canvas width and height must be numbers greater than 0.</source>
        <translation>Širina i visina platna moraju biti brojevi veći od 0.</translation>
    </message>
    <message>
        <source>Switch to LED mapping mode.</source>
        <translation>Pređite u režim mapiranja LED-ova.</translation>
    </message>
    <message>
        <source>Switch to programming mode.</source>
        <translation>Pređite u režim programiranja.</translation>
    </message>
    <message>
        <source>Switch to performance mode.</source>
        <translation>Pređite u režim nastupa.</translation>
    </message>
    <message>
        <source>Remove left vertical pane (browser and preview).</source>
        <translation>Uklonite levi vertikalni panel (pregledač i pregled).</translation>
    </message>
    <message>
        <source>Toggle latch mode. When inactive, sequence is played only while the mapped key is kept pressed. </source>
        <translation>Uključite/isključite režim zadržavanja. Kada je isključen, sekvenca se reprodukuje samo dok je mapirani taster pritisnut. </translation>
    </message>
    <message>
        <source>Lock the currently active mode. No changes and editing possible when locked.</source>
        <translation>Zaključajte trenutno aktivni režim. Kada je zaključan, izmene nisu moguće.</translation>
    </message>
    <message>
        <source>Enable/disable sequence editing.</source>
        <translation>Uključite/isključite uređivanje sekvence.</translation>
    </message>
    <message>
        <source>Activate/deactivate keyboard mapping. Alphanumeric keys and their combinations with Alt and Ctrl keys are allowed.</source>
        <translation>Uključite/isključite mapiranje tastature. Dozvoljeni su alfanumerički tasteri i njihove kombinacije sa tasterima Alt i Ctrl.</translation>
    </message>
    <message>
        <source>Activate/deactivate MIDI mapping.</source>
        <translation>Uključite/isključite MIDI mapiranje.</translation>
    </message>
    <message>
        <source>Activate/deactivate DMX mapping.</source>
        <translation>Uključite/isključite DMX mapiranje.</translation>
    </message>
    <message>
        <source>Activate/deactivate shared deck mapping.</source>
        <translation>Uključite/isključite zajedničko mapiranje dekova.</translation>
    </message>
    <message>
        <source>Activate/deactivate OSC mapping.</source>
        <translation>Uključite/isključite OSC mapiranje.</translation>
    </message>
    <message>
        <source>Switch to previous mode.</source>
        <translation>Pređite u prethodni režim.</translation>
    </message>
    <message>
        <source>Switch to next mode.</source>
        <translation>Pređite u sledeći režim.</translation>
    </message>
    <message>
        <source>Snap to grid.</source>
        <translation>Poravnajte sa mrežom.</translation>
    </message>
    <message>
        <source>Show/hide grid.</source>
        <translation>Prikažite/sakrijte mrežu.</translation>
    </message>
    <message>
        <source>Change the canvas size.</source>
        <translation>Promenite veličinu platna.</translation>
    </message>
    <message>
        <source>Crop canvas to selected devices or to all mapped devices if no device is selected.</source>
        <translation>Isecite platno na izabrane uređaje, ili na sve mapirane uređaje ako nijedan nije izabran.</translation>
    </message>
    <message>
        <source>Solid color output. All mapped devices will display solid color.</source>
        <translation>Jednobojni izlaz. Svi mapirani uređaji prikazuju jednu boju.</translation>
    </message>
    <message>
        <source>No output. No picture will be sent to mapped devices.</source>
        <translation>Bez izlaza. Mapiranim uređajima se ne šalje slika.</translation>
    </message>
    <message>
        <source>Flashing output. Mapped devices will blink.</source>
        <translation>Trepćući izlaz. Mapirani uređaji trepću.</translation>
    </message>
    <message>
        <source>Click to zoom in the canvas.</source>
        <translation>Kliknite da uvećate platno.</translation>
    </message>
    <message>
        <source>Click to zoom out the canvas.</source>
        <translation>Kliknite da umanjite platno.</translation>
    </message>
</context>
<context>
    <name>TrellForceLEDGroup</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>  LED Group</source>
        <translation>  LED grupa</translation>
    </message>
    <message>
        <source>  Protocol:</source>
        <translation>  Protokol:</translation>
    </message>
</context>
<context>
    <name>TrellForceLEDGroupWidget</name>
    <message>
        <source>LED Group </source>
        <translation>LED grupa </translation>
    </message>
</context>
<context>
    <name>TrellForceLEDOutput</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>LED Strip</source>
        <translation>LED traka</translation>
    </message>
    <message>
        <source> LEDs</source>
        <translation> LED-ova</translation>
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
        <translation>LED traka </translation>
    </message>
    <message>
        <source>Short-circuit: %1
Total dropped frame: %2</source>
        <translation>Kratak spoj: %1
Ukupno odbačenih kadrova: %2</translation>
    </message>
</context>
<context>
    <name>TrellForceNodeDevicesVisibilitySelector</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
</context>
<context>
    <name>TrellForceNodeDevicesVisibilitySelectorDropDown</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>Show All</source>
        <translation>Prikaži sve</translation>
    </message>
    <message>
        <source>Show None</source>
        <translation>Ne prikazuj nijedan</translation>
    </message>
</context>
<context>
    <name>TrellNetDevicesSearchField</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
</context>
<context>
    <name>TrellNetDevicesSearchFieldDropDown</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>Show Trell Force devices</source>
        <translation>Prikaži Trell Force uređaje</translation>
    </message>
    <message>
        <source>Show standalone devices</source>
        <translation>Prikaži samostalne uređaje</translation>
    </message>
</context>
<context>
    <name>TrellNetStatusWidget</name>
    <message>
        <source>All detected Trell-Net devices are working</source>
        <translation>Svi otkriveni Trell-Net uređaji rade</translation>
    </message>
    <message>
        <source>Trell-Net devices are not detected on network</source>
        <translation>Na mreži nisu otkriveni Trell-Net uređaji</translation>
    </message>
    <message>
        <source>Connection to some Trell-Net devices is lost</source>
        <translation>Veza sa nekim Trell-Net uređajima je izgubljena</translation>
    </message>
    <message>
        <source>Another Trell-Net server is 
currently active on network</source>
        <translation>Drugi Trell-Net server je
trenutno aktivan na mreži</translation>
    </message>
    <message>
        <source>Status of devices</source>
        <translation>Stanje uređaja</translation>
    </message>
    <message>
        <source>TrellNet devices status indicator. Red: No Trell-Net devices detected. Yellow: Trell-Net devices are missing or another server is detected on network. Green: All Trell-Net devices are detected.</source>
        <translation>Pokazatelj stanja Trell-Net uređaja. Crveno: nije otkriven nijedan Trell-Net uređaj. Žuto: neki Trell-Net uređaji nedostaju ili je na mreži otkriven drugi server. Zeleno: otkriveni su svi Trell-Net uređaji.</translation>
    </message>
    <message>
        <source>MIDI/DMX activity indicator.</source>
        <translation>Pokazatelj MIDI/DMX aktivnosti.</translation>
    </message>
</context>
<context>
    <name>VideoControls</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Zaustavi</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pauza</translation>
    </message>
    <message>
        <source>Play once</source>
        <translation>Pusti jednom</translation>
    </message>
    <message>
        <source>Pause at end</source>
        <translation>Pauza na kraju</translation>
    </message>
    <message>
        <source>Play in loop</source>
        <translation>Pusti u petlji</translation>
    </message>
    <message>
        <source>Stop playing selected visual or sequence.</source>
        <translation>Zaustavite reprodukciju izabranog vizuala ili sekvence.</translation>
    </message>
    <message>
        <source>Pause the selected visual or sequence.</source>
        <translation>Pauzirajte izabrani vizual ili sekvencu.</translation>
    </message>
    <message>
        <source>Play the selected visual or sequence forward once.</source>
        <translation>Pustite izabrani vizual ili sekvencu jednom unapred.</translation>
    </message>
    <message>
        <source>Play the selected visual or sequence forward once and freeze the last frame.</source>
        <translation>Pustite izabrani vizual ili sekvencu jednom unapred i zadržite poslednji kadar.</translation>
    </message>
    <message>
        <source>Play the selected visual or sequence in the loop.</source>
        <translation>Pustite izabrani vizual ili sekvencu u petlji.</translation>
    </message>
</context>
<context>
    <name>Visual</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>Play mode</source>
        <translation>Režim reprodukcije</translation>
    </message>
    <message>
        <source>Play forward</source>
        <translation>Reprodukuj unapred</translation>
    </message>
    <message>
        <source>Play backward</source>
        <translation>Reprodukuj unazad</translation>
    </message>
    <message>
        <source>Play ping pong</source>
        <translation>Reprodukuj napred-nazad</translation>
    </message>
    <message>
        <source>Number of times</source>
        <translation>Broj ponavljanja</translation>
    </message>
    <message>
        <source>Select zone</source>
        <translation>Izaberi zonu</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zona</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Tekst</translation>
    </message>
    <message>
        <source>Text for pattern</source>
        <translation>Tekst za obrazac</translation>
    </message>
    <message>
        <source>Lumivane</source>
        <translation>Lumivane</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Rotation in degrees</source>
        <translation>Rotacija u stepenima</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotacija</translation>
    </message>
    <message>
        <source>Rotation button</source>
        <translation>Dugme za rotaciju</translation>
    </message>
    <message>
        <source>Select used shape</source>
        <translation>Izaberi korišćeni oblik</translation>
    </message>
    <message>
        <source>Colors used in pattern</source>
        <translation>Boje korišćene u obrascu</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Oblik</translation>
    </message>
    <message>
        <source>Color settings</source>
        <translation>Podešavanja boja</translation>
    </message>
    <message>
        <source>Fill Sequence</source>
        <translation>Popuni sekvencu</translation>
    </message>
    <message>
        <source>Play the selected cue forward.</source>
        <translation>Reprodukujte izabrani klip unapred.</translation>
    </message>
    <message>
        <source>Play the selected cue backwards.</source>
        <translation>Reprodukujte izabrani klip unazad.</translation>
    </message>
    <message>
        <source>Play the selected cue forward and backwards (ping-pong).</source>
        <translation>Reprodukujte izabrani klip naizmenično unapred i unazad (napred-nazad).</translation>
    </message>
    <message>
        <source>Select the number of plays for the selected visual.</source>
        <translation>Izaberite broj ponavljanja izabranog vizuala.</translation>
    </message>
    <message>
        <source>Choose the zone for the selected visual.</source>
        <translation>Izaberite zonu za izabrani vizual.</translation>
    </message>
    <message>
        <source>Click to enter text to be displayed in selected cue.</source>
        <translation>Kliknite da unesete tekst koji se prikazuje u izabranom klipu.</translation>
    </message>
    <message>
        <source>Click to select font for the entered text.</source>
        <translation>Kliknite da izaberete font za uneti tekst.</translation>
    </message>
    <message>
        <source>Click to enter rotation angle in degrees for the selected cue.</source>
        <translation>Kliknite da unesete ugao rotacije izabranog klipa u stepenima.</translation>
    </message>
    <message>
        <source>Rotate the knob to set the rotation angle in degrees for the selected cue.</source>
        <translation>Okrenite dugme da podesite ugao rotacije izabranog klipa u stepenima.</translation>
    </message>
    <message>
        <source>Click to choose a shape to be displayed in the selected cue.</source>
        <translation>Kliknite da izaberete oblik koji se prikazuje u izabranom klipu.</translation>
    </message>
</context>
<context>
    <name>VisualActions</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>Add at cursor position</source>
        <translation>Dodaj na mestu kursora</translation>
    </message>
    <message>
        <source>Add after selected</source>
        <translation>Dodaj posle izabranog</translation>
    </message>
    <message>
        <source>Fill entire first empty layer</source>
        <translation>Popuni ceo prvi prazan sloj</translation>
    </message>
</context>
<context>
    <name>VisualActionsWidget</name>
    <message>
        <source>Click to add selected visual at the cursor position in the first available layer.</source>
        <translation>Kliknite da dodate izabrani vizual na mestu kursora u prvi slobodan sloj.</translation>
    </message>
    <message>
        <source>Click to add selected visual after the selected cue in the sequence grid.</source>
        <translation>Kliknite da dodate izabrani vizual posle izabranog klipa u mreži sekvence.</translation>
    </message>
    <message>
        <source>Click to add selected visual to be repeated in the first empty layer.</source>
        <translation>Kliknite da dodate izabrani vizual koji se ponavlja u prvi prazan sloj.</translation>
    </message>
</context>
<context>
    <name>VisualColorsItem</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>Color Lbl</source>
        <translation>Boja</translation>
    </message>
    <message>
        <source>Color #%1</source>
        <translation>Boja %1</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Izaberi boju</translation>
    </message>
    <message>
        <source>Click to choose a color to be used in the selected cue.</source>
        <translation>Kliknite da izaberete boju za izabrani klip.</translation>
    </message>
</context>
<context>
    <name>ZoneListItemWidget</name>
    <message>
        <source>Click to select/deselect zone.</source>
        <translation>Kliknite da izaberete zonu ili poništite izbor.</translation>
    </message>
    <message>
        <source>Double click to edit zone name.</source>
        <translation>Kliknite dvaput da izmenite naziv zone.</translation>
    </message>
    <message>
        <source>Click to show/hide zone.</source>
        <translation>Kliknite da prikažete/sakrijete zonu.</translation>
    </message>
    <message>
        <source>Click to delete zone.</source>
        <translation>Kliknite da obrišete zonu.</translation>
    </message>
</context>
<context>
    <name>aboutDialog</name>
    <message>
        <source>About Lumivane</source>
        <translation>O programu Lumivane</translation>
    </message>
    <message>
        <source>Zandrel Lumivane

Version 1.2

Copyright Zandrel. All rights reserved. Provided as it is, without warranty of any kind.

Thanks to everyone who lit stages and facades with it.

Built with Qt, Boost, TinyXML, TinyXML-2, AngelScript, cairo, pixman, KISS FFT, QuaZip, FFmpeg and ALSA.</source>
        <translation>Zandrel Lumivane

Verzija 1.2

Copyright Zandrel. Sva prava zadržana. Isporučuje se takav kakav je, bez ikakve garancije.

Hvala svima koji su njime osvetlili pozornice i fasade.

Napravljeno pomoću biblioteka Qt, Boost, TinyXML, TinyXML-2, AngelScript, cairo, pixman, KISS FFT, QuaZip, FFmpeg i ALSA.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>U redu</translation>
    </message>
</context>
<context>
    <name>bankMapping</name>
    <message>
        <source>bankMapping</source>
        <translation>Mapiranje banke</translation>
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
        <translation>Izaberite boju stroboskopa</translation>
    </message>
</context>
<context>
    <name>controlMappingOverlay</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
</context>
<context>
    <name>deckBanks</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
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
        <translation>Uređivanje šablona mapiranja</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Naziv:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Opis:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Otkaži</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>U redu</translation>
    </message>
</context>
<context>
    <name>editMappingsDialog</name>
    <message>
        <source>Edit Mappings</source>
        <translation>Uređivanje mapiranja</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parametar</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Izvor</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Izmeni...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Obriši</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zatvori</translation>
    </message>
</context>
<context>
    <name>effectListUI</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>Dugme</translation>
    </message>
    <message>
        <source>Selected effect</source>
        <translation>Izabrani efekat</translation>
    </message>
    <message>
        <source>Color Distortion</source>
        <translation>Izobličenje boja</translation>
    </message>
    <message>
        <source>Previous effect</source>
        <translation>Prethodni efekat</translation>
    </message>
    <message>
        <source>Browse effects</source>
        <translation>Pregledaj efekte</translation>
    </message>
    <message>
        <source>Next effect</source>
        <translation>Sledeći efekat</translation>
    </message>
</context>
<context>
    <name>effectUI</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>Parameter 1</source>
        <translation>Parametar 1</translation>
    </message>
    <message>
        <source>Parameter 2</source>
        <translation>Parametar 2</translation>
    </message>
    <message>
        <source>Parameter 3</source>
        <translation>Parametar 3</translation>
    </message>
    <message>
        <source>Parameter 4</source>
        <translation>Parametar 4</translation>
    </message>
</context>
<context>
    <name>loadKeyMappingTemplateDialog</name>
    <message>
        <source>Choose Mapping Template</source>
        <translation>Izbor šablona mapiranja</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Otkaži</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>U redu</translation>
    </message>
    <message>
        <source>Reset...</source>
        <translation>Vrati na početno...</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Uvezi...</translation>
    </message>
    <message>
        <source>Select a mapping template</source>
        <translation>Izaberite šablon mapiranja</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Opis</translation>
    </message>
</context>
<context>
    <name>menu</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>Select sequence</source>
        <translation>Izaberi sekvencu</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>U redu</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Otkaži</translation>
    </message>
    <message>
        <source>New sequence</source>
        <translation>Nova sekvenca</translation>
    </message>
    <message>
        <source>Delete sequence</source>
        <translation>Obriši sekvencu</translation>
    </message>
    <message>
        <source>Rename sequence</source>
        <translation>Preimenuj sekvencu</translation>
    </message>
    <message>
        <source>Duplicate sequence</source>
        <translation>Dupliraj sekvencu</translation>
    </message>
    <message>
        <source>Sequence resolution</source>
        <translation>Rezolucija sekvence</translation>
    </message>
</context>
<context>
    <name>micControl</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>Audio input volume</source>
        <translation>Jačina audio ulaza</translation>
    </message>
</context>
<context>
    <name>performanceStatus</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>CPU load</source>
        <translation>Opterećenje procesora</translation>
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
        <translation>Uredi sekvencu</translation>
    </message>
</context>
<context>
    <name>pfSequenceGrid</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
</context>
<context>
    <name>projectsDialog</name>
    <message>
        <source>Select Project</source>
        <translation>Izbor projekta</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Novi</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Obriši</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Preimenuj</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Dupliraj</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Izaberi</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Otkaži</translation>
    </message>
</context>
<context>
    <name>rotateDialog</name>
    <message>
        <source>Rotate By</source>
        <translation>Rotacija za</translation>
    </message>
    <message>
        <source>Rotate By:</source>
        <translation>Rotiraj za:</translation>
    </message>
</context>
<context>
    <name>saveKeyMappingTemplateDialog</name>
    <message>
        <source>Save Mapping Template</source>
        <translation>Čuvanje šablona mapiranja</translation>
    </message>
    <message>
        <source>Create a new template</source>
        <translation>Napravi novi šablon</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Naziv:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Opis:</translation>
    </message>
    <message>
        <source>Update an existing template</source>
        <translation>Ažuriraj postojeći šablon</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Otkaži</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>U redu</translation>
    </message>
</context>
<context>
    <name>trellStatus</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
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
        <translation>Stanje uređaja</translation>
    </message>
    <message>
        <source>MIDI active</source>
        <translation>MIDI aktivan</translation>
    </message>
</context>
<context>
    <name>zoneItem</name>
    <message>
        <source>Form</source>
        <translation>Obrazac</translation>
    </message>
    <message>
        <source>Double click to edit</source>
        <translation>Kliknite dvaput za izmenu</translation>
    </message>
    <message>
        <source>Show/hide zone</source>
        <translation>Prikaži/sakrij zonu</translation>
    </message>
    <message>
        <source>Delete zone</source>
        <translation>Obriši zonu</translation>
    </message>
</context>
</TS>
