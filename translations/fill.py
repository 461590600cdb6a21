#!/usr/bin/python3
"""Writes the translations into the .ts files (after lupdate has listed the source texts).

    translations/fill.py

Each entry: source text -> German, French, Spanish, Brazilian Portuguese. A text found under
several contexts takes the same translation in each unless a context has its own entry.
Texts some contexts may not hold yet are added to those contexts, so that they are translated
as soon as the code that shows them arrives.
"""
import os
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
LANGS = ("de", "fr", "es", "pt_BR")

T = {
    "About Velmora": ("Über Velmora", "À propos de Velmora", "Acerca de Velmora", "Sobre o Velmora"),
    "Version %1": ("Version %1", "Version %1", "Versión %1", "Versão %1"),
    "Turn off Guard first": ("Zuerst den Schutz ausschalten", "Désactivez d’abord la protection",
                             "Desactiva primero la protección", "Desative a proteção primeiro"),
    "App Quit Protection is on. Turn off Guard before quitting Velmora.": (
        "Der Beendigungsschutz ist an. Schalte den Schutz aus, bevor du Velmora beendest.",
        "La protection contre la fermeture est activée. Désactivez la protection avant de quitter Velmora.",
        "La protección contra el cierre está activada. Desactiva la protección antes de salir de Velmora.",
        "A proteção contra encerramento está ativada. Desative a proteção antes de sair do Velmora."),
    "Enable App Quit Protection?": ("Beendigungsschutz einschalten?", "Activer la protection contre la fermeture ?",
                                    "¿Activar la protección contra el cierre?", "Ativar a proteção contra encerramento?"),
    "Velmora cannot be quit while Guard is on. Turn Guard off first to quit the app.": (
        "Velmora lässt sich nicht beenden, solange der Schutz an ist. Schalte zuerst den Schutz aus, um die App zu beenden.",
        "Velmora ne peut pas être quitté tant que la protection est activée. Désactivez d’abord la protection pour quitter l’app.",
        "Velmora no se puede cerrar mientras la protección está activada. Desactiva primero la protección para salir de la app.",
        "O Velmora não pode ser encerrado enquanto a proteção estiver ativada. Desative a proteção primeiro para sair do app."),
    "Cancel": ("Abbrechen", "Annuler", "Cancelar", "Cancelar"),
    "Enable": ("Einschalten", "Activer", "Activar", "Ativar"),
    "Leave App Quit Protection off": ("Beendigungsschutz ausgeschaltet lassen",
                                      "Laisser la protection contre la fermeture désactivée",
                                      "Dejar desactivada la protección contra el cierre",
                                      "Deixar a proteção contra encerramento desativada"),
    "Refuse to quit while the Guard is on": ("Beenden verweigern, solange der Schutz an ist",
                                             "Refuser de quitter tant que la protection est activée",
                                             "Impedir la salida mientras la protección está activada",
                                             "Recusar o encerramento enquanto a proteção estiver ativada"),
    "Other…": ("Andere …", "Autre…", "Otra…", "Outro…"),
    "Done": ("Fertig", "Terminé", "Listo", "Concluído"),
    "Add Sensitive App": ("Vertrauliche App hinzufügen", "Ajouter une app sensible", "Añadir app sensible",
                          "Adicionar app sensível"),
    "Other": ("Andere", "Autre", "Otra", "Outro"),
    "Choose an app from a file dialog": ("Eine App in einem Dateidialog wählen",
                                         "Choisir une app dans une boîte de dialogue de fichiers",
                                         "Elegir una app en un diálogo de archivos",
                                         "Escolher um app em uma caixa de diálogo de arquivos"),
    "Close without adding an app": ("Schließen, ohne eine App hinzuzufügen", "Fermer sans ajouter d’app",
                                    "Cerrar sin añadir ninguna app", "Fechar sem adicionar um app"),
    "Search apps": ("Apps suchen", "Rechercher des apps", "Buscar apps", "Buscar apps"),
    "Applications": ("Anwendungen", "Applications", "Aplicaciones", "Aplicativos"),
    "Add": ("Hinzufügen", "Ajouter", "Añadir", "Adicionar"),
    "Choose an app to add to the guarded list.": ("Wähle eine App für die geschützte Liste.",
                                                  "Choisissez une app à ajouter à la liste protégée.",
                                                  "Elige una app para añadirla a la lista protegida.",
                                                  "Escolha um app para adicionar à lista protegida."),
    "Applications (*.desktop)": ("Anwendungen (*.desktop)", "Applications (*.desktop)", "Aplicaciones (*.desktop)",
                                 "Aplicativos (*.desktop)"),
    "Settings": ("Einstellungen", "Réglages", "Ajustes", "Configurações"),
    "Velmora is guarding in the background": ("Velmora schützt im Hintergrund", "Velmora protège en arrière-plan",
                                              "Velmora protege en segundo plano", "O Velmora está protegendo em segundo plano"),
    "Open Velmora again from your applications to show its window.": (
        "Öffne Velmora erneut aus deinen Anwendungen, um sein Fenster zu zeigen.",
        "Rouvrez Velmora depuis vos applications pour afficher sa fenêtre.",
        "Vuelve a abrir Velmora desde tus aplicaciones para mostrar su ventana.",
        "Abra o Velmora novamente pelos seus aplicativos para mostrar a janela."),
    "Velmora is still guarding": ("Velmora schützt weiterhin", "Velmora protège toujours", "Velmora sigue protegiendo",
                                  "O Velmora continua protegendo"),
    "Guard is on, so Velmora keeps running in the background. Open Velmora again from your applications to show its window.": (
        "Der Schutz ist an, daher läuft Velmora im Hintergrund weiter. Öffne Velmora erneut aus deinen Anwendungen, um sein Fenster zu zeigen.",
        "La protection est activée : Velmora continue de tourner en arrière-plan. Rouvrez Velmora depuis vos applications pour afficher sa fenêtre.",
        "La protección está activada, así que Velmora sigue en segundo plano. Vuelve a abrir Velmora desde tus aplicaciones para mostrar su ventana.",
        "A proteção está ativada, então o Velmora continua em segundo plano. Abra o Velmora novamente pelos seus aplicativos para mostrar a janela."),
    "Turn Guard off?": ("Schutz ausschalten?", "Désactiver la protection ?", "¿Desactivar la protección?",
                        "Desativar a proteção?"),
    "Guarded apps will become visible on your desktop until you turn Guard on again. Closing the window will quit Velmora once Guard is off.": (
        "Geschützte Apps werden auf deinem Schreibtisch sichtbar, bis du den Schutz wieder einschaltest. Ist der Schutz aus, beendet das Schließen des Fensters Velmora.",
        "Les apps protégées redeviendront visibles sur votre bureau jusqu’à ce que vous réactiviez la protection. Une fois la protection désactivée, fermer la fenêtre quittera Velmora.",
        "Las apps protegidas serán visibles en tu escritorio hasta que vuelvas a activar la protección. Con la protección desactivada, cerrar la ventana saldrá de Velmora.",
        "Os apps protegidos ficarão visíveis na sua área de trabalho até você ativar a proteção de novo. Com a proteção desativada, fechar a janela encerrará o Velmora."),
    "Keep Guard On": ("Schutz anlassen", "Garder la protection", "Mantener la protección", "Manter a proteção"),
    "Turn Off": ("Ausschalten", "Désactiver", "Desactivar", "Desativar"),
    "Leave the Guard on": ("Den Schutz anlassen", "Laisser la protection activée", "Dejar la protección activada",
                           "Deixar a proteção ativada"),
    "Turn the Guard off; guarded apps become visible": (
        "Den Schutz ausschalten; geschützte Apps werden sichtbar",
        "Désactiver la protection ; les apps protégées redeviennent visibles",
        "Desactivar la protección; las apps protegidas se vuelven visibles",
        "Desativar a proteção; os apps protegidos ficam visíveis"),
    "Error": ("Fehler", "Erreur", "Error", "Erro"),
    "Add App…": ("App hinzufügen …", "Ajouter une app…", "Añadir app…", "Adicionar app…"),
    "Choose a sensitive application to guard": ("Eine vertrauliche Anwendung zum Schützen wählen",
                                                "Choisir une application sensible à protéger",
                                                "Elegir una aplicación sensible para proteger",
                                                "Escolher um aplicativo sensível para proteger"),
    "Prep for Recording": ("Aufnahme vorbereiten", "Préparer l’enregistrement", "Preparar grabación",
                           "Preparar gravação"),
    "Hide all guarded apps before you start recording": (
        "Alle geschützten Apps ausblenden, bevor du die Aufnahme startest",
        "Masquer toutes les apps protégées avant de lancer l’enregistrement",
        "Ocultar todas las apps protegidas antes de empezar a grabar",
        "Ocultar todos os apps protegidos antes de começar a gravar"),
    "Can't hide windows on this desktop": ("Auf diesem Schreibtisch lassen sich keine Fenster ausblenden",
                                           "Impossible de masquer des fenêtres sur ce bureau",
                                           "No se pueden ocultar ventanas en este escritorio",
                                           "Não é possível ocultar janelas nesta área de trabalho"),
    "This session does not let Velmora minimise other applications' windows, so guarded apps stay visible. Log in to an X11 session to guard them.": (
        "Diese Sitzung lässt Velmora die Fenster anderer Anwendungen nicht minimieren, daher bleiben geschützte Apps sichtbar. Melde dich in einer X11-Sitzung an, um sie zu schützen.",
        "Cette session ne permet pas à Velmora de réduire les fenêtres des autres applications : les apps protégées restent visibles. Ouvrez une session X11 pour les protéger.",
        "Esta sesión no permite que Velmora minimice las ventanas de otras aplicaciones, así que las apps protegidas siguen visibles. Inicia una sesión X11 para protegerlas.",
        "Esta sessão não permite que o Velmora minimize as janelas de outros aplicativos, então os apps protegidos continuam visíveis. Entre em uma sessão X11 para protegê-los."),
    "Guard Off": ("Schutz aus", "Protection désactivée", "Protección desactivada", "Proteção desativada"),
    "Guard On": ("Schutz an", "Protection activée", "Protección activada", "Proteção ativada"),
    "Guard Pending": ("Schutz ausstehend", "Protection en attente", "Protección pendiente", "Proteção pendente"),
    "Guard On · Sharing": ("Schutz an · Freigabe", "Protection activée · Partage", "Protección activada · Compartiendo",
                           "Proteção ativada · Compartilhando"),
    "1 app visible": ("1 App sichtbar", "1 app visible", "1 app visible", "1 app visível"),
    "%1 apps visible": ("%1 Apps sichtbar", "%1 apps visibles", "%1 apps visibles", "%1 apps visíveis"),
    "1 app hidden": ("1 App ausgeblendet", "1 app masquée", "1 app oculta", "1 app oculto"),
    "%1 apps hidden": ("%1 Apps ausgeblendet", "%1 apps masquées", "%1 apps ocultas", "%1 apps ocultos"),
    "Guard active, capture ready": ("Schutz aktiv, bereit zur Aufnahme", "Protection active, prêt à enregistrer",
                                    "Protección activa, listo para grabar", "Proteção ativa, pronto para gravar"),
    "Guard off or pending": ("Schutz aus oder ausstehend", "Protection désactivée ou en attente",
                             "Protección desactivada o pendiente", "Proteção desativada ou pendente"),
    "Guard": ("Schutz", "Protection", "Protección", "Proteção"),
    "Turn Guard off": ("Schutz ausschalten", "Désactiver la protection", "Desactivar la protección",
                       "Desativar a proteção"),
    "Turn Guard on": ("Schutz einschalten", "Activer la protection", "Activar la protección", "Ativar a proteção"),
    "Remove %1": ("%1 entfernen", "Retirer %1", "Quitar %1", "Remover %1"),
    "SENSITIVE APPLICATIONS": ("VERTRAULICHE ANWENDUNGEN", "APPLICATIONS SENSIBLES", "APLICACIONES SENSIBLES",
                               "APLICATIVOS SENSÍVEIS"),
    "Sensitive applications": ("Vertrauliche Anwendungen", "Applications sensibles", "Aplicaciones sensibles",
                               "Aplicativos sensíveis"),
    "No sensitive applications": ("Keine vertraulichen Anwendungen", "Aucune application sensible",
                                  "Ninguna aplicación sensible", "Nenhum aplicativo sensível"),
    "Drop an app here or use Add App…": ("Ziehe eine App hierher oder nutze „App hinzufügen …“",
                                         "Déposez une app ici ou utilisez « Ajouter une app… »",
                                         "Suelta una app aquí o usa «Añadir app…»",
                                         "Solte um app aqui ou use “Adicionar app…”"),
    "Install": ("Installieren", "Installer", "Instalar", "Instalar"),
    "Install the Velmora Shell extension so Velmora can hide windows": (
        "Installiere die Velmora-Shell-Erweiterung, damit Velmora Fenster ausblenden kann",
        "Installez l’extension Shell de Velmora pour que Velmora puisse masquer des fenêtres",
        "Instala la extensión de Shell de Velmora para que Velmora pueda ocultar ventanas",
        "Instale a extensão do Shell do Velmora para que o Velmora possa ocultar janelas"),
    "Log out and back in once": ("Einmal ab- und wieder anmelden", "Déconnectez-vous puis reconnectez-vous une fois",
                                 "Cierra la sesión y vuelve a entrar una vez", "Saia e entre novamente uma vez"),
    "The extension could not be installed.": ("Die Erweiterung konnte nicht installiert werden.",
                                              "L’extension n’a pas pu être installée.",
                                              "No se pudo instalar la extensión.",
                                              "Não foi possível instalar a extensão."),
    "The extension is not made for this version of GNOME Shell yet.": (
        "Die Erweiterung ist noch nicht für diese Version von GNOME Shell gemacht.",
        "L’extension n’est pas encore faite pour cette version de GNOME Shell.",
        "La extensión aún no está hecha para esta versión de GNOME Shell.",
        "A extensão ainda não foi feita para esta versão do GNOME Shell."),
    "Banners are not held now: Velmora could not record what it changes": (
        "Banner werden gerade nicht zurückgehalten: Velmora konnte nicht festhalten, was es ändert",
        "Les bannières ne sont pas retenues : Velmora n’a pas pu noter ce qu’il modifie",
        "Los avisos no se retienen ahora: Velmora no pudo registrar lo que cambia",
        "Os banners não estão sendo retidos: o Velmora não conseguiu registrar o que altera"),
    "Banners are not held now: the notification server refused": (
        "Banner werden gerade nicht zurückgehalten: der Benachrichtigungsdienst hat abgelehnt",
        "Les bannières ne sont pas retenues : le serveur de notifications a refusé",
        "Los avisos no se retienen ahora: el servidor de notificaciones se negó",
        "Os banners não estão sendo retidos: o servidor de notificações recusou"),
    "Banners are not held now: the hold was lifted outside Velmora": (
        "Banner werden gerade nicht zurückgehalten: das Zurückhalten wurde außerhalb von Velmora aufgehoben",
        "Les bannières ne sont pas retenues : la retenue a été levée en dehors de Velmora",
        "Los avisos no se retienen ahora: la retención se levantó fuera de Velmora",
        "Os banners não estão sendo retidos: a retenção foi suspensa fora do Velmora"),
    "Window hiding": ("Fenster ausblenden", "Masquage des fenêtres", "Ocultación de ventanas", "Ocultação de janelas"),
    "Quit Velmora": ("Velmora beenden", "Quitter Velmora", "Salir de Velmora", "Sair do Velmora"),
    "Ko-fi is open in its own window. Close it, or choose Done here, when you are finished.": (
        "Ko-fi ist in einem eigenen Fenster geöffnet. Schließe es oder wähle hier „Fertig“, wenn du fertig bist.",
        "Ko-fi est ouvert dans sa propre fenêtre. Fermez-la, ou choisissez Terminé ici, quand vous avez fini.",
        "Ko-fi está abierto en su propia ventana. Ciérrala, o elige Listo aquí, cuando termines.",
        "O Ko-fi está aberto em uma janela própria. Feche-a, ou escolha Concluído aqui, quando terminar."),
    "Remove from guarded list": ("Aus der geschützten Liste entfernen", "Retirer de la liste protégée",
                                 "Quitar de la lista protegida", "Remover da lista protegida"),
    "Approve Velmora in System Settings → General → Login Items.": (
        "Erlaube Velmora in Systemeinstellungen → Allgemein → Anmeldeobjekte.",
        "Autorisez Velmora dans Réglages Système → Général → Ouverture.",
        "Aprueba Velmora en Ajustes del Sistema → General → Ítems de inicio.",
        "Aprove o Velmora em Ajustes do Sistema → Geral → Itens de Início."),
    "Approve Velmora in your session's Startup Applications settings.": (
        "Erlaube Velmora in den Einstellungen für Startprogramme deiner Sitzung.",
        "Autorisez Velmora dans les réglages des applications au démarrage de votre session.",
        "Aprueba Velmora en los ajustes de aplicaciones al inicio de tu sesión.",
        "Aprove o Velmora nas configurações de aplicativos de inicialização da sua sessão."),
    "Enable Velmora on launch": ("Velmora beim Start aktivieren", "Activer Velmora au lancement",
                                 "Activar Velmora al iniciar", "Ativar o Velmora ao abrir"),
    "Turn Guard on when Velmora starts": ("Schutz beim Start von Velmora einschalten",
                                          "Activer la protection au démarrage de Velmora",
                                          "Activar la protección al iniciar Velmora",
                                          "Ativar a proteção quando o Velmora abrir"),
    "Turns Guard on when Velmora starts": ("Schaltet den Schutz beim Start von Velmora ein",
                                           "Active la protection au démarrage de Velmora",
                                           "Activa la protección al iniciar Velmora",
                                           "Ativa a proteção quando o Velmora abre"),
    "Open at login": ("Bei Anmeldung öffnen", "Ouvrir à la connexion", "Abrir al iniciar sesión", "Abrir ao entrar"),
    "Start Velmora when you log in": ("Velmora bei der Anmeldung starten", "Lancer Velmora à l’ouverture de session",
                                      "Iniciar Velmora al iniciar sesión", "Iniciar o Velmora quando você entrar"),
    "Starts Velmora when you log in": ("Startet Velmora bei der Anmeldung", "Lance Velmora à l’ouverture de session",
                                       "Inicia Velmora al iniciar sesión", "Inicia o Velmora quando você entra"),
    "App Quit Protection": ("Beendigungsschutz", "Protection contre la fermeture", "Protección contra el cierre",
                            "Proteção contra encerramento"),
    "Prevent quitting Velmora while Guard is on": ("Beenden von Velmora verhindern, solange der Schutz an ist",
                                                   "Empêcher de quitter Velmora tant que la protection est activée",
                                                   "Impedir salir de Velmora mientras la protección está activada",
                                                   "Impedir o encerramento do Velmora com a proteção ativada"),
    "Blocks quitting Velmora until you turn Guard off": ("Verhindert das Beenden von Velmora, bis du den Schutz ausschaltest",
                                                         "Empêche de quitter Velmora jusqu’à la désactivation de la protection",
                                                         "Impide salir de Velmora hasta que desactives la protección",
                                                         "Impede o encerramento do Velmora até você desativar a proteção"),
    "Privacy Policy": ("Datenschutzerklärung", "Politique de confidentialité", "Política de privacidad",
                       "Política de Privacidade"),
    "Opens the Velmora Privacy Policy": ("Öffnet die Datenschutzerklärung von Velmora",
                                         "Ouvre la politique de confidentialité de Velmora",
                                         "Abre la política de privacidad de Velmora",
                                         "Abre a Política de Privacidade do Velmora"),
    "Hide banners from guarded apps": ("Banner geschützter Apps ausblenden", "Masquer les bannières des apps protégées",
                                       "Ocultar los avisos de las apps protegidas", "Ocultar banners de apps protegidos"),
    "While Guard is on": ("Solange der Schutz an ist", "Tant que la protection est activée",
                          "Mientras la protección está activada", "Enquanto a proteção estiver ativada"),
    "Turn on Guard when sharing starts": ("Schutz bei Beginn einer Freigabe einschalten",
                                          "Activer la protection au début d’un partage",
                                          "Activar la protección al empezar a compartir",
                                          "Ativar a proteção quando o compartilhamento começar"),
    "Screen sharing and recording": ("Bildschirmfreigabe und -aufnahme", "Partage et enregistrement de l’écran",
                                     "Compartir y grabar la pantalla", "Compartilhamento e gravação de tela"),
    "Sharing can't be detected on this desktop": ("Freigaben lassen sich auf diesem Schreibtisch nicht erkennen",
                                                  "Le partage ne peut pas être détecté sur ce bureau",
                                                  "No se puede detectar el uso compartido en este escritorio",
                                                  "Não é possível detectar o compartilhamento nesta área de trabalho"),
    "Not available on this desktop": ("Auf diesem Schreibtisch nicht verfügbar", "Non disponible sur ce bureau",
                                      "No disponible en este escritorio", "Indisponível nesta área de trabalho"),
    "Ko-fi tip page": ("Ko-fi-Trinkgeldseite", "Page de pourboire Ko-fi", "Página de propinas de Ko-fi",
                       "Página de gorjeta do Ko-fi"),
    "Velmora couldn't read its saved settings. A copy was kept in %1.": (
        "Velmora konnte seine gespeicherten Einstellungen nicht lesen. Eine Kopie liegt in %1.",
        "Velmora n’a pas pu lire ses réglages enregistrés. Une copie a été conservée dans %1.",
        "Velmora no pudo leer sus ajustes guardados. Se guardó una copia en %1.",
        "O Velmora não conseguiu ler suas configurações salvas. Uma cópia foi mantida em %1."),
    "Velmora couldn't read its saved settings, nor keep a copy of them.": (
        "Velmora konnte seine gespeicherten Einstellungen weder lesen noch eine Kopie davon anlegen.",
        "Velmora n’a pu ni lire ses réglages enregistrés, ni en conserver une copie.",
        "Velmora no pudo leer sus ajustes guardados ni guardar una copia.",
        "O Velmora não conseguiu ler suas configurações salvas nem manter uma cópia."),
    "Velmora can't save its settings in %1: changes last until it quits.": (
        "Velmora kann seine Einstellungen nicht in %1 speichern: Änderungen gelten nur bis zum Beenden.",
        "Velmora ne peut pas enregistrer ses réglages dans %1 : les modifications dureront jusqu’à sa fermeture.",
        "Velmora no puede guardar sus ajustes en %1: los cambios duran hasta que se cierre.",
        "O Velmora não pode salvar suas configurações em %1: as alterações valem até ele ser encerrado."),
    "Show Velmora": ("Velmora zeigen", "Afficher Velmora", "Mostrar Velmora", "Mostrar o Velmora"),
    "Turn Guard Off": ("Schutz ausschalten", "Désactiver la protection", "Desactivar la protección",
                       "Desativar a proteção"),
    "Turn Guard On": ("Schutz einschalten", "Activer la protection", "Activar la protección", "Ativar a proteção"),
    "Support Velmora": ("Velmora unterstützen", "Soutenir Velmora", "Apoyar Velmora", "Apoiar o Velmora"),
    "%1, %2": ("%1, %2", "%1, %2", "%1, %2", "%1, %2"),
    "Opens in the app": ("Öffnet sich in der App", "S’ouvre dans l’app", "Se abre en la app", "Abre no app"),
    "One-time tip, opens in the app": ("Einmaliges Trinkgeld, öffnet sich in der App",
                                       "Pourboire unique, s’ouvre dans l’app", "Propina única, se abre en la app",
                                       "Gorjeta única, abre no app"),
    "Opens in your browser": ("Öffnet sich im Browser", "S’ouvre dans votre navigateur", "Se abre en tu navegador",
                              "Abre no seu navegador"),
    "One-time tip, opens in your browser": ("Einmaliges Trinkgeld, öffnet sich im Browser",
                                            "Pourboire unique, s’ouvre dans votre navigateur",
                                            "Propina única, se abre en tu navegador",
                                            "Gorjeta única, abre no seu navegador"),
    "Window hiding on GNOME needs the Velmora Shell extension.": (
        "Zum Ausblenden von Fenstern unter GNOME braucht es die Velmora-Shell-Erweiterung.",
        "Pour masquer des fenêtres sous GNOME, l’extension Shell de Velmora est nécessaire.",
        "Para ocultar ventanas en GNOME se necesita la extensión de Shell de Velmora.",
        "Para ocultar janelas no GNOME é preciso a extensão do Shell do Velmora."),
    "This desktop doesn't let Velmora hide windows": ("Dieser Schreibtisch lässt Velmora keine Fenster ausblenden",
                                                      "Ce bureau ne permet pas à Velmora de masquer des fenêtres",
                                                      "Este escritorio no permite que Velmora oculte ventanas",
                                                      "Esta área de trabalho não permite que o Velmora oculte janelas"),
    "Holds back message banners from guarded apps while Guard is on": (
        "Hält Nachrichtenbanner geschützter Apps zurück, solange der Schutz an ist",
        "Retient les bannières de messages des apps protégées tant que la protection est activée",
        "Retiene los avisos de mensajes de las apps protegidas mientras la protección está activada",
        "Retém os banners de mensagens de apps protegidos enquanto a proteção estiver ativada"),
    "Held back per app on this desktop": ("Auf diesem Schreibtisch pro App zurückgehalten",
                                          "Retenues app par app sur ce bureau",
                                          "Se retienen por app en este escritorio",
                                          "Retidos por app nesta área de trabalho"),
    "This desktop can only hold back all banners at once": (
        "Dieser Schreibtisch kann nur alle Banner auf einmal zurückhalten",
        "Ce bureau ne peut retenir que toutes les bannières à la fois",
        "Este escritorio solo puede retener todos los avisos a la vez",
        "Esta área de trabalho só pode reter todos os banners de uma vez"),
    "Guard Off · Sharing": ("Schutz aus · Freigabe", "Protection désactivée · Partage",
                            "Protección desactivada · Compartiendo", "Proteção desativada · Compartilhando"),
    "Guard Pending · Sharing": ("Schutz ausstehend · Freigabe", "Protection en attente · Partage",
                                "Protección pendiente · Compartiendo", "Proteção pendente · Compartilhando"),
    "Guard is on": ("Schutz ist an", "La protection est activée", "La protección está activada", "A proteção está ativada"),
    "Screen sharing and recording through the desktop portal; X11 capture (XShm/XComposite) isn't detected": (
        "Bildschirmfreigabe und -aufnahme über das Desktop-Portal; X11-Aufnahmen (XShm/XComposite) werden nicht erkannt",
        "Partage et enregistrement de l’écran via le portail du bureau ; la capture X11 (XShm/XComposite) n’est pas détectée",
        "Compartir y grabar la pantalla a través del portal del escritorio; la captura X11 (XShm/XComposite) no se detecta",
        "Compartilhamento e gravação de tela pelo portal da área de trabalho; a captura X11 (XShm/XComposite) não é detectada"),
    "Turns Guard on when a screen share or recording starts, and off again when it ends": (
        "Schaltet den Schutz ein, wenn eine Bildschirmfreigabe oder -aufnahme beginnt, und wieder aus, wenn sie endet",
        "Active la protection au début d’un partage ou d’un enregistrement de l’écran, et la désactive à la fin",
        "Activa la protección cuando empieza a compartirse o grabarse la pantalla, y la desactiva cuando termina",
        "Ativa a proteção quando um compartilhamento ou gravação de tela começa e a desativa quando termina"),
    "Velmora can't save its settings: there is no home folder (HOME) to keep them in. Changes last until it quits.": (
        "Velmora kann seine Einstellungen nicht speichern: Es gibt keinen persönlichen Ordner (HOME) dafür. Änderungen gelten nur bis zum Beenden.",
        "Velmora ne peut pas enregistrer ses réglages : il n’y a pas de dossier personnel (HOME) où les conserver. Les modifications dureront jusqu’à sa fermeture.",
        "Velmora no puede guardar sus ajustes: no hay carpeta personal (HOME) donde guardarlos. Los cambios duran hasta que se cierre.",
        "O Velmora não pode salvar suas configurações: não há pasta pessoal (HOME) para guardá-las. As alterações duram até que ele seja encerrado."),
    "Velmora can't save this change: its settings would be larger than 1 MiB. Remove some applications from the list first.": (
        "Velmora kann diese Änderung nicht speichern: Die Einstellungen wären größer als 1 MiB. Entferne zuerst einige Apps aus der Liste.",
        "Velmora ne peut pas enregistrer cette modification : ses réglages dépasseraient 1 Mio. Retirez d’abord quelques applications de la liste.",
        "Velmora no puede guardar este cambio: sus ajustes superarían 1 MiB. Quita primero algunas aplicaciones de la lista.",
        "O Velmora não pode salvar esta alteração: suas configurações passariam de 1 MiB. Remova primeiro alguns aplicativos da lista."),
}

# Texts other parts of the program are about to show, by the context they will most likely
# use; lupdate keeps them only once the code holds them (it drops them with -no-obsolete).
PENDING = {
    "SettingsView": ["Hide banners from guarded apps", "While Guard is on", "Turn on Guard when sharing starts",
                     "Screen sharing and recording", "Sharing can't be detected on this desktop",
                     "Not available on this desktop"],
    "GuardStatusHeader": ["Guard On · Sharing"],
}


def fill(path, lang):
    column = LANGS.index(lang)
    tree = ET.parse(path)
    root = tree.getroot()
    contexts = {c.find("name").text: c for c in root.findall("context")}
    for name, sources in PENDING.items():
        ctx = contexts.get(name)
        if ctx is None:
            continue
        have = {m.find("source").text for m in ctx.findall("message")}
        for src in sources:
            if src not in have:
                m = ET.SubElement(ctx, "message")
                ET.SubElement(m, "source").text = src
                ET.SubElement(m, "translation", {"type": "unfinished"})
    missing = []
    for ctx in root.findall("context"):
        for m in ctx.findall("message"):
            src = m.find("source").text
            tr = m.find("translation")
            if src in T:
                tr.text = T[src][column]
                tr.attrib.pop("type", None)
            else:
                missing.append(src)
    ET.indent(tree, space="    ")
    with open(path, "wb") as f:
        f.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(f, encoding="utf-8", xml_declaration=False)
        f.write(b"\n")
    return missing


if __name__ == "__main__":
    for lang in LANGS:
        missing = fill(os.path.join(HERE, "velmora_%s.ts" % lang), lang)
        for src in missing:
            print("%s: no translation for %r" % (lang, src))
