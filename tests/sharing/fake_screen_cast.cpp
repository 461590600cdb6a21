// A video source node with the properties of a compositor's screen cast, on the PipeWire daemon
// of this session, made the way compositors make theirs (an output pw_stream, whose media class
// PipeWire derives from the video format unless one is given):
//   fake_screen_cast <media.name> [<media.class>]
// Prints "connect <CLOCK_MONOTONIC ns>" right before the node is made, then "node <id>" once the
// daemon has it; runs until SIGTERM or SIGINT (or dies with SIGKILL, as a compositor may).
#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>

#include <cstdio>
#include <ctime>

namespace {

struct Cast {
    pw_main_loop* loop = nullptr;
    pw_stream* stream = nullptr;
    bool announced = false;
};

void onState(void* data, pw_stream_state, pw_stream_state state, const char* error) {
    auto* cast = static_cast<Cast*>(data);
    if (state == PW_STREAM_STATE_ERROR) {
        std::fprintf(stderr, "fake_screen_cast: %s\n", error ? error : "stream error");
        pw_main_loop_quit(cast->loop);
        return;
    }
    const uint32_t id = pw_stream_get_node_id(cast->stream);
    if (!cast->announced && id != SPA_ID_INVALID) {
        cast->announced = true;
        std::printf("node %u\n", id);
        std::fflush(stdout);
    }
}

void onSignal(void* data, int) { pw_main_loop_quit(static_cast<Cast*>(data)->loop); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: fake_screen_cast <media.name> [<media.class>]\n");
        return 2;
    }
    pw_init(&argc, &argv);
    Cast cast;
    cast.loop = pw_main_loop_new(nullptr);
    pw_loop* loop = pw_main_loop_get_loop(cast.loop);
    pw_loop_add_signal(loop, SIGTERM, onSignal, &cast);
    pw_loop_add_signal(loop, SIGINT, onSignal, &cast);

    pw_properties* props = pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", nullptr);
    if (argc == 3)
        pw_properties_set(props, PW_KEY_MEDIA_CLASS, argv[2]);
    pw_context* context = pw_context_new(loop, nullptr, 0);
    pw_core* core = context ? pw_context_connect(context, nullptr, 0) : nullptr;
    if (!core) {
        std::fprintf(stderr, "fake_screen_cast: PipeWire is not reachable\n");
        return 1;
    }
    cast.stream = pw_stream_new(core, argv[1], props);
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = onState;
    spa_hook listener{};
    pw_stream_add_listener(cast.stream, &listener, &events, &cast);

    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    spa_rectangle size = SPA_RECTANGLE(320, 240);
    spa_fraction rate = SPA_FRACTION(0, 1);
    spa_video_info_raw info{};
    info.format = SPA_VIDEO_FORMAT_BGRx;
    info.size = size;
    info.framerate = rate;
    const spa_pod* params[1] = {spa_format_video_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};

    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("connect %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    if (pw_stream_connect(cast.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                          static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_ALLOC_BUFFERS), params, 1)
        < 0) {
        std::fprintf(stderr, "fake_screen_cast: could not connect the stream\n");
        return 1;
    }
    pw_main_loop_run(cast.loop);

    pw_stream_destroy(cast.stream);
    pw_core_disconnect(core);
    pw_context_destroy(context);
    pw_main_loop_destroy(cast.loop);
    pw_deinit();
    return 0;
}
