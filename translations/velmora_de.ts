<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>AboutPanel</name>
        <message>
            <source>About Velmora</source>
            <translation>Über Velmora</translation>
        </message>
        <message>
            <source>Version %1</source>
            <translation>Version %1</translation>
        </message>
    </context>
    <context>
        <name>AppDelegate</name>
        <message>
            <source>Turn off Guard first</source>
            <translation>Zuerst den Schutz ausschalten</translation>
        </message>
        <message>
            <source>App Quit Protection is on. Turn off Guard before quitting Velmora.</source>
            <translation>Der Beendigungsschutz ist an. Schalte den Schutz aus, bevor du Velmora beendest.</translation>
        </message>
    </context>
    <context>
        <name>AppQuitProtectionConfirmationSheet</name>
        <message>
            <source>Enable App Quit Protection?</source>
            <translation>Beendigungsschutz einschalten?</translation>
        </message>
        <message>
            <source>Velmora cannot be quit while Guard is on. Turn Guard off first to quit the app.</source>
            <translation>Velmora lässt sich nicht beenden, solange der Schutz an ist. Schalte zuerst den Schutz aus, um die App zu beenden.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Enable</source>
            <translation>Einschalten</translation>
        </message>
        <message>
            <source>Leave App Quit Protection off</source>
            <translation>Beendigungsschutz ausgeschaltet lassen</translation>
        </message>
        <message>
            <source>Refuse to quit while the Guard is on</source>
            <translation>Beenden verweigern, solange der Schutz an ist</translation>
        </message>
    </context>
    <context>
        <name>AppSelectionView</name>
        <message>
            <source>Other…</source>
            <translation>Andere …</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Fertig</translation>
        </message>
        <message>
            <source>Add Sensitive App</source>
            <translation>Vertrauliche App hinzufügen</translation>
        </message>
        <message>
            <source>Other</source>
            <translation>Andere</translation>
        </message>
        <message>
            <source>Choose an app from a file dialog</source>
            <translation>Eine App in einem Dateidialog wählen</translation>
        </message>
        <message>
            <source>Close without adding an app</source>
            <translation>Schließen, ohne eine App hinzuzufügen</translation>
        </message>
        <message>
            <source>Search apps</source>
            <translation>Apps suchen</translation>
        </message>
        <message>
            <source>Applications</source>
            <translation>Anwendungen</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Hinzufügen</translation>
        </message>
        <message>
            <source>Choose an app to add to the guarded list.</source>
            <translation>Wähle eine App für die geschützte Liste.</translation>
        </message>
        <message>
            <source>Applications (*.desktop)</source>
            <translation>Anwendungen (*.desktop)</translation>
        </message>
    </context>
    <context>
        <name>BannerHoldSetting</name>
        <message>
            <source>Hide banners from guarded apps</source>
            <translation>Banner geschützter Apps ausblenden</translation>
        </message>
        <message>
            <source>While Guard is on</source>
            <translation>Solange der Schutz an ist</translation>
        </message>
        <message>
            <source>Holds back message banners from guarded apps while Guard is on</source>
            <translation>Hält Nachrichtenbanner geschützter Apps zurück, solange der Schutz an ist</translation>
        </message>
        <message>
            <source>Held back per app on this desktop</source>
            <translation>Auf diesem Schreibtisch pro App zurückgehalten</translation>
        </message>
        <message>
            <source>This desktop can only hold back all banners at once</source>
            <translation>Dieser Schreibtisch kann nur alle Banner auf einmal zurückhalten</translation>
        </message>
        <message>
            <source>Not available on this desktop</source>
            <translation>Auf diesem Schreibtisch nicht verfügbar</translation>
        </message>
        <message>
            <source>Banners are not held now: Velmora could not record what it changes</source>
            <translation>Banner werden gerade nicht zurückgehalten: Velmora konnte nicht festhalten, was es ändert</translation>
        </message>
        <message>
            <source>Banners are not held now: the notification server refused</source>
            <translation>Banner werden gerade nicht zurückgehalten: der Benachrichtigungsdienst hat abgelehnt</translation>
        </message>
        <message>
            <source>Banners are not held now: the hold was lifted outside Velmora</source>
            <translation>Banner werden gerade nicht zurückgehalten: das Zurückhalten wurde außerhalb von Velmora aufgehoben</translation>
        </message>
    </context>
    <context>
        <name>ContentView</name>
        <message>
            <source>Settings</source>
            <translation>Einstellungen</translation>
        </message>
    </context>
    <context>
        <name>DesktopShell</name>
        <message>
            <source>Velmora is guarding in the background</source>
            <translation>Velmora schützt im Hintergrund</translation>
        </message>
        <message>
            <source>Open Velmora again from your applications to show its window.</source>
            <translation>Öffne Velmora erneut aus deinen Anwendungen, um sein Fenster zu zeigen.</translation>
        </message>
        <message>
            <source>Velmora is still guarding</source>
            <translation>Velmora schützt weiterhin</translation>
        </message>
        <message>
            <source>Guard is on, so Velmora keeps running in the background. Open Velmora again from your applications to show its window.</source>
            <translation>Der Schutz ist an, daher läuft Velmora im Hintergrund weiter. Öffne Velmora erneut aus deinen Anwendungen, um sein Fenster zu zeigen.</translation>
        </message>
    </context>
    <context>
        <name>DisableGuardConfirmationSheet</name>
        <message>
            <source>Turn Guard off?</source>
            <translation>Schutz ausschalten?</translation>
        </message>
        <message>
            <source>Guarded apps will become visible on your desktop until you turn Guard on again. Closing the window will quit Velmora once Guard is off.</source>
            <translation>Geschützte Apps werden auf deinem Schreibtisch sichtbar, bis du den Schutz wieder einschaltest. Ist der Schutz aus, beendet das Schließen des Fensters Velmora.</translation>
        </message>
        <message>
            <source>Keep Guard On</source>
            <translation>Schutz anlassen</translation>
        </message>
        <message>
            <source>Turn Off</source>
            <translation>Ausschalten</translation>
        </message>
        <message>
            <source>Leave the Guard on</source>
            <translation>Den Schutz anlassen</translation>
        </message>
        <message>
            <source>Turn the Guard off; guarded apps become visible</source>
            <translation>Den Schutz ausschalten; geschützte Apps werden sichtbar</translation>
        </message>
    </context>
    <context>
        <name>ErrorBanner</name>
        <message>
            <source>Error</source>
            <translation>Fehler</translation>
        </message>
    </context>
    <context>
        <name>FooterBar</name>
        <message>
            <source>Add App…</source>
            <translation>App hinzufügen …</translation>
        </message>
        <message>
            <source>Choose a sensitive application to guard</source>
            <translation>Eine vertrauliche Anwendung zum Schützen wählen</translation>
        </message>
        <message>
            <source>Prep for Recording</source>
            <translation>Aufnahme vorbereiten</translation>
        </message>
        <message>
            <source>Hide all guarded apps before you start recording</source>
            <translation>Alle geschützten Apps ausblenden, bevor du die Aufnahme startest</translation>
        </message>
    </context>
    <context>
        <name>GuardStatusHeader</name>
        <message>
            <source>Can't hide windows on this desktop</source>
            <translation>Auf diesem Schreibtisch lassen sich keine Fenster ausblenden</translation>
        </message>
        <message>
            <source>This session does not let Velmora minimise other applications' windows, so guarded apps stay visible. Log in to an X11 session to guard them.</source>
            <translation>Diese Sitzung lässt Velmora die Fenster anderer Anwendungen nicht minimieren, daher bleiben geschützte Apps sichtbar. Melde dich in einer X11-Sitzung an, um sie zu schützen.</translation>
        </message>
        <message>
            <source>Guard Off</source>
            <translation>Schutz aus</translation>
        </message>
        <message>
            <source>Guard On</source>
            <translation>Schutz an</translation>
        </message>
        <message>
            <source>Guard Pending</source>
            <translation>Schutz ausstehend</translation>
        </message>
        <message>
            <source>1 app visible</source>
            <translation>1 App sichtbar</translation>
        </message>
        <message>
            <source>%1 apps visible</source>
            <translation>%1 Apps sichtbar</translation>
        </message>
        <message>
            <source>1 app hidden</source>
            <translation>1 App ausgeblendet</translation>
        </message>
        <message>
            <source>%1 apps hidden</source>
            <translation>%1 Apps ausgeblendet</translation>
        </message>
        <message>
            <source>Guard On · Sharing</source>
            <translation>Schutz an · Freigabe</translation>
        </message>
        <message>
            <source>Guard Off · Sharing</source>
            <translation>Schutz aus · Freigabe</translation>
        </message>
        <message>
            <source>Guard Pending · Sharing</source>
            <translation>Schutz ausstehend · Freigabe</translation>
        </message>
    </context>
    <context>
        <name>GuardStatusIcon</name>
        <message>
            <source>Guard active, capture ready</source>
            <translation>Schutz aktiv, bereit zur Aufnahme</translation>
        </message>
        <message>
            <source>Guard off or pending</source>
            <translation>Schutz aus oder ausstehend</translation>
        </message>
    </context>
    <context>
        <name>GuardToggle</name>
        <message>
            <source>Guard</source>
            <translation>Schutz</translation>
        </message>
        <message>
            <source>Turn Guard off</source>
            <translation>Schutz ausschalten</translation>
        </message>
        <message>
            <source>Turn Guard on</source>
            <translation>Schutz einschalten</translation>
        </message>
    </context>
    <context>
        <name>GuardedAppRow</name>
        <message>
            <source>Remove %1</source>
            <translation>%1 entfernen</translation>
        </message>
    </context>
    <context>
        <name>GuardedAppsListView</name>
        <message>
            <source>SENSITIVE APPLICATIONS</source>
            <translation>VERTRAULICHE ANWENDUNGEN</translation>
        </message>
        <message>
            <source>Sensitive applications</source>
            <translation>Vertrauliche Anwendungen</translation>
        </message>
        <message>
            <source>No sensitive applications</source>
            <translation>Keine vertraulichen Anwendungen</translation>
        </message>
        <message>
            <source>Drop an app here or use Add App…</source>
            <translation>Ziehe eine App hierher oder nutze „App hinzufügen …“</translation>
        </message>
    </context>
    <context>
        <name>HidingSetupBanner</name>
        <message>
            <source>Install</source>
            <translation>Installieren</translation>
        </message>
        <message>
            <source>Install the Velmora Shell extension so Velmora can hide windows</source>
            <translation>Installiere die Velmora-Shell-Erweiterung, damit Velmora Fenster ausblenden kann</translation>
        </message>
        <message>
            <source>Log out and back in once</source>
            <translation>Einmal ab- und wieder anmelden</translation>
        </message>
        <message>
            <source>The extension could not be installed.</source>
            <translation>Die Erweiterung konnte nicht installiert werden.</translation>
        </message>
        <message>
            <source>Window hiding</source>
            <translation>Fenster ausblenden</translation>
        </message>
        <message>
            <source>The extension is not made for this version of GNOME Shell yet.</source>
            <translation>Die Erweiterung ist noch nicht für diese Version von GNOME Shell gemacht.</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>About Velmora</source>
            <translation>Über Velmora</translation>
        </message>
        <message>
            <source>Quit Velmora</source>
            <translation>Velmora beenden</translation>
        </message>
    </context>
    <context>
        <name>OneTimeTipWindowCard</name>
        <message>
            <source>Ko-fi is open in its own window. Close it, or choose Done here, when you are finished.</source>
            <translation>Ko-fi ist in einem eigenen Fenster geöffnet. Schließe es oder wähle hier „Fertig“, wenn du fertig bist.</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Fertig</translation>
        </message>
    </context>
    <context>
        <name>PlasmaInhibition</name>
        <message>
            <source>Guard is on</source>
            <translation>Schutz ist an</translation>
        </message>
    </context>
    <context>
        <name>RemoveButton</name>
        <message>
            <source>Remove from guarded list</source>
            <translation>Aus der geschützten Liste entfernen</translation>
        </message>
    </context>
    <context>
        <name>SettingsMenuButton</name>
        <message>
            <source>Settings</source>
            <translation>Einstellungen</translation>
        </message>
    </context>
    <context>
        <name>SettingsView</name>
        <message>
            <source>Approve Velmora in System Settings → General → Login Items.</source>
            <translation>Erlaube Velmora in Systemeinstellungen → Allgemein → Anmeldeobjekte.</translation>
        </message>
        <message>
            <source>Approve Velmora in your session's Startup Applications settings.</source>
            <translation>Erlaube Velmora in den Einstellungen für Startprogramme deiner Sitzung.</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>Einstellungen</translation>
        </message>
        <message>
            <source>Enable Velmora on launch</source>
            <translation>Velmora beim Start aktivieren</translation>
        </message>
        <message>
            <source>Turn Guard on when Velmora starts</source>
            <translation>Schutz beim Start von Velmora einschalten</translation>
        </message>
        <message>
            <source>Turns Guard on when Velmora starts</source>
            <translation>Schaltet den Schutz beim Start von Velmora ein</translation>
        </message>
        <message>
            <source>Open at login</source>
            <translation>Bei Anmeldung öffnen</translation>
        </message>
        <message>
            <source>Start Velmora when you log in</source>
            <translation>Velmora bei der Anmeldung starten</translation>
        </message>
        <message>
            <source>Starts Velmora when you log in</source>
            <translation>Startet Velmora bei der Anmeldung</translation>
        </message>
        <message>
            <source>App Quit Protection</source>
            <translation>Beendigungsschutz</translation>
        </message>
        <message>
            <source>Prevent quitting Velmora while Guard is on</source>
            <translation>Beenden von Velmora verhindern, solange der Schutz an ist</translation>
        </message>
        <message>
            <source>Blocks quitting Velmora until you turn Guard off</source>
            <translation>Verhindert das Beenden von Velmora, bis du den Schutz ausschaltest</translation>
        </message>
        <message>
            <source>Privacy Policy</source>
            <translation>Datenschutzerklärung</translation>
        </message>
        <message>
            <source>Opens the Velmora Privacy Policy</source>
            <translation>Öffnet die Datenschutzerklärung von Velmora</translation>
        </message>
        <message>
            <source>Hide banners from guarded apps</source>
            <translation>Banner geschützter Apps ausblenden</translation>
        </message>
        <message>
            <source>While Guard is on</source>
            <translation>Solange der Schutz an ist</translation>
        </message>
        <message>
            <source>Turn on Guard when sharing starts</source>
            <translation>Schutz bei Beginn einer Freigabe einschalten</translation>
        </message>
        <message>
            <source>Screen sharing and recording</source>
            <translation>Bildschirmfreigabe und -aufnahme</translation>
        </message>
        <message>
            <source>Sharing can't be detected on this desktop</source>
            <translation>Freigaben lassen sich auf diesem Schreibtisch nicht erkennen</translation>
        </message>
        <message>
            <source>Not available on this desktop</source>
            <translation>Auf diesem Schreibtisch nicht verfügbar</translation>
        </message>
    </context>
    <context>
        <name>SharingSettingsRow</name>
        <message>
            <source>Sharing can't be detected on this desktop</source>
            <translation>Freigaben lassen sich auf diesem Schreibtisch nicht erkennen</translation>
        </message>
        <message>
            <source>Screen sharing and recording through the desktop portal; X11 capture (XShm/XComposite) isn't detected</source>
            <translation>Bildschirmfreigabe und -aufnahme über das Desktop-Portal; X11-Aufnahmen (XShm/XComposite) werden nicht erkannt</translation>
        </message>
        <message>
            <source>Screen sharing and recording</source>
            <translation>Bildschirmfreigabe und -aufnahme</translation>
        </message>
        <message>
            <source>Turn on Guard when sharing starts</source>
            <translation>Schutz bei Beginn einer Freigabe einschalten</translation>
        </message>
        <message>
            <source>Turns Guard on when a screen share or recording starts, and off again when it ends</source>
            <translation>Schaltet den Schutz ein, wenn eine Bildschirmfreigabe oder -aufnahme beginnt, und wieder aus, wenn sie endet</translation>
        </message>
    </context>
    <context>
        <name>VelmoraKoFiWidgetWebView</name>
        <message>
            <source>Ko-fi tip page</source>
            <translation>Ko-fi-Trinkgeldseite</translation>
        </message>
    </context>
    <context>
        <name>VelmoraOneTimeTipSheet</name>
        <message>
            <source>Done</source>
            <translation>Fertig</translation>
        </message>
    </context>
    <context>
        <name>VelmoraService</name>
        <message>
            <source>Velmora couldn't read its saved settings. A copy was kept in %1.</source>
            <translation>Velmora konnte seine gespeicherten Einstellungen nicht lesen. Eine Kopie liegt in %1.</translation>
        </message>
        <message>
            <source>Velmora couldn't read its saved settings, nor keep a copy of them.</source>
            <translation>Velmora konnte seine gespeicherten Einstellungen weder lesen noch eine Kopie davon anlegen.</translation>
        </message>
        <message>
            <source>Velmora can't save its settings in %1: changes last until it quits.</source>
            <translation>Velmora kann seine Einstellungen nicht in %1 speichern: Änderungen gelten nur bis zum Beenden.</translation>
        </message>
        <message>
            <source>Velmora can't save its settings: there is no home folder (HOME) to keep them in. Changes last until it quits.</source>
            <translation>Velmora kann seine Einstellungen nicht speichern: Es gibt keinen persönlichen Ordner (HOME) dafür. Änderungen gelten nur bis zum Beenden.</translation>
        </message>
        <message>
            <source>Velmora can't save this change: its settings would be larger than 1 MiB. Remove some applications from the list first.</source>
            <translation>Velmora kann diese Änderung nicht speichern: Die Einstellungen wären größer als 1 MiB. Entferne zuerst einige Apps aus der Liste.</translation>
        </message>
    </context>
    <context>
        <name>VelmoraStatusMenu</name>
        <message>
            <source>Guard On</source>
            <translation>Schutz an</translation>
        </message>
        <message>
            <source>Guard Off</source>
            <translation>Schutz aus</translation>
        </message>
        <message>
            <source>Show Velmora</source>
            <translation>Velmora zeigen</translation>
        </message>
        <message>
            <source>Turn Guard Off</source>
            <translation>Schutz ausschalten</translation>
        </message>
        <message>
            <source>Turn Guard On</source>
            <translation>Schutz einschalten</translation>
        </message>
        <message>
            <source>Quit Velmora</source>
            <translation>Velmora beenden</translation>
        </message>
        <message>
            <source>Guard On · Sharing</source>
            <translation>Schutz an · Freigabe</translation>
        </message>
        <message>
            <source>Guard Off · Sharing</source>
            <translation>Schutz aus · Freigabe</translation>
        </message>
    </context>
    <context>
        <name>VelmoraTipJarSettingsSection</name>
        <message>
            <source>Support Velmora</source>
            <translation>Velmora unterstützen</translation>
        </message>
        <message>
            <source>%1, %2</source>
            <translation>%1, %2</translation>
        </message>
        <message>
            <source>Opens in the app</source>
            <translation>Öffnet sich in der App</translation>
        </message>
        <message>
            <source>One-time tip, opens in the app</source>
            <translation>Einmaliges Trinkgeld, öffnet sich in der App</translation>
        </message>
        <message>
            <source>Opens in your browser</source>
            <translation>Öffnet sich im Browser</translation>
        </message>
        <message>
            <source>One-time tip, opens in your browser</source>
            <translation>Einmaliges Trinkgeld, öffnet sich im Browser</translation>
        </message>
    </context>
    <context>
        <name>Workspace</name>
        <message>
            <source>Window hiding on GNOME needs the Velmora Shell extension.</source>
            <translation>Zum Ausblenden von Fenstern unter GNOME braucht es die Velmora-Shell-Erweiterung.</translation>
        </message>
        <message>
            <source>This desktop doesn't let Velmora hide windows</source>
            <translation>Dieser Schreibtisch lässt Velmora keine Fenster ausblenden</translation>
        </message>
    </context>
</TS>
