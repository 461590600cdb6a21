/* Reads and drives a wlroots compositor's windows from the test's side, as a task bar does,
 * through wlr-foreign-toplevel-management:
 *   toplevel_probe list              one line per window: "<app id>\t<minimised 0|1>\t<active 0|1>"
 *   toplevel_probe activate APP_ID   activates every window of the app id (un-minimising it)
 *   toplevel_probe restore APP_ID    un-minimises every window of the app id, without activating
 * Exits 1 when the compositor offers no manager (or, for activate, no seat). */
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

/* One node per announced window. The node owns its app_id copy, which stays NULL until the
   compositor sends one. A NULL handle marks a window that closed while the probe ran; its node
   stays in the list until the cleanup in main. */
struct window {
    struct zwlr_foreign_toplevel_handle_v1* handle;
    char* app_id;
    int minimized, activated;
    struct window* next;
};

/* Filled in by the registry callback during the first roundtrip. Still NULL after it means that
   the compositor did not offer that global. */
static struct zwlr_foreign_toplevel_manager_v1* manager;
static struct wl_seat* seat;
static struct window* windows;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    (void)data;
    /* Only the first manager and the first seat are bound. The version is the lower of the offered
       one and 3, because asking for more than is offered is a protocol error: an offer of 2 binds
       2, an offer of 4 binds 3. */
    if (!strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) && !manager)
        manager = wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface, version < 3 ? version : 3);
    else if (!strcmp(interface, wl_seat_interface.name) && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
}
/* Does nothing, but has to exist: libwayland aborts when an event arrives for an empty listener
   slot. The same holds for the other empty callbacks below. */
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data; (void)registry; (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static void title(void* data, struct zwlr_foreign_toplevel_handle_v1* h, const char* t) { (void)data; (void)h; (void)t; }
static void app_id(void* data, struct zwlr_foreign_toplevel_handle_v1* h, const char* id) {
    struct window* w = data;
    (void)h;
    /* The app id may be sent again, so the earlier copy is freed first; on the first event this is
       free(NULL), which does nothing. The new string is copied because it does not outlive the
       callback. */
    free(w->app_id);
    w->app_id = strdup(id);
}
static void output_enter(void* data, struct zwlr_foreign_toplevel_handle_v1* h, struct wl_output* o) { (void)data; (void)h; (void)o; }
static void output_leave(void* data, struct zwlr_foreign_toplevel_handle_v1* h, struct wl_output* o) { (void)data; (void)h; (void)o; }
static void state(void* data, struct zwlr_foreign_toplevel_handle_v1* h, struct wl_array* states) {
    struct window* w = data;
    uint32_t* s;
    (void)h;
    /* Each event carries the complete set of states, so both flags start from zero. After
       {minimised} and then {activated}, the window counts as active and no longer minimised. */
    w->minimized = w->activated = 0;
    wl_array_for_each(s, states) {
        if (*s == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED) w->minimized = 1;
        if (*s == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) w->activated = 1;
    }
}
/* States are stored as they arrive instead of being applied here; main reads them only after its
   roundtrips. */
static void done(void* data, struct zwlr_foreign_toplevel_handle_v1* h) { (void)data; (void)h; }
static void closed(void* data, struct zwlr_foreign_toplevel_handle_v1* h) {
    struct window* w = data;
    zwlr_foreign_toplevel_handle_v1_destroy(h);
    /* Cleared so that the loops in main neither use nor destroy the handle a second time. */
    w->handle = NULL;
}
static void parent(void* data, struct zwlr_foreign_toplevel_handle_v1* h, struct zwlr_foreign_toplevel_handle_v1* p) {
    (void)data; (void)h; (void)p;
}
/* The entries are positional and must follow the order of the events in the protocol. */
static const struct zwlr_foreign_toplevel_handle_v1_listener handle_listener = {
    title, app_id, output_enter, output_leave, state, done, closed, parent};

/* Puts the window at the head of the list, so windows are listed in the reverse of the order they
   were announced. The listener is attached before returning, so that no event about the handle is
   dispatched without one. */
static void toplevel(void* data, struct zwlr_foreign_toplevel_manager_v1* m, struct zwlr_foreign_toplevel_handle_v1* h) {
    struct window* w = calloc(1, sizeof *w);
    (void)data; (void)m;
    w->handle = h;
    w->next = windows;
    windows = w;
    zwlr_foreign_toplevel_handle_v1_add_listener(h, &handle_listener, w);
}
static void finished(void* data, struct zwlr_foreign_toplevel_manager_v1* m) { (void)data; (void)m; }
static const struct zwlr_foreign_toplevel_manager_v1_listener manager_listener = {toplevel, finished};

int main(int argc, char** argv) {
    /* Only list works without an app id; the other commands read argv[2] further down. */
    if (argc < 2 || (strcmp(argv[1], "list") && argc < 3)) {
        fprintf(stderr, "usage: toplevel_probe list | activate APP_ID | restore APP_ID\n");
        return 2;
    }
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "toplevel_probe: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* Waits until the registry has announced its globals, so that the check on manager below is
       meaningful. */
    wl_display_roundtrip(display);
    if (!manager) {
        fprintf(stderr, "toplevel_probe: no foreign-toplevel manager\n");
        return 1;
    }
    zwlr_foreign_toplevel_manager_v1_add_listener(manager, &manager_listener, NULL);
    /* The first roundtrip brings in the window handles, the second gives the events that describe
       them time to arrive. */
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);

    if (!strcmp(argv[1], "list")) {
        for (struct window* w = windows; w; w = w->next)
            if (w->handle)
                printf("%s\t%d\t%d\n", w->app_id ? w->app_id : "", w->minimized, w->activated);
    } else {
        const int activate = !strcmp(argv[1], "activate");
        /* The activate request has to name a seat, while un-minimising does not, so only activate
           fails here. */
        if (activate && !seat) {
            fprintf(stderr, "toplevel_probe: no seat to activate with\n");
            return 1;
        }
        for (struct window* w = windows; w; w = w->next) {
            /* The NULL check on app_id must come before strcmp. The comparison is exact, including
               case. */
            if (!w->handle || !w->app_id || strcmp(w->app_id, argv[2]))
                continue;
            if (activate)
                zwlr_foreign_toplevel_handle_v1_activate(w->handle, seat);
            else
                zwlr_foreign_toplevel_handle_v1_unset_minimized(w->handle);
        }
        /* Requests are only queued on the client's side; this sends them and waits until the
           compositor has handled them before the connection closes. */
        wl_display_roundtrip(display);
    }
    while (windows) {
        struct window* w = windows;
        /* The head moves on before its node is freed, since the next pointer lives inside that
           node. */
        windows = w->next;
        if (w->handle)
            zwlr_foreign_toplevel_handle_v1_destroy(w->handle);
        free(w->app_id);
        free(w);
    }
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    if (seat)
        wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    /* Comes last, because the objects destroyed above belong to this connection. */
    wl_display_disconnect(display);
    return 0;
}
