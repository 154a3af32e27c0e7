// Times a program's start under X: from the moment it is started to the moment its first
// top-level window is mapped, and reads its resident memory once its n-th window is mapped
// and a settling time has passed.
//   map_watch WINDOWS SETTLE_MS PROGRAM [ARGS...]
// prints: first_map_ms=<ms> rss_kib=<KiB> windows=<top-level windows mapped>
// and fails when fewer than WINDOWS windows were mapped within ten seconds of each other, or
// when the program ended before it was measured.
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s WINDOWS SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int windows = std::atoi(argv[1]);
    const int settle = std::atoi(argv[2]);
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        // Without a child there is nothing to measure, and no id that may be signalled: a
        // kill() of -1 would reach every process this user may signal.
        std::fprintf(stderr, "cannot start %s: %s\n", argv[3], std::strerror(errno));
        xcb_disconnect(x);
        return 2;
    }
    if (child == 0) {
        execv(argv[3], argv + 3);
        _exit(127);
    }
    double firstMap = -1;
    std::set<xcb_window_t> mapped;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (static_cast<int>(mapped.size()) < windows) {
        if (poll(&fd, 1, 10000) <= 0)
            break; // nothing for ten seconds
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (firstMap < 0)
                    firstMap = std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - start)
                                   .count();
                mapped.insert(map->window);
            }
            std::free(event);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settle));
    const long rss = ResidentKiB(child);
    int status = 0;
    // Still running, as it must be: ended early, it is reaped here and not signalled.
    const bool running = waitpid(child, &status, WNOHANG) == 0;
    if (running) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    } else if (WIFEXITED(status)) {
        std::fprintf(stderr, "%s ended early with status %d\n", argv[3], WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "%s ended early on signal %d\n", argv[3], WTERMSIG(status));
    }
    xcb_disconnect(x);
    std::printf("first_map_ms=%.1f rss_kib=%ld windows=%zu\n", firstMap, rss, mapped.size());
    return running && static_cast<int>(mapped.size()) >= windows ? 0 : 1;
}
