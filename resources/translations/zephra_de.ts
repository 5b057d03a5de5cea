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
    <name>ActivationTriToggle</name>
    <message>
        <source>Routing mode</source>
        <translation>Routing-Modus</translation>
    </message>
    <message>
        <source>Off silences the route, Auto follows the playing app, On always routes</source>
        <translation>Aus schaltet die Route stumm, Auto folgt der spielenden App, Ein leitet immer um</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>AUS</translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation>AUTO</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>EIN</translation>
    </message>
    <message>
        <source>Off — this app is silent (not routed). Auto — Zephra routes it automatically whenever it&apos;s the app that&apos;s playing. On — always routed. Auto is the everyday choice.</source>
        <translation>Aus — diese App ist stumm (nicht umgeleitet). Auto — Zephra leitet sie automatisch um, sobald sie gerade spielt. Ein — immer umgeleitet. Auto ist die Wahl für jeden Tag.</translation>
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
        <source>Couldn&apos;t relaunch — quit and start Zephra again</source>
        <translation>Neustart nicht möglich — beende Zephra und starte es erneut</translation>
    </message>
    <message>
        <source>Relaunch to apply</source>
        <translation>Neustart zum Übernehmen</translation>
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
    <name>LyricsAttestationAlert</name>
    <message>
        <source>About synced lyrics</source>
        <translation>Über synchronisierte Liedtexte</translation>
    </message>
    <message>
        <source>Zephra can look up synced lyrics online for this song. Doing so sends its title and artist to a community lyrics service — nothing else, and nothing until you say yes. This feature exists to restore the &quot;lost lyrics&quot; of music you already own — files that shipped without their lyric sheets.

Do you own this music and use lyric sync only for that?</source>
        <translation>Zephra kann für diesen Song synchronisierte Liedtexte online suchen. Dabei werden Titel und Interpret an einen Liedtext-Dienst der Community gesendet — sonst nichts, und nichts, bevor du zustimmst. Diese Funktion soll die „verlorenen Liedtexte“ von Musik zurückbringen, die du bereits besitzt — Dateien, die ohne ihre Texte geliefert wurden.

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
    <name>MainWindow</name>
    <message>
        <source>Zephra</source>
        <translation>Zephra</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>Einstellungen schließen</translation>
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
    <name>OnDeviceModelRefiner</name>
    <message>
        <source>polished</source>
        <translation>verfeinert</translation>
    </message>
</context>
<context>
    <name>PermissionBanner</name>
    <message>
        <source>System Audio Recording is off. Zephra does not work without it.</source>
        <translation>Die Systemaudio-Aufnahme ist aus. Ohne sie funktioniert Zephra nicht.</translation>
    </message>
    <message>
        <source>Zephra can&apos;t hear your apps — System Audio Recording is off</source>
        <translation>Zephra hört deine Apps nicht — die Systemaudio-Aufnahme ist aus</translation>
    </message>
    <message>
        <source>Zephra doesn&apos;t work without it: routes can&apos;t capture audio until the switch is back on. Only the player deck keeps working.</source>
        <translation>Ohne sie funktioniert Zephra nicht: Routen können kein Audio abgreifen, bis der Schalter wieder an ist. Nur das Player-Deck läuft weiter.</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>Re-check the permission after flipping the switch</source>
        <translation>Berechtigung nach dem Umschalten erneut prüfen</translation>
    </message>
</context>
<context>
    <name>PlaceLayoutMenu</name>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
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
    <name>PlaceNamePrompt</name>
    <message>
        <source>SAVE THIS PLACE</source>
        <translation>DIESEN ORT SICHERN</translation>
    </message>
    <message>
        <source>Place name</source>
        <translation>Name des Orts</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sichern</translation>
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
        <source>No supported music or video apps are running.

Supported: Apple Music, Spotify, TIDAL, Apple TV, Podcasts, Plex, Netflix, QuickTime, and others. Browsers are not supported — their per-tab audio can&apos;t be isolated by the system.</source>
        <translation>Es läuft keine unterstützte Musik- oder Video-App.

Unterstützt: Apple Music, Spotify, TIDAL, Apple TV, Podcasts, Plex, Netflix, QuickTime und weitere. Browser werden nicht unterstützt — ihr Audio pro Tab lässt sich vom System nicht trennen.</translation>
    </message>
    <message>
        <source>PLAYING NOW (%1)</source>
        <translation>SPIELT GERADE (%1)</translation>
    </message>
    <message>
        <source>READY (%1)</source>
        <translation>BEREIT (%1)</translation>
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
    <message>
        <source>LANGUAGE</source>
        <translation>SPRACHE</translation>
    </message>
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
    <name>sorvane::BandFaderModel</name>
    <message>
        <source> hertz band</source>
        <translation>-Hertz-Band</translation>
    </message>
    <message>
        <source> decibels</source>
        <translation> Dezibel</translation>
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
        <translation>AI Tune darf dieses Band anpassen. Klicken, um es ganz selbst zu steuern.</translation>
    </message>
</context>
<context>
    <name>sorvane::CorrectionProfilePickerModel</name>
    <message>
        <source>%1%2 · %3 filters</source>
        <translation>%1%2 · %3 Filter</translation>
    </message>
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
    <name>sorvane::LanguageSettingsModel</name>
    <message>
        <source>Follow system</source>
        <translation>Systemsprache</translation>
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
        <translation>Pause</translation>
    </message>
    <message>
        <source>block</source>
        <translation>gesperrt</translation>
    </message>
    <message>
        <source>Safari web app</source>
        <translation>Safari-Web-App</translation>
    </message>
    <message>
        <source>live</source>
        <translation>live</translation>
    </message>
    <message>
        <source>Off — not routed</source>
        <translation>Aus — nicht umgeleitet</translation>
    </message>
    <message>
        <source>Auto — follows the playing app</source>
        <translation>Auto — folgt der spielenden App</translation>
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
</context>
<context>
    <name>sorvane::RouteStore</name>
    <message>
        <source>1 song</source>
        <translation>1 Song</translation>
    </message>
    <message>
        <source>%1 songs</source>
        <translation>%1 Songs</translation>
    </message>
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
    <name>sorvane::TopBarModel</name>
    <message>
        <source>Idle</source>
        <translation>Ruht</translation>
    </message>
    <message>
        <source>%1 live</source>
        <translation>%1 live</translation>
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
        <source>You&apos;re on %1</source>
        <translation>Du nutzt %1</translation>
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
