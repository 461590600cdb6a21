// Starts a program and reports how long it takes until a window with the given title is
// viewable and managed by the window manager (listed in _NET_CLIENT_LIST), then ends it.
//   first_window_probe <title> <program> [args...]   prints milliseconds on stdout
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <xcb/xcb.h>

// Everything needed beforehand is done before the clock starts: the X connection is opened and the
// three atoms are interned. The program is then spawned, and the root window's client list is
// polled until one listed window passes both the title and the map state check, or the deadline
// ends the loop. Either way the child is terminated and reaped before the result is reported, and
// a number reaches stdout only on success.
extern char** environ;

namespace {

// The 0 asks the server to create the atom if it does not exist yet, so this also works before a
// window manager has used the name. A failed request gives XCB_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    free(r);
    return a;
}

bool titledWindowViewable(xcb_connection_t* c, xcb_window_t root, xcb_atom_t clientList, xcb_atom_t netName,
                          xcb_atom_t utf8, const std::string& title) {
    // Lengths in the request count 32-bit units, so this reads up to 4096 window ids.
    auto* list = xcb_get_property_reply(c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (!list)
        return false;
    // The reply's length is in bytes: 12 bytes are 3 windows.
    const int n = xcb_get_property_value_length(list) / 4;
    const auto* ws = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
    bool found = false;
    for (int i = 0; i < n && !found; ++i) {
        // A window can vanish after the list was read; its reply is then null and it is skipped.
        auto* name = xcb_get_property_reply(c, xcb_get_property(c, 0, ws[i], netName, utf8, 0, 256), nullptr);
        if (name
            && std::string(static_cast<const char*>(xcb_get_property_value(name)),
                           size_t(xcb_get_property_value_length(name)))
                   == title) {
            auto* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, ws[i]), nullptr);
            found = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attrs);
        }
        free(name);
    }
    // ws points into this reply, so it must outlive the loop.
    free(list);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_window_probe <title> <program> [args...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "first_window_probe: no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t clientList = atom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const std::string title = argv[1];

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the program must be given as a path. argv + 2 makes it
    // the child's own argv[0], followed by its arguments and the closing null.
    if (posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "first_window_probe: cannot start %s\n", argv[2]);
        return 1;
    }
    const auto deadline = start + std::chrono::seconds(20);
    bool shown = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (titledWindowViewable(c, root, clientList, netName, utf8, title)) {
            shown = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Taken before the signal and the wait, so the child's shutdown is not counted.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    xcb_disconnect(c);
    if (!shown) {
        std::fprintf(stderr, "first_window_probe: no window titled %s within 20 s\n", title.c_str());
        return 1;
    }
    std::printf("%.1f\n", ms);
    return 0;
}
