<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>RouteListColumn</name>
    <message numerus="yes">
        <source>%n app(s) armed</source>
        <translation>
            <numerusform>%n app armed</numerusform>
            <numerusform>%n apps armed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>sorvane::CorrectionLaneModel</name>
    <message numerus="yes">
        <source>%1%2 · preamp %3 dB · %n filter(s)</source>
        <translation>
            <numerusform>%1%2 · preamp %3 dB · %n filter</numerusform>
            <numerusform>%1%2 · preamp %3 dB · %n filters</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>sorvane::CorrectionProfilePickerModel</name>
    <message numerus="yes">
        <source>%1%2 · %n filter(s)</source>
        <translation>
            <numerusform>%1%2 · %n filter</numerusform>
            <numerusform>%1%2 · %n filters</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n profile(s)</source>
        <translation>
            <numerusform>%n profile</numerusform>
            <numerusform>%n profiles</numerusform>
        </translation>
    </message>
</context>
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
<context>
    <name>sorvane::RouteStore</name>
    <message numerus="yes">
        <source>%n song(s)</source>
        <translation>
            <numerusform>%n song</numerusform>
            <numerusform>%n songs</numerusform>
        </translation>
    </message>
</context>
</TS>
