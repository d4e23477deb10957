<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>RenamePreview</name>
    <message>
        <source>NoArtist</source>
        <translation>KeinInterpret</translation>
    </message>
    <message>
        <source>NoAlbum</source>
        <translation>KeinAlbum</translation>
    </message>
    <message>
        <source>NoTitle</source>
        <translation>KeinTitel</translation>
    </message>
    <message>
        <source>excluded</source>
        <translation>ausgeschlossen</translation>
    </message>
    <message>
        <source>! excluded</source>
        <translation>! ausgeschlossen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Preview                          &lt;&lt;&lt;   %1 files will not be renamed   &gt;&gt;&gt;</source>
        <translation>Vorschau                       &lt;&lt;&lt;   %1 Dateien werden nicht umbenannt   &gt;&gt;&gt;</translation>
    </message>
    <message>
        <source>NoID3Tag</source>
        <translation>KeinID3Tag</translation>
    </message>
</context>
<context>
    <name>RenameRun</name>
    <message>
        <source> files are not renamed !

ID3-Tag contents are missing.
Files are stored with old name and prefix &quot; ! &quot;</source>
        <translation> Dateie(n) wurde(n) nicht umbenannt!

ID3Tag-Einträge fehlen.
Die Dateien wurden mit dem alten Namen und vorangestelltem &quot; ! &quot; gespeichert.</translation>
    </message>
    <message>
        <source>calculating preview</source>
        <translation>Berechnung der Vorschau</translation>
    </message>
    <message>
        <source>renaming files</source>
        <translation>Umbenennung der Dateien</translation>
    </message>
</context>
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
<context>
    <name>Undo</name>
    <message>
        <source>This UNDO-information are from last session!

Are you sure to proceed?</source>
        <translation>Diese Rückgängig-Information ist von der letzten Sitzung!

Soll die Funktion wirklich ausgeführt werden?</translation>
    </message>
    <message>
        <source>These files could not be moved back and stay where they are:

</source>
        <translation>Diese Dateien konnten nicht zurückbewegt werden und bleiben, wo sie sind:

</translation>
    </message>
    <message>
        <source>The UNDO-information is damaged (its two files do not match).

No file was moved; the information is kept.</source>
        <translation>Die Rückgängig-Information ist beschädigt (ihre zwei Dateien passen nicht zusammen).

Es wurde keine Datei bewegt; die Information bleibt erhalten.</translation>
    </message>
</context>
<context>
    <name>ZovIni</name>
    <message>
        <source>Old INI-file detected!

Userdefined settings will be kept, all other entries are set to default.
Please reconfigure ZOV.</source>
        <translation>Alte INI-Datei gefunden!

Benutzereinstellungen werden übernommen, alle anderen Einträge werden auf Standardwerte zurückgesetzt.
ZOV bitte neu konfigurieren.</translation>
    </message>
</context>
</TS>
