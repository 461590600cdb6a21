// Counts the frames of a raw video (rgb24 on stdin, as ffmpeg writes it) that show a colour
// anywhere, at least a few pixels of it so a stray pixel of a blended edge does not count.
//   frame_colour_count WIDTH HEIGHT RRGGBB [--each]
// Prints "frames N showing M" when the input ends; with --each also "frame N showing 0|1" as
// each frame is read, for a reader that waits for frames.
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const bool each = argc == 5 && std::string_view(argv[4]) == "--each";
    if (argc != 4 && !each) {
        fprintf(stderr, "usage: frame_colour_count WIDTH HEIGHT RRGGBB [--each]\n");
        return 2;
    }
    const size_t width = strtoul(argv[1], nullptr, 10), height = strtoul(argv[2], nullptr, 10);
    const unsigned long colour = strtoul(argv[3], nullptr, 16);
    const unsigned char r = colour >> 16, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    constexpr int enough = 16;
    std::vector<unsigned char> frame(width * height * 3);
    long frames = 0, showing = 0;
    while (fread(frame.data(), 1, frame.size(), stdin) == frame.size()) {
        ++frames;
        int seen = 0;
        for (size_t i = 0; i < frame.size() && seen < enough; i += 3)
            seen += frame[i] == r && frame[i + 1] == g && frame[i + 2] == b;
        showing += seen >= enough;
        if (each) {
            printf("frame %ld showing %d\n", frames, seen >= enough);
            fflush(stdout);
        }
    }
    printf("frames %ld showing %ld\n", frames, showing);
    return 0;
}
