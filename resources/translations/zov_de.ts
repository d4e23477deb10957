<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>RenameSettings</name>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
</context>
<context>
    <name>TagReader</name>
    <message>
        <source>Following file is to short.

There can´t be an ID3-Tag!

</source>
        <translation>Folgende Datei ist zu kurz.

Es kann kein ID3-Tag vorhanden sein!

</translation>
    </message>
    <message>
        <source>Lyrics3 V2.00 is corrupt!</source>
        <translation>Lyrics3 V2.00 ist defekt!</translation>
    </message>
</context>
</TS>
