/* A screen cast of KWin's first output, as xdg-desktop-portal-kde asks for one: through KWin's
 * own screencast protocol, which makes the PipeWire stream. Prints "node N" once KWin made the
 * stream (or "failed: ..." and exits 1), then keeps the cast running until its standard input
 * closes or it is sent SIGTERM; the cast ends with the connection.
 * The protocol is restricted to trusted clients: the test's KWin runs with
 * KWIN_WAYLAND_NO_PERMISSION_CHECKS=1. */
#include "zkde-screencast-unstable-v1-client-protocol.h"

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <wayland-client.h>

static struct zkde_screencast_unstable_v1* screencast;
static struct wl_output* output;
static int done;
static int failed;
static volatile sig_atomic_t stop;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    (void)data;
    if (!strcmp(interface, zkde_screencast_unstable_v1_interface.name) && !screencast)
        screencast = wl_registry_bind(registry, name, &zkde_screencast_unstable_v1_interface, 1);
    else if (!strcmp(interface, wl_output_interface.name) && !output)
        output = wl_registry_bind(registry, name, &wl_output_interface, version < 2 ? version : 2);
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data; (void)registry; (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static void closed(void* data, struct zkde_screencast_stream_unstable_v1* stream) {
    (void)data; (void)stream;
    done = 1;
}
static void created(void* data, struct zkde_screencast_stream_unstable_v1* stream, uint32_t node) {
    (void)data; (void)stream;
    printf("node %u\n", node);
    fflush(stdout);
}
static void stream_failed(void* data, struct zkde_screencast_stream_unstable_v1* stream, const char* error) {
    (void)data; (void)stream;
    printf("failed: %s\n", error);
    fflush(stdout);
    failed = 1;
    done = 1;
}
static const struct zkde_screencast_stream_unstable_v1_listener stream_listener = {closed, created, stream_failed};

static void on_term(int sig) { (void)sig; stop = 1; }

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        printf("failed: no Wayland display\n");
        return 1;
    }
    signal(SIGTERM, on_term);
    signal(SIGINT, on_term);
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!screencast || !output) {
        printf("failed: KWin offers no screencast to this client\n");
        return 1;
    }
    /* Pointer mode 2: the cursor drawn into the frames, as a portal's default. */
    struct zkde_screencast_stream_unstable_v1* stream = zkde_screencast_unstable_v1_stream_output(screencast, output, 2);
    zkde_screencast_stream_unstable_v1_add_listener(stream, &stream_listener, NULL);
    wl_display_flush(display);

    struct pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    while (!done && !stop) {
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        wl_display_flush(display);
        if (poll(fds, 2, 200) < 0) {
            wl_display_cancel_read(display);
            continue;
        }
        if (fds[0].revents & POLLIN) {
            if (wl_display_read_events(display) < 0)
                break;
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0)
            break;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buf[64];
            if (read(STDIN_FILENO, buf, sizeof buf) <= 0)
                break;
        }
    }
    zkde_screencast_stream_unstable_v1_close(stream);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return failed;
}
