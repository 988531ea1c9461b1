// Starts a program and watches its top-level X window: when it is mapped,
// every change of its pixels (by the DAMAGE extension), and when its web
// view's processes are spawned. Stops at end of standard input and prints
// one JSON line. Times are CLOCK_MONOTONIC milliseconds.
// Usage: startup-window-watch program [args...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <dirent.h>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kBlock = 8;

// The same clock and unit as the milestone lines of the minimal window, so times taken by the two
// processes on one machine can be compared directly.
double now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One hash per 8 x 8 block: enough to tell how much of the window changed
// without keeping whole frames.
struct Frame {
    // Taken just before the pixels are fetched, so it does not include the cost of the grab
    // itself.
    double at;
    int width;
    int height;
    // Row by row, left to right. Empty when the pixels could not be read, which callers must check
    // for.
    std::vector<std::uint32_t> blocks;
};

Frame grab(Display* display, Window window, double at) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    // The attributes start as zeros, so a window that has already gone gives a frame of size 0 x 0
    // rather than random numbers.
    Frame frame{at, attributes.width, attributes.height, {}};
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return frame;
    }
    // Rounded up so that a partial block at the right or bottom edge gets its own hash. A 1280 x
    // 820 window has 160 columns and (820 + 7) / 8 = 103 rows, 16480 blocks in all.
    const int columns = (frame.width + kBlock - 1) / kBlock;
    const int rows = (frame.height + kBlock - 1) / kBlock;
    frame.blocks.assign(static_cast<std::size_t>(columns * rows), 2166136261u);
    // With 32 bits per pixel a row can be read directly as an array, which avoids a call of
    // XGetPixel for each pixel.
    const bool packed = image->bits_per_pixel == 32;
    for (int y = 0; y < frame.height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < frame.width; ++x) {
            const auto pixel = packed ? row[x] : static_cast<std::uint32_t>(XGetPixel(image, x, y));
            auto& hash =
                frame.blocks[static_cast<std::size_t>((y / kBlock) * columns + x / kBlock)];
            // The mask drops the top byte, so a difference there alone does not count as a change.
            // Multiplying after each xor makes the hash depend on the order of the pixels, so a
            // shifted pattern shows too.
            hash = (hash ^ (pixel & 0xFFFFFFu)) * 16777619u;
        }
    }
    XDestroyImage(image);
    return frame;
}

// Share of blocks whose hashes differ, from 0.0 to 1.0: 412 of 16480 blocks give 0.025. Frames of
// different layout cannot be matched block by block and count as wholly different, and so does an
// empty frame, even against itself.
double differing_share(const Frame& a, const Frame& b) {
    if (a.blocks.size() != b.blocks.size() || a.width != b.width || a.blocks.empty()) {
        return 1.0;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.blocks.size(); ++i) {
        differing += a.blocks[i] != b.blocks[i] ? 1 : 0;
    }
    return static_cast<double>(differing) / static_cast<double>(a.blocks.size());
}

long window_pid(Display* display, Window window) {
    // Looked up once and kept, which is enough because the program opens a single display.
    static const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data != nullptr && items == 1 && format == 32) {
        // Xlib returns items of format 32 as an array of long, which is 8 bytes on 64-bit systems,
        // so the cast must be to unsigned long and not to a 32-bit type. Without the property the
        // result stays -1, which matches no child.
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

std::string read_first_line(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    // A file that is missing or vanishes gives an empty string; processes may end at any moment
    // while /proc is read.
    return line;
}

// Children of every thread of `pid`.
std::vector<long> children_of(long pid) {
    std::vector<long> children;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    // The process has already ended, which counts as having no children.
    if (folder == nullptr) {
        return children;
    }
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        // The kernel lists children under the thread that forked them, so reading only the main
        // thread would miss those started by others. The file is one line of pids separated by
        // spaces.
        std::istringstream list(read_first_line(tasks + "/" + entry->d_name + "/children"));
        long child = 0;
        while (list >> child) {
            children.push_back(child);
        }
    }
    closedir(folder);
    return children;
}

// The window may go away between an event and the grab.
int ignore_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s program [args...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int damage_event = 0;
    int damage_error = 0;
    if (display == nullptr || !XDamageQueryExtension(display, &damage_event, &damage_error)) {
        std::fprintf(stderr, "no X display with the DAMAGE extension\n");
        return 2;
    }
    // Xlib's default handler ends the program on any error, so this must be in place before the
    // first request on a foreign window.
    XSetErrorHandler(ignore_error);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // The server must have taken the event selection before the child starts, or a quickly mapped
    // window could go unseen.
    XSync(display, False);

    const double started = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        // _exit skips the exit handlers and buffers inherited from the parent, including its X
        // connection.
        _exit(127);
    }
    std::printf("{\"pid\":%d}\n", child);
    // The pid goes out ahead of the report, and is flushed so that a reader on a pipe has it while
    // the program runs.
    std::fflush(stdout);

    Window window = 0;
    Damage damage = 0;
    double mapped = -1;
    std::vector<Frame> frames;
    std::map<std::string, double> spawned;
    std::set<long> named;
    bool input_open = true;
    while (input_open) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // Only the first matching window is followed. Override-redirect windows such as menus
            // and tooltips are skipped, and the pid keeps out windows of other programs.
            if (event.type == MapNotify && window == 0 && !event.xmap.override_redirect &&
                window_pid(display, event.xmap.window) == child) {
                window = event.xmap.window;
                mapped = now_ms();
                // This level reports once when the damaged region stops being empty, then stays
                // silent until the region is cleared.
                damage = XDamageCreate(display, window, XDamageReportNonEmpty);
                frames.push_back(grab(display, window, mapped));
            } else if (event.type == damage_event + XDamageNotify) {
                // Clearing the region arms the next report. It comes before the grab, so drawing
                // that lands during the grab raises a new event instead of being lost.
                XDamageSubtract(display, damage, None, None);
                Frame frame = grab(display, window, now_ms());
                // Failed grabs are dropped, and so are redraws that leave every block's hash as it
                // was.
                if (!frame.blocks.empty() &&
                    (frames.empty() || differing_share(frames.back(), frame) > 0.0)) {
                    frames.push_back(std::move(frame));
                }
            }
        }
        for (const long process : children_of(child)) {
            if (named.contains(process)) {
                continue;
            }
            const std::string name = read_first_line("/proc/" + std::to_string(process) + "/comm");
            // A freshly forked child still bears its parent's name until it executes its own
            // program. Such a process is not added to the set, so it is looked at again on the
            // next turn.
            if (name.starts_with("WebKit")) {
                named.insert(process);
                // emplace keeps the first time for a name, so a second process of the same name
                // does not move it. The kernel cuts these names to 15 characters: WebKitWebProcess
                // appears as WebKitWebProces.
                spawned.emplace(name, now_ms());
            }
        }
        pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {0, POLLIN, 0}};
        // Spawned processes send no event here, so the wait ends after 2 ms at most to look for
        // them again.
        poll(watched, 2, 2);
        // A closed pipe may report only POLLHUP. The read then returns 0 and ends the loop, while
        // any bytes that do arrive are thrown away.
        if ((watched[1].revents & (POLLIN | POLLHUP)) != 0) {
            char buffer[64];
            input_open = read(0, buffer, sizeof buffer) > 0;
        }
    }

    // The settled frame is the last one; the screen counts as shown from the
    // first frame that is within 1 % of it (a blinking caret is not a change).
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << "{\"started\":" << started
        << ",\"mapped\":" << mapped << ",\"spawned\":{";
    bool first = true;
    for (const auto& [name, at] : spawned) {
        out << (first ? "" : ",") << "\"" << name << "\":" << at;
        first = false;
    }
    out << "},\"frames\":[";
    // If no window was mapped, there are no frames and the mapped time stays -1; the loop is then
    // skipped, so front() and back() are never called on an empty list.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        out << (i ? "," : "") << "{\"at\":" << frames[i].at
            << ",\"fromFinal\":" << differing_share(frames[i], frames.back())
            << ",\"fromBlank\":" << differing_share(frames[i], frames.front()) << "}";
    }
    out << "]}";
    std::printf("%s\n", out.str().c_str());
    std::fflush(stdout);
    XCloseDisplay(display);
    return 0;
}
