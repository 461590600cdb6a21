<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
    <context>
        <name>AboutPanel</name>
        <message>
            <source>About Velmora</source>
            <translation>À propos de Velmora</translation>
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
            <translation>Désactivez d’abord la protection</translation>
        </message>
        <message>
            <source>App Quit Protection is on. Turn off Guard before quitting Velmora.</source>
            <translation>La protection contre la fermeture est activée. Désactivez la protection avant de quitter Velmora.</translation>
        </message>
    </context>
    <context>
        <name>AppQuitProtectionConfirmationSheet</name>
        <message>
            <source>Enable App Quit Protection?</source>
            <translation>Activer la protection contre la fermeture ?</translation>
        </message>
        <message>
            <source>Velmora cannot be quit while Guard is on. Turn Guard off first to quit the app.</source>
            <translation>Velmora ne peut pas être quitté tant que la protection est activée. Désactivez d’abord la protection pour quitter l’app.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Enable</source>
            <translation>Activer</translation>
        </message>
        <message>
            <source>Leave App Quit Protection off</source>
            <translation>Laisser la protection contre la fermeture désactivée</translation>
        </message>
        <message>
            <source>Refuse to quit while the Guard is on</source>
            <translation>Refuser de quitter tant que la protection est activée</translation>
        </message>
    </context>
    <context>
        <name>AppSelectionView</name>
        <message>
            <source>Other…</source>
            <translation>Autre…</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Terminé</translation>
        </message>
        <message>
            <source>Add Sensitive App</source>
            <translation>Ajouter une app sensible</translation>
        </message>
        <message>
            <source>Other</source>
            <translation>Autre</translation>
        </message>
        <message>
            <source>Choose an app from a file dialog</source>
            <translation>Choisir une app dans une boîte de dialogue de fichiers</translation>
        </message>
        <message>
            <source>Close without adding an app</source>
            <translation>Fermer sans ajouter d’app</translation>
        </message>
        <message>
            <source>Search apps</source>
            <translation>Rechercher des apps</translation>
        </message>
        <message>
            <source>Applications</source>
            <translation>Applications</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Ajouter</translation>
        </message>
        <message>
            <source>Choose an app to add to the guarded list.</source>
            <translation>Choisissez une app à ajouter à la liste protégée.</translation>
        </message>
        <message>
            <source>Applications (*.desktop)</source>
            <translation>Applications (*.desktop)</translation>
        </message>
    </context>
    <context>
        <name>BannerHoldSetting</name>
        <message>
            <source>Hide banners from guarded apps</source>
            <translation>Masquer les bannières des apps protégées</translation>
        </message>
        <message>
            <source>While Guard is on</source>
            <translation>Tant que la protection est activée</translation>
        </message>
        <message>
            <source>Holds back message banners from guarded apps while Guard is on</source>
            <translation>Retient les bannières de messages des apps protégées tant que la protection est activée</translation>
        </message>
        <message>
            <source>Held back per app on this desktop</source>
            <translation>Retenues app par app sur ce bureau</translation>
        </message>
        <message>
            <source>This desktop can only hold back all banners at once</source>
            <translation>Ce bureau ne peut retenir que toutes les bannières à la fois</translation>
        </message>
        <message>
            <source>Not available on this desktop</source>
            <translation>Non disponible sur ce bureau</translation>
        </message>
        <message>
            <source>Banners are not held now: Velmora could not record what it changes</source>
            <translation>Les bannières ne sont pas retenues : Velmora n’a pas pu noter ce qu’il modifie</translation>
        </message>
        <message>
            <source>Banners are not held now: the notification server refused</source>
            <translation>Les bannières ne sont pas retenues : le serveur de notifications a refusé</translation>
        </message>
        <message>
            <source>Banners are not held now: the hold was lifted outside Velmora</source>
            <translation>Les bannières ne sont pas retenues : la retenue a été levée en dehors de Velmora</translation>
        </message>
    </context>
    <context>
        <name>ContentView</name>
        <message>
            <source>Settings</source>
            <translation>Réglages</translation>
        </message>
    </context>
    <context>
        <name>DesktopShell</name>
        <message>
            <source>Velmora is guarding in the background</source>
            <translation>Velmora protège en arrière-plan</translation>
        </message>
        <message>
            <source>Open Velmora again from your applications to show its window.</source>
            <translation>Rouvrez Velmora depuis vos applications pour afficher sa fenêtre.</translation>
        </message>
        <message>
            <source>Velmora is still guarding</source>
            <translation>Velmora protège toujours</translation>
        </message>
        <message>
            <source>Guard is on, so Velmora keeps running in the background. Open Velmora again from your applications to show its window.</source>
            <translation>La protection est activée : Velmora continue de tourner en arrière-plan. Rouvrez Velmora depuis vos applications pour afficher sa fenêtre.</translation>
        </message>
    </context>
    <context>
        <name>DisableGuardConfirmationSheet</name>
        <message>
            <source>Turn Guard off?</source>
            <translation>Désactiver la protection ?</translation>
        </message>
        <message>
            <source>Guarded apps will become visible on your desktop until you turn Guard on again. Closing the window will quit Velmora once Guard is off.</source>
            <translation>Les apps protégées redeviendront visibles sur votre bureau jusqu’à ce que vous réactiviez la protection. Une fois la protection désactivée, fermer la fenêtre quittera Velmora.</translation>
        </message>
        <message>
            <source>Keep Guard On</source>
            <translation>Garder la protection</translation>
        </message>
        <message>
            <source>Turn Off</source>
            <translation>Désactiver</translation>
        </message>
        <message>
            <source>Leave the Guard on</source>
            <translation>Laisser la protection activée</translation>
        </message>
        <message>
            <source>Turn the Guard off; guarded apps become visible</source>
            <translation>Désactiver la protection ; les apps protégées redeviennent visibles</translation>
        </message>
    </context>
    <context>
        <name>ErrorBanner</name>
        <message>
            <source>Error</source>
            <translation>Erreur</translation>
        </message>
    </context>
    <context>
        <name>FooterBar</name>
        <message>
            <source>Add App…</source>
            <translation>Ajouter une app…</translation>
        </message>
        <message>
            <source>Choose a sensitive application to guard</source>
            <translation>Choisir une application sensible à protéger</translation>
        </message>
        <message>
            <source>Prep for Recording</source>
            <translation>Préparer l’enregistrement</translation>
        </message>
        <message>
            <source>Hide all guarded apps before you start recording</source>
            <translation>Masquer toutes les apps protégées avant de lancer l’enregistrement</translation>
        </message>
    </context>
    <context>
        <name>GuardStatusHeader</name>
        <message>
            <source>Can't hide windows on this desktop</source>
            <translation>Impossible de masquer des fenêtres sur ce bureau</translation>
        </message>
        <message>
            <source>This session does not let Velmora minimise other applications' windows, so guarded apps stay visible. Log in to an X11 session to guard them.</source>
            <translation>Cette session ne permet pas à Velmora de réduire les fenêtres des autres applications : les apps protégées restent visibles. Ouvrez une session X11 pour les protéger.</translation>
        </message>
        <message>
            <source>Guard Off</source>
            <translation>Protection désactivée</translation>
        </message>
        <message>
            <source>Guard On</source>
            <translation>Protection activée</translation>
        </message>
        <message>
            <source>Guard Pending</source>
            <translation>Protection en attente</translation>
        </message>
        <message>
            <source>1 app visible</source>
            <translation>1 app visible</translation>
        </message>
        <message>
            <source>%1 apps visible</source>
            <translation>%1 apps visibles</translation>
        </message>
        <message>
            <source>1 app hidden</source>
            <translation>1 app masquée</translation>
        </message>
        <message>
            <source>%1 apps hidden</source>
            <translation>%1 apps masquées</translation>
        </message>
        <message>
            <source>Guard On · Sharing</source>
            <translation>Protection activée · Partage</translation>
        </message>
        <message>
            <source>Guard Off · Sharing</source>
            <translation>Protection désactivée · Partage</translation>
        </message>
        <message>
            <source>Guard Pending · Sharing</source>
            <translation>Protection en attente · Partage</translation>
        </message>
    </context>
    <context>
        <name>GuardStatusIcon</name>
        <message>
            <source>Guard active, capture ready</source>
            <translation>Protection active, prêt à enregistrer</translation>
        </message>
        <message>
            <source>Guard off or pending</source>
            <translation>Protection désactivée ou en attente</translation>
        </message>
    </context>
    <context>
        <name>GuardToggle</name>
        <message>
            <source>Guard</source>
            <translation>Protection</translation>
        </message>
        <message>
            <source>Turn Guard off</source>
            <translation>Désactiver la protection</translation>
        </message>
        <message>
            <source>Turn Guard on</source>
            <translation>Activer la protection</translation>
        </message>
    </context>
    <context>
        <name>GuardedAppRow</name>
        <message>
            <source>Remove %1</source>
            <translation>Retirer %1</translation>
        </message>
    </context>
    <context>
        <name>GuardedAppsListView</name>
        <message>
            <source>SENSITIVE APPLICATIONS</source>
            <translation>APPLICATIONS SENSIBLES</translation>
        </message>
        <message>
            <source>Sensitive applications</source>
            <translation>Applications sensibles</translation>
        </message>
        <message>
            <source>No sensitive applications</source>
            <translation>Aucune application sensible</translation>
        </message>
        <message>
            <source>Drop an app here or use Add App…</source>
            <translation>Déposez une app ici ou utilisez « Ajouter une app… »</translation>
        </message>
    </context>
    <context>
        <name>HidingSetupBanner</name>
        <message>
            <source>Install</source>
            <translation>Installer</translation>
        </message>
        <message>
            <source>Install the Velmora Shell extension so Velmora can hide windows</source>
            <translation>Installez l’extension Shell de Velmora pour que Velmora puisse masquer des fenêtres</translation>
        </message>
        <message>
            <source>Log out and back in once</source>
            <translation>Déconnectez-vous puis reconnectez-vous une fois</translation>
        </message>
        <message>
            <source>The extension could not be installed.</source>
            <translation>L’extension n’a pas pu être installée.</translation>
        </message>
        <message>
            <source>Window hiding</source>
            <translation>Masquage des fenêtres</translation>
        </message>
        <message>
            <source>The extension is not made for this version of GNOME Shell yet.</source>
            <translation>L’extension n’est pas encore faite pour cette version de GNOME Shell.</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>About Velmora</source>
            <translation>À propos de Velmora</translation>
        </message>
        <message>
            <source>Quit Velmora</source>
            <translation>Quitter Velmora</translation>
        </message>
    </context>
    <context>
        <name>OneTimeTipWindowCard</name>
        <message>
            <source>Ko-fi is open in its own window. Close it, or choose Done here, when you are finished.</source>
            <translation>Ko-fi est ouvert dans sa propre fenêtre. Fermez-la, ou choisissez Terminé ici, quand vous avez fini.</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Terminé</translation>
        </message>
    </context>
    <context>
        <name>PlasmaInhibition</name>
        <message>
            <source>Guard is on</source>
            <translation>La protection est activée</translation>
        </message>
    </context>
    <context>
        <name>RemoveButton</name>
        <message>
            <source>Remove from guarded list</source>
            <translation>Retirer de la liste protégée</translation>
        </message>
    </context>
    <context>
        <name>SettingsMenuButton</name>
        <message>
            <source>Settings</source>
            <translation>Réglages</translation>
        </message>
    </context>
    <context>
        <name>SettingsView</name>
        <message>
            <source>Approve Velmora in System Settings → General → Login Items.</source>
            <translation>Autorisez Velmora dans Réglages Système → Général → Ouverture.</translation>
        </message>
        <message>
            <source>Approve Velmora in your session's Startup Applications settings.</source>
            <translation>Autorisez Velmora dans les réglages des applications au démarrage de votre session.</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>Réglages</translation>
        </message>
        <message>
            <source>Enable Velmora on launch</source>
            <translation>Activer Velmora au lancement</translation>
        </message>
        <message>
            <source>Turn Guard on when Velmora starts</source>
            <translation>Activer la protection au démarrage de Velmora</translation>
        </message>
        <message>
            <source>Turns Guard on when Velmora starts</source>
            <translation>Active la protection au démarrage de Velmora</translation>
        </message>
        <message>
            <source>Open at login</source>
            <translation>Ouvrir à la connexion</translation>
        </message>
        <message>
            <source>Start Velmora when you log in</source>
            <translation>Lancer Velmora à l’ouverture de session</translation>
        </message>
        <message>
            <source>Starts Velmora when you log in</source>
            <translation>Lance Velmora à l’ouverture de session</translation>
        </message>
        <message>
            <source>App Quit Protection</source>
            <translation>Protection contre la fermeture</translation>
        </message>
        <message>
            <source>Prevent quitting Velmora while Guard is on</source>
            <translation>Empêcher de quitter Velmora tant que la protection est activée</translation>
        </message>
        <message>
            <source>Blocks quitting Velmora until you turn Guard off</source>
            <translation>Empêche de quitter Velmora jusqu’à la désactivation de la protection</translation>
        </message>
        <message>
            <source>Privacy Policy</source>
            <translation>Politique de confidentialité</translation>
        </message>
        <message>
            <source>Opens the Velmora Privacy Policy</source>
            <translation>Ouvre la politique de confidentialité de Velmora</translation>
        </message>
        <message>
            <source>Hide banners from guarded apps</source>
            <translation>Masquer les bannières des apps protégées</translation>
        </message>
        <message>
            <source>While Guard is on</source>
            <translation>Tant que la protection est activée</translation>
        </message>
        <message>
            <source>Turn on Guard when sharing starts</source>
            <translation>Activer la protection au début d’un partage</translation>
        </message>
        <message>
            <source>Screen sharing and recording</source>
            <translation>Partage et enregistrement de l’écran</translation>
        </message>
        <message>
            <source>Sharing can't be detected on this desktop</source>
            <translation>Le partage ne peut pas être détecté sur ce bureau</translation>
        </message>
        <message>
            <source>Not available on this desktop</source>
            <translation>Non disponible sur ce bureau</translation>
        </message>
    </context>
    <context>
        <name>SharingSettingsRow</name>
        <message>
            <source>Sharing can't be detected on this desktop</source>
            <translation>Le partage ne peut pas être détecté sur ce bureau</translation>
        </message>
        <message>
            <source>Screen sharing and recording through the desktop portal; X11 capture (XShm/XComposite) isn't detected</source>
            <translation>Partage et enregistrement de l’écran via le portail du bureau ; la capture X11 (XShm/XComposite) n’est pas détectée</translation>
        </message>
        <message>
            <source>Screen sharing and recording</source>
            <translation>Partage et enregistrement de l’écran</translation>
        </message>
        <message>
            <source>Turn on Guard when sharing starts</source>
            <translation>Activer la protection au début d’un partage</translation>
        </message>
        <message>
            <source>Turns Guard on when a screen share or recording starts, and off again when it ends</source>
            <translation>Active la protection au début d’un partage ou d’un enregistrement de l’écran, et la désactive à la fin</translation>
        </message>
    </context>
    <context>
        <name>VelmoraKoFiWidgetWebView</name>
        <message>
            <source>Ko-fi tip page</source>
            <translation>Page de pourboire Ko-fi</translation>
        </message>
    </context>
    <context>
        <name>VelmoraOneTimeTipSheet</name>
        <message>
            <source>Done</source>
            <translation>Terminé</translation>
        </message>
    </context>
    <context>
        <name>VelmoraService</name>
        <message>
            <source>Velmora couldn't read its saved settings. A copy was kept in %1.</source>
            <translation>Velmora n’a pas pu lire ses réglages enregistrés. Une copie a été conservée dans %1.</translation>
        </message>
        <message>
            <source>Velmora couldn't read its saved settings, nor keep a copy of them.</source>
            <translation>Velmora n’a pu ni lire ses réglages enregistrés, ni en conserver une copie.</translation>
        </message>
        <message>
            <source>Velmora can't save its settings in %1: changes last until it quits.</source>
            <translation>Velmora ne peut pas enregistrer ses réglages dans %1 : les modifications dureront jusqu’à sa fermeture.</translation>
        </message>
        <message>
            <source>Velmora can't save its settings: there is no home folder (HOME) to keep them in. Changes last until it quits.</source>
            <translation>Velmora ne peut pas enregistrer ses réglages : il n’y a pas de dossier personnel (HOME) où les conserver. Les modifications dureront jusqu’à sa fermeture.</translation>
        </message>
        <message>
            <source>Velmora can't save this change: its settings would be larger than 1 MiB. Remove some applications from the list first.</source>
            <translation>Velmora ne peut pas enregistrer cette modification : ses réglages dépasseraient 1 Mio. Retirez d’abord quelques applications de la liste.</translation>
        </message>
    </context>
    <context>
        <name>VelmoraStatusMenu</name>
        <message>
            <source>Guard On</source>
            <translation>Protection activée</translation>
        </message>
        <message>
            <source>Guard Off</source>
            <translation>Protection désactivée</translation>
        </message>
        <message>
            <source>Show Velmora</source>
            <translation>Afficher Velmora</translation>
        </message>
        <message>
            <source>Turn Guard Off</source>
            <translation>Désactiver la protection</translation>
        </message>
        <message>
            <source>Turn Guard On</source>
            <translation>Activer la protection</translation>
        </message>
        <message>
            <source>Quit Velmora</source>
            <translation>Quitter Velmora</translation>
        </message>
        <message>
            <source>Guard On · Sharing</source>
            <translation>Protection activée · Partage</translation>
        </message>
        <message>
            <source>Guard Off · Sharing</source>
            <translation>Protection désactivée · Partage</translation>
        </message>
    </context>
    <context>
        <name>VelmoraTipJarSettingsSection</name>
        <message>
            <source>Support Velmora</source>
            <translation>Soutenir Velmora</translation>
        </message>
        <message>
            <source>%1, %2</source>
            <translation>%1, %2</translation>
        </message>
        <message>
            <source>Opens in the app</source>
            <translation>S’ouvre dans l’app</translation>
        </message>
        <message>
            <source>One-time tip, opens in the app</source>
            <translation>Pourboire unique, s’ouvre dans l’app</translation>
        </message>
        <message>
            <source>Opens in your browser</source>
            <translation>S’ouvre dans votre navigateur</translation>
        </message>
        <message>
            <source>One-time tip, opens in your browser</source>
            <translation>Pourboire unique, s’ouvre dans votre navigateur</translation>
        </message>
    </context>
    <context>
        <name>Workspace</name>
        <message>
            <source>Window hiding on GNOME needs the Velmora Shell extension.</source>
            <translation>Pour masquer des fenêtres sous GNOME, l’extension Shell de Velmora est nécessaire.</translation>
        </message>
        <message>
            <source>This desktop doesn't let Velmora hide windows</source>
            <translation>Ce bureau ne permet pas à Velmora de masquer des fenêtres</translation>
        </message>
    </context>
</TS>
