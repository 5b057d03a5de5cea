<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AboutView</name>
    <message>
        <source>About Zephra</source>
        <translation>Über Zephra</translation>
    </message>
    <message>
        <source>A local-first per-app sound desk for custom EQ, output targeting, and bundled headphone correction.</source>
        <translation>Ein lokales Klangpult pro App für eigenen EQ, gezielte Ausgabe und mitgelieferte Kopfhörerkorrektur.</translation>
    </message>
    <message>
        <source>Local-first</source>
        <translation>Lokal zuerst</translation>
    </message>
    <message>
        <source>AutoEq credited</source>
        <translation>AutoEq genannt</translation>
    </message>
    <message>
        <source>No account</source>
        <translation>Kein Konto</translation>
    </message>
    <message>
        <source>Privacy &amp; Security</source>
        <translation>Datenschutz &amp; Sicherheit</translation>
    </message>
    <message>
        <source>Third-Party Notices</source>
        <translation>Hinweise zu Drittanbietern</translation>
    </message>
    <message>
        <source>Licence text</source>
        <translation>Lizenztext</translation>
    </message>
</context>
<context>
    <name>AboutWindow</name>
    <message>
        <source>About Zephra</source>
        <translation>Über Zephra</translation>
    </message>
</context>
<context>
    <name>ActivationChecklistCard</name>
    <message>
        <source>Finish your first listening setup</source>
        <translation>Schließe deine erste Hör-Einrichtung ab</translation>
    </message>
    <message>
        <source>Choose an app route or the player deck, hear live signal, and save one tuning choice.</source>
        <translation>Wähle eine App-Route oder das Player-Deck, höre ein Live-Signal und speichere eine Klangeinstellung.</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>ActivationTriToggle</name>
    <message>
        <source>Routing mode</source>
        <translation>Routing-Modus</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>AUS</translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation>AUTOM.</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>EIN</translation>
    </message>
    <message>
        <source>Off — this app is silent (not routed). Auto — Zephra routes it automatically whenever it&apos;s the app that&apos;s playing. On — always routed. Auto is the everyday choice.</source>
        <translation>Aus — diese App ist stumm (nicht umgeleitet). Automatisch — Zephra leitet sie automatisch um, sobald sie gerade spielt. Ein — immer umgeleitet. Automatisch ist die Wahl für jeden Tag.</translation>
    </message>
</context>
<context>
    <name>AnalyticsConsentSheet</name>
    <message>
        <source>Help improve Zephra — anonymously</source>
        <translation>Hilf mit, Zephra zu verbessern – anonym</translation>
    </message>
    <message>
        <source>You have already reached live audio. If you choose to share, Zephra sends only coarse milestones such as whether a route started and whether a five-minute listening day happened.</source>
        <translation>Du hast bereits Live-Audio erreicht. Wenn du Daten teilst, sendet Zephra nur grobe Meilensteine, etwa ob eine Route gestartet wurde und ob es einen Hörtag mit fünf Minuten gab.</translation>
    </message>
    <message>
        <source>Share anonymous usage</source>
        <translation>Anonyme Nutzung teilen</translation>
    </message>
    <message>
        <source>Keep it local</source>
        <translation>Lokal behalten</translation>
    </message>
    <message>
        <source>No advertising ID, third-party analytics SDK, cross-app tracking, or account linkage.</source>
        <translation>Keine Werbe-ID, kein Analyse-SDK von Dritten, kein App-übergreifendes Tracking und keine Kontoverknüpfung.</translation>
    </message>
    <message>
        <source>Turn it off or delete anonymous history from Settings at any time.</source>
        <translation>Du kannst es jederzeit in den Einstellungen ausschalten oder den anonymen Verlauf löschen.</translation>
    </message>
</context>
<context>
    <name>AudioPermissionControl</name>
    <message>
        <source>System audio recording permission</source>
        <translation>Berechtigung für Systemaudio-Aufnahme</translation>
    </message>
    <message>
        <source>Open the desktop&apos;s settings</source>
        <translation>Desktop-Einstellungen öffnen</translation>
    </message>
    <message>
        <source>Re-check</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>Allow audio access</source>
        <translation>Audiozugriff erlauben</translation>
    </message>
</context>
<context>
    <name>CommunityContent</name>
    <message>
        <source>Zephra imports parametric EQ files written as plain text: one line per filter, plus a single Preamp line at the top. For example:

Preamp: -6.7 dB
Filter 1: ON LSC Fc 105 Hz Gain 12.2 dB Q 0.70
Filter 2: ON PK Fc 61 Hz Gain -10.1 dB Q 0.34
...

The filter type tokens are PK for a peaking filter, LS or LSC for a low shelf and HS or HSC for a high shelf. Other tokens and comment lines are skipped without a message.

This is the syntax AutoEq writes to its ParametricEQ.txt files and EqualizerAPO reads, so files from either work as they are.

Imported files become saved presets, not headphone-correction profiles. The correction slot stays reserved for the measurements of the built-in AutoEq library, while your imports stay editable and separate.</source>
        <translation>Zephra importiert parametrische EQ-Dateien im Klartext: eine Zeile pro Filter und oben eine einzelne Preamp-Zeile. Zum Beispiel:

Preamp: -6.7 dB
Filter 1: ON LSC Fc 105 Hz Gain 12.2 dB Q 0.70
Filter 2: ON PK Fc 61 Hz Gain -10.1 dB Q 0.34
...

Die Filtertypen heißen PK für einen Glockenfilter, LS oder LSC für einen Low-Shelf und HS oder HSC für einen High-Shelf. Andere Kürzel und Kommentarzeilen werden ohne Meldung übersprungen.

Diese Syntax schreibt AutoEq in seine ParametricEQ.txt-Dateien und EqualizerAPO liest sie, daher funktionieren Dateien aus beiden Quellen unverändert.

Importierte Dateien werden zu gespeicherten Presets, nicht zu Kopfhörer-Korrekturprofilen. Der Korrekturplatz bleibt den Messungen der mitgelieferten AutoEq-Bibliothek vorbehalten, deine Importe bleiben bearbeitbar und getrennt.</translation>
    </message>
    <message>
        <source>EasyEffects, AutoEq, Wavelet and EqualizerAPO with Peace all share the same layering:

1. The correction profile, with surgical fixed Qs, sits at the bottom of the chain. It fixes the resonances and dips of your specific headphone.
2. The user EQ, with broad musical Qs of about 0.7 to 1.4, sits above it. A narrower filter at the same frequency would compound with the correction instead of shaping the tone.

Zephra keeps these layers independent. The ten-band EQ uses the octave-clean Q of about √2 by default, genre presets nudge it toward a genre&apos;s character, and loading a correction profile never reshapes your Qs.

Community EQ files you import go into your saved presets, where the parametric stage keeps their surgical Qs.</source>
        <translation>EasyEffects, AutoEq, Wavelet und EqualizerAPO mit Peace schichten alle gleich:

1. Das Korrekturprofil mit chirurgisch festen Q-Werten liegt ganz unten in der Kette. Es behebt die Resonanzen und Senken deines Kopfhörers.
2. Der eigene EQ mit breiten, musikalischen Q-Werten von etwa 0,7 bis 1,4 liegt darüber. Ein schmalerer Filter auf derselben Frequenz würde sich mit der Korrektur aufaddieren, statt den Klang zu formen.

Zephra hält diese Schichten getrennt. Der Zehnband-EQ nutzt standardmäßig das oktavsaubere Q von etwa √2, Genre-Presets schieben ihn in Richtung des Charakters eines Genres, und ein Korrekturprofil verändert deine Q-Werte nie.

Importierte Community-EQ-Dateien landen in deinen gespeicherten Presets, wo die parametrische Stufe ihre chirurgischen Q-Werte behält.</translation>
    </message>
    <message>
        <source>Zephra&apos;s ten bands sit one octave apart: 31, 62, 125, 250, 500, 1k, 2k, 4k, 8k and 16k Hz.

At Q = 1.0 the -3 dB points of neighbouring bands meet half an octave away from each centre and the skirts overlap, so boosting two neighbours builds up extra energy in the seam between them.

At Q = √2 (about 1.4142) each band&apos;s -3 dB points sit half an octave from its centre and meet the neighbour&apos;s without overlap: every band cleanly owns its octave.

That is the value shipped as Flat. The Reference and Classical genres use a Q of about 0.7 on all bands for broader shaping.</source>
        <translation>Die zehn Bänder von Zephra liegen eine Oktave auseinander: 31, 62, 125, 250, 500, 1k, 2k, 4k, 8k und 16k Hz.

Bei Q = 1,0 treffen sich die -3-dB-Punkte benachbarter Bänder eine halbe Oktave von jeder Mitte entfernt, und die Flanken überlappen sich: Wer zwei Nachbarn anhebt, baut in der Naht zwischen ihnen zusätzliche Energie auf.

Bei Q = √2 (etwa 1,4142) liegen die -3-dB-Punkte jedes Bands eine halbe Oktave von seiner Mitte und treffen die des Nachbarn ohne Überlappung: Jedem Band gehört sauber seine Oktave.

Diesen Wert liefert Flat. Die Genres Reference und Classical nutzen auf allen Bändern ein Q von etwa 0,7 für breitere Klangformung.</translation>
    </message>
    <message>
        <source>Zephra captures audio per application: the sound server hands it the output streams of one application, and nothing finer.

A browser&apos;s tabs don&apos;t get streams of their own. Firefox (org.mozilla.firefox) plays every tab through one process, and Chromium-based browsers send all tabs through a single audio-service process, so a capture could only take the mix of all tabs. Linux offers no way to separate them.

That shared process may also reopen its output at a different sample rate (44.1 kHz or 48 kHz) when tabs start or stop playing, which would leave the EQ at the wrong frequencies until the route is restarted.

So browsers are left out of the route picker. Dedicated music and video applications (Rhythmbox, Spotify, VLC, Plex, mpv) work well because each has its own audio path.</source>
        <translation>Zephra nimmt Audio pro Anwendung auf: Der Soundserver gibt ihm die Ausgabestreams einer Anwendung, nichts Feineres.

Die Tabs eines Browsers haben keine eigenen Streams. Firefox (org.mozilla.firefox) spielt alle Tabs über einen Prozess ab, und Chromium-basierte Browser schicken alle Tabs durch einen einzigen Audiodienst-Prozess, sodass eine Aufnahme nur die Mischung aller Tabs bekäme. Linux bietet keinen Weg, sie zu trennen.

Dieser gemeinsame Prozess kann seine Ausgabe außerdem mit einer anderen Abtastrate (44,1 kHz oder 48 kHz) neu öffnen, wenn Tabs zu spielen beginnen oder aufhören. Dann stünde der EQ auf den falschen Frequenzen, bis die Route neu startet.

Deshalb fehlen Browser in der Routenauswahl. Eigene Musik- und Videoanwendungen (Rhythmbox, Spotify, VLC, Plex, mpv) funktionieren gut, weil jede ihren eigenen Audioweg hat.</translation>
    </message>
    <message>
        <source>What EQ files can I import?</source>
        <translation>Welche EQ-Dateien kann ich importieren?</translation>
    </message>
    <message>
        <source>The Import button accepts the de-facto standard format used by AutoEq and EqualizerAPO — line-by-line parametric filters.</source>
        <translation>Die Schaltfläche „Importieren“ nimmt das De-facto-Standardformat von AutoEq und EqualizerAPO an – parametrische Filter, einer pro Zeile.</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>The canonical headphone-EQ workflow</source>
        <translation>Der bewährte Ablauf für Kopfhörer-EQ</translation>
    </message>
    <message>
        <source>Apply a correction profile underneath. Add broad, low-Q tonal shaping on top. Don&apos;t try to make the user EQ surgical.</source>
        <translation>Unten ein Korrekturprofil, darüber breite Klangformung mit niedrigem Q. Den eigenen EQ nicht chirurgisch einsetzen.</translation>
    </message>
    <message>
        <source>Recommendation</source>
        <translation>Empfehlung</translation>
    </message>
    <message>
        <source>Why the default Q is √2 (~1.414), not 1.0</source>
        <translation>Warum das Standard-Q √2 (~1,414) ist und nicht 1,0</translation>
    </message>
    <message>
        <source>Octave-spaced bands at Q = 1.0 have overlapping skirts. Q = √2 makes each band cleanly own its octave.</source>
        <translation>Bänder im Oktavabstand überlappen sich bei Q = 1,0 an den Flanken. Mit Q = √2 gehört jedem Band genau seine Oktave.</translation>
    </message>
    <message>
        <source>Why browsers aren&apos;t in the route picker</source>
        <translation>Warum Browser nicht in der Routenauswahl stehen</translation>
    </message>
    <message>
        <source>All Firefox tabs share one media process. No per-tab audio isolation exists on Linux.</source>
        <translation>Firefox-Tabs teilen einen Prozess. Linux trennt ihr Audio nicht.</translation>
    </message>
</context>
<context>
    <name>CommunityView</name>
    <message>
        <source>Import community EQ</source>
        <translation>Gemeinschafts-EQ importieren</translation>
    </message>
    <message>
        <source>AutoEq or EqualizerAPO parametric EQ (*.txt)</source>
        <translation>Parametrischer EQ von AutoEq oder EqualizerAPO (*.txt)</translation>
    </message>
    <message>
        <source>Text files (*.txt *.text)</source>
        <translation>Textdateien (*.txt *.text)</translation>
    </message>
    <message>
        <source>CRATE</source>
        <translation>KISTE</translation>
    </message>
    <message>
        <source>Community EQ imports and short listening notes.</source>
        <translation>Gemeinschafts-EQ-Importe und kurze Hörnotizen.</translation>
    </message>
    <message>
        <source>Import EQ</source>
        <translation>EQ importieren</translation>
    </message>
    <message>
        <source>Import an AutoEq / EqualizerAPO parametric .txt file as a Saved preset.</source>
        <translation>Importiere eine parametrische .txt-Datei von AutoEq / EqualizerAPO als gespeichertes Preset.</translation>
    </message>
    <message>
        <source>AutoEq / EqualizerAPO .txt</source>
        <translatorcomment>Names of two tools and a file type.</translatorcomment>
        <translation>AutoEq / EqualizerAPO .txt</translation>
    </message>
    <message>
        <source>Article summary</source>
        <translation>Artikelzusammenfassung</translation>
    </message>
    <message>
        <source>Article text</source>
        <translation>Artikeltext</translation>
    </message>
    <message>
        <source>Select an article</source>
        <translation>Wähle einen Artikel</translation>
    </message>
    <message>
        <source>Couldn&apos;t import EQ</source>
        <translation>EQ konnte nicht importiert werden</translation>
    </message>
    <message>
        <source>OK</source>
        <translatorcomment>Same word in German.</translatorcomment>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CorrectionLane</name>
    <message>
        <source>CORRECTION LANE</source>
        <translation>KORREKTURSPUR</translation>
    </message>
    <message>
        <source>TRIM</source>
        <translation>PEGEL</translation>
    </message>
    <message>
        <source>Q MODE</source>
        <translation>Q-MODUS</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>Tauschen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Add correction profile</source>
        <translation>Korrekturprofil hinzufügen</translation>
    </message>
    <message>
        <source>Load a bundled AutoEq profile for your headphone, earphone, or IEM.</source>
        <translation>Lade ein mitgeliefertes AutoEq-Profil für deinen Kopfhörer, Ohrhörer oder IEM.</translation>
    </message>
    <message>
        <source>Bypass</source>
        <translation>Umgehung</translation>
    </message>
    <message>
        <source>Correction profiles</source>
        <translation>Korrekturprofile</translation>
    </message>
</context>
<context>
    <name>CorrectionProfilePicker</name>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>All brands</source>
        <translation>Alle Marken</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Loading profiles…</source>
        <translation>Profile werden geladen…</translation>
    </message>
    <message>
        <source>Filter brands</source>
        <translation>Marken filtern</translation>
    </message>
    <message>
        <source>ALL BRANDS</source>
        <translation>ALLE MARKEN</translation>
    </message>
    <message>
        <source>POPULAR</source>
        <translation>BELIEBT</translation>
    </message>
</context>
<context>
    <name>DeckLibraryControls</name>
    <message>
        <source>Shuffle</source>
        <translation>Zufallswiedergabe</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Hide lyrics</source>
        <translation>Songtext ausblenden</translation>
    </message>
    <message>
        <source>Local Library volume</source>
        <translation>Lautstärke der lokalen Bibliothek</translation>
    </message>
    <message>
        <source>%1 percent</source>
        <translation>%1 Prozent</translation>
    </message>
    <message>
        <source>Local Library volume — drag up/down, or focus and use the arrow keys. 100% is unity; up to 150%.</source>
        <translation>Lautstärke der lokalen Bibliothek – nach oben/unten ziehen oder fokussieren und die Pfeiltasten nutzen. 100% entspricht unveränderter Lautstärke; bis zu 150%.</translation>
    </message>
</context>
<context>
    <name>DeckQueueList</name>
    <message>
        <source>Remove from queue</source>
        <translation>Aus Warteschlange entfernen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Reveal in Files</source>
        <translation>In Dateien anzeigen</translation>
    </message>
</context>
<context>
    <name>DeckTransportRow</name>
    <message>
        <source>Previous track</source>
        <translation>Vorheriger Titel</translation>
    </message>
    <message>
        <source>Pause</source>
        <translatorcomment>Same word in German.</translatorcomment>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Nächster Titel</translation>
    </message>
    <message>
        <source>ARM DECK</source>
        <translation>DECK AKTIVIEREN</translation>
    </message>
</context>
<context>
    <name>EditorFormats</name>
    <message>
        <source>MONO</source>
        <translatorcomment>Same word in German.</translatorcomment>
        <translation>MONO</translation>
    </message>
    <message>
        <source>STEREO</source>
        <translatorcomment>Same word in German.</translatorcomment>
        <translation>STEREO</translation>
    </message>
</context>
<context>
    <name>EditorHeaderCard</name>
    <message>
        <source>Zephra routes through whatever the system is set to output to — change devices in Sound settings and every route follows.</source>
        <translation>Zephra leitet über die Ausgabe, die im System eingestellt ist – ändere Geräte in den Toneinstellungen und jede Route folgt.</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>AUSGABE</translation>
    </message>
    <message>
        <source>FOLLOWS SYSTEM OUTPUT</source>
        <translation>FOLGT SYSTEMAUSGABE</translation>
    </message>
    <message>
        <source>MULTICHANNEL</source>
        <translation>MEHRKANAL</translation>
    </message>
    <message>
        <source>Multichannel output on or off</source>
        <translation>Mehrkanalausgabe ein oder aus</translation>
    </message>
</context>
<context>
    <name>EditorPanel</name>
    <message>
        <source>System Default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <source>STEREO DEVICE</source>
        <translation>STEREO-GERÄT</translation>
    </message>
    <message>
        <source>WIDE STREAM</source>
        <translation>BREITER STREAM</translation>
    </message>
    <message>
        <source>STEREO PATH</source>
        <translation>STEREO-PFAD</translation>
    </message>
    <message>
        <source>This output only offers a stereo stream, so multichannel routing has nothing to switch.</source>
        <translation>Dieser Ausgang bietet nur einen Stereo-Stream, daher gibt es beim Mehrkanal-Routing nichts umzuschalten.</translation>
    </message>
    <message>
        <source>On: Zephra opens the widest stream this output offers and runs the EQ on every channel. Off: a 2-channel path — 5.1/7.1 sources are downmixed with the standard spatial matrix and the DSP does far less work.</source>
        <translation>An: Zephra öffnet den breitesten Stream, den dieser Ausgang bietet, und wendet den EQ auf jeden Kanal an. Aus: ein 2-Kanal-Pfad – 5.1-/7.1-Quellen werden mit der Standard-Raummatrix heruntergemischt, und die DSP hat deutlich weniger zu tun.</translation>
    </message>
    <message>
        <source>AI OFF</source>
        <translation>KI AUS</translation>
    </message>
    <message>
        <source>AI·SONG</source>
        <translation>KI·SONG</translation>
    </message>
    <message>
        <source>AI·TASTE</source>
        <translation>KI·GESCHMACK</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>web app</source>
        <translation>Web-App</translation>
    </message>
</context>
<context>
    <name>EmptyDeskLanding</name>
    <message>
        <source>Build your listening desk</source>
        <translation>Bau dir dein Hörpult</translation>
    </message>
    <message>
        <source>Pick a supported music or entertainment app, give it its own EQ, then pin the output and correction profile you actually listen with.</source>
        <translation>Wähle eine unterstützte Musik- oder Unterhaltungs-App, gib ihr einen eigenen EQ und lege dann die Ausgabe und das Korrekturprofil fest, mit denen du wirklich hörst.</translation>
    </message>
</context>
<context>
    <name>FeedbackSheet</name>
    <message>
        <source>Review &amp; feedback</source>
        <translation>Bewertung &amp; Feedback</translation>
    </message>
    <message>
        <source>Grievances land straight in the developer&apos;s inbox. Nothing is sent until your mail app says so.</source>
        <translation>Beschwerden landen direkt im Posteingang des Entwicklers. Nichts wird gesendet, bis deine Mail-App es tut.</translation>
    </message>
    <message>
        <source>Feedback message</source>
        <translation>Feedback-Nachricht</translation>
    </message>
    <message>
        <source>What happened — and what should have happened?</source>
        <translation>Was ist passiert – und was hätte passieren sollen?</translation>
    </message>
    <message>
        <source>Reply-to email (optional — for a response)</source>
        <translation>Antwort-E-Mail (optional – für eine Rückmeldung)</translation>
    </message>
    <message>
        <source>Optional reply-to email address</source>
        <translation>Optionale Antwort-E-Mail-Adresse</translation>
    </message>
    <message>
        <source>DIAGNOSTICS INCLUDED</source>
        <translation>DIAGNOSEDATEN ENTHALTEN</translation>
    </message>
    <message>
        <source>Send via your mail app</source>
        <translation>Über deine Mail-App senden</translation>
    </message>
    <message>
        <source>Send feedback via your mail app</source>
        <translation>Feedback über deine Mail-App senden</translation>
    </message>
    <message>
        <source>Copy instead</source>
        <translation>Stattdessen kopieren</translation>
    </message>
    <message>
        <source>Copy the feedback text and support address</source>
        <translation>Feedback-Text und Support-Adresse kopieren</translation>
    </message>
    <message>
        <source>Close feedback</source>
        <translation>Feedback schließen</translation>
    </message>
</context>
<context>
    <name>FreedesktopNotificationCoordinator</name>
    <message>
        <source>Your Zephra sound desk is ready</source>
        <translation>Dein Zephra-Klangpult ist bereit</translation>
    </message>
    <message>
        <source>Open Zephra when you want to continue with the routes and tuning saved on this computer.</source>
        <translation>Öffne Zephra, wenn du mit den auf diesem Computer gespeicherten Routen und Einstellungen weitermachen möchtest.</translation>
    </message>
    <message>
        <source>Open Zephra</source>
        <translation>Zephra öffnen</translation>
    </message>
</context>
<context>
    <name>HUDBypassToggle</name>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
</context>
<context>
    <name>HeadphoneWearStyle</name>
    <message>
        <source>IEM</source>
        <translatorcomment>Abbreviation (in-ear monitor) used in German as well.</translatorcomment>
        <translation>IEM</translation>
    </message>
    <message>
        <source>Over-ear</source>
        <translation>Ohrumschließend</translation>
    </message>
    <message>
        <source>On-ear</source>
        <translation>Ohraufliegend</translation>
    </message>
    <message>
        <source>Earbud</source>
        <translation>Ohrhörer</translation>
    </message>
</context>
<context>
    <name>InlineLyricsPane</name>
    <message>
        <source>LYRICS</source>
        <translation>SONGTEXT</translation>
    </message>
    <message>
        <source>unsynced — drifting with playback</source>
        <translation>nicht synchronisiert – läuft frei mit der Wiedergabe</translation>
    </message>
    <message>
        <source>Expand lyrics into a side panel</source>
        <translation>Songtext in einer Seitenleiste öffnen</translation>
    </message>
</context>
<context>
    <name>LanguageControls</name>
    <message>
        <source>App language</source>
        <translation>App-Sprache</translation>
    </message>
    <message>
        <source>Follow system</source>
        <translation>Systemsprache</translation>
    </message>
    <message>
        <source>Relaunch now</source>
        <translation>Jetzt neu starten</translation>
    </message>
    <message>
        <source>Relaunch Zephra to apply the new language</source>
        <translation>Zephra neu starten, um die neue Sprache zu übernehmen</translation>
    </message>
</context>
<context>
    <name>LayoutBar</name>
    <message>
        <source>Layouts</source>
        <translatorcomment>German uses the loanword Layout (das Layout).</translatorcomment>
        <translation>Layouts</translation>
    </message>
    <message>
        <source>Desk layouts — save and restore whole sets of apps with their tunings</source>
        <translation>Pult-Layouts – ganze App-Sets samt Abstimmung speichern und wiederherstellen</translation>
    </message>
    <message>
        <source>Save layout</source>
        <translation>Layout speichern</translation>
    </message>
    <message>
        <source>Save the current desk — every loaded app and its settings — as a layout</source>
        <translation>Aktuelles Pult – alle geladenen Apps und ihre Einstellungen – als Layout speichern</translation>
    </message>
    <message>
        <source>No saved layouts yet</source>
        <translation>Noch keine Layouts gespeichert</translation>
    </message>
    <message>
        <source>Delete a layout</source>
        <translation>Layout löschen</translation>
    </message>
</context>
<context>
    <name>LiveMeterChips</name>
    <message>
        <source>in</source>
        <translation>eing.</translation>
    </message>
    <message>
        <source>out</source>
        <translation>ausg.</translation>
    </message>
    <message>
        <source>dBFS</source>
        <translatorcomment>Unit.</translatorcomment>
        <translation>dBFS</translation>
    </message>
</context>
<context>
    <name>LocalPlayerModel</name>
    <message>
        <source>Repeat off</source>
        <translation>Wiederholen aus</translation>
    </message>
    <message>
        <source>Repeat current track</source>
        <translation>Aktuellen Titel wiederholen</translation>
    </message>
    <message>
        <source>Repeat playlist</source>
        <translation>Wiedergabeliste wiederholen</translation>
    </message>
</context>
<context>
    <name>LocationSettingsSection</name>
    <message>
        <source>LOCATION</source>
        <translation>ORT</translation>
    </message>
    <message>
        <source>Switch layouts by location</source>
        <translation>Layouts nach Ort wechseln</translation>
    </message>
    <message>
        <source>When this computer arrives at a saved place, Zephra applies that place&apos;s desk layout. Coordinates stay on this computer — never uploaded.</source>
        <translation>Kommt dieser Computer an einem gespeicherten Ort an, wendet Zephra das Pult-Layout dieses Orts an. Koordinaten bleiben auf diesem Computer — sie werden nie hochgeladen.</translation>
    </message>
    <message>
        <source>Location permission</source>
        <translation>Standortberechtigung</translation>
    </message>
    <message>
        <source>Location access</source>
        <translation>Standortzugriff</translation>
    </message>
    <message>
        <source>Used only to notice arrival at your saved places. Revoke anytime in your desktop&apos;s privacy settings.</source>
        <translation>Wird nur genutzt, um die Ankunft an deinen gespeicherten Orten zu erkennen. Jederzeit in den Datenschutzeinstellungen deiner Arbeitsumgebung widerrufbar.</translation>
    </message>
    <message>
        <source>Allow location</source>
        <translation>Standort erlauben</translation>
    </message>
    <message>
        <source>System Settings</source>
        <translation>Systemeinstellungen</translation>
    </message>
    <message>
        <source>Layout for %1</source>
        <translation>Layout für %1</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
    <message>
        <source>Save current location</source>
        <translation>Aktuellen Standort sichern</translation>
    </message>
    <message>
        <source>Import Home &amp; Work from Contacts</source>
        <translation>Zuhause &amp; Arbeit aus Kontakten importieren</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Zuhause</translation>
    </message>
</context>
<context>
    <name>LyricLineRow</name>
    <message>
        <source>Click to jump to this line</source>
        <translation>Klicken, um zu dieser Zeile zu springen</translation>
    </message>
</context>
<context>
    <name>LyricsAttestationAlert</name>
    <message>
        <source>About synced lyrics</source>
        <translation>Über synchronisierte Liedtexte</translation>
    </message>
    <message>
        <source>Zephra can look up synced lyrics online for this song. Doing so sends its title and artist to a community lyrics service — nothing else, and nothing until you say yes. This feature exists to restore the &quot;lost lyrics&quot; of music you already own — files that shipped without their lyric sheets.

Do you own this music and use lyric sync only for that?</source>
        <translation>Zephra kann für diesen Song synchronisierte Liedtexte online suchen. Dabei werden Titel und Interpret an einen gemeinschaftlich gepflegten Liedtext-Dienst gesendet — sonst nichts, und nichts, bevor du zustimmst. Diese Funktion soll die „verlorenen Liedtexte“ von Musik zurückbringen, die du bereits besitzt — Dateien, die ohne ihre Texte geliefert wurden.

Besitzt du diese Musik und nutzt die Liedtext-Synchronisierung nur dafür?</translation>
    </message>
    <message>
        <source>No — turn off online lyrics</source>
        <translation>Nein — Online-Liedtexte ausschalten</translation>
    </message>
    <message>
        <source>Yes — I own my music</source>
        <translation>Ja — die Musik gehört mir</translation>
    </message>
</context>
<context>
    <name>LyricsScroll</name>
    <message>
        <source>Follow paused — resume</source>
        <translation>Mitlaufen pausiert – fortsetzen</translation>
    </message>
</context>
<context>
    <name>LyricsSidePanel</name>
    <message>
        <source>LYRICS</source>
        <translation>SONGTEXT</translation>
    </message>
    <message>
        <source>Collapse lyrics back into the player deck</source>
        <translation>Songtext zurück ins Player-Deck einklappen</translation>
    </message>
    <message>
        <source>unsynced — drifting with playback</source>
        <translation>nicht synchronisiert – läuft frei mit der Wiedergabe</translation>
    </message>
</context>
<context>
    <name>LyricsStatusLine</name>
    <message>
        <source>Searching — sidecar, tags, then the catalog…</source>
        <translation>Suche – Begleitdatei, Tags, dann Katalog…</translation>
    </message>
    <message>
        <source>No lyrics found. An .lrc file with the track&apos;s name brings your own — synced.</source>
        <translation>Kein Songtext gefunden. Mit einer .lrc-Datei mit dem Namen des Titels bringst du deinen eigenen mit – synchronisiert.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Zephra</source>
        <translatorcomment>Product name.</translatorcomment>
        <translation>Zephra</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>Einstellungen schließen</translation>
    </message>
    <message>
        <source>Guided setup</source>
        <translation>Geführte Einrichtung</translation>
    </message>
    <message>
        <source>Review &amp; feedback</source>
        <translation>Bewertung &amp; Feedback</translation>
    </message>
    <message>
        <source>Help improve Zephra</source>
        <translation>Hilf mit, Zephra zu verbessern</translation>
    </message>
</context>
<context>
    <name>MeterColumn</name>
    <message>
        <source>Input level</source>
        <translation>Eingangspegel</translation>
    </message>
    <message>
        <source>Output level</source>
        <translation>Ausgangspegel</translation>
    </message>
</context>
<context>
    <name>NamePromptSheet</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>OnDeviceModelRefiner</name>
    <message>
        <source>polished</source>
        <translation>verfeinert</translation>
    </message>
</context>
<context>
    <name>OnboardingChooseStage</name>
    <message>
        <source>WELCOME TO ZEPHRA</source>
        <translation>WILLKOMMEN BEI ZEPHRA</translation>
    </message>
    <message>
        <source>Hear your computer, tuned app by app.</source>
        <translation>Hör deinen Computer – App für App abgestimmt.</translation>
    </message>
    <message>
        <source>Choose the quickest path to real audio. Zephra needs no account, processes sound locally and keeps your routes on this computer.</source>
        <translation>Wähle den schnellsten Weg zu echtem Audio. Zephra braucht kein Konto, verarbeitet Klang lokal und speichert deine Routen auf diesem Computer.</translation>
    </message>
    <message>
        <source>Route a playing app</source>
        <translation>Laufende App routen</translation>
    </message>
    <message>
        <source>Open the player deck</source>
        <translation>Player-Deck öffnen</translation>
    </message>
    <message>
        <source>Play FLAC, ALAC, WAV, or MP3 files through the same EQ.</source>
        <translation>Spiele FLAC-, ALAC-, WAV- oder MP3-Dateien über denselben EQ ab.</translation>
    </message>
    <message>
        <source>No tracking. Optional anonymous usage data.</source>
        <translation>Kein Tracking. Optionale anonyme Nutzungsdaten.</translation>
    </message>
</context>
<context>
    <name>OnboardingConnectStage</name>
    <message>
        <source>PLAYER DECK</source>
        <translation>PLAYER-DECK</translation>
    </message>
    <message>
        <source>Your own music, through the full sound desk.</source>
        <translation>Deine eigene Musik, durch das komplette Klangpult.</translation>
    </message>
    <message>
        <source>The deck needs no Audio Capture permission. Open it, choose a file, and Zephra will measure value only from non-silent playback.</source>
        <translation>Das Deck braucht keine Berechtigung für Audioaufnahme. Öffne es, wähle eine Datei, und Zephra misst nur bei nicht stiller Wiedergabe.</translation>
    </message>
    <message>
        <source>No capture permission needed</source>
        <translation>Keine Aufnahmeberechtigung nötig</translation>
    </message>
    <message>
        <source>Files are read only when you choose them. Track names and file paths never enter analytics.</source>
        <translation>Dateien werden nur gelesen, wenn du sie auswählst. Titelnamen und Dateipfade fließen nie in Analysen ein.</translation>
    </message>
    <message>
        <source>Add the player deck</source>
        <translation>Player-Deck hinzufügen</translation>
    </message>
    <message>
        <source>CONNECT AN APP</source>
        <translation>APP VERBINDEN</translation>
    </message>
    <message>
        <source>Open a music or video app so Zephra can find it.</source>
        <translation>Öffne eine Musik- oder Video-App, damit Zephra sie finden kann.</translation>
    </message>
    <message>
        <source>Zephra detects Rhythmbox, Spotify, VLC, and other supported apps the moment they&apos;re running. It asks for System Audio Recording only after you choose one; audio is processed live and discarded.</source>
        <translation>Zephra erkennt Rhythmbox, Spotify, VLC und andere unterstützte Apps, sobald sie laufen. Die Berechtigung für Systemaudioaufnahme wird erst angefragt, wenn du eine auswählst; Audio wird live verarbeitet und verworfen.</translation>
    </message>
    <message>
        <source>No supported app is running yet — open one and it appears here</source>
        <translation>Noch läuft keine unterstützte App – öffne eine, dann erscheint sie hier</translation>
    </message>
    <message>
        <source>Zephra spots supported players automatically the moment they launch. mpv, Plex, and saved web apps count too; browsers with mixed tabs are excluded.</source>
        <translation>Zephra erkennt unterstützte Player automatisch, sobald sie starten. mpv, Plex und gespeicherte Web-Apps zählen auch; Browser mit gemischten Tabs sind ausgenommen.</translation>
    </message>
    <message>
        <source>No suitable app? Use the player deck instead</source>
        <translation>Keine passende App? Nutze stattdessen das Player-Deck</translation>
    </message>
</context>
<context>
    <name>OnboardingPersonalizeStage</name>
    <message>
        <source>Waiting for non-silent audio…</source>
        <translation>Warte auf nicht stilles Audio…</translation>
    </message>
    <message>
        <source>Still quiet?</source>
        <translation>Immer noch still?</translation>
    </message>
    <message>
        <source>Confirm the source is playing, Audio Capture is allowed, and the chosen output is connected. You can finish setup and use the route controls on the desk.</source>
        <translation>Prüfe, ob die Quelle abspielt, Audioaufnahme erlaubt ist und die gewählte Ausgabe verbunden ist. Du kannst die Einrichtung abschließen und die Routen-Steuerung am Pult nutzen.</translation>
    </message>
    <message>
        <source>Pop starting point</source>
        <translation>Pop-Startpunkt</translation>
    </message>
    <message>
        <source>AI Tune</source>
        <translatorcomment>Product name kept in English (AI Tune).</translatorcomment>
        <translation>AI Tune</translation>
    </message>
    <message>
        <source>Bypass compare</source>
        <translation>Vorher/nachher</translation>
    </message>
    <message>
        <source>Routes, tuning, correction, and output targets reopen where you left them. No account is required.</source>
        <translation>Routen, Abstimmung, Korrektur und Ausgabeziele öffnen sich wieder so, wie du sie verlassen hast. Kein Konto erforderlich.</translation>
    </message>
</context>
<context>
    <name>OnboardingTour</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Open my sound desk</source>
        <translation>Mein Klangpult öffnen</translation>
    </message>
    <message>
        <source>SKIP</source>
        <translation>ÜBERSPRINGEN</translation>
    </message>
    <message>
        <source>Skip guided setup</source>
        <translation>Geführte Einrichtung überspringen</translation>
    </message>
</context>
<context>
    <name>OptimizerConsole</name>
    <message>
        <source>OPTIMIZER</source>
        <translation>OPTIMIERER</translation>
    </message>
    <message>
        <source>Run the optimizer automatically at launch, this often</source>
        <translation>Optimierer beim Start automatisch so oft ausführen</translation>
    </message>
    <message>
        <source>Zephra could not be started again. Quit and open it yourself.</source>
        <translation>Zephra konnte nicht neu gestartet werden. Beende es und öffne es selbst.</translation>
    </message>
    <message>
        <source>RELAUNCH</source>
        <translation>NEU STARTEN</translation>
    </message>
    <message>
        <source>LATER</source>
        <translation>SPÄTER</translation>
    </message>
    <message>
        <source>SONG MEMORY</source>
        <translation>SONG-GEDÄCHTNIS</translation>
    </message>
    <message>
        <source>MANUAL</source>
        <translation>MANUELL</translation>
    </message>
    <message>
        <source>DAILY</source>
        <translation>TÄGLICH</translation>
    </message>
    <message>
        <source>2 DAYS</source>
        <translation>2 TAGE</translation>
    </message>
    <message>
        <source>3 DAYS</source>
        <translation>3 TAGE</translation>
    </message>
</context>
<context>
    <name>PermissionBanner</name>
    <message>
        <source>PipeWire refused audio capture. Zephra does not work without it.</source>
        <translation>PipeWire verweigert die Audioaufnahme. Ohne sie funktioniert Zephra nicht.</translation>
    </message>
    <message>
        <source>Zephra can&apos;t hear your apps — PipeWire refused audio capture</source>
        <translation>Zephra hört deine Apps nicht — PipeWire verweigert die Audioaufnahme</translation>
    </message>
    <message>
        <source>Routes can&apos;t capture audio until PipeWire lets Zephra add its capture streams — check that PipeWire and WirePlumber run in your session. Only the player deck keeps working.</source>
        <translation>Routen können kein Audio abgreifen, bis PipeWire Zephra seine Aufnahme-Streams anlegen lässt — prüfe, ob PipeWire und WirePlumber in deiner Sitzung laufen. Nur das Player-Deck läuft weiter.</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>Check again whether PipeWire allows audio capture</source>
        <translation>Erneut prüfen, ob PipeWire die Audioaufnahme erlaubt</translation>
    </message>
</context>
<context>
    <name>PlaceLayoutMenu</name>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>No layout</source>
        <translation>Kein Layout</translation>
    </message>
    <message>
        <source>Automatic default</source>
        <translation>Automatischer Standard</translation>
    </message>
</context>
<context>
    <name>PlaceNameSheet</name>
    <message>
        <source>SAVE THIS PLACE</source>
        <translation>DIESEN ORT SICHERN</translation>
    </message>
    <message>
        <source>Place name</source>
        <translation>Name des Orts</translation>
    </message>
</context>
<context>
    <name>PlayerDeckView</name>
    <message>
        <source>Add downloaded music</source>
        <translation>Heruntergeladene Musik hinzufügen</translation>
    </message>
    <message>
        <source>Audio files</source>
        <translation>Audiodateien</translation>
    </message>
    <message>
        <source>Import folder into playlist</source>
        <translation>Ordner in Playlist importieren</translation>
    </message>
    <message>
        <source>PLAYER DECK</source>
        <translation>PLAYER-DECK</translation>
    </message>
    <message>
        <source>ADD MUSIC</source>
        <translation>MUSIK HINZUFÜGEN</translation>
    </message>
    <message>
        <source>Add FLAC / ALAC / WAV / AIFF / MP3 / AAC files or a folder. An .lrc file with the same name brings synced lyrics.</source>
        <translation>Füge FLAC-/ALAC-/WAV-/AIFF-/MP3-/AAC-Dateien oder einen Ordner hinzu. Eine gleichnamige .lrc-Datei liefert synchronisierten Songtext.</translation>
    </message>
    <message>
        <source>IMPORT FOLDER</source>
        <translation>ORDNER IMPORTIEREN</translation>
    </message>
    <message>
        <source>Import a folder into this Local Library playlist</source>
        <translation>Ordner in diese Playlist der lokalen Bibliothek importieren</translation>
    </message>
    <message>
        <source>Drag songs here, or use Add Music</source>
        <translation>Songs hierher ziehen oder „Musik hinzufügen“ nutzen</translation>
    </message>
    <message>
        <source>Everything plays through this route&apos;s tone desk and correction lane — multichannel FLAC included.</source>
        <translation>Alles läuft durch das Klangpult und die Korrekturspur dieser Route – auch Mehrkanal-FLAC.</translation>
    </message>
    <message>
        <source>Deck is idle — arm the route to hear it.</source>
        <translation>Deck ist inaktiv – schalte die Route scharf, um es zu hören.</translation>
    </message>
    <message>
        <source>Drop audio files to add</source>
        <translation>Audiodateien zum Hinzufügen hierher ziehen</translation>
    </message>
</context>
<context>
    <name>PlayerSeekBar</name>
    <message>
        <source>Playback position</source>
        <translation>Wiedergabeposition</translation>
    </message>
</context>
<context>
    <name>PresetControls</name>
    <message>
        <source>Import EQ file</source>
        <translation>EQ-Datei importieren</translation>
    </message>
    <message>
        <source>Text files (*.txt *.text)</source>
        <translation>Textdateien (*.txt *.text)</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>SPEICHERN</translation>
    </message>
    <message>
        <source>Save the current EQ shape as a named preset.</source>
        <translation>Aktuelle EQ-Kurve als benanntes Preset speichern.</translation>
    </message>
    <message>
        <source>SAVED</source>
        <translation>GESPEICHERT</translation>
    </message>
    <message>
        <source>Load, delete, or import saved EQ presets. Imports accept AutoEq / EqualizerAPO parametric .txt files.</source>
        <translation>Gespeicherte EQ-Presets laden, löschen oder importieren. Importiert werden parametrische .txt-Dateien von AutoEq / EqualizerAPO.</translation>
    </message>
    <message>
        <source>Import EQ file…</source>
        <translation>EQ-Datei importieren…</translation>
    </message>
    <message>
        <source>No saved presets yet</source>
        <translation>Noch keine gespeicherten Presets</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Couldn&apos;t import EQ</source>
        <translation>EQ konnte nicht importiert werden</translation>
    </message>
    <message>
        <source>This file isn&apos;t a recognisable AutoEq / EqualizerAPO parametric EQ. Export a parametric .txt (a list of &quot;Filter: ON PK Fc … Gain … Q …&quot; lines) and try again.</source>
        <translation>Diese Datei ist kein erkennbarer parametrischer EQ von AutoEq / EqualizerAPO. Exportiere eine parametrische .txt-Datei (eine Liste von Zeilen der Form „Filter: ON PK Fc … Gain … Q …“) und versuch es erneut.</translation>
    </message>
    <message>
        <source>OK</source>
        <translatorcomment>Same word in German.</translatorcomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Preset speichern</translation>
    </message>
    <message>
        <source>Saved presets</source>
        <translation>Gespeicherte Presets</translation>
    </message>
</context>
<context>
    <name>PrivacySettingsSection</name>
    <message>
        <source>PRIVACY &amp; CONTINUITY</source>
        <translation>DATENSCHUTZ &amp; KONTINUITÄT</translation>
    </message>
    <message>
        <source>Anonymous usage data</source>
        <translation>Anonyme Nutzungsdaten</translation>
    </message>
    <message>
        <source>Optional first-party milestones only. Audio, app and track names, file paths, output devices and email addresses are never included.</source>
        <translation>Nur optionale Meilensteine an unseren eigenen Dienst. Audio, App- und Titelnamen, Dateipfade, Ausgabegeräte und E-Mail-Adressen sind nie enthalten.</translation>
    </message>
    <message>
        <source>Share anonymous usage data</source>
        <translation>Anonyme Nutzungsdaten teilen</translation>
    </message>
    <message>
        <source>Delete anonymous history</source>
        <translation>Anonymen Verlauf löschen</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Helpful reminders</source>
        <translation>Hilfreiche Erinnerungen</translation>
    </message>
    <message>
        <source>Available after your first five-minute listening day. Zephra asks only when the benefit is clear.</source>
        <translation>Verfügbar nach deinem ersten Hörtag mit fünf Minuten. Zephra fragt nur, wenn der Nutzen klar ist.</translation>
    </message>
    <message>
        <source>Allow a local reminder after seven inactive days</source>
        <translation>Eine lokale Erinnerung nach sieben inaktiven Tagen erlauben</translation>
    </message>
    <message>
        <source>Open Zephra at login</source>
        <translation>Zephra bei der Anmeldung öffnen</translation>
    </message>
    <message>
        <source>Start quietly after login so Auto routes are ready. The desktop starts it from your autostart entries.</source>
        <translation>Nach der Anmeldung still starten, damit Auto-Routen bereitstehen. Die Arbeitsumgebung startet es über deine Autostart-Einträge.</translation>
    </message>
    <message>
        <source>YOUR ZEPHRA WEEK</source>
        <translation>DEINE ZEPHRA-WOCHE</translation>
    </message>
    <message>
        <source>This detailed recap stays on this computer.</source>
        <translation>Dieser ausführliche Rückblick bleibt auf diesem Computer.</translation>
    </message>
    <message>
        <source>Open Notification Settings</source>
        <translation>Benachrichtigungseinstellungen öffnen</translation>
    </message>
</context>
<context>
    <name>ProcessPicker</name>
    <message>
        <source>ROUTE A MUSIC / VIDEO APP</source>
        <translation>MUSIK- / VIDEO-APP UMLEITEN</translation>
    </message>
    <message>
        <source>PLAYING NOW (%1)</source>
        <translation>SPIELT GERADE (%1)</translation>
    </message>
    <message>
        <source>READY (%1)</source>
        <translation>BEREIT (%1)</translation>
    </message>
    <message>
        <source>No supported music or video apps are running.

Supported: Rhythmbox, Spotify, VLC, Podcasts, Elisa, Plexamp, and others. Browsers are not supported — their per-tab audio can&apos;t be isolated by the system.</source>
        <translation>Keine unterstützten Musik- oder Video-Apps laufen.

Unterstützt: Rhythmbox, Spotify, VLC, Podcasts, Elisa, Plexamp und weitere. Browser werden nicht unterstützt – das System kann den Ton ihrer einzelnen Tabs nicht trennen.</translation>
    </message>
    <message>
        <source>Route a music or video app</source>
        <translation>Musik- oder Video-App umleiten</translation>
    </message>
</context>
<context>
    <name>RetentionController</name>
    <message>
        <source>%1 listening days · %2 tuned minutes · %3 restored routes · %4 features used</source>
        <translation>%1 Hörtage · %2 abgestimmte Minuten · %3 wiederhergestellte Routen · %4 genutzte Funktionen</translation>
    </message>
</context>
<context>
    <name>RetentionNudge</name>
    <message>
        <source>Your sound desk is saved</source>
        <translation>Dein Sound-Pult ist gespeichert</translation>
    </message>
    <message>
        <source>Give this route its own sound</source>
        <translation>Gib dieser Route ihren eigenen Klang</translation>
    </message>
    <message>
        <source>Correct your headphones</source>
        <translation>Korrigiere deine Kopfhörer</translation>
    </message>
    <message>
        <source>Let this route follow playback</source>
        <translation>Lass diese Route der Wiedergabe folgen</translation>
    </message>
    <message>
        <source>Have Zephra ready after login</source>
        <translation>Zephra nach der Anmeldung bereithalten</translation>
    </message>
    <message>
        <source>Is routing giving you trouble?</source>
        <translation>Macht das Routing Probleme?</translation>
    </message>
    <message>
        <source>Zephra will restore this route, tuning, correction, and output the next time you open it.</source>
        <translation>Zephra stellt diese Route mit Abstimmung, Korrektur und Ausgang beim nächsten Öffnen wieder her.</translation>
    </message>
    <message>
        <source>Try a genre preset or AI Tune. You can bypass it instantly to compare before and after.</source>
        <translation>Probier ein Genre-Preset oder AI Tune. Mit der Umgehung vergleichst du sofort vorher und nachher.</translation>
    </message>
    <message>
        <source>A bundled AutoEq profile can compensate for the headphones connected to this computer.</source>
        <translation>Ein mitgeliefertes AutoEq-Profil kann die an diesen Computer angeschlossenen Kopfhörer ausgleichen.</translation>
    </message>
    <message>
        <source>Auto mode starts and pauses the route with the source app, without another click.</source>
        <translation>Der Auto-Modus startet und pausiert die Route mit der Quell-App, ohne weiteren Klick.</translation>
    </message>
    <message>
        <source>Open Zephra quietly at login so Auto routes are ready when playback begins.</source>
        <translation>Öffne Zephra still bei der Anmeldung, damit Auto-Routen bereit sind, wenn die Wiedergabe beginnt.</translation>
    </message>
    <message>
        <source>Send the developer a coarse diagnostic summary. Nothing is sent until your mail app says so.</source>
        <translation>Sende dem Entwickler eine grobe Diagnose-Zusammenfassung. Nichts wird gesendet, bevor deine Mail-App es tut.</translation>
    </message>
</context>
<context>
    <name>RetentionNudgeCard</name>
    <message>
        <source>Show me</source>
        <translation>Zeig mal</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message>
        <source>Don&apos;t show again</source>
        <translation>Nicht mehr anzeigen</translation>
    </message>
</context>
<context>
    <name>RouteListColumn</name>
    <message>
        <source>PATCHBAY</source>
        <translation>STECKFELD</translation>
    </message>
    <message>
        <source>Add the player deck — play downloaded music (FLAC, ALAC, WAV…) through its own EQ</source>
        <translation>Player-Deck hinzufügen — heruntergeladene Musik (FLAC, ALAC, WAV…) mit eigenem EQ abspielen</translation>
    </message>
    <message>
        <source>Add a music or video app</source>
        <translation>Musik- oder Video-App hinzufügen</translation>
    </message>
    <message>
        <source>Zephra keeps browsers out so mixed tabs never get routed by accident.</source>
        <translation>Zephra lässt Browser außen vor, damit gemischte Tabs nie versehentlich umgeleitet werden.</translation>
    </message>
    <message>
        <source>Add a route for a running app (%1 discovered)</source>
        <translation>Route für eine laufende App hinzufügen (%1 gefunden)</translation>
    </message>
    <message numerus="yes">
        <source>%n app(s) armed</source>
        <translation>
            <numerusform>%n App aktiv</numerusform>
            <numerusform>%n Apps aktiv</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RouteRow</name>
    <message>
        <source>ceil</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>fallback</source>
        <translation>Ersatz</translation>
    </message>
    <message>
        <source>Remove this route</source>
        <translation>Diese Route entfernen</translation>
    </message>
</context>
<context>
    <name>RouteStore</name>
    <message>
        <source>%1 default</source>
        <translation>%1 (Standard)</translation>
    </message>
    <message>
        <source>no audio flowing</source>
        <translation>kein Audiofluss</translation>
    </message>
    <message>
        <source>app not running</source>
        <translation>App läuft nicht</translation>
    </message>
    <message>
        <source>source app stopped</source>
        <translation>Quell-App beendet</translation>
    </message>
    <message>
        <source>output device unavailable</source>
        <translation>Ausgabegerät nicht verfügbar</translation>
    </message>
    <message>
        <source>output stream unavailable</source>
        <translation>Ausgabestream nicht verfügbar</translation>
    </message>
    <message>
        <source>no output device</source>
        <translation>kein Ausgabegerät</translation>
    </message>
    <message>
        <source>Local Library</source>
        <translation>Mediathek</translation>
    </message>
</context>
<context>
    <name>SaveLayoutSheet</name>
    <message>
        <source>SAVE DESK LAYOUT</source>
        <translation>PULT-LAYOUT SPEICHERN</translation>
    </message>
    <message>
        <source>Every loaded app and its full tuning, captured as one desk.</source>
        <translation>Alle geladenen Apps mit ihrer kompletten Abstimmung, als ein Pult gespeichert.</translation>
    </message>
    <message>
        <source>ON THE DESK</source>
        <translation>AUF DEM PULT</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>BEZEICHNUNG</translation>
    </message>
    <message>
        <source>Layout name</source>
        <translation>Layoutname</translation>
    </message>
    <message>
        <source>AUTO-APPLY AT A PLACE</source>
        <translation>AN EINEM ORT AUTOMATISCH ANWENDEN</translation>
    </message>
    <message>
        <source>No saved places yet — add one in Settings → Location.</source>
        <translation>Noch keine gespeicherten Orte — füge einen unter Einstellungen → Standort hinzu.</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>Location switching is off — turn it on in Settings → Location for this to apply on arrival.</source>
        <translation>Standortwechsel ist aus — aktiviere ihn unter Einstellungen → Standort, damit das Layout bei Ankunft angewendet wird.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save layout</source>
        <translation>Layout speichern</translation>
    </message>
</context>
<context>
    <name>SavePresetSheet</name>
    <message>
        <source>SAVE EQ PRESET</source>
        <translation>EQ-PRESET SPEICHERN</translation>
    </message>
    <message>
        <source>Preset name</source>
        <translation>Presetname</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>SettingsAccessibilityCard</name>
    <message>
        <source>ACCESSIBILITY</source>
        <translation>BEDIENUNGSHILFEN</translation>
    </message>
    <message>
        <source>Calm motion</source>
        <translation>Ruhige Bewegung</translation>
    </message>
    <message>
        <source>Calm motion always</source>
        <translation>Immer ruhige Bewegung</translation>
    </message>
    <message>
        <source>Solid backdrop</source>
        <translation>Deckender Hintergrund</translation>
    </message>
    <message>
        <source>Solid backdrop instead of window glass</source>
        <translation>Deckender Hintergrund statt Fensterglas</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Themen</translation>
    </message>
    <message>
        <source>Enable the Themes chooser in the Tone Desk. Off keeps the signature dark glass everywhere.</source>
        <translation>Aktiviert die Themenauswahl im Klangpult. Aus behält überall das typische dunkle Glas.</translation>
    </message>
    <message>
        <source>Themes change the desk appearance</source>
        <translation>Themen ändern das Aussehen des Pults</translation>
    </message>
</context>
<context>
    <name>SettingsHelpCard</name>
    <message>
        <source>HELP</source>
        <translation>HILFE</translation>
    </message>
    <message>
        <source>Replay welcome tour</source>
        <translation>Willkommenstour wiederholen</translation>
    </message>
    <message>
        <source>Replay the welcome tour</source>
        <translation>Die Willkommenstour wiederholen</translation>
    </message>
    <message>
        <source>Review &amp; feedback</source>
        <translation>Bewertung &amp; Feedback</translation>
    </message>
    <message>
        <source>Review the app and send feedback</source>
        <translation>Die App bewerten und Feedback senden</translation>
    </message>
</context>
<context>
    <name>SettingsLanguageCard</name>
    <message>
        <source>LANGUAGE</source>
        <translation>SPRACHE</translation>
    </message>
</context>
<context>
    <name>SettingsPermissionsCard</name>
    <message>
        <source>PERMISSIONS</source>
        <translation>BERECHTIGUNGEN</translation>
    </message>
    <message>
        <source>System Audio Recording</source>
        <translation>Systemaudio-Aufnahme</translation>
    </message>
    <message>
        <source>Lets Zephra tap the audio of apps you route — the app&apos;s entire purpose. Processed live, never saved, never sent anywhere.</source>
        <translation>Erlaubt Zephra, das Audio der umgeleiteten Apps abzugreifen — der ganze Zweck der App. Live verarbeitet, nie gespeichert, nie irgendwohin gesendet.</translation>
    </message>
    <message>
        <source>Music folder</source>
        <translation>Musikordner</translation>
    </message>
    <message>
        <source>The deck reads only the files you pick in the file chooser; it needs no access to your whole Music folder.</source>
        <translation>Das Deck liest nur die Dateien, die du im Dateidialog auswählst; Zugriff auf deinen ganzen Musikordner braucht es nicht.</translation>
    </message>
</context>
<context>
    <name>SettingsSheet</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Comfort and access — every choice applies instantly.</source>
        <translation>Komfort und Zugänglichkeit — jede Wahl gilt sofort.</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>Einstellungen schließen</translation>
    </message>
</context>
<context>
    <name>ShortcutActivityLight</name>
    <message>
        <source>Shortcut and on-device model activity indicator</source>
        <translation>Aktivitätsanzeige für Kurzbefehle und das Modell auf dem Gerät</translation>
    </message>
    <message>
        <source>Shortcut activity — lights green and shows what&apos;s being done whenever a shortcut command lands or the on-device model polishes the curve. While it glows, hover to re-read the last action.</source>
        <translation>Kurzbefehl-Aktivität — leuchtet grün und zeigt, was passiert, sobald ein Kurzbefehl eintrifft oder das Modell auf dem Gerät die Kurve verfeinert. Solange sie leuchtet, zeigt der Mauszeiger darüber die letzte Aktion noch einmal.</translation>
    </message>
</context>
<context>
    <name>ShortcutShaping</name>
    <message>
        <source>That route doesn&apos;t exist anymore.</source>
        <translation>Diese Route gibt es nicht mehr.</translation>
    </message>
    <message>
        <source>Nothing to change — give me at least one band.</source>
        <translation>Nichts zu ändern — nenne mindestens ein Band.</translation>
    </message>
    <message>
        <source>Done: %1</source>
        <translation>Erledigt: %1</translation>
    </message>
    <message>
        <source>balance stick %1 as counterweight</source>
        <translation>Ausgleichsregler %1 als Gegengewicht</translation>
    </message>
    <message>
        <source>kept inside AI Tune&apos;s window</source>
        <translation>innerhalb des Bereichs von AI Tune gehalten</translation>
    </message>
    <message>
        <source>wanted to lift the level to finish the cut, but it&apos;s already at the loudness ceiling</source>
        <translation>wollte den Pegel anheben, um die Absenkung auszugleichen, aber er ist schon an der Lautheitsgrenze</translation>
    </message>
    <message>
        <source>band hit its floor, so the level comes up %1 dB to land the cut</source>
        <translation>das Band ist am Minimum, daher steigt der Pegel um %1 dB, um die Absenkung zu erreichen</translation>
    </message>
    <message>
        <source>band was maxed, so the level drops %1 dB to keep the boost honest</source>
        <translation>das Band war am Maximum, daher sinkt der Pegel um %1 dB, damit die Anhebung ehrlich bleibt</translation>
    </message>
    <message>
        <source>It&apos;s already at the loudness ceiling — turning up further would only squash the sound. Try lowering another app instead.</source>
        <translation>Das ist schon an der Lautheitsgrenze — weiter aufdrehen würde den Klang nur quetschen. Senke lieber eine andere App ab.</translation>
    </message>
    <message>
        <source>Trim is already generous at +%1 dB — going higher would eat all the headroom.</source>
        <translation>Die Anpassung ist mit +%1 dB schon großzügig — noch mehr würde den ganzen Headroom aufbrauchen.</translation>
    </message>
    <message>
        <source>Easing the level up.</source>
        <translation>Der Pegel wird sanft angehoben.</translation>
    </message>
    <message>
        <source>Easing the level down.</source>
        <translation>Der Pegel wird sanft gesenkt.</translation>
    </message>
    <message>
        <source>Trim is already at its floor.</source>
        <translation>Die Anpassung ist schon am Minimum.</translation>
    </message>
</context>
<context>
    <name>ShownNumber</name>
    <message>
        <source>.</source>
        <comment>the decimal mark between whole and fraction digits</comment>
        <translation>,</translation>
    </message>
</context>
<context>
    <name>SignalReadoutButton</name>
    <message>
        <source>Signal: in %1, out %2</source>
        <translation>Signal: Eingang %1, Ausgang %2</translation>
    </message>
    <message>
        <source>IN</source>
        <translation>EING.</translation>
    </message>
    <message>
        <source>OUT</source>
        <translation>AUSG.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdateSection</name>
    <message>
        <source>SOFTWARE UPDATE</source>
        <translation>SOFTWARE-UPDATE</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Automatically download and install updates</source>
        <translation>Updates automatisch laden und installieren</translation>
    </message>
</context>
<context>
    <name>StorageBanner</name>
    <message>
        <source>Dismiss</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Hide this notice until something else goes wrong</source>
        <translation>Diesen Hinweis ausblenden, bis etwas anderes schiefgeht</translation>
    </message>
</context>
<context>
    <name>SuggestionBanner</name>
    <message>
        <source>Based on your music player listening</source>
        <translation>Basierend auf deinem Hörverhalten im Musikplayer</translation>
    </message>
    <message>
        <source>Try the </source>
        <translation>Probier mal das </translation>
    </message>
    <message>
        <source> preset — your top genre is &quot;%1&quot;.</source>
        <translation> Preset — dein Top-Genre ist „%1“.</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Dismiss this suggestion</source>
        <translation>Diesen Vorschlag ausblenden</translation>
    </message>
</context>
<context>
    <name>ToneDesk</name>
    <message>
        <source>TONE DESK</source>
        <translation>KLANGPULT</translation>
    </message>
    <message>
        <source>Output ceiling engaged — current EQ + trim settings would exceed unity gain, so the chain is attenuating to keep the signal at or below the unprocessed source.</source>
        <translation>Ausgangslimit aktiv — die aktuellen EQ- und Pegeleinstellungen würden die Einheitsverstärkung überschreiten, daher dämpft die Kette das Signal, damit es die unbearbeitete Quelle nicht übersteigt.</translation>
    </message>
    <message>
        <source>CEILING</source>
        <translation>LIMIT</translation>
    </message>
    <message>
        <source>IMPORTED</source>
        <translation>IMPORTIERT</translation>
    </message>
    <message>
        <source>AI Tune — on-device analysis of the song, your headphone&apos;s correction profile, and your listening history sets every band; your own moves keep the full ±12 dB range on top, remembered as tweaks.</source>
        <translation>AI Tune — eine Analyse des Songs auf dem Gerät, das Korrekturprofil deines Kopfhörers und dein Hörverlauf bestimmen jedes Band; deine eigenen Anpassungen behalten darüber den vollen Bereich von ±12 dB und werden als Feinabstimmung gespeichert.</translation>
    </message>
    <message>
        <source>AI Tune mode</source>
        <translation>AI-Tune-Modus</translation>
    </message>
    <message>
        <source>THEMES</source>
        <translation>THEMEN</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Themen</translation>
    </message>
    <message>
        <source>Reset all bands to 0 dB</source>
        <translation>Alle Bänder auf 0 dB zurücksetzen</translation>
    </message>
    <message>
        <source>CHANNELS</source>
        <translation>KANÄLE</translation>
    </message>
    <message>
        <source>ALL</source>
        <translation>ALLE</translation>
    </message>
    <message>
        <source>Match master</source>
        <translation>Wie Master</translation>
    </message>
    <message>
        <source>Clear this channel&apos;s deltas — it wears the master curve again</source>
        <translation>Abweichungen dieses Kanals löschen — er folgt wieder der Master-Kurve</translation>
    </message>
    <message>
        <source>editing one channel — AI and presets drive ALL</source>
        <translation>ein Kanal wird bearbeitet — KI und Presets steuern ALLE</translation>
    </message>
    <message>
        <source>TRIM</source>
        <translation>PEGEL</translation>
    </message>
    <message>
        <source>Bypass</source>
        <translation>Umgehung</translation>
    </message>
</context>
<context>
    <name>TopBar</name>
    <message>
        <source>Review Zephra or send a grievance — straight to the developer</source>
        <translation>Zephra bewerten oder Kritik senden — direkt an den Entwickler</translation>
    </message>
    <message>
        <source>Review and send feedback</source>
        <translation>Bewerten und Feedback senden</translation>
    </message>
    <message>
        <source>Settings — accessibility, themes, and the welcome tour</source>
        <translation>Einstellungen — Bedienungshilfen, Themen und die Willkommenstour</translation>
    </message>
    <message>
        <source>Open settings</source>
        <translation>Einstellungen öffnen</translation>
    </message>
    <message>
        <source>EQ</source>
        <translatorcomment>Product word kept in English (EQ).</translatorcomment>
        <translation>EQ</translation>
    </message>
    <message>
        <source>COMMUNITY</source>
        <translation>GEMEINSCHAFT</translation>
    </message>
</context>
<context>
    <name>TourPathCard</name>
    <message>
        <source>CHOOSE</source>
        <translation>AUSWÄHLEN</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <source>What&apos;s new</source>
        <translation>Was ist neu</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Laden</translation>
    </message>
</context>
<context>
    <name>ZephraIntents</name>
    <message>
        <source>%1 This change will not be kept: Zephra cannot save its settings.</source>
        <translation>%1 Diese Änderung bleibt nicht erhalten: Zephra kann seine Einstellungen nicht speichern.</translation>
    </message>
    <message>
        <source>Zephra isn&apos;t ready yet — open it once and try again.</source>
        <translation>Zephra ist noch nicht bereit – öffne es einmal und versuche es erneut.</translation>
    </message>
    <message>
        <source>Nothing is queued in Zephra.</source>
        <translation>In Zephra ist nichts eingereiht.</translation>
    </message>
    <message>
        <source>Play · pause</source>
        <translation>Wiedergabe · Pause</translation>
    </message>
    <message>
        <source>The deck is empty — add some music in Zephra first.</source>
        <translation>Das Deck ist leer – füge zuerst in Zephra Musik hinzu.</translation>
    </message>
    <message>
        <source>Playing.</source>
        <translation>Wird abgespielt.</translation>
    </message>
    <message>
        <source>Paused.</source>
        <translation>Pausiert.</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Nächster Titel</translation>
    </message>
    <message>
        <source>Previous track</source>
        <translation>Vorheriger Titel</translation>
    </message>
    <message>
        <source>Next track.</source>
        <translation>Nächster Titel.</translation>
    </message>
    <message>
        <source>Previous track.</source>
        <translation>Vorheriger Titel.</translation>
    </message>
    <message>
        <source>Arming deck</source>
        <translation>Deck wird aktiviert</translation>
    </message>
    <message>
        <source>Deck armed.</source>
        <translation>Deck aktiviert.</translation>
    </message>
    <message>
        <source>Lyrics on</source>
        <translation>Liedtext an</translation>
    </message>
    <message>
        <source>Lyrics on.</source>
        <translation>Liedtext an.</translation>
    </message>
    <message>
        <source>Lyrics off</source>
        <translation>Liedtext aus</translation>
    </message>
    <message>
        <source>Lyrics hidden.</source>
        <translation>Liedtext ausgeblendet.</translation>
    </message>
    <message>
        <source>AI Tune on</source>
        <translation>AI Tune an</translation>
    </message>
    <message>
        <source>No route to tune — add an app or the player deck in Zephra first.</source>
        <translation>Keine Route zum Abstimmen – füge zuerst in Zephra eine App oder das Player-Deck hinzu.</translation>
    </message>
    <message>
        <source>AI Tune is on — %1</source>
        <translation>AI Tune ist an – %1</translation>
    </message>
    <message>
        <source>analyzing what&apos;s playing.</source>
        <translation>analysiert, was gerade läuft.</translation>
    </message>
    <message>
        <source>%1 pace</source>
        <translation>Tempo %1</translation>
    </message>
    <message>
        <source>Band changes now move at a %1 pace.</source>
        <translation>Bandänderungen laufen jetzt im Tempo %1.</translation>
    </message>
    <message>
        <source>%1 bands %2%3</source>
        <translation>%1 Bänder %2%3</translation>
    </message>
    <message>
        <source>No route to adjust — add an app or the player deck in Zephra first.</source>
        <translation>Keine Route zum Anpassen – füge zuerst in Zephra eine App oder das Player-Deck hinzu.</translation>
    </message>
    <message>
        <source>Louder</source>
        <translation>Lauter</translation>
    </message>
    <message>
        <source>Quieter</source>
        <translation>Leiser</translation>
    </message>
    <message>
        <source>Shaping EQ</source>
        <translation>EQ wird geformt</translation>
    </message>
    <message>
        <source>No route to shape — add an app or the player deck in Zephra first.</source>
        <translation>Keine Route zum Formen – füge zuerst in Zephra eine App oder das Player-Deck hinzu.</translation>
    </message>
</context>
<context>
    <name>sorvane::AboutViewModel</name>
    <message>
        <source>Version %1</source>
        <translatorcomment>Same word in German.</translatorcomment>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>sorvane::AudioPermissionControlModel</name>
    <message>
        <source>GRANTED</source>
        <translation>ERLAUBT</translation>
    </message>
    <message>
        <source>NOT ALLOWED</source>
        <translation>NICHT ERLAUBT</translation>
    </message>
    <message>
        <source>NOT ASKED YET</source>
        <translation>NOCH NICHT GEFRAGT</translation>
    </message>
</context>
<context>
    <name>sorvane::BandFaderModel</name>
    <message>
        <source> hertz band</source>
        <translation>-Hertz-Band</translation>
    </message>
    <message>
        <source>Manual control of the %1 hertz band</source>
        <translation>Manuelle Steuerung des %1-Hertz-Bands</translation>
    </message>
    <message>
        <source>YOU</source>
        <translation>DU</translation>
    </message>
    <message>
        <source>AI</source>
        <translation>KI</translation>
    </message>
    <message>
        <source>You control this band — AI Tune won&apos;t change it (it still reads the value to shape the others). Click to hand it back to AI.</source>
        <translation>Du steuerst dieses Band — AI Tune ändert es nicht (liest den Wert aber weiter, um die anderen zu formen). Klicken, um es der KI zurückzugeben.</translation>
    </message>
    <message>
        <source>AI Tune can adjust this band. Click to take full manual control.</source>
        <translation>Die KI (AI Tune) darf dieses Band anpassen. Klicken, um es ganz selbst zu steuern.</translation>
    </message>
</context>
<context>
    <name>sorvane::CommunityViewModel</name>
    <message>
        <source>by %1</source>
        <translation>von %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>This file doesn&apos;t look like a valid AutoEq / EqualizerAPO parametric EQ. Export a parametric .txt and try again.</source>
        <translation>Diese Datei scheint kein gültiger parametrischer EQ von AutoEq / EqualizerAPO zu sein. Exportiere eine parametrische .txt-Datei und versuch es erneut.</translation>
    </message>
    <message>
        <source>Imported “%1” — saved to your presets. Select a route to apply it.</source>
        <translation>„%1“ importiert — in deinen Presets gespeichert. Wähle eine Route, um es anzuwenden.</translation>
    </message>
    <message>
        <source>Imported “%1” — applied to %2.</source>
        <translation>„%1“ importiert — auf %2 angewendet.</translation>
    </message>
    <message>
        <source>Imported “%1” — saved to your presets.</source>
        <translation>„%1“ importiert — in deinen Presets gespeichert.</translation>
    </message>
</context>
<context>
    <name>sorvane::CorrectionLaneModel</name>
    <message numerus="yes">
        <source>%1%2 · preamp %3 dB · %n filter(s)</source>
        <translation>
            <numerusform>%1%2 · Preamp %3 dB · %n Filter</numerusform>
            <numerusform>%1%2 · Preamp %3 dB · %n Filter</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>sorvane::CorrectionProfilePickerModel</name>
    <message>
        <source>Correction Profiles</source>
        <translation>Korrekturprofile</translation>
    </message>
    <message>
        <source>Pick your headphone&apos;s maker, then find the model. %1 AutoEq profiles bundled.</source>
        <translation>Wähle den Hersteller deines Kopfhörers und dann das Modell. %1 AutoEq-Profile sind dabei.</translation>
    </message>
    <message>
        <source>Search all %1 headphones</source>
        <translation>Alle %1 Kopfhörer durchsuchen</translation>
    </message>
    <message>
        <source>No brand matches “%1”.</source>
        <translation>Keine Marke passt zu „%1“.</translation>
    </message>
    <message>
        <source>+%1 more — keep typing to narrow</source>
        <translation>+%1 weitere — tippe weiter, um einzugrenzen</translation>
    </message>
    <message>
        <source>No headphone matches “%1”.</source>
        <translation>Kein Kopfhörer passt zu „%1“.</translation>
    </message>
    <message>
        <source>Search %1 models</source>
        <translation>%1 Modelle durchsuchen</translation>
    </message>
    <message>
        <source>No %1 model matches “%2”.</source>
        <translation>Kein Modell von %1 passt zu „%2“.</translation>
    </message>
    <message numerus="yes">
        <source>%1%2 · %n filter(s)</source>
        <translation>
            <numerusform>%1%2 · %n Filter</numerusform>
            <numerusform>%1%2 · %n Filter</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n profile(s)</source>
        <translation>
            <numerusform>%n Profil</numerusform>
            <numerusform>%n Profile</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>sorvane::DeckImportNotice</name>
    <message>
        <source>No supported audio in that drop.</source>
        <translation>Die abgelegten Dateien enthalten kein unterstütztes Audio.</translation>
    </message>
    <message numerus="yes">
        <source>Added %n track(s).</source>
        <translation>
            <numerusform>%n Titel hinzugefügt.</numerusform>
            <numerusform>%n Titel hinzugefügt.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>sorvane::EmptyDeskLandingModel</name>
    <message>
        <source>Route an app</source>
        <translation>Eine App umleiten</translation>
    </message>
    <message>
        <source>Music and entertainment apps only, so web tabs do not contaminate the signal.</source>
        <translation>Nur Musik- und Unterhaltungs-Apps, damit Web-Tabs das Signal nicht verunreinigen.</translation>
    </message>
    <message>
        <source>Shape the tone</source>
        <translation>Den Klang formen</translation>
    </message>
    <message>
        <source>Use the permanent 10-band desk first, then layer correction below it.</source>
        <translation>Nutze zuerst das feste 10-Band-Pult und lege dann die Korrektur darunter.</translation>
    </message>
    <message>
        <source>Pin the chain</source>
        <translation>Die Kette festlegen</translation>
    </message>
    <message>
        <source>Output device, stream, preset, trim, and correction reopen where you left them.</source>
        <translation>Ausgabegerät, Stream, Preset, Anpassung und Korrektur öffnen sich wieder so, wie du sie verlassen hast.</translation>
    </message>
    <message>
        <source>Routes</source>
        <translation>Routen</translation>
    </message>
    <message>
        <source>saved app desks</source>
        <translation>gesicherte App-Pulte</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>bundled AutoEq</source>
        <translation>mitgeliefertes AutoEq</translation>
    </message>
    <message>
        <source>Safety</source>
        <translation>Sicherheit</translation>
    </message>
    <message>
        <source>dB trim ceiling</source>
        <translation>dB Obergrenze der Anpassung</translation>
    </message>
</context>
<context>
    <name>sorvane::FeedbackSheetModel</name>
    <message>
        <source>%1 category</source>
        <translation>Kategorie %1</translation>
    </message>
    <message>
        <source>Handed to your mail app — send when ready.</source>
        <translation>An deine Mail-App übergeben – sende sie, wenn du so weit bist.</translation>
    </message>
    <message>
        <source>Copied — paste it to %1 from anywhere.</source>
        <translation>Kopiert – füge es von überall in %1 ein.</translation>
    </message>
    <message>
        <source>Grievance</source>
        <translation>Beschwerde</translation>
    </message>
    <message>
        <source>Bug</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Idea</source>
        <translation>Idee</translation>
    </message>
    <message>
        <source>Praise</source>
        <translation>Lob</translation>
    </message>
</context>
<context>
    <name>sorvane::LanguageSettingsModel</name>
    <message>
        <source>Follow system</source>
        <translation>Systemsprache</translation>
    </message>
    <message>
        <source>Couldn&apos;t relaunch — quit and start Zephra again</source>
        <translation>Neustart fehlgeschlagen – Zephra beenden und neu starten</translation>
    </message>
    <message>
        <source>Relaunch to apply — clears the deck&apos;s queue</source>
        <translation>Neu starten zum Übernehmen – leert die Warteschlange des Decks</translation>
    </message>
    <message>
        <source>Relaunch to apply</source>
        <translation>Neu starten zum Übernehmen</translation>
    </message>
</context>
<context>
    <name>sorvane::LaunchAtLoginController</name>
    <message>
        <source>The autostart folder %1 could not be created.</source>
        <translation>Der Autostart-Ordner %1 konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The login item could not be saved: %1</source>
        <translation>Der Anmeldeeintrag konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>The login item could not be made readable: %1</source>
        <translation>Der Anmeldeeintrag konnte nicht lesbar gemacht werden: %1</translation>
    </message>
    <message>
        <source>The login item could not be removed: %1</source>
        <translation>Der Anmeldeeintrag konnte nicht entfernt werden: %1</translation>
    </message>
</context>
<context>
    <name>sorvane::LayoutBarModel</name>
    <message>
        <source>LAYOUTS</source>
        <translatorcomment>German uses the loanword Layout (das Layout).</translatorcomment>
        <translation>LAYOUTS</translation>
    </message>
    <message>
        <source>Layout %1</source>
        <translation>Pult-Layout %1</translation>
    </message>
</context>
<context>
    <name>sorvane::LocationLayoutController</name>
    <message>
        <source>Couldn&apos;t read your contact card.</source>
        <translation>Deine Kontaktkarte konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Contacts access was declined.</source>
        <translation>Der Zugriff auf die Kontakte wurde verweigert.</translation>
    </message>
    <message>
        <source>No Home or Work address found on your contact card.</source>
        <translation>Auf deiner Kontaktkarte wurde keine Adresse für Zuhause oder Arbeit gefunden.</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Zuhause</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Arbeit</translation>
    </message>
</context>
<context>
    <name>sorvane::LocationSettingsModel</name>
    <message>
        <source>GRANTED</source>
        <translation>ERLAUBT</translation>
    </message>
    <message>
        <source>NOT ALLOWED</source>
        <translation>NICHT ERLAUBT</translation>
    </message>
    <message>
        <source>NOT ASKED YET</source>
        <translation>NOCH NICHT GEFRAGT</translation>
    </message>
</context>
<context>
    <name>sorvane::MainWindowModel</name>
    <message>
        <source>Coarse diagnostics: </source>
        <translation>Grobe Diagnose: </translation>
    </message>
    <message>
        <source> recent route-start failures; distribution </source>
        <translation> fehlgeschlagene Routenstarts zuletzt; Vertrieb </translation>
    </message>
</context>
<context>
    <name>sorvane::OnboardingTourModel</name>
    <message>
        <source>CHOOSE</source>
        <translation>AUSWÄHLEN</translation>
    </message>
    <message>
        <source>CONNECT</source>
        <translation>VERBINDEN</translation>
    </message>
    <message>
        <source>HEAR IT</source>
        <translation>ANHÖREN</translation>
    </message>
    <message>
        <source>PLAYING NOW</source>
        <translation>LÄUFT GERADE</translation>
    </message>
    <message>
        <source>READY</source>
        <translation>BEREIT</translation>
    </message>
    <message>
        <source>A supported app is producing audio now.</source>
        <translation>Eine unterstützte App gibt gerade Audio aus.</translation>
    </message>
    <message>
        <source>Start music or video in a supported app, then pick it here.</source>
        <translation>Starte Musik oder Video in einer unterstützten App und wähle sie dann hier aus.</translation>
    </message>
    <message>
        <source>Open %1 so Zephra can detect it</source>
        <translation>Öffne %1, damit Zephra es erkennen kann</translation>
    </message>
    <message>
        <source>SIGNAL FOUND</source>
        <translation>SIGNAL ERKANNT</translation>
    </message>
    <message>
        <source>LISTEN FOR IT</source>
        <translation>HINHÖREN</translation>
    </message>
    <message>
        <source>Now make the difference obvious.</source>
        <translation>Jetzt mach den Unterschied deutlich hörbar.</translation>
    </message>
    <message>
        <source>Start playback and watch for live signal.</source>
        <translation>Starte die Wiedergabe und achte auf ein Live-Signal.</translation>
    </message>
    <message>
        <source>Choose one safe starting point. Zephra remembers it immediately, and the bypass button lets you compare before and after.</source>
        <translation>Wähle einen sicheren Ausgangspunkt. Zephra merkt ihn sich sofort, und mit der Umgehungstaste kannst du vorher und nachher vergleichen.</translation>
    </message>
    <message>
        <source>The route is ready. Zephra will recognize the first non-silent audio without recording or inspecting what you play.</source>
        <translation>Die Route ist bereit. Zephra erkennt das erste nicht stille Audio, ohne aufzuzeichnen oder zu analysieren, was du abspielst.</translation>
    </message>
    <message>
        <source>Personalization saved</source>
        <translation>Personalisierung gespeichert</translation>
    </message>
    <message>
        <source>Your desk saves continuously</source>
        <translation>Dein Pult speichert fortlaufend</translation>
    </message>
    <message>
        <source>Pop tuning applied — presence lifted +2 dB. Saved.</source>
        <translation>Pop-Abstimmung angewendet – Präsenz um +2 dB angehoben. Gespeichert.</translation>
    </message>
    <message>
        <source>AI Tune on — shaping every band to this song, live.</source>
        <translation>AI Tune an – passt jedes Band live an diesen Song an.</translation>
    </message>
    <message>
        <source>Bypass on — hearing the original, untuned.</source>
        <translation>Umgehung an – du hörst das Original, unbearbeitet.</translation>
    </message>
    <message>
        <source>Bypass off — hearing your tuning.</source>
        <translation>Umgehung aus – du hörst deine Abstimmung.</translation>
    </message>
</context>
<context>
    <name>sorvane::OptimizerConsoleModel</name>
    <message>
        <source>%1 optimised · %2 learning</source>
        <translation>%1 optimiert · %2 lernend</translation>
    </message>
    <message>
        <source>SWEEPING…</source>
        <translation>DURCHLAUF…</translation>
    </message>
    <message>
        <source>RUN SWEEP</source>
        <translation>DURCHLAUF STARTEN</translation>
    </message>
    <message>
        <source>✓ CLEARED %1 — RESTART RECOMMENDED</source>
        <translation>✓ %1 GELÖSCHT – NEUSTART EMPFOHLEN</translation>
    </message>
    <message>
        <source>songs</source>
        <translatorcomment>German uses the loanword Song.</translatorcomment>
        <translation>Songs</translation>
    </message>
    <message>
        <source>%1 tracked</source>
        <translation>%1 erfasst</translation>
    </message>
    <message>
        <source>optimised</source>
        <translation>optimiert</translation>
    </message>
    <message>
        <source>learning</source>
        <translation>lernend</translation>
    </message>
    <message>
        <source>broken</source>
        <translation>defekt</translation>
    </message>
    <message>
        <source>layouts</source>
        <translatorcomment>German uses the loanword Layout (das Layout).</translatorcomment>
        <translation>Layouts</translation>
    </message>
    <message>
        <source>%1 broken / %2</source>
        <translation>%1 defekt / %2</translation>
    </message>
    <message>
        <source>Fully optimised</source>
        <translation>Voll optimiert</translation>
    </message>
    <message>
        <source>Still learning</source>
        <translation>Lernt noch</translation>
    </message>
    <message>
        <source>Broken / outdated</source>
        <translation>Defekt / veraltet</translation>
    </message>
    <message>
        <source>Saved layouts</source>
        <translation>Gespeicherte Layouts</translation>
    </message>
    <message>
        <source>Broken layouts</source>
        <translation>Defekte Layouts</translation>
    </message>
    <message>
        <source>No songs learned yet. Play music with AI·SONG on and the engine builds a per-song profile.</source>
        <translation>Noch keine Songs gelernt. Spiele Musik mit KI·SONG, und die Engine baut ein Profil pro Song.</translation>
    </message>
    <message>
        <source>Titles are never stored — songs are shown as counts only. Learning songs fill in over repeated plays.</source>
        <translation>Titel werden nie gespeichert – Songs erscheinen nur als Anzahl. Lernende Songs füllen sich bei wiederholtem Abspielen.</translation>
    </message>
</context>
<context>
    <name>sorvane::PlayerDeckModel</name>
    <message>
        <source>Hide lyrics</source>
        <translation>Songtext ausblenden</translation>
    </message>
    <message>
        <source>Show lyrics</source>
        <translation>Songtext einblenden</translation>
    </message>
    <message>
        <source>Nothing cued</source>
        <translation>Nichts in der Warteschlange</translation>
    </message>
    <message>
        <source>Shuffle on</source>
        <translation>Zufall an</translation>
    </message>
    <message>
        <source>Shuffle off</source>
        <translation>Zufall aus</translation>
    </message>
    <message>
        <source>On</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>sorvane::PresetControlsModel</name>
    <message>
        <source>Preset</source>
        <translatorcomment>German uses the loanword Preset.</translatorcomment>
        <translation>Preset</translation>
    </message>
</context>
<context>
    <name>sorvane::PrivacySettingsModel</name>
    <message>
        <source>Notifications are disabled in System Settings. Zephra never uses remote push.</source>
        <translation>Benachrichtigungen sind in den Systemeinstellungen ausgeschaltet. Zephra nutzt nie Push-Nachrichten aus dem Netz.</translation>
    </message>
    <message>
        <source>One non-repeating, on-device reminder after seven days without a five-minute listening day.</source>
        <translation>Eine einmalige Erinnerung auf dem Gerät nach sieben Tagen ohne einen Hörtag mit fünf Minuten.</translation>
    </message>
    <message>
        <source>Ask in context for one on-device reminder after seven inactive days. No remote push.</source>
        <translation>Im passenden Moment um eine Erinnerung auf dem Gerät nach sieben inaktiven Tagen bitten. Keine Push-Nachrichten aus dem Netz.</translation>
    </message>
</context>
<context>
    <name>sorvane::RouteRowModel</name>
    <message>
        <source>idle</source>
        <translation>ruht</translation>
    </message>
    <message>
        <source>active</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <source>lost</source>
        <translation>weg</translation>
    </message>
    <message>
        <source>check</source>
        <translation>prüft</translation>
    </message>
    <message>
        <source>ready</source>
        <translation>bereit</translation>
    </message>
    <message>
        <source>note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>pause</source>
        <translatorcomment>Same word in German.</translatorcomment>
        <translation>Pause</translation>
    </message>
    <message>
        <source>block</source>
        <translation>gesperrt</translation>
    </message>
    <message>
        <source>live</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <source>Off — not routed</source>
        <translation>Aus — nicht umgeleitet</translation>
    </message>
    <message>
        <source>Auto — follows the playing app</source>
        <translation>Automatisch — folgt der spielenden App</translation>
    </message>
    <message>
        <source>On — always routed</source>
        <translation>Ein — immer umgeleitet</translation>
    </message>
    <message>
        <source>Stop routing this app</source>
        <translation>Umleitung dieser App beenden</translation>
    </message>
    <message>
        <source>Start routing this app — will tap the app&apos;s audio</source>
        <translation>Diese App umleiten — greift das Audio der App ab</translation>
    </message>
    <message>
        <source>web app</source>
        <translation>Web-App</translation>
    </message>
    <message>
        <source>Stop the player deck</source>
        <translation>Player-Deck stoppen</translation>
    </message>
    <message>
        <source>Start the player deck through this route</source>
        <translation>Player-Deck über diese Route starten</translation>
    </message>
</context>
<context>
    <name>sorvane::RouteStore</name>
    <message>
        <source>AI polish applied</source>
        <translation>KI-Feinschliff angewendet</translation>
    </message>
    <message>
        <source> on %1</source>
        <translation> auf %1</translation>
    </message>
    <message>
        <source>your %1 fit%2 (%3)</source>
        <translation>deine %1-Passform%2 (%3)</translation>
    </message>
    <message>
        <source>The file is too large for an EQ file.</source>
        <translation>Die Datei ist zu groß für eine EQ-Datei.</translation>
    </message>
    <message>
        <source>The file is not UTF-8 text.</source>
        <translation>Die Datei ist kein UTF-8-Text.</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>Die Datei konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>No parametric EQ filters were found in the file.</source>
        <translation>In der Datei wurden keine parametrischen EQ-Filter gefunden.</translation>
    </message>
    <message>
        <source>song analysis live</source>
        <translation>Song-Analyse läuft</translation>
    </message>
    <message>
        <source>listening to the song…</source>
        <translation>hört den Song…</translation>
    </message>
    <message>
        <source>your taste: %1%2</source>
        <translation>dein Geschmack: %1%2</translation>
    </message>
    <message>
        <source>no listening history yet</source>
        <translation>noch kein Hörverlauf</translation>
    </message>
    <message>
        <source>compensating %1</source>
        <translation>gleicht %1 aus</translation>
    </message>
    <message>
        <source>on-device model polish applied</source>
        <translation>Feinschliff des Modells auf dem Gerät angewendet</translation>
    </message>
    <message>
        <source>full ±12 dB tweak range on every band</source>
        <translation>voller Bereich von ±12 dB auf jedem Band</translation>
    </message>
    <message numerus="yes">
        <source>%n song(s)</source>
        <translatorcomment>German uses the loanword Song.</translatorcomment>
        <translation>
            <numerusform>%n Song</numerusform>
            <numerusform>%n Songs</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>sorvane::SaveLayoutSheetModel</name>
    <message>
        <source>+%1 more</source>
        <translation>+%1 weitere</translation>
    </message>
</context>
<context>
    <name>sorvane::SettingsSheetModel</name>
    <message>
        <source>System Reduce Motion is on, so Zephra is already calm. This keeps it calm even if that changes.</source>
        <translation>„Bewegung reduzieren“ ist im System an, Zephra ist also schon ruhig. Das hier hält es ruhig, auch wenn sich das ändert.</translation>
    </message>
    <message>
        <source>Drop decorative animation everywhere, not just while music plays.</source>
        <translation>Verzichtet überall auf dekorative Animationen, nicht nur während Musik läuft.</translation>
    </message>
    <message>
        <source>System Reduce Transparency is on, so the desk is already solid. This keeps it solid even if that changes.</source>
        <translation>„Transparenz reduzieren“ ist im System an, das Pult ist also schon deckend. Das hier hält es deckend, auch wenn sich das ändert.</translation>
    </message>
    <message>
        <source>Replace the window glass with a solid coat — higher contrast, no desktop bleed-through.</source>
        <translation>Ersetzt das Fensterglas durch eine deckende Schicht — mehr Kontrast, kein durchscheinender Schreibtisch.</translation>
    </message>
</context>
<context>
    <name>sorvane::ShortcutActivityLightModel</name>
    <message>
        <source>Shortcut</source>
        <translation>Kurzbefehl</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>ruht</translation>
    </message>
</context>
<context>
    <name>sorvane::SignalReadoutModel</name>
    <message>
        <source>NO SIGNAL</source>
        <translation>KEIN SIGNAL</translation>
    </message>
    <message>
        <source>STEREO FALLBACK</source>
        <translation>STEREO-ERSATZ</translation>
    </message>
    <message>
        <source>%1 level in dBFS. 0 dBFS is digital full scale; lower negative values are quieter.</source>
        <translation>%1-Pegel in dBFS. 0 dBFS ist digitale Vollaussteuerung; niedrigere negative Werte sind leiser.</translation>
    </message>
    <message>
        <source>Signal quality in → out. Click to show channel layout.</source>
        <translation>Signalqualität Eingang → Ausgang. Klicken, um die Kanalbelegung zu zeigen.</translation>
    </message>
    <message>
        <source>Channel layout in → out. Click to show quality and bitrate.</source>
        <translation>Kanalbelegung Eingang → Ausgang. Klicken, um Qualität und Bitrate zu zeigen.</translation>
    </message>
    <message>
        <source>Input %1 dBFS</source>
        <translation>Eingang %1 dBFS</translation>
    </message>
    <message>
        <source>Output %1 dBFS</source>
        <translation>Ausgang %1 dBFS</translation>
    </message>
</context>
<context>
    <name>sorvane::SoftwareUpdateSettingsModel</name>
    <message>
        <source>Checking…</source>
        <translation>Wird geprüft…</translation>
    </message>
    <message>
        <source>You&apos;re up to date</source>
        <translation>Du bist auf dem neuesten Stand</translation>
    </message>
    <message>
        <source>Update available — see the banner</source>
        <translation>Update verfügbar — siehe Banner</translation>
    </message>
    <message>
        <source>Couldn&apos;t check — try again</source>
        <translation>Prüfung fehlgeschlagen — versuche es erneut</translation>
    </message>
    <message>
        <source>New in v%1</source>
        <translation>Neu in v%1</translation>
    </message>
</context>
<context>
    <name>sorvane::StorageBannerModel</name>
    <message>
        <source>The settings file %1 could not be read, so it is left untouched. Changes you make now will not be kept.</source>
        <translation>Die Einstellungsdatei %1 konnte nicht gelesen werden und bleibt deshalb unverändert. Was du jetzt änderst, wird nicht gespeichert.</translation>
    </message>
    <message>
        <source>Settings could not be saved to %1. Changes you make now will be lost when Zephra quits.</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden. Was du jetzt änderst, geht verloren, wenn Zephra beendet wird.</translation>
    </message>
    <message>
        <source>Some settings could not be read and were reset. The original file was kept as %1.</source>
        <translation>Einige Einstellungen konnten nicht gelesen werden und wurden zurückgesetzt. Die ursprüngliche Datei wurde als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>The song memory file %1 could not be read, so it is left untouched. What Zephra learns about songs now will not be kept.</source>
        <translation>Die Song-Gedächtnis-Datei %1 konnte nicht gelesen werden und bleibt deshalb unverändert. Was Zephra jetzt über Songs lernt, wird nicht gespeichert.</translation>
    </message>
    <message>
        <source>Song memory could not be saved to %1. What Zephra learns about songs now will be lost when it quits.</source>
        <translation>Das Song-Gedächtnis konnte nicht in %1 gespeichert werden. Was Zephra jetzt über Songs lernt, geht beim Beenden verloren.</translation>
    </message>
    <message>
        <source>Some song memories could not be read and were left out. The original file was kept as %1.</source>
        <translation>Einige Song-Erinnerungen konnten nicht gelesen werden und wurden weggelassen. Die ursprüngliche Datei wurde als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>Some routes could not be read and were left out: %1. What was stored is kept in the settings as %2.</source>
        <translation>Einige Routen konnten nicht gelesen werden und wurden weggelassen: %1. Das Gespeicherte wird in den Einstellungen als %2 aufbewahrt.</translation>
    </message>
    <message>
        <source>Some routes could not be read and were left out. What was stored is kept in the settings as %1.</source>
        <translation>Einige Routen konnten nicht gelesen werden und wurden weggelassen. Das Gespeicherte wird in den Einstellungen als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>Some presets could not be read and were left out. What was stored is kept in the settings as %1.</source>
        <translation>Einige Presets konnten nicht gelesen werden und wurden weggelassen. Das Gespeicherte wird in den Einstellungen als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>Some layouts could not be read and were left out. What was stored is kept in the settings as %1.</source>
        <translation>Einige Layouts konnten nicht gelesen werden und wurden weggelassen. Das Gespeicherte wird in den Einstellungen als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>The anonymous usage data file %1 could not be read, so it is left untouched. Usage data not sent before Zephra quits will be lost.</source>
        <translation>Die Datei mit anonymen Nutzungsdaten %1 konnte nicht gelesen werden und bleibt deshalb unverändert. Nutzungsdaten, die bis zum Beenden von Zephra nicht gesendet wurden, gehen verloren.</translation>
    </message>
    <message>
        <source>Anonymous usage data could not be saved to %1. Usage data not sent before Zephra quits will be lost.</source>
        <translation>Anonyme Nutzungsdaten konnten nicht in %1 gespeichert werden. Nutzungsdaten, die bis zum Beenden von Zephra nicht gesendet wurden, gehen verloren.</translation>
    </message>
    <message>
        <source>Some anonymous usage data could not be read and was left out. The original file was kept as %1.</source>
        <translation>Einige anonyme Nutzungsdaten konnten nicht gelesen werden und wurden weggelassen. Die ursprüngliche Datei wurde als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>Changes are not being saved</source>
        <translation>Änderungen werden nicht gespeichert</translation>
    </message>
    <message>
        <source>Some saved data could not be read</source>
        <translation>Einige gespeicherte Daten konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Some presets could not be read and were left out: %1. What was stored is kept in the settings as %2.</source>
        <translation>Einige Presets konnten nicht gelesen werden und wurden weggelassen: %1. Das Gespeicherte wird in den Einstellungen als %2 aufbewahrt.</translation>
    </message>
    <message>
        <source>Some layouts could not be read and were left out: %1. What was stored is kept in the settings as %2.</source>
        <translation>Einige Layouts konnten nicht gelesen werden und wurden weggelassen: %1. Das Gespeicherte wird in den Einstellungen als %2 aufbewahrt.</translation>
    </message>
    <message>
        <source>Some places could not be read and were left out: %1. What was stored is kept in the settings as %2.</source>
        <translation>Einige Orte konnten nicht gelesen werden und wurden weggelassen: %1. Das Gespeicherte wird in den Einstellungen als %2 aufbewahrt.</translation>
    </message>
    <message>
        <source>Some places could not be read and were left out. What was stored is kept in the settings as %1.</source>
        <translation>Einige Orte konnten nicht gelesen werden und wurden weggelassen. Das Gespeicherte wird in den Einstellungen als %1 aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>sorvane::ToneDeskModel</name>
    <message>
        <source>LEARNING</source>
        <translation>LERNT</translation>
    </message>
    <message>
        <source>IN MEMORY</source>
        <translation>GESPEICHERT</translation>
    </message>
    <message>
        <source>Learning song — AI Tune is analyzing this track and will remember it for next time.</source>
        <translation>Song wird gelernt – AI Tune analysiert diesen Titel und merkt ihn sich für das nächste Mal.</translation>
    </message>
    <message>
        <source>Song in memory — AI Tune replays this track with the curve it learned last time.</source>
        <translation>Song gespeichert – AI Tune spielt diesen Titel mit der zuletzt gelernten Kurve ab.</translation>
    </message>
    <message>
        <source>Off — manual EQ</source>
        <translation>Aus – manueller EQ</translation>
    </message>
    <message>
        <source>This song (live analysis)</source>
        <translation>Dieser Song (Live-Analyse)</translation>
    </message>
    <message>
        <source>My taste (genre + artist history)</source>
        <translation>Mein Geschmack (Genre- + Künstlerverlauf)</translation>
    </message>
    <message>
        <source>Genre rules: %1</source>
        <translation>Genre-Regeln: %1</translation>
    </message>
    <message>
        <source>Automatic (detected)</source>
        <translation>Automatisch (erkannt)</translation>
    </message>
    <message>
        <source>General — no genre lean</source>
        <translation>Allgemein – ohne Genre-Tendenz</translation>
    </message>
    <message>
        <source>Themes — current: %1. Changes only the desk&apos;s appearance; AI Tune and EQ processing stay untouched.</source>
        <translation>Designs – aktuell: %1. Ändert nur das Aussehen des Pults; AI Tune und EQ-Verarbeitung bleiben unberührt.</translation>
    </message>
    <message>
        <source>Muted</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Mute route</source>
        <translation>Route stummschalten</translation>
    </message>
</context>
<context>
    <name>sorvane::TopBarModel</name>
    <message>
        <source>Idle</source>
        <translation>Ruht</translation>
    </message>
    <message>
        <source>%1 live</source>
        <translation>%1 aktiv</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Aufnahme</translation>
    </message>
</context>
<context>
    <name>sorvane::TrimSliderModel</name>
    <message>
        <source>Output trim</source>
        <translation>Ausgangsanpassung</translation>
    </message>
    <message>
        <source> decibels</source>
        <translation> Dezibel</translation>
    </message>
</context>
<context>
    <name>sorvane::UpdateBannerModel</name>
    <message>
        <source>Zephra %1 is available</source>
        <translation>Zephra %1 ist verfügbar</translation>
    </message>
    <message>
        <source>You&apos;re on %1. Download installs it for you.</source>
        <translation>Du nutzt %1. „Laden“ installiert das Update für dich.</translation>
    </message>
    <message>
        <source>You&apos;re on %1. Download opens the website.</source>
        <translation>Du nutzt %1. „Laden“ öffnet die Website.</translation>
    </message>
    <message>
        <source>Open the release notes for %1</source>
        <translation>Versionshinweise zu %1 öffnen</translation>
    </message>
    <message>
        <source>Skip version %1</source>
        <translation>Version %1 überspringen</translation>
    </message>
</context>
</TS>
