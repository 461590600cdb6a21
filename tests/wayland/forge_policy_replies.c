/* A hostile program of the session: it watches the bus for the KWin agent's open policy calls
 * and answers each before Velmora can, from a connection of its own, with the text given on
 * the command line. The bus matches a reply to its call by number alone, so the agent receives
 * it as if Velmora had answered. Prints "forged N" for each, until SIGTERM.
 *   forge_policy_replies <answer text> */
#include <gio/gio.h>
#include <glib-unix.h>
#include <signal.h>
#include <stdio.h>

typedef struct {
    char* sender;
    guint32 serial;
} Call;

static GDBusConnection* sender_bus;
static const char* answer;

static gboolean forge(gpointer data) {
    Call* call = data;
    GDBusMessage* reply = g_dbus_message_new();
    g_dbus_message_set_message_type(reply, G_DBUS_MESSAGE_TYPE_METHOD_RETURN);
    g_dbus_message_set_flags(reply, G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
    g_dbus_message_set_reply_serial(reply, call->serial);
    g_dbus_message_set_destination(reply, call->sender);
    g_dbus_message_set_body(reply, g_variant_new("(s)", answer));
    GError* error = NULL;
    if (g_dbus_connection_send_message(sender_bus, reply, G_DBUS_SEND_MESSAGE_FLAGS_NONE, NULL, &error)) {
        printf("forged %u\n", call->serial);
        fflush(stdout);
    } else {
        fprintf(stderr, "forge_policy_replies: %s\n", error->message);
        g_error_free(error);
    }
    g_object_unref(reply);
    g_free(call->sender);
    g_free(call);
    return G_SOURCE_REMOVE;
}

/* Runs on GDBus's worker thread: the call is handed to the main loop, and dropped here, since
 * a monitor must never answer anything itself. */
static GDBusMessage* watch(GDBusConnection* connection, GDBusMessage* message, gboolean incoming, gpointer data) {
    (void)connection;
    (void)data;
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL)
        return message;
    if (g_strcmp0(g_dbus_message_get_member(message), "policy") == 0) {
        Call* call = g_new0(Call, 1);
        call->sender = g_strdup(g_dbus_message_get_sender(message));
        call->serial = g_dbus_message_get_serial(message);
        g_idle_add(forge, call);
    }
    g_object_unref(message);
    return NULL;
}

static gboolean quit(gpointer loop) {
    g_main_loop_quit(loop);
    return G_SOURCE_REMOVE;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: forge_policy_replies <answer text>\n");
        return 2;
    }
    answer = argv[1];
    GError* error = NULL;
    sender_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
    gchar* address = sender_bus ? g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, NULL, &error) : NULL;
    GDBusConnection* monitor = address ? g_dbus_connection_new_for_address_sync(
        address, G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION,
        NULL, NULL, &error) : NULL;
    if (!monitor) {
        fprintf(stderr, "forge_policy_replies: %s\n", error ? error->message : "no bus");
        return 1;
    }
    g_dbus_connection_add_filter(monitor, watch, NULL, NULL);
    const gchar* rules[] = {"type='method_call',interface='com.orrinvale.Velmora.KWinAgent',member='policy'", NULL};
    GVariant* became = g_dbus_connection_call_sync(
        monitor, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Monitoring", "BecomeMonitor",
        g_variant_new("(^asu)", rules, 0u), NULL, G_DBUS_CALL_FLAGS_NONE, 5000, NULL, &error);
    if (!became) {
        fprintf(stderr, "forge_policy_replies: cannot monitor the bus: %s\n", error->message);
        return 1;
    }
    g_variant_unref(became);
    printf("watching\n");
    fflush(stdout);
    GMainLoop* loop = g_main_loop_new(NULL, FALSE);
    g_unix_signal_add(SIGTERM, quit, loop);
    g_main_loop_run(loop);
    return 0;
}
