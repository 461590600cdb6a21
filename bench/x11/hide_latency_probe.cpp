// Opens windows of class "benchwin,BenchWin" one after another and measures, for each, the time
// from the moment it is mapped on screen (MapNotify of the window) to the moment its WM_STATE
// turns Iconic, whoever iconifies it. A window iconified before it was ever mapped counts 0 ms
// and is reported as never shown.
// With "self", the probe asks for the iconify itself the moment its window is reparented: the
// floor the window manager allows any hider.
//   hide_latency_probe COUNT [self]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;
// Set once at the top of main, before the helpers below run, since they all use it.
xcb_connection_t* conn;

// Blocks for one round trip to the server. The 0 (only_if_exists) makes the server create a name
// it does not know yet, so XCB_NONE comes back only when the request itself fails.
xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, strlen(name), name), nullptr);
    xcb_atom_t a = r ? r->atom : XCB_NONE;
    free(r);
    return a;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Waits up to timeoutMs for the next event.
xcb_generic_event_t* nextEvent(int timeoutMs) {
    // Fixed once, so a wakeup that brings no complete event does not lengthen the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (xcb_generic_event_t* e = xcb_poll_for_event(conn))
            return e;
        // Truncated to whole milliseconds: with 0.6 ms left this is 0 and the wait ends.
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0)
            return nullptr;
        // Reached only with no event queued. The result of poll is ignored because the loop checks
        // both the queue and the deadline again.
        pollfd fd{xcb_get_file_descriptor(conn), POLLIN, 0};
        poll(&fd, 1, left);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? atoi(argv[1]) : 100;
    const bool self = argc > 2 && strcmp(argv[2], "self") == 0;
    conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    const xcb_atom_t wmState = atom("WM_STATE");
    const xcb_atom_t netPid = atom("_NET_WM_PID");
    const xcb_atom_t changeState = atom("WM_CHANGE_STATE");

    std::vector<double> latencies;
    int neverShown = 0, timeouts = 0;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t w = xcb_generate_id(conn);
        // The values must follow the order of the mask bits, back pixel before event mask.
        // Selecting events at creation means no map, reparent or WM_STATE change is missed.
        const uint32_t values[] = {screen->white_pixel,
                                   XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(conn, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 200, 150, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        // WM_CLASS is two NUL-terminated strings; sizeof counts the final NUL too, so 9 + 9 = 18
        // bytes are sent.
        const char wmClass[] = "benchwin\0BenchWin";
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass,
                            wmClass);
        const uint32_t pid = getpid();
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, netPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_map_window(conn, w);
        xcb_flush(conn);

        Clock::time_point mapped{};
        bool wasMapped = false, done = false;
        while (!done) {
            // The 2 seconds apply to each event, not to the window: any event starts the wait
            // anew.
            xcb_generic_event_t* e = nextEvent(2000);
            if (!e) {
                ++timeouts;
                break;
            }
            // The top bit marks events sent by another client; clearing it lets them match as
            // well.
            const int type = e->response_type & ~0x80;
            if (type == XCB_REPARENT_NOTIFY && self) {
                xcb_client_message_event_t m{};
                m.response_type = XCB_CLIENT_MESSAGE;
                m.format = 32;
                m.window = w;
                m.type = changeState;
                m.data.data32[0] = 3;  // IconicState
                xcb_send_event(conn, 0, screen->root,
                               XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                               reinterpret_cast<const char*>(&m));
                xcb_flush(conn);
            } else if (type == XCB_MAP_NOTIFY && !wasMapped) {
                // Only the first MapNotify starts the clock; a later one leaves it alone.
                mapped = Clock::now();
                wasMapped = true;
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
                if (p->atom == wmState && p->state == XCB_PROPERTY_NEW_VALUE) {
                    // Taken before the property is fetched, so that round trip is not counted in
                    // the latency.
                    const auto at = Clock::now();
                    // The event names the property but does not carry its value, so the state has
                    // to be read back.
                    xcb_get_property_reply_t* r =
                        xcb_get_property_reply(conn, xcb_get_property(conn, 0, w, wmState, wmState, 0, 2), nullptr);
                    if (r && xcb_get_property_value_length(r) >= 4
                        && *static_cast<uint32_t*>(xcb_get_property_value(r)) == 3) {
                        if (wasMapped) {
                            latencies.push_back(ms(at - mapped));
                        } else {
                            // The zero goes in with the other samples and so pulls the percentiles
                            // down.
                            latencies.push_back(0);
                            ++neverShown;
                        }
                        done = true;
                    }
                    free(r);
                }
            }
            free(e);
        }
        xcb_destroy_window(conn, w);
        xcb_flush(conn);
        usleep(20000);  // let the window manager and the hider settle between launches
        // Drops what is left from this window, such as its DestroyNotify. The loop above does not
        // check which window an event belongs to, so leftovers would be taken for the next one's.
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn))
            free(e);
    }
    std::sort(latencies.begin(), latencies.end());
    // Nearest rank in the sorted samples: with 100 of them, 0.5 picks index 50 and 0.99 index 98.
    // Without samples it gives -1.
    auto pct = [&](double p) {
        return latencies.empty()
                   ? -1.0
                   : latencies[std::min(latencies.size() - 1, size_t(p * double(latencies.size() - 1) + 0.5))];
    };
    // Windows that timed out add no sample, so they show in the timeout count but not in the
    // percentiles.
    printf("hidden %zu/%d  never shown %d  timeouts %d  p50 %.3f ms  p99 %.3f ms  max %.3f ms\n", latencies.size(),
           count, neverShown, timeouts, pct(0.5), pct(0.99), latencies.empty() ? -1.0 : latencies.back());
    xcb_disconnect(conn);
    return 0;
}
