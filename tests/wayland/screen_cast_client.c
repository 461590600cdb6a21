/* A screen cast of the whole monitor through Mutter's ScreenCast D-Bus API, as a recorder or a
 * screen-sharing portal starts one. Mutter ends a cast when its caller's bus connection ends, so
 * the cast lasts as long as this program.
 *
 *   screen_cast_client [CONNECTOR]     (default Meta-0, the headless shell's virtual monitor)
 *
 * stdout: "start T" right before Session.Start (T: CLOCK_MONOTONIC in microseconds, the clock of
 * g_get_monotonic_time inside the shell), then "node N" once the stream is in PipeWire.
 * stdin: a line "stop" (or the end of input) stops the cast with Session.Stop and exits.
 * Exits 1 with a message on stderr when the cast cannot be started. */
#include <gio/gio.h>
#include <stdio.h>
#include <string.h>

static const char *const service = "org.gnome.Mutter.ScreenCast";

typedef struct {
    GDBusConnection *bus;
    GMainLoop *loop;
    char *session;
} Cast;

static GVariant *call(Cast *cast, const char *path, const char *interface, const char *method, GVariant *args,
                      const char *reply_type) {
    GError *error = NULL;
    GVariant *reply = g_dbus_connection_call_sync(cast->bus, service, path, interface, method, args,
                                                  reply_type ? G_VARIANT_TYPE(reply_type) : NULL,
                                                  G_DBUS_CALL_FLAGS_NONE, 10000, NULL, &error);
    if (!reply) {
        fprintf(stderr, "screen_cast_client: %s.%s failed: %s\n", interface, method, error->message);
        g_error_free(error);
    }
    return reply;
}

static void stream_added(GDBusConnection *bus, const char *sender, const char *path, const char *interface,
                         const char *signal, GVariant *params, gpointer data) {
    (void)bus; (void)sender; (void)path; (void)interface; (void)signal;
    (void)data;
    guint node = 0;
    g_variant_get(params, "(u)", &node);
    printf("node %u\n", node);
    fflush(stdout);
}

static void session_closed(GDBusConnection *bus, const char *sender, const char *path, const char *interface,
                           const char *signal, GVariant *params, gpointer data) {
    (void)bus; (void)sender; (void)path; (void)interface; (void)signal; (void)params;
    Cast *cast = data;
    printf("closed\n");
    fflush(stdout);
    g_clear_pointer(&cast->session, g_free);
    g_main_loop_quit(cast->loop);
}

static gboolean input(GIOChannel *channel, GIOCondition condition, gpointer data) {
    Cast *cast = data;
    char *line = NULL;
    GIOStatus status = G_IO_STATUS_EOF;
    if (condition & G_IO_IN)
        status = g_io_channel_read_line(channel, &line, NULL, NULL, NULL);
    const gboolean stop = status != G_IO_STATUS_NORMAL || (line && strncmp(line, "stop", 4) == 0);
    g_free(line);
    if (!stop)
        return G_SOURCE_CONTINUE;
    if (cast->session) {
        GVariant *reply = call(cast, cast->session, "org.gnome.Mutter.ScreenCast.Session", "Stop", NULL, NULL);
        if (reply)
            g_variant_unref(reply);
    }
    g_main_loop_quit(cast->loop);
    return G_SOURCE_REMOVE;
}

int main(int argc, char **argv) {
    const char *connector = argc > 1 ? argv[1] : "Meta-0";
    Cast cast = {0};
    GError *error = NULL;
    cast.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
    if (!cast.bus) {
        fprintf(stderr, "screen_cast_client: no session bus: %s\n", error->message);
        return 1;
    }
    cast.loop = g_main_loop_new(NULL, FALSE);

    GVariant *reply = call(&cast, "/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast", "CreateSession",
                           g_variant_new_parsed("(@a{sv} {},)"), "(o)");
    if (!reply)
        return 1;
    g_variant_get(reply, "(o)", &cast.session);
    g_variant_unref(reply);
    g_dbus_connection_signal_subscribe(cast.bus, service, "org.gnome.Mutter.ScreenCast.Session", "Closed",
                                       cast.session, NULL, G_DBUS_SIGNAL_FLAGS_NONE, session_closed, &cast, NULL);

    /* is-recording: the shell shows its recording indicator, as for a recorder's cast. */
    reply = call(&cast, cast.session, "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                 g_variant_new_parsed("(%s, {'is-recording': <true>})", connector), "(o)");
    if (!reply)
        return 1;
    const char *stream = NULL;
    g_variant_get(reply, "(&o)", &stream);
    /* Listened for before the start: the stream reaches PipeWire after it. */
    g_dbus_connection_signal_subscribe(cast.bus, service, "org.gnome.Mutter.ScreenCast.Stream",
                                       "PipeWireStreamAdded", stream, NULL, G_DBUS_SIGNAL_FLAGS_NONE, stream_added,
                                       &cast, NULL);
    g_variant_unref(reply);

    GIOChannel *in = g_io_channel_unix_new(0);
    g_io_add_watch(in, G_IO_IN | G_IO_HUP | G_IO_ERR, input, &cast);

    printf("start %" G_GINT64_FORMAT "\n", g_get_monotonic_time());
    fflush(stdout);
    reply = call(&cast, cast.session, "org.gnome.Mutter.ScreenCast.Session", "Start", NULL, NULL);
    if (!reply)
        return 1;
    g_variant_unref(reply);

    g_main_loop_run(cast.loop);
    g_dbus_connection_flush_sync(cast.bus, NULL, NULL);
    g_io_channel_unref(in);
    g_main_loop_unref(cast.loop);
    g_free(cast.session);
    g_object_unref(cast.bus);
    return 0;
}
