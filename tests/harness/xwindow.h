// For the tests that start the real programs in an X server of their own (Xvfb) and look at
// their windows: processes, the server, X clients and screenshots.
#ifndef XWINDOW_H
#define XWINDOW_H

#include <SDL.h>

#include <sys/types.h>

#include <string>
#include <vector>

bool on_path(const char *program);
void sleep_ms(int ms);

// Starts a program with extra environment settings in a working folder (NULL: this one), its
// output and errors appended to a file; keep_fd stays open in it, every other descriptor past
// the standard three is closed.
pid_t start_process(const std::vector<std::string> &args, const std::vector<std::string> &env,
                    const char *dir, const std::string &log, int keep_fd = -1);
// Waits up to ms for the process to end; its wait status, or -1 while it still runs.
int wait_for_exit(pid_t pid, int ms);
// Ends the process, if any (TERM, then KILL), and sets *pid to -1.
void stop_process(pid_t *pid);

// An X server and the folder that takes its log (xvfb.log), its clients' errors
// (x-clients.log) and the screenshots (shot0.png, shot1.png...).
struct xserver {
    std::string dir;
    std::string display; // ":N"; empty until the server is up
    pid_t pid = -1;
    int shots = 0;
};

// Starts Xvfb with a w x h screen of 24 bits on a display number it picks itself, after
// stopping the one before; false when it did not come up.
bool start_xvfb(xserver *x, int w, int h);
void stop_xvfb(xserver *x);
// Runs an X client on the server with ten seconds to finish; everything it printed.
std::string x_client(const xserver &x, const std::string &command);
// A screenshot of a window ("root": the whole screen), loaded and locked; NULL when none came.
SDL_Surface *x_screenshot(xserver *x, const std::string &window);

#endif
