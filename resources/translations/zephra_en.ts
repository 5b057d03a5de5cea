<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>sorvane::DeckImportNotice</name>
    <message numerus="yes">
        <source>Added %n track(s).</source>
        <translation>
            <numerusform>Added %n track.</numerusform>
            <numerusform>Added %n tracks.</numerusform>
        </translation>
    </message>
</context>
</TS>
