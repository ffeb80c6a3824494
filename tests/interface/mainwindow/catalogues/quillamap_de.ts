<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>MainMenu</name>
    <message>
        <source>Die Sprache is auf Deutsch geändert.</source>
        <translation>Sprache: Deutsch (Testkatalog)</translation>
    </message>
</context>
<context>
    <name>MainMenuTest</name>
    <message>
        <source>Hello</source>
        <translation>Hallo</translation>
    </message>
</context>
</TS>
