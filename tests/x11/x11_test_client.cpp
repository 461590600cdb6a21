// A plain X client for the window-guard tests: opens windows with the identity and behaviour
// the command line asks for, then follows commands on stdin.
//
//   --class INSTANCE,CLASS   WM_CLASS (default "velmoratest,VelmoraTest")
//   --windows N              windows to open at start (default 1)
//   --gtk-id ID              _GTK_APPLICATION_ID
//   --type TYPE              _NET_WM_WINDOW_TYPE: normal, dialog, utility, dock (default unset)
//   --opacity F              _NET_WM_WINDOW_OPACITY as a fraction
//   --transient              every window after the first is transient for the first
//   --no-pid                 do not set _NET_WM_PID
//   --claim-pid PID          set _NET_WM_PID to PID instead of this process's own
//   --reactivate N           when a window is iconified, activate it again (at most N times)
//   --remap N                when a window is iconified, map it again itself, as ICCCM lets a
//                            client leave the iconic state (at most N times)
//   --iconify-self           ask the window manager to iconify each window the moment it is
//                            reparented, and again whenever it is shown again (what no outside
//                            program can beat)
//   --colour RRGGBB          the windows' background (default white)
//   --no-wait                say "ready" as soon as the windows are mapped, not once managed
//   --net-state A[,B...]     _NET_WM_STATE set before mapping, e.g. SKIP_PAGER (the window's own)
//   --hints F,I,S            WM_HINTS set before mapping: flags, input, initial_state (hex or decimal)
//   --unmapped               leave the windows unmapped until "map" (says "ready" at once)
//   --map-when-hinted MS     map each window once another client has rewritten its WM_HINTS, or
//                            after MS milliseconds (a client that takes its time, and never
//                            loses that race)
//
// stdin: "gtk ID" sets _GTK_APPLICATION_ID on every window, "open [INSTANCE,CLASS]" opens one
// more window (with another WM_CLASS when given), "net-hidden" writes _NET_WM_STATE_HIDDEN into
// every window's _NET_WM_STATE itself (the window manager's property), "open-late GENERIC REAL MS"
// opens one more window with the WM_CLASS GENERIC and sets REAL ("-" for none) MS milliseconds
// after mapping it, as programs showing several applications from one process do,
// "hints F,I,S" rewrites every window's WM_HINTS (answer "hints-set"), "iconify" asks the window manager to iconify
// every window, "withdraw" unmaps every window, "map" maps them again, "quit" exits. stdout: "ready ID..." once the
// window manager has taken on the first windows, "opened ID" likewise per "open".
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* conn;
xcb_screen_t* screen;

xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, strlen(name), name), nullptr);
    xcb_atom_t a = r ? r->atom : XCB_NONE;
    free(r);
    return a;
}

struct Options {
    std::string instance = "velmoratest", cls = "VelmoraTest", gtkId, type;
    int windows = 1;
    double opacity = -1;
    bool transient = false, setPid = true;
    long claimedPid = 0;
    int reactivate = 0;
    int remap = 0;
    std::vector<std::string> netStates;
    bool iconifySelf = false, noWait = false, unmapped = false;
    std::vector<uint32_t> hints;
    int mapWhenHintedMs = -1;
    long colour = -1;
};

Options opt;
std::vector<xcb_window_t> windows;
xcb_atom_t WM_STATE, WM_CHANGE_STATE, NET_ACTIVE_WINDOW, GTK_ID, UTF8;

void setHints(xcb_window_t w, const std::vector<uint32_t>& hints) {
    std::vector<uint32_t> words = hints;
    words.resize(9, 0);
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, words.size(),
                        words.data());
}

std::vector<uint32_t> parseWords(const std::string& v) {
    std::vector<uint32_t> words;
    for (size_t start = 0; start <= v.size();) {
        const size_t comma = std::min(v.find(',', start), v.size());
        if (comma > start)
            words.push_back(uint32_t(strtoul(v.substr(start, comma - start).c_str(), nullptr, 0)));
        start = comma + 1;
    }
    return words;
}

// Windows still to be mapped once their hints are rewritten: window, deadline (monotonic ms).
std::vector<std::pair<xcb_window_t, long long>> unmappedUntilHinted;
long long nowMs();

void setGtkId(xcb_window_t w, const std::string& id) {
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, GTK_ID, UTF8, 8, id.size(), id.data());
}

xcb_window_t openWindow(const std::string& instance, const std::string& cls) {
    const xcb_window_t w = xcb_generate_id(conn);
    const uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK;
    const uint32_t background = opt.colour >= 0 ? uint32_t(opt.colour) : screen->white_pixel;
    const uint32_t values[] = {background, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 200, 150, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, mask, values);
    std::string wmClass = instance + '\0' + cls + '\0';
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.size(),
                        wmClass.data());
    const std::string title = "velmora test " + cls;
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, title.size(),
                        title.data());
    if (opt.setPid) {
        const uint32_t pid = opt.claimedPid > 0 ? uint32_t(opt.claimedPid) : uint32_t(getpid());
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    if (!opt.gtkId.empty())
        setGtkId(w, opt.gtkId);
    if (!opt.type.empty()) {
        std::string name = "_NET_WM_WINDOW_TYPE_" + opt.type;
        for (char& ch : name)
            ch = char(toupper(ch));
        const xcb_atom_t t = atom(name.c_str());
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &t);
    }
    if (opt.opacity >= 0) {
        const uint32_t value = uint32_t(opt.opacity * 0xFFFFFFFFu);
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL, 32, 1,
                            &value);
    }
    if (!opt.netStates.empty()) {
        std::vector<xcb_atom_t> states;
        for (const std::string& name : opt.netStates)
            states.push_back(atom(("_NET_WM_STATE_" + name).c_str()));
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, states.size(),
                            states.data());
    }
    if (opt.transient && !windows.empty())
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &windows.front());
    if (!opt.hints.empty())
        setHints(w, opt.hints);
    if (opt.mapWhenHintedMs >= 0)
        unmappedUntilHinted.emplace_back(w, nowMs() + opt.mapWhenHintedMs);
    else if (!opt.unmapped)
        xcb_map_window(conn, w);
    xcb_flush(conn);
    windows.push_back(w);
    return w;
}

xcb_window_t openWindow() { return openWindow(opt.instance, opt.cls); }

void setClass(xcb_window_t w, const std::string& instance, const std::string& cls) {
    const std::string wmClass = instance + '\0' + cls + '\0';
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.size(),
                        wmClass.data());
    xcb_flush(conn);
}

// A class still to be set: window, "instance,class", when (CLOCK_MONOTONIC ms).
struct LateClass {
    xcb_window_t window = XCB_NONE;
    std::string wmClass;
    long long due = 0;
};
std::vector<LateClass> lateClasses;

long long nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

std::pair<std::string, std::string> splitClass(const std::string& v) {
    const size_t comma = v.find(',');
    return {v.substr(0, comma), comma == std::string::npos ? v : v.substr(comma + 1)};
}

// The window manager has taken on every window: each has a WM_STATE of Normal or Iconic, or is
// shown (openbox gives docks no WM_STATE).
bool allManaged(size_t count) {
    std::vector<xcb_get_property_cookie_t> cookies;
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    for (size_t i = 0; i < count && i < windows.size(); ++i) {
        cookies.push_back(xcb_get_property(conn, 0, windows[i], WM_STATE, WM_STATE, 0, 2));
        attributes.push_back(xcb_get_window_attributes(conn, windows[i]));
    }
    bool all = cookies.size() == count;
    for (size_t i = 0; i < cookies.size(); ++i) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(conn, cookies[i], nullptr);
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(conn, attributes[i], nullptr);
        const uint32_t state =
            r && xcb_get_property_value_length(r) >= 4 ? *static_cast<uint32_t*>(xcb_get_property_value(r)) : 0;
        all = all && (state == 1 || state == 3 || (a && a->map_state == XCB_MAP_STATE_VIEWABLE));
        free(r);
        free(a);
    }
    return all;
}

bool isIconic(xcb_window_t w) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(conn, xcb_get_property(conn, 0, w, WM_STATE, WM_STATE, 0, 2), nullptr);
    const bool iconic =
        r && xcb_get_property_value_length(r) >= 4 && *static_cast<uint32_t*>(xcb_get_property_value(r)) == 3;
    free(r);
    return iconic;
}

bool isNormal(xcb_window_t w) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(conn, xcb_get_property(conn, 0, w, WM_STATE, WM_STATE, 0, 2), nullptr);
    const bool normal =
        r && xcb_get_property_value_length(r) >= 4 && *static_cast<uint32_t*>(xcb_get_property_value(r)) == 1;
    free(r);
    return normal;
}

void activate(xcb_window_t w) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = w;
    m.type = NET_ACTIVE_WINDOW;
    m.data.data32[0] = 2;  // as a pager would, so the window manager does not refuse it
    m.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(conn, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(conn);
}

void iconify(xcb_window_t w) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = w;
    m.type = WM_CHANGE_STATE;
    m.data.data32[0] = 3;  // IconicState
    xcb_send_event(conn, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
}

std::set<xcb_window_t> seenIconic;

void handleEvent(xcb_generic_event_t* e) {
    if ((e->response_type & ~0x80) == XCB_REPARENT_NOTIFY && opt.iconifySelf) {
        const auto* r = reinterpret_cast<xcb_reparent_notify_event_t*>(e);
        if (r->parent != screen->root) {
            iconify(r->window);
            xcb_flush(conn);
        }
    } else if ((e->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
        const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
        // Our own write of the hints comes first; another client's after it.
        static std::set<xcb_window_t> ownHintsSeen;
        if (p->atom == XCB_ATOM_WM_HINTS && opt.mapWhenHintedMs >= 0) {
            const bool own = !opt.hints.empty() && ownHintsSeen.insert(p->window).second;
            for (auto it = unmappedUntilHinted.begin(); !own && it != unmappedUntilHinted.end(); ++it)
                if (it->first == p->window) {
                    xcb_map_window(conn, p->window);
                    xcb_flush(conn);
                    unmappedUntilHinted.erase(it);
                    break;
                }
        }
        if (p->atom == WM_STATE && opt.iconifySelf && p->state == XCB_PROPERTY_NEW_VALUE) {
            // Shown again after it was iconic (an activation): iconified again.
            if (isNormal(p->window) && seenIconic.count(p->window)) {
                iconify(p->window);
                xcb_flush(conn);
            } else if (isIconic(p->window)) {
                seenIconic.insert(p->window);
            }
        } else if (p->atom == WM_STATE && opt.reactivate > 0 && isIconic(p->window)) {
            --opt.reactivate;
            activate(p->window);
        } else if (p->atom == WM_STATE && opt.remap > 0 && isIconic(p->window)) {
            --opt.remap;
            xcb_map_window(conn, p->window);
            xcb_flush(conn);
        }
    }
    free(e);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--class") {
            const std::string v = next;
            const size_t comma = v.find(',');
            opt.instance = v.substr(0, comma);
            opt.cls = comma == std::string::npos ? v : v.substr(comma + 1);
            ++i;
        } else if (a == "--windows") {
            opt.windows = atoi(next);
            ++i;
        } else if (a == "--gtk-id") {
            opt.gtkId = next;
            ++i;
        } else if (a == "--type") {
            opt.type = next;
            ++i;
        } else if (a == "--opacity") {
            opt.opacity = atof(next);
            ++i;
        } else if (a == "--transient")
            opt.transient = true;
        else if (a == "--no-pid")
            opt.setPid = false;
        else if (a == "--claim-pid") {
            opt.claimedPid = atol(next);
            ++i;
        } else if (a == "--reactivate") {
            opt.reactivate = atoi(next);
            ++i;
        } else if (a == "--remap") {
            opt.remap = atoi(next);
            ++i;
        } else if (a == "--iconify-self")
            opt.iconifySelf = true;
        else if (a == "--no-wait")
            opt.noWait = true;
        else if (a == "--unmapped") {
            opt.unmapped = true;
            opt.noWait = true;
        } else if (a == "--hints") {
            opt.hints = parseWords(next);
            ++i;
        } else if (a == "--map-when-hinted") {
            opt.mapWhenHintedMs = atoi(next);
            ++i;
        } else if (a == "--colour") {
            opt.colour = strtol(next, nullptr, 16);
            ++i;
        } else if (a == "--net-state") {
            std::string v = next;
            for (size_t start = 0; start <= v.size();) {
                const size_t comma = std::min(v.find(',', start), v.size());
                if (comma > start)
                    opt.netStates.push_back(v.substr(start, comma - start));
                start = comma + 1;
            }
            ++i;
        } else {
            fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn))
        return 1;
    screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    WM_STATE = atom("WM_STATE");
    WM_CHANGE_STATE = atom("WM_CHANGE_STATE");
    NET_ACTIVE_WINDOW = atom("_NET_ACTIVE_WINDOW");
    GTK_ID = atom("_GTK_APPLICATION_ID");
    UTF8 = atom("UTF8_STRING");

    for (int i = 0; i < opt.windows; ++i)
        openWindow();
    bool ready = false;
    int pendingOpened = 0;
    std::string input;
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn))
            handleEvent(e);
        if (xcb_connection_has_error(conn))
            return 1;
        // Ready once the window manager has taken on every window; checked on every wake-up.
        if (!ready && (opt.noWait || allManaged(size_t(opt.windows)))) {
            ready = true;
            printf("ready");
            for (xcb_window_t w : windows)
                printf(" %u", w);
            printf("\n");
            fflush(stdout);
        } else if (ready && pendingOpened > 0 && allManaged(windows.size())) {
            pendingOpened = 0;
            printf("opened %u\n", windows.back());
            fflush(stdout);
        }
        // Replies waited for above may have queued events the socket no longer shows.
        bool queued = false;
        while (xcb_generic_event_t* e = xcb_poll_for_queued_event(conn)) {
            handleEvent(e);
            queued = true;
        }
        if (queued)
            continue;
        int timeout = ready && pendingOpened == 0 ? -1 : 50;
        for (auto it = unmappedUntilHinted.begin(); it != unmappedUntilHinted.end();) {
            const long long left = it->second - nowMs();
            if (left <= 0) {
                xcb_map_window(conn, it->first);
                xcb_flush(conn);
                it = unmappedUntilHinted.erase(it);
                continue;
            }
            timeout = timeout < 0 ? int(left) : std::min(timeout, int(left));
            ++it;
        }
        for (auto it = lateClasses.begin(); it != lateClasses.end();) {
            const long long left = it->due - nowMs();
            if (left <= 0) {
                const auto [instance, cls] = splitClass(it->wmClass);
                setClass(it->window, instance, cls);
                it = lateClasses.erase(it);
                continue;
            }
            timeout = timeout < 0 ? int(left) : std::min(timeout, int(left));
            ++it;
        }
        pollfd fds[2] = {{xcb_get_file_descriptor(conn), POLLIN, 0}, {0, POLLIN, 0}};
        if (poll(fds, 2, timeout) < 0)
            continue;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buf[256];
            const ssize_t n = read(0, buf, sizeof buf);
            if (n <= 0)
                return 0;  // the test went away
            input.append(buf, size_t(n));
            size_t nl;
            while ((nl = input.find('\n')) != std::string::npos) {
                const std::string line = input.substr(0, nl);
                input.erase(0, nl + 1);
                if (line == "quit")
                    return 0;
                if (line == "open") {
                    ++pendingOpened;
                    openWindow();
                } else if (line.rfind("open ", 0) == 0) {
                    const std::string v = line.substr(5);
                    const size_t comma = v.find(',');
                    ++pendingOpened;
                    openWindow(v.substr(0, comma), comma == std::string::npos ? v : v.substr(comma + 1));
                } else if (line.rfind("open-late ", 0) == 0) {
                    // open-late GENERIC REAL MS
                    char generic[256] = {}, real[256] = {};
                    int ms = 0;
                    if (sscanf(line.c_str() + 10, "%255s %255s %d", generic, real, &ms) == 3) {
                        const auto [instance, cls] = splitClass(generic);
                        ++pendingOpened;
                        const xcb_window_t w = openWindow(instance, cls);
                        if (std::string(real) != "-")
                            lateClasses.push_back({w, real, nowMs() + ms});
                    }
                } else if (line == "iconify") {
                    for (xcb_window_t w : windows)
                        iconify(w);
                    xcb_flush(conn);
                    printf("iconify-sent\n");
                    fflush(stdout);
                } else if (line == "withdraw") {
                    // ICCCM 4.1.4: unmap, and tell the window manager with a synthetic UnmapNotify.
                    for (xcb_window_t w : windows) {
                        xcb_unmap_window(conn, w);
                        xcb_unmap_notify_event_t u{};
                        u.response_type = XCB_UNMAP_NOTIFY;
                        u.event = screen->root;
                        u.window = w;
                        xcb_send_event(conn, 0, screen->root,
                                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                       reinterpret_cast<const char*>(&u));
                    }
                    xcb_flush(conn);
                    printf("withdrawn\n");
                    fflush(stdout);
                } else if (line == "map") {
                    for (xcb_window_t w : windows)
                        xcb_map_window(conn, w);
                    xcb_flush(conn);
                    printf("mapped\n");
                    fflush(stdout);
                } else if (line == "net-hidden") {
                    const xcb_atom_t hidden = atom("_NET_WM_STATE_HIDDEN");
                    for (xcb_window_t w : windows)
                        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1,
                                            &hidden);
                    xcb_flush(conn);
                    printf("net-hidden-set\n");
                    fflush(stdout);
                } else if (line.rfind("hints ", 0) == 0) {
                    for (xcb_window_t w : windows)
                        setHints(w, parseWords(line.substr(6)));
                    xcb_flush(conn);
                    printf("hints-set\n");
                    fflush(stdout);
                } else if (line.rfind("gtk ", 0) == 0) {
                    for (xcb_window_t w : windows)
                        setGtkId(w, line.substr(4));
                    xcb_flush(conn);
                    printf("gtk-set\n");
                    fflush(stdout);
                }
            }
        }
    }
}
