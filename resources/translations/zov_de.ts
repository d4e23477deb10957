<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>BatchLock</name>
    <message>
        <source>The work directory could not be locked for the batch; nothing was changed:

</source>
        <translation>Das Arbeitsverzeichnis konnte für den Vorgang nicht gesperrt werden; nichts wurde geändert:

</translation>
    </message>
    <message>
        <source>Another batch (a rename, a directory structure command, a cleanup or an Undo) is running on this work directory. Nothing was changed; try again when it has ended.

</source>
        <translation>Auf diesem Arbeitsverzeichnis läuft schon ein anderer Vorgang (eine Umbenennung, ein Befehl für die Verzeichnisstruktur, eine Bereinigung oder ein Rückgängig). Nichts wurde geändert; versuchen Sie es wieder, wenn er beendet ist.

</translation>
    </message>
</context>
<context>
    <name>CleanupRun</name>
    <message>
        <source>Sorry, you´re not allowed to eliminate the whole filename!</source>
        <translation>Sie sind nicht berechtigt den gesamten Dateinamen zu löschen!</translation>
    </message>
    <message>
        <source> file is not a mp3-file!

Should ZOV only cleanup your mp3-files?</source>
        <translation> Datei ist keine MP3-Datei!

Soll ZOV nur MP3-Dateien bereinigen?</translation>
    </message>
    <message>
        <source> files are not mp3-files!

Should ZOV only cleanup your mp3-files?</source>
        <translation> Dateien sind keine MP3-Dateien!

Soll ZOV nur MP3-Dateien bereinigen?</translation>
    </message>
    <message>
        <source>These files could not be renamed and keep their names:

</source>
        <translation>Diese Dateien konnten nicht umbenannt werden und behalten ihre Namen:

</translation>
    </message>
    <message>
        <source>The cleanup ends here: its undo list could not be written.

</source>
        <translation>Die Bereinigung endet hier: ihre Rückgängig-Liste konnte nicht geschrieben werden.

</translation>
    </message>
    <message>
        <source>These files could not get their former names back:

</source>
        <translation>Diese Dateien konnten ihre früheren Namen nicht zurückerhalten:

</translation>
    </message>
    <message>
        <source>The cleanup&apos;s undo list cannot be read; nothing was moved and it is kept:

</source>
        <translation>Die Rückgängig-Liste der Bereinigung kann nicht gelesen werden; nichts wurde verschoben, sie bleibt erhalten:

</translation>
    </message>
    <message>
        <source>The name holds a line break or another control character, which the undo list cannot hold.</source>
        <translation>Der Name enthält einen Zeilenumbruch oder ein anderes Steuerzeichen, das die Rückgängig-Liste nicht fassen kann.</translation>
    </message>
    <message>
        <source>These files keep their names: the last cleanup did not give them these names:

</source>
        <translation>Diese Dateien behalten ihre Namen: die letzte Bereinigung hat ihnen diese Namen nicht gegeben:

</translation>
    </message>
</context>
<context>
    <name>ContextMenus</name>
    <message>
        <source>ID3Tag -&gt; filename</source>
        <translation>ID3Tag -&gt; Dateiname</translation>
    </message>
    <message>
        <source>Cleanup filenames</source>
        <translation>Dateinamen bereinigen</translation>
    </message>
    <message>
        <source>Filename -&gt; ID3Tag</source>
        <translation>Dateiname -&gt; ID3Tag</translation>
    </message>
    <message>
        <source>Edit ID3Tag/filename</source>
        <translation>ID3Tag/Dateinamen ändern</translation>
    </message>
    <message>
        <source>Invert selection</source>
        <translation>Auswahl invertieren</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Deselect all</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Change mask</source>
        <translation>Dateifilter ändern</translation>
    </message>
    <message>
        <source>Copy/move/delete files</source>
        <translation>Dateien kopieren/verschieben/löschen</translation>
    </message>
    <message>
        <source>Play files with WinAmp</source>
        <translation>Dateien mit WinAmp abspielen</translation>
    </message>
    <message>
        <source>Add files to WinAmp´s playlist</source>
        <translation>Zu WinAmp´s Abspielliste hinzufügen</translation>
    </message>
    <message>
        <source>Next song</source>
        <translation>Nächstes Lied</translation>
    </message>
    <message>
        <source>Stop playing</source>
        <translation>Stoppe Wiedergabe</translation>
    </message>
    <message>
        <source>Directory-structure</source>
        <translation>Verzeichnisstruktur</translation>
    </message>
    <message>
        <source>  create</source>
        <translation>  erstellen</translation>
    </message>
    <message>
        <source>  reorganize</source>
        <translation>  reorganisieren</translation>
    </message>
    <message>
        <source>  break</source>
        <translation>  auflösen</translation>
    </message>
    <message>
        <source>Start explorer on current directory</source>
        <translation>Starte Explorer mit ausgewähltem Verzeichnis</translation>
    </message>
</context>
<context>
    <name>FocusCycle</name>
    <message>
        <source>It isn´t possible to assign old directory structure!
You´re now one level back.

Following directory doesn´t exist anymore!

</source>
        <translation>Es ist nicht möglich die alte Verzeichnisstruktur zuzuweisen!
ZOV hat nun eine Verzeichnisstufe tiefer aktiviert.

Folgendes Verzeichnis existiert nicht mehr!

</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>The name holds a line break or another control character, which the journal cannot hold.</source>
        <translation>Der Name enthält einen Zeilenumbruch oder ein anderes Steuerzeichen, das das Journal nicht fassen kann.</translation>
    </message>
</context>
<context>
    <name>KeepChanges</name>
    <message>
        <source>Nothing was stored: the track of these rows is not a number from 0 to 255. Correct or empty the track cells and keep the changes again.

</source>
        <translation>Es wurde nichts gespeichert: Das Lied dieser Zeilen ist keine Zahl von 0 bis 255. Bitte die Liednummern korrigieren oder löschen und die Änderungen erneut übernehmen.

</translation>
    </message>
    <message>
        <source>The tags of these files could not be stored; each keeps the tag it had:

</source>
        <translation>Die Tags dieser Dateien konnten nicht gespeichert werden; jede behält ihren bisherigen Tag:

</translation>
    </message>
    <message>
        <source>The tags of these files could not be stored, and the files could not be brought back to their old bytes either; the next start of ZOV puts them back:

</source>
        <translation>Die Tags dieser Dateien konnten nicht gespeichert werden, und auch ihre alten Bytes konnten nicht wiederhergestellt werden; der nächste Start von ZOV stellt sie wieder her:

</translation>
    </message>
</context>
<context>
    <name>Lifecycle</name>
    <message>
        <source>  ZOV is already running!  </source>
        <translation>  ZOV läuft bereits!  </translation>
    </message>
    <message>
        <source>ZOV will only run from HD!

Please install ZOV on HD.</source>
        <translation>ZOV läuft nur von HD!

ZOV bitte auf HD installieren.</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
</context>
<context>
    <name>NameConversion</name>
    <message numerus="yes">
        <source>%n file name(s) converted to UTF-8.</source>
        <translation>
            <numerusform>%n Dateiname nach UTF-8 umgewandelt.</numerusform>
            <numerusform>%n Dateinamen nach UTF-8 umgewandelt.</numerusform>
        </translation>
    </message>
    <message>
        <source>The list of the conversion could not be written, the conversion stopped: %1</source>
        <translation>Die Liste der Umwandlung konnte nicht geschrieben werden, die Umwandlung wurde abgebrochen: %1</translation>
    </message>
    <message>
        <source>There is no conversion to undo.</source>
        <translation>Es gibt keine Umwandlung zum Rückgängigmachen.</translation>
    </message>
    <message>
        <source>These file names could not be converted:
</source>
        <translation>Diese Dateinamen konnten nicht umgewandelt werden:
</translation>
    </message>
    <message>
        <source>These files could not get their former names back:
</source>
        <translation>Diese Dateien konnten ihre früheren Namen nicht zurückbekommen:
</translation>
    </message>
    <message>
        <source>a line of the list of the conversion is damaged</source>
        <translation>eine Zeile der Liste der Umwandlung ist beschädigt</translation>
    </message>
    <message>
        <source>the file is no longer at its new name</source>
        <translation>die Datei steht nicht mehr unter ihrem neuen Namen</translation>
    </message>
    <message>
        <source>the file at the new name is not the one the conversion renamed</source>
        <translation>unter dem neuen Namen steht nicht die Datei, die die Umwandlung umbenannt hat</translation>
    </message>
    <message>
        <source>The list of the last conversion does not tell which files it renamed; it is not undone.</source>
        <translation>Die Liste der letzten Umwandlung sagt nicht, welche Dateien sie umbenannt hat; sie wird nicht rückgängig gemacht.</translation>
    </message>
    <message>
        <source>the name holds a line break or a tab, which the list of the conversion cannot hold</source>
        <translation>der Name enthält einen Zeilenumbruch oder einen Tabulator, den die Liste der Umwandlung nicht aufnehmen kann</translation>
    </message>
</context>
<context>
    <name>PlayerRelease</name>
    <message>
        <source>The player&apos;s playlist copy could not be updated; it keeps the old names, and the player is not started again.

</source>
        <translation>Die Kopie der Wiedergabeliste des Players konnte nicht aktualisiert werden; sie behält die alten Namen, und der Player wird nicht wieder gestartet.

</translation>
    </message>
</context>
<context>
    <name>ProgramStart</name>
    <message>
        <source>No program is given.</source>
        <translation>Es ist kein Programm angegeben.</translation>
    </message>
</context>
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
    <message>
        <source>modified</source>
        <translation>geändert</translation>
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
    <message>
        <source>The rename run ends here: a work file could not be written.

</source>
        <translation>Die Umbenennung endet hier: eine Arbeitsdatei konnte nicht geschrieben werden.

</translation>
    </message>
    <message>
        <source>These directories could not be read; their files are left out:

</source>
        <translation>Diese Verzeichnisse konnten nicht gelesen werden; ihre Dateien bleiben unberücksichtigt:

</translation>
    </message>
    <message>
        <source>These files could not be renamed and keep their names:

</source>
        <translation>Diese Dateien konnten nicht umbenannt werden und behalten ihre Namen:

</translation>
    </message>
    <message>
        <source>These files are left under a temporary name; Undo gives them their old names:

</source>
        <translation>Diese Dateien bleiben unter einem vorläufigen Namen; Rückgängig gibt ihnen ihre alten Namen:

</translation>
    </message>
    <message>
        <source>A work file could not be removed:

</source>
        <translation>Eine Arbeitsdatei konnte nicht gelöscht werden:

</translation>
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
    <name>SavedScripts</name>
    <message>
        <source>The saved scripts were changed meanwhile; nothing was deleted: %1</source>
        <translation>Die gespeicherten Scripte wurden inzwischen geändert; nichts wurde gelöscht: %1</translation>
    </message>
</context>
<context>
    <name>SendTo</name>
    <message>
        <source>The name holds a line break, which the send-to list cannot hold:

</source>
        <translation>Der Name enthält einen Zeilenumbruch, den die Liste der zu sendenden Dateien nicht fassen kann:

</translation>
    </message>
    <message>
        <source>Really delete files?</source>
        <translation>Wollyen Sie wirklich alle Dateien löschen?</translation>
    </message>
    <message>
        <source>Error in destination directory.

Please re-enter directory.</source>
        <translation>Fehler im eingegebenen Verzeichnisnamen.

Geben Sie ihn bitte neu ein.</translation>
    </message>
    <message>
        <source>Not enough diskspace on destination drive!</source>
        <translation>Es ist nichts ausreichend Speicherplatz auf dem Ziellaufwerk vorhanden!</translation>
    </message>
    <message>
        <source>File exists!

Overwrite?</source>
        <translation>Datei bereits vorhanden!

Übershreiben?</translation>
    </message>
    <message>
        <source>One or more files exist in destination directory!

Some files won´t be moved!</source>
        <translation>Ein oder mehrere Dateien sind bereits im Zielverzeichnis vorhanden!

Einige Dateien wurden nicht verschoben.</translation>
    </message>
    <message>
        <source>These files could not be copied:

</source>
        <translation>Diese Dateien konnten nicht kopiert werden:

</translation>
    </message>
    <message>
        <source>These files could not be moved:

</source>
        <translation>Diese Dateien konnten nicht verschoben werden:

</translation>
    </message>
    <message>
        <source>These files could not be deleted:

</source>
        <translation>Diese Dateien konnten nicht gelöscht werden:

</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>These work files of an earlier run could not be removed:</source>
        <translation>Diese Arbeitsdateien eines früheren Laufs konnten nicht gelöscht werden:</translation>
    </message>
    <message>
        <source>ZOV.INI could not be written.</source>
        <translation>ZOV.INI konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>ZOV.INI could not be read.</source>
        <translation>ZOV.INI konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>WinAmp-directory doesn´t exist anymore!

Please chose new WinAnmp-directory.</source>
        <translation>Das WinAmp-Verzeichnis existiert nicht mehr!

Wählen Sie bitte das neue WinAmp-Verzeichnis.</translation>
    </message>
    <message>
        <source>The shell entry could not be changed.</source>
        <translation>Der Shell-Eintrag konnte nicht geändert werden.</translation>
    </message>
    <message>
        <source>The registry file could not be written.</source>
        <translation>Die Registry-Datei konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The settings could not be saved in ZOV.INI.</source>
        <translation>Die Einstellungen konnten nicht in ZOV.INI gespeichert werden.</translation>
    </message>
    <message>
        <source>These work files could not be removed:</source>
        <translation>Diese Arbeitsdateien konnten nicht gelöscht werden:</translation>
    </message>
    <message>
        <source>ZOV will use %1 as startup directory!
Following diretory doesn´t exist anymore!

</source>
        <translation>ZOV benutzt %1 als aktuellen Pfad.
Folgendes Verzeichnis existiert nicht mehr!

</translation>
    </message>
</context>
<context>
    <name>StructureBreaker</name>
    <message>
        <source>ZOV wasn´t able to move all MP3-files!
Directories contain not only MP3-files or invalid ID3Tag were found.

No files from these directories were moved.</source>
        <translation>Es war nicht möglich die komplette Verzeichnisstruktur aufzulösen!
Entweder enthielten die Verzeichnisse nicht nur MP3-Dateien oder es fehlten ID3Tags.

Es wurden keine Dateien aus diesen Verzeichnissen verschoben.</translation>
    </message>
</context>
<context>
    <name>StructureBuilder</name>
    <message>
        <source>Selected structure size is to small for some albums/sampler!
Albums/sampler not fitting, won´t be stored under the &quot;CD&quot; directory.

Continue anyway?</source>
        <translation>Gewählte Größe der Verzeichnisstruktur ist zu klein für einige Alben/Sampler!
Die Alben/Sampler, die zu groß sind,werden nicht mit unter dem &quot;CD&quot;-Verzeichnis gespeichert.

Soll die Funktion trotzdem ausgeführt werden?</translation>
    </message>
    <message>
        <source>The directory structure command ends here: this directory could not be created:

</source>
        <translation>Der Befehl für die Verzeichnisstruktur endet hier: dieses Verzeichnis konnte nicht angelegt werden:

</translation>
    </message>
    <message>
        <source>The directory structure command ends here: a work file could not be written.

</source>
        <translation>Der Befehl für die Verzeichnisstruktur endet hier: eine Arbeitsdatei konnte nicht geschrieben werden.

</translation>
    </message>
</context>
<context>
    <name>StructureCommands</name>
    <message>
        <source>WinAmp was stopped because of breaking directory-structure!

Please reselect songs.</source>
        <translation>WinAmp wurde gestoppt, weil eine Verzeichnisstruktur aufgelöst wird.</translation>
    </message>
    <message>
        <source>Only directories containing MP3-files will be deleted with the
security-level and their contents will be moved!

Break directory-structure with security-option?</source>
        <translation>Nur Verzeichnisse mit ausschließlich MP3-Dateien werden in der Sicherheitsstufe
gelöscht und deren Inhalte verschoben!

Soll die Verzeichnisstruktur mit der Sicherheitsstufe aufgelöst werden?</translation>
    </message>
    <message>
        <source>ALL files from subdirectories containing MP3-files
will be moved to selected directory!!!

Really proceed?</source>
        <translation>ALLE Dateien aus den Unterverzeichnissen mit MP3-Dateien werden in das ausgewählte
Verzeichnis verschoben und die Unterverzeichnisse gelöscht!!!

Sind Sie sicher, daß Sie die Funtion ausführen möchten?</translation>
    </message>
    <message>
        <source>With reorganization of directory-structure old directories may get lost!

Continue reorganization?</source>
        <translation>Durch die Reorganisation der Verzeichnisstruktur können alte Verzeichnisnamen verloren gehen.

Soll die Reorganisation fortgesetzt werden?</translation>
    </message>
    <message>
        <source>These files could not be moved and stay where they are:

</source>
        <translation>Diese Dateien konnten nicht verschoben werden und bleiben, wo sie sind:

</translation>
    </message>
    <message>
        <source>creating directory-structure</source>
        <translation>Erstellen der Verzeichnisstruktur</translation>
    </message>
    <message>
        <source>analysing directory-structure</source>
        <translation>Analyse der Verzeichnisstruktur</translation>
    </message>
    <message>
        <source>breaking directory-structure</source>
        <translation>Auflösen der Verzeichnisstruktur</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>File exists</source>
        <translation>Die Datei existiert bereits</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Der Vorgang ist nicht erlaubt</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Auf dem Datenträger ist kein Platz mehr frei</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Der zugeteilte Speicherplatz (Quota) ist überschritten</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Das Dateisystem ist schreibgeschützt</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>Ungültige Verknüpfung über Dateisystemgrenzen hinweg</translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation>Das Verzeichnis ist nicht leer</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Ist ein Verzeichnis</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Der Dateiname ist zu lang</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Das Gerät oder die Ressource ist belegt</translation>
    </message>
    <message>
        <source>Text file busy</source>
        <translation>Die Programmdatei ist in Gebrauch</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Zu viele Ebenen symbolischer Verknüpfungen</translation>
    </message>
</context>
<context>
    <name>TagEditor</name>
    <message>
        <source>A file needs a name.</source>
        <translation>Eine Datei braucht einen Namen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be the name of a file.</source>
        <translation>&quot;%1&quot; kann nicht der Name einer Datei sein.</translation>
    </message>
    <message>
        <source>The name is too long for a file name (at most %1 characters):

%2</source>
        <translation>Der Name ist zu lang für einen Dateinamen (höchstens %1 Zeichen):

%2</translation>
    </message>
    <message>
        <source>A file name cannot hold the characters \ / : * ? &quot; &lt; &gt; | or line breaks:

%1</source>
        <translation>Ein Dateiname kann die Zeichen \ / : * ? &quot; &lt; &gt; | und Zeilenumbrüche nicht enthalten:

%1</translation>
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
    <name>TagWriter</name>
    <message>
        <source>The tag could not be written to this file, which keeps its bytes:

</source>
        <translation>Der Tag konnte nicht in diese Datei geschrieben werden; sie bleibt unverändert:

</translation>
    </message>
    <message>
        <source>The tags could not be removed from this file, which keeps its bytes:

</source>
        <translation>Die Tags konnten nicht aus dieser Datei entfernt werden; sie bleibt unverändert:

</translation>
    </message>
    <message>
        <source>This file changed after its tag was read, so nothing was written to it:

</source>
        <translation>Diese Datei wurde nach dem Lesen ihres Tags verändert; es wurde nichts in sie geschrieben:

</translation>
    </message>
    <message>
        <source>No tag was written, because the journal that protects the files could not be written:

</source>
        <translation>Es wurde kein Tag geschrieben, da das Journal, das die Dateien schützt, nicht geschrieben werden konnte:

</translation>
    </message>
    <message>
        <source>The tag could not be written to this file, and the file could not be brought back to its old bytes either. The next start of ZOV puts them back from the journal:

</source>
        <translation>Der Tag konnte nicht in diese Datei geschrieben werden, und auch ihre alten Bytes konnten nicht wiederhergestellt werden. Der nächste Start von ZOV stellt sie aus dem Journal wieder her:

</translation>
    </message>
    <message>
        <source>The tags could not be removed from this file, and the file could not be brought back to its old bytes either. The next start of ZOV puts them back from the journal:

</source>
        <translation>Die Tags konnten nicht aus dieser Datei entfernt werden, und auch ihre alten Bytes konnten nicht wiederhergestellt werden. Der nächste Start von ZOV stellt sie aus dem Journal wieder her:

</translation>
    </message>
    <message>
        <source>The name holds a control character (such as a line break), which the journal that protects the file cannot hold: %1</source>
        <translation>Der Name enthält ein Steuerzeichen (etwa einen Zeilenumbruch), das das Journal, das die Datei schützt, nicht aufnehmen kann: %1</translation>
    </message>
</context>
<context>
    <name>TailJournal</name>
    <message>
        <source>The journal is damaged: %1</source>
        <translation>Das Journal ist beschädigt: %1</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>The journal of an interrupted tag write is still there: %1</source>
        <translation>Das Journal eines unterbrochenen Schreibens von Tags ist noch vorhanden: %1</translation>
    </message>
    <message>
        <source>A tag write was interrupted. The tags that %1 files had before it were put back.</source>
        <translation>Das Schreiben von Tags wurde unterbrochen. Die Tags, die %1 Dateien davor hatten, wurden wiederhergestellt.</translation>
    </message>
    <message>
        <source>A tag write was interrupted. These files could not get back the tags they had before it:

</source>
        <translation>Das Schreiben von Tags wurde unterbrochen. Diese Dateien konnten ihre vorherigen Tags nicht zurückerhalten:

</translation>
    </message>
    <message>
        <source>This file was replaced after the tag write, so it was left as it is: %1</source>
        <translation>Diese Datei wurde nach dem Schreiben der Tags ersetzt und bleibt deshalb, wie sie ist: %1</translation>
    </message>
    <message>
        <source>This file was changed after the tag write, so it was left as it is: %1</source>
        <translation>Diese Datei wurde nach dem Schreiben der Tags geändert und bleibt deshalb, wie sie ist: %1</translation>
    </message>
    <message>
        <source>The journal was written by an older version of ZOV, which did not record which files it changed, so no file was put back. Check the files it names, then remove it: %1</source>
        <translation>Das Journal wurde von einer älteren Version von ZOV geschrieben, die nicht festhielt, welche Dateien sie änderte; deshalb wurde keine Datei wiederhergestellt. Prüfen Sie die Dateien, die es nennt, und entfernen Sie es dann: %1</translation>
    </message>
    <message>
        <source>This is a symbolic link, and tags are not written through links: %1</source>
        <translation>Dies ist ein symbolischer Link, und durch Links werden keine Tags geschrieben: %1</translation>
    </message>
    <message>
        <source>This is not a regular file: %1</source>
        <translation>Dies ist keine reguläre Datei: %1</translation>
    </message>
    <message>
        <source>A tag write was interrupted. These files are not as it left them, so their tags were not put back:

</source>
        <translation>Das Schreiben von Tags wurde unterbrochen. Diese Dateien sind nicht mehr so, wie es sie hinterließ; ihre Tags wurden deshalb nicht wiederhergestellt:

</translation>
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
    <message>
        <source>These files were not moved back: the last batch did not move them where they are now, so they stay there:

</source>
        <translation>Diese Dateien wurden nicht zurückverschoben: der letzte Vorgang hat sie nicht dorthin verschoben, wo sie jetzt sind, darum bleiben sie dort:

</translation>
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
    <message>
        <source>The settings could not be saved in ZOV.INI.

%1</source>
        <translation>Die Einstellungen konnten nicht in ZOV.INI gespeichert werden.

%1</translation>
    </message>
</context>
<context>
    <name>zov::AboutBox</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Quobble</source>
        <translation>Quobble</translation>
    </message>
    <message>
        <source>V3.3</source>
        <translation>V3.3</translation>
    </message>
    <message>
        <source>ZOV renames MP3 files from the entries of their ID3 tags, so that different music files do not end up with the same name.</source>
        <translation>ZOV benennt MP3-Dateien nach den Einträgen ihrer ID3-Tags um, damit verschiedene Musikdateien nicht denselben Namen bekommen.</translation>
    </message>
    <message>
        <source>It shows every rename before it is made, and puts the last batch back from a journal on disk.</source>
        <translation>Es zeigt jede Umbenennung, bevor sie geschieht, und setzt den letzten Vorgang anhand eines Protokolls auf der Festplatte zurück.</translation>
    </message>
    <message>
        <source>Opens the documentation that comes with ZOV</source>
        <translation>Öffnet die Dokumentation, die mit ZOV kommt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The home page could not be opened: no program to open it was found on this system.

%1</source>
        <translation>Die Homepage konnte nicht geöffnet werden: Auf diesem System wurde kein Programm gefunden, das sie öffnet.

%1</translation>
    </message>
</context>
<context>
    <name>zov::BrowserPanel</name>
    <message>
        <source>select drive</source>
        <translation>Laufwerk wählen</translation>
    </message>
    <message>
        <source>use Ctrl+1 to open startup-folder / rightclick shows menu</source>
        <translation>Strg+1 öffnet den Startordner / Rechtsklick zeigt das Menü</translation>
    </message>
    <message>
        <source>double-click shows ID3Tag / right-click shows menu</source>
        <translation>Doppelklick zeigt den ID3Tag / Rechtsklick zeigt das Menü</translation>
    </message>
    <message>
        <source>directories</source>
        <translation>Verzeichnisse</translation>
    </message>
    <message>
        <source>files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>filemask: *.mp3, inv(*.mp3), *.*</source>
        <translation>Dateifilter: *.mp3, inv(*.mp3), *.*</translation>
    </message>
    <message>
        <source>only active with *.mp3-files: tagged, untagged, all</source>
        <translation>nur bei *.mp3-Dateien aktiv: mit Tag, ohne Tag, alle</translation>
    </message>
    <message>
        <source>A..Z</source>
        <translation>A..Z</translation>
    </message>
    <message>
        <source>sorting of files ignoring all non-characters at the beginning </source>
        <translation>Sortierung der Dateien ohne führende Nicht-Buchstaben </translation>
    </message>
    <message>
        <source>all</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>tagged</source>
        <translation>mit Tag</translation>
    </message>
    <message>
        <source>untagged</source>
        <translation>ohne Tag</translation>
    </message>
    <message>
        <source>&amp;ID3Tag</source>
        <translation>&amp;ID3Tag</translation>
    </message>
    <message>
        <source>edit ID3Tag/filename</source>
        <translation>ID3Tag/Dateinamen ändern</translation>
    </message>
</context>
<context>
    <name>zov::CharacterDialog</name>
    <message>
        <source>following delimiter are no allowed</source>
        <translation>folgende Trennzeichen sind nicht erlaubt</translation>
    </message>
    <message>
        <source>Character</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Delimiter</source>
        <translation>Trennzeichen</translation>
    </message>
    <message>
        <source>you can use several character</source>
        <translation>Sie können mehrere Zeichen verwenden</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>zov::CleanupPage</name>
    <message>
        <source>replace characters</source>
        <translation>Zeichen tauschen</translation>
    </message>
    <message>
        <source>replacement options</source>
        <translation>Tausch-Einstellungen</translation>
    </message>
    <message>
        <source>capitalize first character</source>
        <translation>erstes Zeichen groß</translation>
    </message>
    <message>
        <source>from position</source>
        <translation>ab Position</translation>
    </message>
    <message>
        <source>after first &apos;x&apos; words</source>
        <translation>ab &apos;x&apos; erste Wörter</translation>
    </message>
    <message>
        <source>before last &apos;x&apos; words</source>
        <translation>bis &apos;x&apos; letzte Wörter</translation>
    </message>
    <message>
        <source>&amp;Go!</source>
        <translation>&amp;Start!</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückg.</translation>
    </message>
    <message>
        <source>delete last</source>
        <translation>delete last</translation>
    </message>
    <message>
        <source>clean</source>
        <translation>clean</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>cancel</translation>
    </message>
    <message>
        <source>position ruler</source>
        <translation>Positionslineal</translation>
    </message>
    <message>
        <source>sample name</source>
        <translation>Beispielname</translation>
    </message>
    <message>
        <source>new name</source>
        <translation>neuer Name</translation>
    </message>
    <message>
        <source>cleanup script</source>
        <translation>Bereinigungs-Script</translation>
    </message>
    <message>
        <source>previous selected file</source>
        <translation>vorherige gewählte Datei</translation>
    </message>
    <message>
        <source>next selected file</source>
        <translation>nächste gewählte Datei</translation>
    </message>
    <message>
        <source>saved scripts</source>
        <translation>gespeicherte Scripts</translation>
    </message>
    <message>
        <source>delete last rule</source>
        <translation>letzten Ausdruck löschen</translation>
    </message>
</context>
<context>
    <name>zov::ColumnPreviewDialog</name>
    <message>
        <source>exclude</source>
        <translation>ausschließen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Current text</source>
        <translation>Aktueller Text</translation>
    </message>
    <message>
        <source>New text</source>
        <translation>Neuer Text</translation>
    </message>
    <message>
        <source>doubleclick to exclude/include</source>
        <translation>Doppelklicken zum ein-/ausschließen</translation>
    </message>
    <message>
        <source>Keep changes</source>
        <translation>Änderungen übernehmen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbruch</translation>
    </message>
    <message>
        <source>Larger font</source>
        <translation>Größere Schrift</translation>
    </message>
    <message>
        <source>Smaller font</source>
        <translation>Kleinere Schrift</translation>
    </message>
</context>
<context>
    <name>zov::DirectorySelectDialog</name>
    <message>
        <source>select directory</source>
        <translation>Verzeichniswahl</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
</context>
<context>
    <name>zov::FromNamePage</name>
    <message>
        <source>title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>title - </source>
        <translation>Titel - </translation>
    </message>
    <message>
        <source>artist - </source>
        <translation>Interpret - </translation>
    </message>
    <message>
        <source>album - </source>
        <translation>Album - </translation>
    </message>
    <message>
        <source>comment - </source>
        <translation>Kommentar - </translation>
    </message>
    <message>
        <source>extraction setting (low priority)</source>
        <translation>Erkennungsoptionen (niedrige Priorität)</translation>
    </message>
    <message>
        <source>use as generally infos (normal priority)</source>
        <translation>Vordefinierte Tag-Infos (normale Priorität)</translation>
    </message>
    <message>
        <source>syncronization (highest priority)</source>
        <translation>Syncronisation (höchste Priorität)</translation>
    </message>
    <message>
        <source>title - artist - album - comment</source>
        <translation>Titel - Interpret - Album - Kommentar</translation>
    </message>
    <message>
        <source>&quot;_&quot; -&gt; Space</source>
        <translation>&quot;_&quot; -&gt; Leerzeichen</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>system</source>
        <translation>System</translation>
    </message>
    <message>
        <source>if ID3Tag exists already</source>
        <translation>wenn ID3Tag bereits vorhanden</translation>
    </message>
    <message>
        <source>Get artist &amp;&amp; album tag from directorynames</source>
        <translation>Hole Interperet &amp;&amp; Album von Verzeichnisnamen</translation>
    </message>
    <message>
        <source>&amp;Go!</source>
        <translation>&amp;Los!</translation>
    </message>
    <message>
        <source>notice album/sampler directory</source>
        <translation>Achte auf Album/Sampler Verzeichnis</translation>
    </message>
    <message>
        <source>notice CD-directories using comment</source>
        <translation>Achte auf CD-Verzeichnis und benutze den Kommentar</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Ende</translation>
    </message>
</context>
<context>
    <name>zov::HelpWindow</name>
    <message>
        <source>ZOV Help</source>
        <translation>ZOV-Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>zov::MainMenus</name>
    <message>
        <source>Pr&amp;operties</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>ZOV size</source>
        <translation>ZOV Größe</translation>
    </message>
    <message>
        <source>increase</source>
        <translation>vergrößern</translation>
    </message>
    <message>
        <source>standard</source>
        <translation>Vorgabe</translation>
    </message>
    <message>
        <source>Userdefined directories</source>
        <translation>Benutzerdefinierte Verzeichnisse</translation>
    </message>
    <message>
        <source>External programs</source>
        <translation>Externe programme</translation>
    </message>
    <message>
        <source>Directory structure</source>
        <translation>Verzeichnisstruktur</translation>
    </message>
    <message>
        <source>WinAmp path</source>
        <translation>WinAmp-Pfad</translation>
    </message>
    <message>
        <source>Characters &amp;&amp; delimiter</source>
        <translation>Zeichen &amp;&amp; Trennzeichen</translation>
    </message>
    <message>
        <source>Convert file names to UTF-8</source>
        <translation>Dateinamen nach UTF-8 umwandeln</translation>
    </message>
    <message>
        <source>Undo the last conversion</source>
        <translation>Letzte Umwandlung rückgängig machen</translation>
    </message>
    <message>
        <source>Startwith last saved position</source>
        <translation>Starte mit zuletzt gespeicherten Position</translation>
    </message>
    <message>
        <source>Show hints</source>
        <translation>Zeige Hilfe-Schildchen</translation>
    </message>
    <message>
        <source>Shell registration</source>
        <translation>Shell Registrierung</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;nde</translation>
    </message>
    <message>
        <source>&amp;External programs</source>
        <translation>Externe Programme</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>english</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>german</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>untätig</translation>
    </message>
    <message>
        <source>low</source>
        <translation>niedrig</translation>
    </message>
    <message>
        <source>high</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Shortcuts &amp;&amp; tips</source>
        <translation>&amp;Kurzbefehle &amp;&amp; Tips</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Homepage</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
</context>
<context>
    <name>zov::MainWindow</name>
    <message>
        <source>ID3Tag -&gt; filename</source>
        <translation>ID3Tag -&gt; Dateiname</translation>
    </message>
    <message>
        <source>Cleanup filenames</source>
        <translation>Dateinamen bereinigen</translation>
    </message>
    <message>
        <source>Filename -&gt; ID3Tag</source>
        <translation>Dateiname -&gt; ID3Tag</translation>
    </message>
    <message>
        <source>DEACTIVATED</source>
        <translation>DEAKTIVIERT</translation>
    </message>
    <message>
        <source>INITIALIZATION</source>
        <translation>INITIALISIERUNG</translation>
    </message>
    <message>
        <source>NoTag!</source>
        <translation>KeinTag!</translation>
    </message>
    <message>
        <source>ZOV closes when the operation has ended.</source>
        <translation>ZOV wird beendet, sobald der Vorgang abgeschlossen ist.</translation>
    </message>
    <message>
        <source>1 file name is not UTF-8: Properties → Convert file names to UTF-8</source>
        <translation>1 Dateiname ist kein UTF-8: Eigenschaften → Dateinamen nach UTF-8 umwandeln</translation>
    </message>
    <message>
        <source>%1 file names are not UTF-8: Properties → Convert file names to UTF-8</source>
        <translation>%1 Dateinamen sind kein UTF-8: Eigenschaften → Dateinamen nach UTF-8 umwandeln</translation>
    </message>
</context>
<context>
    <name>zov::PathDialog</name>
    <message>
        <source>Define name!</source>
        <translation>Name eingeben!</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>select drive</source>
        <translation>Laufwerk wählen</translation>
    </message>
    <message>
        <source>double-click opens a directory</source>
        <translation>Doppelklick öffnet ein Verzeichnis</translation>
    </message>
    <message>
        <source>executable files</source>
        <translation>ausführbare Dateien</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>SPEICHERN</translation>
    </message>
    <message>
        <source>The player path could not be saved in ZOV.INI.

%1</source>
        <translation>Der Pfad des Players konnte nicht in ZOV.INI gespeichert werden.

%1</translation>
    </message>
    <message>
        <source>Define name for external program!</source>
        <translation>Geben Sie dem externen Programm einen Namen!</translation>
    </message>
</context>
<context>
    <name>zov::PlayerCommands</name>
    <message>
        <source>The player does not answer.

%1 was started, but no player answered within %2 seconds. Is it a player that can be controlled over MPRIS?</source>
        <translation>Der Player antwortet nicht.

%1 wurde gestartet, aber innerhalb von %2 Sekunden hat sich kein Player gemeldet. Ist es ein Player, der sich über MPRIS steuern lässt?</translation>
    </message>
    <message>
        <source>The player program could not be started.

%1
%2</source>
        <translation>Das Programm des Players konnte nicht gestartet werden.

%1
%2</translation>
    </message>
    <message>
        <source>The player&apos;s playlist copy wpl.zov could not be written.

%1</source>
        <translation>Die Kopie der Wiedergabeliste des Players (wpl.zov) konnte nicht geschrieben werden.

%1</translation>
    </message>
</context>
<context>
    <name>zov::PreviewDialog</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Current filename</source>
        <translation>Aktueller Dateiname</translation>
    </message>
    <message>
        <source>Previewed filename</source>
        <translation>Neuer Dateiname</translation>
    </message>
    <message>
        <source>Current filename including path</source>
        <translation>Aktueller Dateiname inkl. Pfad</translation>
    </message>
    <message>
        <source>rightclick for pop-up-menu</source>
        <translation>Rechtsklick für Kontextmenü</translation>
    </message>
    <message>
        <source>Exclude/include selected file for renaming</source>
        <translation>Ausgewählte Dateien aus-/einschließen</translation>
    </message>
    <message>
        <source>Re-initialize preview</source>
        <translation>Vorschau neu berechnen</translation>
    </message>
    <message>
        <source>Click this after changing contents of ID3Tag!</source>
        <translation>Hier klicken, nachdem Inhalte des ID3Tags geändert wurden!</translation>
    </message>
    <message>
        <source>Show only files with errors in ID3Tag</source>
        <translation>Nur Dateien mit Fehlern im ID3Tag zeigen</translation>
    </message>
    <message>
        <source>Edit &amp;ID3Tag/filename</source>
        <translation>&amp;ID3Tag/Dateiname bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>edit ID3Tag/filename</source>
        <translation>ID3Tag/Dateiname bearbeiten</translation>
    </message>
    <message>
        <source>exclude/include selected files</source>
        <translation>ausgewählte Dateien ausschließen/einschließen</translation>
    </message>
    <message>
        <source>re-initialize preview</source>
        <translation>Vorschau neu berechnen</translation>
    </message>
    <message>
        <source>show only files with errors in ID3Tag</source>
        <translation>nur Dateien mit Fehlern im ID3Tag zeigen</translation>
    </message>
    <message>
        <source>The files to rename could not be listed; nothing is renamed.

</source>
        <translation>Die umzubenennenden Dateien konnten nicht aufgelistet werden; nichts wird umbenannt.

</translation>
    </message>
</context>
<context>
    <name>zov::RenamePage</name>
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
        <source>None</source>
        <translation>Nichts</translation>
    </message>
    <message>
        <source>1st Selection</source>
        <translation>1. Auswahl</translation>
    </message>
    <message>
        <source>2nd Selection</source>
        <translation>2. Auswahl</translation>
    </message>
    <message>
        <source>Automatic Sel.</source>
        <translation>Autom. Auswahl</translation>
    </message>
    <message>
        <source>Add on</source>
        <translation>Zusätze</translation>
    </message>
    <message>
        <source>Useful</source>
        <translation>Nützliches</translation>
    </message>
    <message>
        <source>Directory-structure</source>
        <translation>Verzeichnisstruktur</translation>
    </message>
    <message>
        <source>keep numbers</source>
        <translation>Nummern behalten</translation>
    </message>
    <message>
        <source>append comment at filename</source>
        <translation>Kommentar an Dateinamen anhängen</translation>
    </message>
    <message>
        <source>Joliet files</source>
        <translation>Joliet-Dateien</translation>
    </message>
    <message>
        <source>forces length of filename to 64 characters</source>
        <translation>begrenzt die Länge des Dateinamens auf 64 Zeichen</translation>
    </message>
    <message>
        <source>Userdefined incl. counter</source>
        <translation>Benutzerdefiniert inkl. Zähler</translation>
    </message>
    <message>
        <source>deactivated</source>
        <translation>deaktiviert</translation>
    </message>
    <message>
        <source>include subdirectories</source>
        <translation>Unterverzeichnisse einbeziehen</translation>
    </message>
    <message>
        <source>renaming mp3-files stored in subdirectories on/off</source>
        <translation>Umbenennen der MP3-Dateien in Unterverzeichnissen ein/aus</translation>
    </message>
    <message>
        <source>create</source>
        <translation>erstellen</translation>
    </message>
    <message>
        <source>reorganize</source>
        <translation>reorganisieren</translation>
    </message>
    <message>
        <source>setting</source>
        <translation>Einstellung</translation>
    </message>
    <message>
        <source>&amp;Go!</source>
        <translation>&amp;Los!</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>preview of renaming</source>
        <translation>Vorschau der Umbenennung</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
</context>
<context>
    <name>zov::SavedScriptsDialog</name>
    <message>
        <source>save</source>
        <translation>Speichere</translation>
    </message>
    <message>
        <source>complete script</source>
        <translation>komplettes Script</translation>
    </message>
    <message>
        <source>last expression</source>
        <translation>letzten Ausdruck</translation>
    </message>
    <message>
        <source>optional name</source>
        <translation>Optionaler Name</translation>
    </message>
    <message>
        <source>&amp;save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbruch</translation>
    </message>
    <message>
        <source>Really delete selected item?</source>
        <translation>Gewählten Eintrag wirklich löschen?</translation>
    </message>
</context>
<context>
    <name>zov::SavedScriptsMenu</name>
    <message>
        <source>save/delete</source>
        <translation>Speichern/Löschen</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Abbruch</translation>
    </message>
</context>
<context>
    <name>zov::ScrollingStatus</name>
    <message>
        <source>text scrolls while moving and pressing down left mousebutton, doubleclick resets text</source>
        <translation>Text läuft beim Bewegen mit gedrückter linker Maustaste, Doppelklick setzt ihn zurück</translation>
    </message>
</context>
<context>
    <name>zov::SendToDialog</name>
    <message>
        <source>  send to any folder...</source>
        <translation>  sende an beliebiges Verzeichnis...</translation>
    </message>
    <message>
        <source>files:</source>
        <translation>Dateien:</translation>
    </message>
    <message>
        <source>d&amp;estination:</source>
        <translation>&amp;Ziel:</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>co&amp;py</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;move</source>
        <translation>&amp;Verschieben</translation>
    </message>
    <message>
        <source>&amp;delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbruch</translation>
    </message>
    <message>
        <source>directories</source>
        <translation>Verzeichnisse</translation>
    </message>
    <message>
        <source>drives</source>
        <translation>Laufwerke</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>progress</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>zov::StatusArea</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;nde</translation>
    </message>
    <message>
        <source>renaming progress-bar</source>
        <translation>Fortschrittsanzeige der Umbenennung</translation>
    </message>
    <message>
        <source>directory-operation progress-bar</source>
        <translation>Fortschrittsanzeige der Verzeichnisoperationen</translation>
    </message>
    <message>
        <source>order of selections are shown here</source>
        <translation>hier wird die Reihenfolge der Auswahl angezeigt</translation>
    </message>
</context>
<context>
    <name>zov::StructurePropertiesDialog</name>
    <message>
        <source>ZOV.INI could not be read.

%1</source>
        <translation>ZOV.INI konnte nicht gelesen werden.

%1</translation>
    </message>
    <message>
        <source>Error in directoryname.

Please re-enter directory.</source>
        <translation>Fehler im eingegebenen Verzeichnisnamen.

Geben Sie ihn bitte neu ein.</translation>
    </message>
    <message>
        <source>Various</source>
        <translation>Diverse</translation>
    </message>
    <message>
        <source>Directory structure properties</source>
        <translation>Einstellungen der Verzeichnisstruktur</translation>
    </message>
    <message>
        <source>Create following directories</source>
        <translation>Erstelle diese Verzeichnisse</translation>
    </message>
    <message>
        <source>artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>artist &amp;&amp; album</source>
        <translation>Interpret &amp;&amp; Album</translation>
    </message>
    <message>
        <source>for various songs</source>
        <translation>für diverse Lieder</translation>
    </message>
    <message>
        <source>Search for</source>
        <translation>Suche nach</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Sampler</source>
        <translation>Sampler</translation>
    </message>
    <message>
        <source>Minimal repeatings for</source>
        <translation>Minimale Wiederholungen für</translation>
    </message>
    <message>
        <source>artist/sampler</source>
        <translation>Interpret/Sampler</translation>
    </message>
    <message>
        <source>artist (various)</source>
        <translation>Interpret (diverse)</translation>
    </message>
    <message>
        <source>Extended options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <source>create &quot;Album&quot;- &amp;&amp; &quot;Sampler&quot;-directories </source>
        <translation>erstelle &quot;Album&quot;- &amp;&amp; &quot;Sampler&quot;-Verzeichnis </translation>
    </message>
    <message>
        <source>create multi-CD-directory from &quot;CD1, CD2...&quot; if found</source>
        <translation>erstelle multi-CD-Verzeichnis, wenn &quot;CD1, CD2...&quot;</translation>
    </message>
    <message>
        <source>at the end of comment of ID3Tag</source>
        <translation>am Ende des Kommentares des ID3Tag gefunden wird</translation>
    </message>
    <message>
        <source>exclude album-names containing  following strings for</source>
        <translation>erstelle kein Sampler-Verzeichnis in dessen Namen</translation>
    </message>
    <message>
        <source>creating directories  for sampler</source>
        <translation>eines der folgenden Textstücke vorkommen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Dazu</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>create structures with contents fitting on</source>
        <translation>erstelle Verzeichnisstrukturen mit einer max. Größe von</translation>
    </message>
    <message>
        <source>min- or</source>
        <translation>min- oder</translation>
    </message>
    <message>
        <source>MB - CDR</source>
        <translation>MB - CDR</translation>
    </message>
    <message>
        <source>Always show this window if...</source>
        <translation>Dieses Fenster soll immer angezeigt werden, bei...</translation>
    </message>
    <message>
        <source>&quot;GO&quot; is clicked</source>
        <translation>Klick auf &quot;Start&quot;</translation>
    </message>
    <message>
        <source>rightclick on directory-popup-menu</source>
        <translation>Rechtsklick auf Verzeichnis-Popup-Menü</translation>
    </message>
    <message>
        <source>directory-structure-checkbox is enabled</source>
        <translation>Aktivierung einer Verzeichnisstruktur-Option</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <source>&amp;Save &amp;&amp; create directorystructure</source>
        <translation>&amp;Speichern &amp;&amp; Verzeichnisstruktur erstellen</translation>
    </message>
    <message>
        <source>&amp;Save, create directorystructure &amp;&amp; rename files</source>
        <translation>&amp;Speichern, Verzeichnisstruktur erstellen &amp;&amp; Dateien umbenennen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Excluded strings</source>
        <translation>Ausgeschlossene Textstücke</translation>
    </message>
    <message>
        <source>CD-R size in minutes</source>
        <translation>CD-R-Größe in Minuten</translation>
    </message>
    <message>
        <source>CD-R size in MB</source>
        <translation>CD-R-Größe in MB</translation>
    </message>
</context>
<context>
    <name>zov::TagEditorDialog</name>
    <message>
        <source>Edit ID3Tag/filename</source>
        <translation>Ändere ID3Tag/Dateiname</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>save filename</source>
        <translation>Speichern des Dateinamens</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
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
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Playing time</source>
        <translation>Spielzeit</translation>
    </message>
    <message>
        <source>Track #</source>
        <translation>Track #</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>&amp;Save &amp;&amp; next</source>
        <translation>&amp;Speichern &amp;&amp; weiter</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save and c&amp;opy</source>
        <translation>Speichern und k&amp;opiere</translation>
    </message>
    <message>
        <source>S&amp;kip</source>
        <translation>&amp;Überspringen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;nde</translation>
    </message>
    <message>
        <source>(Strip)</source>
        <translation>(Löschen)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Save tags to internal clipboard</source>
        <translation>Kopiere Tags in int. Zwischenablage</translation>
    </message>
    <message>
        <source>Insert tags from internal clipboard</source>
        <translation>Lade Tags aus int. Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Get artist &amp;&amp; album from directorynames</source>
        <translation>Ho&amp;le Interpret &amp;&amp; Album von Verzeichnisnamen</translation>
    </message>
    <message>
        <source>rightclick for properties</source>
        <translation>Rechtsklick für Eigenschaften</translation>
    </message>
    <message>
        <source>Sa&amp;mpler</source>
        <translation>Sa&amp;mpler</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>notice album/sampler directory</source>
        <translation>Achte auf Album/Sampler Verzeichnis</translation>
    </message>
    <message>
        <source>notice CD-directories using comment</source>
        <translation>Achte auf CD-Verzeichnis und benutze den Kommentar</translation>
    </message>
    <message>
        <source>order of selections are shown here</source>
        <translation>Reihenfolge der Auswahl wird hier angezeigt</translation>
    </message>
    <message>
        <source>ID3Tag</source>
        <translation>ID3Tag</translation>
    </message>
    <message>
        <source>ID3Tag / Lyrics3 V2.0 (extended Tag)</source>
        <translation>ID3Tag / Lyrics3 V2.0 (erweiterter Tag)</translation>
    </message>
    <message>
        <source>ID3Tag not present!</source>
        <translation>ID3Tag nicht vorhanden!</translation>
    </message>
    <message>
        <source>The tag of %1 could not be saved:

%2</source>
        <translation>Der Tag von %1 konnte nicht gespeichert werden:

%2</translation>
    </message>
    <message>
        <source>%1 could not be renamed to %2:

%3</source>
        <translation>%1 konnte nicht in %2 umbenannt werden:

%3</translation>
    </message>
</context>
<context>
    <name>zov::TagGridDialog</name>
    <message>
        <source>You did not keep the changes.
If you now change the view then all made changes will be lost!

Change view?</source>
        <translation>You did not keep the changes.
If you now change the view then all made changes will be lost!

Change view?</translation>
    </message>
    <message>
        <source>Generate tags for selected files? (Yes)
For all files press &quot;All&quot;.</source>
        <translation>Tags für selektierte Dateien generieren? (Ja)
Verarbeitung aller Dateien mit &quot;Alles&quot;.</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>All</source>
        <comment>keep button</comment>
        <translation>Alles</translation>
    </message>
    <message>
        <source>Should this number &quot;%1&quot; be removed from following text?

%2</source>
        <translation>Soll diese Nummer &quot;%1&quot; aus diesem Text entfernt werden?

%2</translation>
    </message>
    <message>
        <source>unsort</source>
        <translation>Unsortiert</translation>
    </message>
    <message>
        <source>generate increasing numbers for selected files</source>
        <translation>Aufsteigende Nummern für ausgewählte Dateien erstellen</translation>
    </message>
    <message>
        <source>clean numbers for selection</source>
        <translation>Nummern der Auswahl löschen</translation>
    </message>
    <message>
        <source>edit column for all files</source>
        <translation>Spalte für alle Dateien ändern</translation>
    </message>
    <message>
        <source>edit column for selected files</source>
        <translation>Spalte für ausgewählte Dateien ändern</translation>
    </message>
    <message>
        <source>remove numbers put in brackets</source>
        <translation>Eingeklammerte Nummern löschen</translation>
    </message>
    <message>
        <source>edit</source>
        <translation>ändern</translation>
    </message>
    <message>
        <source>old ID3Tag</source>
        <translation>alter ID3Tag</translation>
    </message>
    <message>
        <source>new ID3Tag</source>
        <translation>neuer ID3Tag</translation>
    </message>
    <message>
        <source>Filename to ID3Tag</source>
        <translation>Dateiname nach ID3Tag</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Keep changes!</source>
        <translation>Änderungen übernehmen!</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;nde</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Larger font</source>
        <translation>Größere Schrift</translation>
    </message>
    <message>
        <source>Smaller font</source>
        <translation>Kleinere Schrift</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>All</source>
        <comment>view group</comment>
        <translation>Alle</translation>
    </message>
</context>
<context>
    <name>zov::TagGridModel</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Lied</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Tag!</source>
        <translation>Tag!</translation>
    </message>
</context>
<context>
    <name>zov::TipsWindow</name>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>CTRL+DEL : standard ZOV-size</source>
        <translation>CTRL+DEL : Standard-ZOV-Größe</translation>
    </message>
    <message>
        <source>CTRL+U     : userdefined directories</source>
        <translation>CTRL+B     : benutzerdefinierte Verzeichnisse</translation>
    </message>
    <message>
        <source>CTRL+E     : external programs</source>
        <translation>CTRL+E     : externe Programme</translation>
    </message>
    <message>
        <source>CTRL+D     : directory structure options</source>
        <translation>CTRL+V     : Optionen der Verzeichnisstruktur</translation>
    </message>
    <message>
        <source>CTRL+W    : select WinAmp-path</source>
        <translation>CTRL+W    : WinAmp-Pfad auswählen</translation>
    </message>
    <message>
        <source>Userdefined directories</source>
        <translation>Benutzerdefinierte Verzeichnisse</translation>
    </message>
    <message>
        <source>CTRL+1              : opens startup-directory </source>
        <translation>CTRL+1              : öffnet das Startverzeichnis </translation>
    </message>
    <message>
        <source>ALT+1 - ALT+6   : directory #1 - #6</source>
        <translation>ALT+1 - ALT+6   : Verzeichnis #1 - #6</translation>
    </message>
    <message>
        <source>Filelistbox</source>
        <translation>Dateiliste</translation>
    </message>
    <message>
        <source>CTRL+A                 : select all files</source>
        <translation>CTRL+A                 : alle Dateien auswählen</translation>
    </message>
    <message>
        <source>CTRL+I                   : invert selection</source>
        <translation>CTRL+I                   : Auswahl umkehren</translation>
    </message>
    <message>
        <source>ALT+I                     : edit ID3Tag/filename</source>
        <translation>ALT+I                     : ID3Tag/Dateiname bearbeiten</translation>
    </message>
    <message>
        <source>ALT+leftclick          : plays current Song with WinAmp</source>
        <translation>ALT+Linksklick         : spielt den aktuellen Song mit WinAmp</translation>
    </message>
    <message>
        <source>ALT+rightclick        : stop &amp;&amp; close WinAmp</source>
        <translation>ALT+Rechtsklick       : WinAmp stoppen &amp;&amp; schließen</translation>
    </message>
    <message>
        <source>Edit ID3Tag (WinAmp control)</source>
        <translation>ID3Tag bearbeiten (WinAmp-Steuerung)</translation>
    </message>
    <message>
        <source>ALT+cursor up         : stop</source>
        <translation>ALT+Cursor hoch        : Stop</translation>
    </message>
    <message>
        <source>ALT+cursor down    : play / pause</source>
        <translation>ALT+Cursor runter    : Play / Pause</translation>
    </message>
    <message>
        <source>ALT+cursor left        : seeking backward</source>
        <translation>ALT+Cursor links        : zurückspulen</translation>
    </message>
    <message>
        <source>ALT+cursor right      : seeking forward</source>
        <translation>ALT+Cursor rechts      : vorspulen</translation>
    </message>
    <message>
        <source>Mainwindow</source>
        <translation>Hauptfenster</translation>
    </message>
    <message>
        <source>- right-click on selected directory/files will show a pop-up-menu</source>
        <translation>- Rechtsklick auf ausgewähltes Verzeichnis/ausgewählte Dateien zeigt ein Pop-up-Menü</translation>
    </message>
    <message>
        <source>- double-click on filename will open ID3Tag / Lyrics3 V2.0 window</source>
        <translation>- Doppelklick auf einen Dateinamen öffnet das ID3Tag / Lyrics3 V2.0-Fenster</translation>
    </message>
    <message>
        <source>tags will be shown there and can be modified</source>
        <translation>dort werden die Tags angezeigt und können geändert werden</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>- rightclick on preview-list will show a pup-up-menu</source>
        <translation>- Rechtsklick auf die Vorschauliste zeigt ein Pop-up-Menü</translation>
    </message>
    <message>
        <source>Edit ID3Tag/filename</source>
        <translation>ID3Tag/Dateiname bearbeiten</translation>
    </message>
    <message>
        <source>- rightclick on &quot;Insert tags from internal clipboard&quot; will show</source>
        <translation>- Rechtsklick auf &quot;Tags aus interner Zwischenablage einfügen&quot; zeigt</translation>
    </message>
    <message>
        <source>a pop-up-menu where you can select the entries to be inserted*</source>
        <translation>ein Pop-up-Menü, in dem die einzufügenden Einträge ausgewählt werden können*</translation>
    </message>
    <message>
        <source>- rightclick on &quot;Get album &amp;&amp; artist tag...&quot; will show a pop-up-menu</source>
        <translation>- Rechtsklick auf &quot;Album- &amp;&amp; Interpret-Tag holen...&quot; zeigt ein Pop-up-Menü</translation>
    </message>
    <message>
        <source>with retrieving options*</source>
        <translation>mit Optionen zum Holen der Tags*</translation>
    </message>
    <message>
        <source>* These options are temporarily and will not be saved!</source>
        <translation>* Diese Optionen gelten nur vorübergehend und werden nicht gespeichert!</translation>
    </message>
    <message>
        <source>Shortcuts &amp; tips</source>
        <translation>Kurzbefehle &amp; Tips</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Kurzbefehle</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>CTRL+INS  : increase ZOV-size</source>
        <translation>CTRL+INS  : ZOV-Größe erhöhen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>zov::TrackPositionDialog</name>
    <message>
        <source>Tracknumber setting      (if number is available in ID3Tag)</source>
        <translation>Liednummer Einstellung     (wenn Nummer im ID3Tag vorhanden)</translation>
    </message>
    <message>
        <source>Select the position in the new filename for the kept numbers</source>
        <translation>Wählen Sie die Position der beibehaltenen Nummern im neuen Dateinamen</translation>
    </message>
    <message>
        <source>fixed position in filename *</source>
        <translation>feste Position im Dateinamen *</translation>
    </message>
    <message>
        <source>at beginning of filename</source>
        <translation>am Anfang des Dateinamens</translation>
    </message>
    <message>
        <source>after first choice</source>
        <translation>nach der ersten Auswahl</translation>
    </message>
    <message>
        <source>after second choice</source>
        <translation>nach der zweiten Auswahl</translation>
    </message>
    <message>
        <source>after third choice</source>
        <translation>nach der dritten Auswahl</translation>
    </message>
    <message>
        <source>at end of filename</source>
        <translation>am Ende des Dateinamens</translation>
    </message>
    <message>
        <source>relative position in filename *</source>
        <translation>relative Position im Dateinamen *</translation>
    </message>
    <message>
        <source>before artist</source>
        <translation>vor Interpret</translation>
    </message>
    <message>
        <source>before album</source>
        <translation>vor Album</translation>
    </message>
    <message>
        <source>before title</source>
        <translation>vor Titel</translation>
    </message>
    <message>
        <source>before comment</source>
        <translation>vor Kommentar</translation>
    </message>
    <message>
        <source>no brackets around nubers</source>
        <translation>keine Klammern um Nummern</translation>
    </message>
    <message>
        <source>*at the beginning, if selection is not available or number not found in ID3Tag</source>
        <translation>*am Anfang, wenn die Auswahl nicht verfügbar ist oder keine Nummer im ID3Tag gefunden wurde</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>zov::UserDefinedDialog</name>
    <message>
        <source>Define directories</source>
        <translation>Verzeichnisse festlegen</translation>
    </message>
    <message>
        <source>Userdefined directories</source>
        <translation>Benutzerdefinierte Verzeichnisse</translation>
    </message>
    <message>
        <source>External programs</source>
        <translation>Externe Programme</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Wähle</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>ZOV.INI could not be read.

%1</source>
        <translation>ZOV.INI konnte nicht gelesen werden.

%1</translation>
    </message>
    <message>
        <source>Diretory doesn´t exist anymore!
Directory will be removed from userdefined directories!

Would you select a new directory?</source>
        <translation>Verzeichnis existiert nicht mehr!
Verzeichnis wird aus der benutzerdefinierten Auswahl entfernt.

Möchten Sie ein neues Verzeichnis wählen?</translation>
    </message>
    <message>
        <source>File doesn´t exist anymore!
Program will be removed from external programs!

Would you select a new program?</source>
        <translation>Datei existiert nicht mehr!
Das Programm wird aus der Liste der externen Programme entfernt.

Möchten Sie ein neues Programm wählen?</translation>
    </message>
    <message>
        <source>The program could not be started.

%1</source>
        <translation>Das Programm konnte nicht gestartet werden.

%1</translation>
    </message>
</context>
</TS>
