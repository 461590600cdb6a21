<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
    <context>
        <name>AboutPanel</name>
        <message>
            <source>About Velmora</source>
            <translation>Acerca de Velmora</translation>
        </message>
        <message>
            <source>Version %1</source>
            <translation>Versión %1</translation>
        </message>
    </context>
    <context>
        <name>AppDelegate</name>
        <message>
            <source>Turn off Guard first</source>
            <translation>Desactiva primero la protección</translation>
        </message>
        <message>
            <source>App Quit Protection is on. Turn off Guard before quitting Velmora.</source>
            <translation>La protección contra el cierre está activada. Desactiva la protección antes de salir de Velmora.</translation>
        </message>
    </context>
    <context>
        <name>AppQuitProtectionConfirmationSheet</name>
        <message>
            <source>Enable App Quit Protection?</source>
            <translation>¿Activar la protección contra el cierre?</translation>
        </message>
        <message>
            <source>Velmora cannot be quit while Guard is on. Turn Guard off first to quit the app.</source>
            <translation>Velmora no se puede cerrar mientras la protección está activada. Desactiva primero la protección para salir de la app.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Enable</source>
            <translation>Activar</translation>
        </message>
        <message>
            <source>Leave App Quit Protection off</source>
            <translation>Dejar desactivada la protección contra el cierre</translation>
        </message>
        <message>
            <source>Refuse to quit while the Guard is on</source>
            <translation>Impedir la salida mientras la protección está activada</translation>
        </message>
    </context>
    <context>
        <name>AppSelectionView</name>
        <message>
            <source>Other…</source>
            <translation>Otra…</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Listo</translation>
        </message>
        <message>
            <source>Add Sensitive App</source>
            <translation>Añadir app sensible</translation>
        </message>
        <message>
            <source>Other</source>
            <translation>Otra</translation>
        </message>
        <message>
            <source>Choose an app from a file dialog</source>
            <translation>Elegir una app en un diálogo de archivos</translation>
        </message>
        <message>
            <source>Close without adding an app</source>
            <translation>Cerrar sin añadir ninguna app</translation>
        </message>
        <message>
            <source>Search apps</source>
            <translation>Buscar apps</translation>
        </message>
        <message>
            <source>Applications</source>
            <translation>Aplicaciones</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Añadir</translation>
        </message>
        <message>
            <source>Choose an app to add to the guarded list.</source>
            <translation>Elige una app para añadirla a la lista protegida.</translation>
        </message>
        <message>
            <source>Applications (*.desktop)</source>
            <translation>Aplicaciones (*.desktop)</translation>
        </message>
    </context>
    <context>
        <name>BannerHoldSetting</name>
        <message>
            <source>Hide banners from guarded apps</source>
            <translation>Ocultar los avisos de las apps protegidas</translation>
        </message>
        <message>
            <source>While Guard is on</source>
            <translation>Mientras la protección está activada</translation>
        </message>
        <message>
            <source>Holds back message banners from guarded apps while Guard is on</source>
            <translation>Retiene los avisos de mensajes de las apps protegidas mientras la protección está activada</translation>
        </message>
        <message>
            <source>Held back per app on this desktop</source>
            <translation>Se retienen por app en este escritorio</translation>
        </message>
        <message>
            <source>This desktop can only hold back all banners at once</source>
            <translation>Este escritorio solo puede retener todos los avisos a la vez</translation>
        </message>
        <message>
            <source>Not available on this desktop</source>
            <translation>No disponible en este escritorio</translation>
        </message>
        <message>
            <source>Banners are not held now: Velmora could not record what it changes</source>
            <translation>Los avisos no se retienen ahora: Velmora no pudo registrar lo que cambia</translation>
        </message>
        <message>
            <source>Banners are not held now: the notification server refused</source>
            <translation>Los avisos no se retienen ahora: el servidor de notificaciones se negó</translation>
        </message>
        <message>
            <source>Banners are not held now: the hold was lifted outside Velmora</source>
            <translation>Los avisos no se retienen ahora: la retención se levantó fuera de Velmora</translation>
        </message>
    </context>
    <context>
        <name>ContentView</name>
        <message>
            <source>Settings</source>
            <translation>Ajustes</translation>
        </message>
    </context>
    <context>
        <name>DesktopShell</name>
        <message>
            <source>Velmora is guarding in the background</source>
            <translation>Velmora protege en segundo plano</translation>
        </message>
        <message>
            <source>Open Velmora again from your applications to show its window.</source>
            <translation>Vuelve a abrir Velmora desde tus aplicaciones para mostrar su ventana.</translation>
        </message>
        <message>
            <source>Velmora is still guarding</source>
            <translation>Velmora sigue protegiendo</translation>
        </message>
        <message>
            <source>Guard is on, so Velmora keeps running in the background. Open Velmora again from your applications to show its window.</source>
            <translation>La protección está activada, así que Velmora sigue en segundo plano. Vuelve a abrir Velmora desde tus aplicaciones para mostrar su ventana.</translation>
        </message>
    </context>
    <context>
        <name>DisableGuardConfirmationSheet</name>
        <message>
            <source>Turn Guard off?</source>
            <translation>¿Desactivar la protección?</translation>
        </message>
        <message>
            <source>Guarded apps will become visible on your desktop until you turn Guard on again. Closing the window will quit Velmora once Guard is off.</source>
            <translation>Las apps protegidas serán visibles en tu escritorio hasta que vuelvas a activar la protección. Con la protección desactivada, cerrar la ventana saldrá de Velmora.</translation>
        </message>
        <message>
            <source>Keep Guard On</source>
            <translation>Mantener la protección</translation>
        </message>
        <message>
            <source>Turn Off</source>
            <translation>Desactivar</translation>
        </message>
        <message>
            <source>Leave the Guard on</source>
            <translation>Dejar la protección activada</translation>
        </message>
        <message>
            <source>Turn the Guard off; guarded apps become visible</source>
            <translation>Desactivar la protección; las apps protegidas se vuelven visibles</translation>
        </message>
    </context>
    <context>
        <name>ErrorBanner</name>
        <message>
            <source>Error</source>
            <translation>Error</translation>
        </message>
    </context>
    <context>
        <name>FooterBar</name>
        <message>
            <source>Add App…</source>
            <translation>Añadir app…</translation>
        </message>
        <message>
            <source>Choose a sensitive application to guard</source>
            <translation>Elegir una aplicación sensible para proteger</translation>
        </message>
        <message>
            <source>Prep for Recording</source>
            <translation>Preparar grabación</translation>
        </message>
        <message>
            <source>Hide all guarded apps before you start recording</source>
            <translation>Ocultar todas las apps protegidas antes de empezar a grabar</translation>
        </message>
    </context>
    <context>
        <name>GuardStatusHeader</name>
        <message>
            <source>Can't hide windows on this desktop</source>
            <translation>No se pueden ocultar ventanas en este escritorio</translation>
        </message>
        <message>
            <source>This session does not let Velmora minimise other applications' windows, so guarded apps stay visible. Log in to an X11 session to guard them.</source>
            <translation>Esta sesión no permite que Velmora minimice las ventanas de otras aplicaciones, así que las apps protegidas siguen visibles. Inicia una sesión X11 para protegerlas.</translation>
        </message>
        <message>
            <source>Guard Off</source>
            <translation>Protección desactivada</translation>
        </message>
        <message>
            <source>Guard On</source>
            <translation>Protección activada</translation>
        </message>
        <message>
            <source>Guard Pending</source>
            <translation>Protección pendiente</translation>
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
            <translation>1 app oculta</translation>
        </message>
        <message>
            <source>%1 apps hidden</source>
            <translation>%1 apps ocultas</translation>
        </message>
        <message>
            <source>Guard On · Sharing</source>
            <translation>Protección activada · Compartiendo</translation>
        </message>
        <message>
            <source>Guard Off · Sharing</source>
            <translation>Protección desactivada · Compartiendo</translation>
        </message>
        <message>
            <source>Guard Pending · Sharing</source>
            <translation>Protección pendiente · Compartiendo</translation>
        </message>
    </context>
    <context>
        <name>GuardStatusIcon</name>
        <message>
            <source>Guard active, capture ready</source>
            <translation>Protección activa, listo para grabar</translation>
        </message>
        <message>
            <source>Guard off or pending</source>
            <translation>Protección desactivada o pendiente</translation>
        </message>
    </context>
    <context>
        <name>GuardToggle</name>
        <message>
            <source>Guard</source>
            <translation>Protección</translation>
        </message>
        <message>
            <source>Turn Guard off</source>
            <translation>Desactivar la protección</translation>
        </message>
        <message>
            <source>Turn Guard on</source>
            <translation>Activar la protección</translation>
        </message>
    </context>
    <context>
        <name>GuardedAppRow</name>
        <message>
            <source>Remove %1</source>
            <translation>Quitar %1</translation>
        </message>
    </context>
    <context>
        <name>GuardedAppsListView</name>
        <message>
            <source>SENSITIVE APPLICATIONS</source>
            <translation>APLICACIONES SENSIBLES</translation>
        </message>
        <message>
            <source>Sensitive applications</source>
            <translation>Aplicaciones sensibles</translation>
        </message>
        <message>
            <source>No sensitive applications</source>
            <translation>Ninguna aplicación sensible</translation>
        </message>
        <message>
            <source>Drop an app here or use Add App…</source>
            <translation>Suelta una app aquí o usa «Añadir app…»</translation>
        </message>
    </context>
    <context>
        <name>HidingSetupBanner</name>
        <message>
            <source>Install</source>
            <translation>Instalar</translation>
        </message>
        <message>
            <source>Install the Velmora Shell extension so Velmora can hide windows</source>
            <translation>Instala la extensión de Shell de Velmora para que Velmora pueda ocultar ventanas</translation>
        </message>
        <message>
            <source>Log out and back in once</source>
            <translation>Cierra la sesión y vuelve a entrar una vez</translation>
        </message>
        <message>
            <source>The extension could not be installed.</source>
            <translation>No se pudo instalar la extensión.</translation>
        </message>
        <message>
            <source>Window hiding</source>
            <translation>Ocultación de ventanas</translation>
        </message>
        <message>
            <source>The extension is not made for this version of GNOME Shell yet.</source>
            <translation>La extensión aún no está hecha para esta versión de GNOME Shell.</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>About Velmora</source>
            <translation>Acerca de Velmora</translation>
        </message>
        <message>
            <source>Quit Velmora</source>
            <translation>Salir de Velmora</translation>
        </message>
    </context>
    <context>
        <name>OneTimeTipWindowCard</name>
        <message>
            <source>Ko-fi is open in its own window. Close it, or choose Done here, when you are finished.</source>
            <translation>Ko-fi está abierto en su propia ventana. Ciérrala, o elige Listo aquí, cuando termines.</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Listo</translation>
        </message>
    </context>
    <context>
        <name>PlasmaInhibition</name>
        <message>
            <source>Guard is on</source>
            <translation>La protección está activada</translation>
        </message>
    </context>
    <context>
        <name>RemoveButton</name>
        <message>
            <source>Remove from guarded list</source>
            <translation>Quitar de la lista protegida</translation>
        </message>
    </context>
    <context>
        <name>SettingsMenuButton</name>
        <message>
            <source>Settings</source>
            <translation>Ajustes</translation>
        </message>
    </context>
    <context>
        <name>SettingsView</name>
        <message>
            <source>Approve Velmora in System Settings → General → Login Items.</source>
            <translation>Aprueba Velmora en Ajustes del Sistema → General → Ítems de inicio.</translation>
        </message>
        <message>
            <source>Approve Velmora in your session's Startup Applications settings.</source>
            <translation>Aprueba Velmora en los ajustes de aplicaciones al inicio de tu sesión.</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>Ajustes</translation>
        </message>
        <message>
            <source>Enable Velmora on launch</source>
            <translation>Activar Velmora al iniciar</translation>
        </message>
        <message>
            <source>Turn Guard on when Velmora starts</source>
            <translation>Activar la protección al iniciar Velmora</translation>
        </message>
        <message>
            <source>Turns Guard on when Velmora starts</source>
            <translation>Activa la protección al iniciar Velmora</translation>
        </message>
        <message>
            <source>Open at login</source>
            <translation>Abrir al iniciar sesión</translation>
        </message>
        <message>
            <source>Start Velmora when you log in</source>
            <translation>Iniciar Velmora al iniciar sesión</translation>
        </message>
        <message>
            <source>Starts Velmora when you log in</source>
            <translation>Inicia Velmora al iniciar sesión</translation>
        </message>
        <message>
            <source>App Quit Protection</source>
            <translation>Protección contra el cierre</translation>
        </message>
        <message>
            <source>Prevent quitting Velmora while Guard is on</source>
            <translation>Impedir salir de Velmora mientras la protección está activada</translation>
        </message>
        <message>
            <source>Blocks quitting Velmora until you turn Guard off</source>
            <translation>Impide salir de Velmora hasta que desactives la protección</translation>
        </message>
        <message>
            <source>Privacy Policy</source>
            <translation>Política de privacidad</translation>
        </message>
        <message>
            <source>Opens the Velmora Privacy Policy</source>
            <translation>Abre la política de privacidad de Velmora</translation>
        </message>
        <message>
            <source>Hide banners from guarded apps</source>
            <translation>Ocultar los avisos de las apps protegidas</translation>
        </message>
        <message>
            <source>While Guard is on</source>
            <translation>Mientras la protección está activada</translation>
        </message>
        <message>
            <source>Turn on Guard when sharing starts</source>
            <translation>Activar la protección al empezar a compartir</translation>
        </message>
        <message>
            <source>Screen sharing and recording</source>
            <translation>Compartir y grabar la pantalla</translation>
        </message>
        <message>
            <source>Sharing can't be detected on this desktop</source>
            <translation>No se puede detectar el uso compartido en este escritorio</translation>
        </message>
        <message>
            <source>Not available on this desktop</source>
            <translation>No disponible en este escritorio</translation>
        </message>
    </context>
    <context>
        <name>SharingSettingsRow</name>
        <message>
            <source>Sharing can't be detected on this desktop</source>
            <translation>No se puede detectar el uso compartido en este escritorio</translation>
        </message>
        <message>
            <source>Screen sharing and recording through the desktop portal; X11 capture (XShm/XComposite) isn't detected</source>
            <translation>Compartir y grabar la pantalla a través del portal del escritorio; la captura X11 (XShm/XComposite) no se detecta</translation>
        </message>
        <message>
            <source>Screen sharing and recording</source>
            <translation>Compartir y grabar la pantalla</translation>
        </message>
        <message>
            <source>Turn on Guard when sharing starts</source>
            <translation>Activar la protección al empezar a compartir</translation>
        </message>
        <message>
            <source>Turns Guard on when a screen share or recording starts, and off again when it ends</source>
            <translation>Activa la protección cuando empieza a compartirse o grabarse la pantalla, y la desactiva cuando termina</translation>
        </message>
    </context>
    <context>
        <name>VelmoraKoFiWidgetWebView</name>
        <message>
            <source>Ko-fi tip page</source>
            <translation>Página de propinas de Ko-fi</translation>
        </message>
    </context>
    <context>
        <name>VelmoraOneTimeTipSheet</name>
        <message>
            <source>Done</source>
            <translation>Listo</translation>
        </message>
    </context>
    <context>
        <name>VelmoraService</name>
        <message>
            <source>Velmora couldn't read its saved settings. A copy was kept in %1.</source>
            <translation>Velmora no pudo leer sus ajustes guardados. Se guardó una copia en %1.</translation>
        </message>
        <message>
            <source>Velmora couldn't read its saved settings, nor keep a copy of them.</source>
            <translation>Velmora no pudo leer sus ajustes guardados ni guardar una copia.</translation>
        </message>
        <message>
            <source>Velmora can't save its settings in %1: changes last until it quits.</source>
            <translation>Velmora no puede guardar sus ajustes en %1: los cambios duran hasta que se cierre.</translation>
        </message>
        <message>
            <source>Velmora can't save its settings: there is no home folder (HOME) to keep them in. Changes last until it quits.</source>
            <translation>Velmora no puede guardar sus ajustes: no hay carpeta personal (HOME) donde guardarlos. Los cambios duran hasta que se cierre.</translation>
        </message>
        <message>
            <source>Velmora can't save this change: its settings would be larger than 1 MiB. Remove some applications from the list first.</source>
            <translation>Velmora no puede guardar este cambio: sus ajustes superarían 1 MiB. Quita primero algunas aplicaciones de la lista.</translation>
        </message>
    </context>
    <context>
        <name>VelmoraStatusMenu</name>
        <message>
            <source>Guard On</source>
            <translation>Protección activada</translation>
        </message>
        <message>
            <source>Guard Off</source>
            <translation>Protección desactivada</translation>
        </message>
        <message>
            <source>Show Velmora</source>
            <translation>Mostrar Velmora</translation>
        </message>
        <message>
            <source>Turn Guard Off</source>
            <translation>Desactivar la protección</translation>
        </message>
        <message>
            <source>Turn Guard On</source>
            <translation>Activar la protección</translation>
        </message>
        <message>
            <source>Quit Velmora</source>
            <translation>Salir de Velmora</translation>
        </message>
        <message>
            <source>Guard On · Sharing</source>
            <translation>Protección activada · Compartiendo</translation>
        </message>
        <message>
            <source>Guard Off · Sharing</source>
            <translation>Protección desactivada · Compartiendo</translation>
        </message>
    </context>
    <context>
        <name>VelmoraTipJarSettingsSection</name>
        <message>
            <source>Support Velmora</source>
            <translation>Apoyar Velmora</translation>
        </message>
        <message>
            <source>%1, %2</source>
            <translation>%1, %2</translation>
        </message>
        <message>
            <source>Opens in the app</source>
            <translation>Se abre en la app</translation>
        </message>
        <message>
            <source>One-time tip, opens in the app</source>
            <translation>Propina única, se abre en la app</translation>
        </message>
        <message>
            <source>Opens in your browser</source>
            <translation>Se abre en tu navegador</translation>
        </message>
        <message>
            <source>One-time tip, opens in your browser</source>
            <translation>Propina única, se abre en tu navegador</translation>
        </message>
    </context>
    <context>
        <name>Workspace</name>
        <message>
            <source>Window hiding on GNOME needs the Velmora Shell extension.</source>
            <translation>Para ocultar ventanas en GNOME se necesita la extensión de Shell de Velmora.</translation>
        </message>
        <message>
            <source>This desktop doesn't let Velmora hide windows</source>
            <translation>Este escritorio no permite que Velmora oculte ventanas</translation>
        </message>
    </context>
</TS>
