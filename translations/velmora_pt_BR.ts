<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
    <context>
        <name>AboutPanel</name>
        <message>
            <source>About Velmora</source>
            <translation>Sobre o Velmora</translation>
        </message>
        <message>
            <source>Version %1</source>
            <translation>Versão %1</translation>
        </message>
    </context>
    <context>
        <name>AppDelegate</name>
        <message>
            <source>Turn off Guard first</source>
            <translation>Desative a proteção primeiro</translation>
        </message>
        <message>
            <source>App Quit Protection is on. Turn off Guard before quitting Velmora.</source>
            <translation>A proteção contra encerramento está ativada. Desative a proteção antes de sair do Velmora.</translation>
        </message>
    </context>
    <context>
        <name>AppQuitProtectionConfirmationSheet</name>
        <message>
            <source>Enable App Quit Protection?</source>
            <translation>Ativar a proteção contra encerramento?</translation>
        </message>
        <message>
            <source>Velmora cannot be quit while Guard is on. Turn Guard off first to quit the app.</source>
            <translation>O Velmora não pode ser encerrado enquanto a proteção estiver ativada. Desative a proteção primeiro para sair do app.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Enable</source>
            <translation>Ativar</translation>
        </message>
        <message>
            <source>Leave App Quit Protection off</source>
            <translation>Deixar a proteção contra encerramento desativada</translation>
        </message>
        <message>
            <source>Refuse to quit while the Guard is on</source>
            <translation>Recusar o encerramento enquanto a proteção estiver ativada</translation>
        </message>
    </context>
    <context>
        <name>AppSelectionView</name>
        <message>
            <source>Other…</source>
            <translation>Outro…</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Concluído</translation>
        </message>
        <message>
            <source>Add Sensitive App</source>
            <translation>Adicionar app sensível</translation>
        </message>
        <message>
            <source>Other</source>
            <translation>Outro</translation>
        </message>
        <message>
            <source>Choose an app from a file dialog</source>
            <translation>Escolher um app em uma caixa de diálogo de arquivos</translation>
        </message>
        <message>
            <source>Close without adding an app</source>
            <translation>Fechar sem adicionar um app</translation>
        </message>
        <message>
            <source>Search apps</source>
            <translation>Buscar apps</translation>
        </message>
        <message>
            <source>Applications</source>
            <translation>Aplicativos</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Adicionar</translation>
        </message>
        <message>
            <source>Choose an app to add to the guarded list.</source>
            <translation>Escolha um app para adicionar à lista protegida.</translation>
        </message>
        <message>
            <source>Applications (*.desktop)</source>
            <translation>Aplicativos (*.desktop)</translation>
        </message>
    </context>
    <context>
        <name>BannerHoldSetting</name>
        <message>
            <source>Hide banners from guarded apps</source>
            <translation>Ocultar banners de apps protegidos</translation>
        </message>
        <message>
            <source>While Guard is on</source>
            <translation>Enquanto a proteção estiver ativada</translation>
        </message>
        <message>
            <source>Holds back message banners from guarded apps while Guard is on</source>
            <translation>Retém os banners de mensagens de apps protegidos enquanto a proteção estiver ativada</translation>
        </message>
        <message>
            <source>Held back per app on this desktop</source>
            <translation>Retidos por app nesta área de trabalho</translation>
        </message>
        <message>
            <source>This desktop can only hold back all banners at once</source>
            <translation>Esta área de trabalho só pode reter todos os banners de uma vez</translation>
        </message>
        <message>
            <source>Not available on this desktop</source>
            <translation>Indisponível nesta área de trabalho</translation>
        </message>
        <message>
            <source>Banners are not held now: Velmora could not record what it changes</source>
            <translation>Os banners não estão sendo retidos: o Velmora não conseguiu registrar o que altera</translation>
        </message>
        <message>
            <source>Banners are not held now: the notification server refused</source>
            <translation>Os banners não estão sendo retidos: o servidor de notificações recusou</translation>
        </message>
        <message>
            <source>Banners are not held now: the hold was lifted outside Velmora</source>
            <translation>Os banners não estão sendo retidos: a retenção foi suspensa fora do Velmora</translation>
        </message>
    </context>
    <context>
        <name>ContentView</name>
        <message>
            <source>Settings</source>
            <translation>Configurações</translation>
        </message>
    </context>
    <context>
        <name>DesktopShell</name>
        <message>
            <source>Velmora is guarding in the background</source>
            <translation>O Velmora está protegendo em segundo plano</translation>
        </message>
        <message>
            <source>Open Velmora again from your applications to show its window.</source>
            <translation>Abra o Velmora novamente pelos seus aplicativos para mostrar a janela.</translation>
        </message>
        <message>
            <source>Velmora is still guarding</source>
            <translation>O Velmora continua protegendo</translation>
        </message>
        <message>
            <source>Guard is on, so Velmora keeps running in the background. Open Velmora again from your applications to show its window.</source>
            <translation>A proteção está ativada, então o Velmora continua em segundo plano. Abra o Velmora novamente pelos seus aplicativos para mostrar a janela.</translation>
        </message>
    </context>
    <context>
        <name>DisableGuardConfirmationSheet</name>
        <message>
            <source>Turn Guard off?</source>
            <translation>Desativar a proteção?</translation>
        </message>
        <message>
            <source>Guarded apps will become visible on your desktop until you turn Guard on again. Closing the window will quit Velmora once Guard is off.</source>
            <translation>Os apps protegidos ficarão visíveis na sua área de trabalho até você ativar a proteção de novo. Com a proteção desativada, fechar a janela encerrará o Velmora.</translation>
        </message>
        <message>
            <source>Keep Guard On</source>
            <translation>Manter a proteção</translation>
        </message>
        <message>
            <source>Turn Off</source>
            <translation>Desativar</translation>
        </message>
        <message>
            <source>Leave the Guard on</source>
            <translation>Deixar a proteção ativada</translation>
        </message>
        <message>
            <source>Turn the Guard off; guarded apps become visible</source>
            <translation>Desativar a proteção; os apps protegidos ficam visíveis</translation>
        </message>
    </context>
    <context>
        <name>ErrorBanner</name>
        <message>
            <source>Error</source>
            <translation>Erro</translation>
        </message>
    </context>
    <context>
        <name>FooterBar</name>
        <message>
            <source>Add App…</source>
            <translation>Adicionar app…</translation>
        </message>
        <message>
            <source>Choose a sensitive application to guard</source>
            <translation>Escolher um aplicativo sensível para proteger</translation>
        </message>
        <message>
            <source>Prep for Recording</source>
            <translation>Preparar gravação</translation>
        </message>
        <message>
            <source>Hide all guarded apps before you start recording</source>
            <translation>Ocultar todos os apps protegidos antes de começar a gravar</translation>
        </message>
    </context>
    <context>
        <name>GuardStatusHeader</name>
        <message>
            <source>Can't hide windows on this desktop</source>
            <translation>Não é possível ocultar janelas nesta área de trabalho</translation>
        </message>
        <message>
            <source>This session does not let Velmora minimise other applications' windows, so guarded apps stay visible. Log in to an X11 session to guard them.</source>
            <translation>Esta sessão não permite que o Velmora minimize as janelas de outros aplicativos, então os apps protegidos continuam visíveis. Entre em uma sessão X11 para protegê-los.</translation>
        </message>
        <message>
            <source>Guard Off</source>
            <translation>Proteção desativada</translation>
        </message>
        <message>
            <source>Guard On</source>
            <translation>Proteção ativada</translation>
        </message>
        <message>
            <source>Guard Pending</source>
            <translation>Proteção pendente</translation>
        </message>
        <message>
            <source>1 app visible</source>
            <translation>1 app visível</translation>
        </message>
        <message>
            <source>%1 apps visible</source>
            <translation>%1 apps visíveis</translation>
        </message>
        <message>
            <source>1 app hidden</source>
            <translation>1 app oculto</translation>
        </message>
        <message>
            <source>%1 apps hidden</source>
            <translation>%1 apps ocultos</translation>
        </message>
        <message>
            <source>Guard On · Sharing</source>
            <translation>Proteção ativada · Compartilhando</translation>
        </message>
        <message>
            <source>Guard Off · Sharing</source>
            <translation>Proteção desativada · Compartilhando</translation>
        </message>
        <message>
            <source>Guard Pending · Sharing</source>
            <translation>Proteção pendente · Compartilhando</translation>
        </message>
    </context>
    <context>
        <name>GuardStatusIcon</name>
        <message>
            <source>Guard active, capture ready</source>
            <translation>Proteção ativa, pronto para gravar</translation>
        </message>
        <message>
            <source>Guard off or pending</source>
            <translation>Proteção desativada ou pendente</translation>
        </message>
    </context>
    <context>
        <name>GuardToggle</name>
        <message>
            <source>Guard</source>
            <translation>Proteção</translation>
        </message>
        <message>
            <source>Turn Guard off</source>
            <translation>Desativar a proteção</translation>
        </message>
        <message>
            <source>Turn Guard on</source>
            <translation>Ativar a proteção</translation>
        </message>
    </context>
    <context>
        <name>GuardedAppRow</name>
        <message>
            <source>Remove %1</source>
            <translation>Remover %1</translation>
        </message>
    </context>
    <context>
        <name>GuardedAppsListView</name>
        <message>
            <source>SENSITIVE APPLICATIONS</source>
            <translation>APLICATIVOS SENSÍVEIS</translation>
        </message>
        <message>
            <source>Sensitive applications</source>
            <translation>Aplicativos sensíveis</translation>
        </message>
        <message>
            <source>No sensitive applications</source>
            <translation>Nenhum aplicativo sensível</translation>
        </message>
        <message>
            <source>Drop an app here or use Add App…</source>
            <translation>Solte um app aqui ou use “Adicionar app…”</translation>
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
            <translation>Instale a extensão do Shell do Velmora para que o Velmora possa ocultar janelas</translation>
        </message>
        <message>
            <source>Log out and back in once</source>
            <translation>Saia e entre novamente uma vez</translation>
        </message>
        <message>
            <source>The extension could not be installed.</source>
            <translation>Não foi possível instalar a extensão.</translation>
        </message>
        <message>
            <source>Window hiding</source>
            <translation>Ocultação de janelas</translation>
        </message>
        <message>
            <source>The extension is not made for this version of GNOME Shell yet.</source>
            <translation>A extensão ainda não foi feita para esta versão do GNOME Shell.</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>About Velmora</source>
            <translation>Sobre o Velmora</translation>
        </message>
        <message>
            <source>Quit Velmora</source>
            <translation>Sair do Velmora</translation>
        </message>
    </context>
    <context>
        <name>OneTimeTipWindowCard</name>
        <message>
            <source>Ko-fi is open in its own window. Close it, or choose Done here, when you are finished.</source>
            <translation>O Ko-fi está aberto em uma janela própria. Feche-a, ou escolha Concluído aqui, quando terminar.</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Concluído</translation>
        </message>
    </context>
    <context>
        <name>PlasmaInhibition</name>
        <message>
            <source>Guard is on</source>
            <translation>A proteção está ativada</translation>
        </message>
    </context>
    <context>
        <name>RemoveButton</name>
        <message>
            <source>Remove from guarded list</source>
            <translation>Remover da lista protegida</translation>
        </message>
    </context>
    <context>
        <name>SettingsMenuButton</name>
        <message>
            <source>Settings</source>
            <translation>Configurações</translation>
        </message>
    </context>
    <context>
        <name>SettingsView</name>
        <message>
            <source>Approve Velmora in System Settings → General → Login Items.</source>
            <translation>Aprove o Velmora em Ajustes do Sistema → Geral → Itens de Início.</translation>
        </message>
        <message>
            <source>Approve Velmora in your session's Startup Applications settings.</source>
            <translation>Aprove o Velmora nas configurações de aplicativos de inicialização da sua sessão.</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>Configurações</translation>
        </message>
        <message>
            <source>Enable Velmora on launch</source>
            <translation>Ativar o Velmora ao abrir</translation>
        </message>
        <message>
            <source>Turn Guard on when Velmora starts</source>
            <translation>Ativar a proteção quando o Velmora abrir</translation>
        </message>
        <message>
            <source>Turns Guard on when Velmora starts</source>
            <translation>Ativa a proteção quando o Velmora abre</translation>
        </message>
        <message>
            <source>Open at login</source>
            <translation>Abrir ao entrar</translation>
        </message>
        <message>
            <source>Start Velmora when you log in</source>
            <translation>Iniciar o Velmora quando você entrar</translation>
        </message>
        <message>
            <source>Starts Velmora when you log in</source>
            <translation>Inicia o Velmora quando você entra</translation>
        </message>
        <message>
            <source>App Quit Protection</source>
            <translation>Proteção contra encerramento</translation>
        </message>
        <message>
            <source>Prevent quitting Velmora while Guard is on</source>
            <translation>Impedir o encerramento do Velmora com a proteção ativada</translation>
        </message>
        <message>
            <source>Blocks quitting Velmora until you turn Guard off</source>
            <translation>Impede o encerramento do Velmora até você desativar a proteção</translation>
        </message>
        <message>
            <source>Privacy Policy</source>
            <translation>Política de Privacidade</translation>
        </message>
        <message>
            <source>Opens the Velmora Privacy Policy</source>
            <translation>Abre a Política de Privacidade do Velmora</translation>
        </message>
        <message>
            <source>Hide banners from guarded apps</source>
            <translation>Ocultar banners de apps protegidos</translation>
        </message>
        <message>
            <source>While Guard is on</source>
            <translation>Enquanto a proteção estiver ativada</translation>
        </message>
        <message>
            <source>Turn on Guard when sharing starts</source>
            <translation>Ativar a proteção quando o compartilhamento começar</translation>
        </message>
        <message>
            <source>Screen sharing and recording</source>
            <translation>Compartilhamento e gravação de tela</translation>
        </message>
        <message>
            <source>Sharing can't be detected on this desktop</source>
            <translation>Não é possível detectar o compartilhamento nesta área de trabalho</translation>
        </message>
        <message>
            <source>Not available on this desktop</source>
            <translation>Indisponível nesta área de trabalho</translation>
        </message>
    </context>
    <context>
        <name>SharingSettingsRow</name>
        <message>
            <source>Sharing can't be detected on this desktop</source>
            <translation>Não é possível detectar o compartilhamento nesta área de trabalho</translation>
        </message>
        <message>
            <source>Screen sharing and recording through the desktop portal; X11 capture (XShm/XComposite) isn't detected</source>
            <translation>Compartilhamento e gravação de tela pelo portal da área de trabalho; a captura X11 (XShm/XComposite) não é detectada</translation>
        </message>
        <message>
            <source>Screen sharing and recording</source>
            <translation>Compartilhamento e gravação de tela</translation>
        </message>
        <message>
            <source>Turn on Guard when sharing starts</source>
            <translation>Ativar a proteção quando o compartilhamento começar</translation>
        </message>
        <message>
            <source>Turns Guard on when a screen share or recording starts, and off again when it ends</source>
            <translation>Ativa a proteção quando um compartilhamento ou gravação de tela começa e a desativa quando termina</translation>
        </message>
    </context>
    <context>
        <name>VelmoraKoFiWidgetWebView</name>
        <message>
            <source>Ko-fi tip page</source>
            <translation>Página de gorjeta do Ko-fi</translation>
        </message>
    </context>
    <context>
        <name>VelmoraOneTimeTipSheet</name>
        <message>
            <source>Done</source>
            <translation>Concluído</translation>
        </message>
    </context>
    <context>
        <name>VelmoraService</name>
        <message>
            <source>Velmora couldn't read its saved settings. A copy was kept in %1.</source>
            <translation>O Velmora não conseguiu ler suas configurações salvas. Uma cópia foi mantida em %1.</translation>
        </message>
        <message>
            <source>Velmora couldn't read its saved settings, nor keep a copy of them.</source>
            <translation>O Velmora não conseguiu ler suas configurações salvas nem manter uma cópia.</translation>
        </message>
        <message>
            <source>Velmora can't save its settings in %1: changes last until it quits.</source>
            <translation>O Velmora não pode salvar suas configurações em %1: as alterações valem até ele ser encerrado.</translation>
        </message>
        <message>
            <source>Velmora can't save its settings: there is no home folder (HOME) to keep them in. Changes last until it quits.</source>
            <translation>O Velmora não pode salvar suas configurações: não há pasta pessoal (HOME) para guardá-las. As alterações duram até que ele seja encerrado.</translation>
        </message>
        <message>
            <source>Velmora can't save this change: its settings would be larger than 1 MiB. Remove some applications from the list first.</source>
            <translation>O Velmora não pode salvar esta alteração: suas configurações passariam de 1 MiB. Remova primeiro alguns aplicativos da lista.</translation>
        </message>
    </context>
    <context>
        <name>VelmoraStatusMenu</name>
        <message>
            <source>Guard On</source>
            <translation>Proteção ativada</translation>
        </message>
        <message>
            <source>Guard Off</source>
            <translation>Proteção desativada</translation>
        </message>
        <message>
            <source>Show Velmora</source>
            <translation>Mostrar o Velmora</translation>
        </message>
        <message>
            <source>Turn Guard Off</source>
            <translation>Desativar a proteção</translation>
        </message>
        <message>
            <source>Turn Guard On</source>
            <translation>Ativar a proteção</translation>
        </message>
        <message>
            <source>Quit Velmora</source>
            <translation>Sair do Velmora</translation>
        </message>
        <message>
            <source>Guard On · Sharing</source>
            <translation>Proteção ativada · Compartilhando</translation>
        </message>
        <message>
            <source>Guard Off · Sharing</source>
            <translation>Proteção desativada · Compartilhando</translation>
        </message>
    </context>
    <context>
        <name>VelmoraTipJarSettingsSection</name>
        <message>
            <source>Support Velmora</source>
            <translation>Apoiar o Velmora</translation>
        </message>
        <message>
            <source>%1, %2</source>
            <translation>%1, %2</translation>
        </message>
        <message>
            <source>Opens in the app</source>
            <translation>Abre no app</translation>
        </message>
        <message>
            <source>One-time tip, opens in the app</source>
            <translation>Gorjeta única, abre no app</translation>
        </message>
        <message>
            <source>Opens in your browser</source>
            <translation>Abre no seu navegador</translation>
        </message>
        <message>
            <source>One-time tip, opens in your browser</source>
            <translation>Gorjeta única, abre no seu navegador</translation>
        </message>
    </context>
    <context>
        <name>Workspace</name>
        <message>
            <source>Window hiding on GNOME needs the Velmora Shell extension.</source>
            <translation>Para ocultar janelas no GNOME é preciso a extensão do Shell do Velmora.</translation>
        </message>
        <message>
            <source>This desktop doesn't let Velmora hide windows</source>
            <translation>Esta área de trabalho não permite que o Velmora oculte janelas</translation>
        </message>
    </context>
</TS>
