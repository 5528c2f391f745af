/*
 * Runs programs as child processes and, on top of that, a private X server with its clients.
 * start_process forks and wait_for_exit polls the child; stop_process signals it and waits, and
 * start_xvfb and stop_xvfb go through these. start_xvfb has to succeed before x_client is called,
 * because the client finds the server by the display stored in the xserver. x_screenshot goes
 * through x_client to write a picture into the server's folder and then loads it.
 */
#include "xwindow.h"

#include <SDL_image.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <sstream>

bool on_path(const char *program) {
    const char *path = getenv("PATH");
    std::istringstream dirs(path != NULL ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

void sleep_ms(int ms) {
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

pid_t start_process(const std::vector<std::string> &args, const std::vector<std::string> &env,
                    const char *dir, const std::string &log, int keep_fd) {
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    for (const std::string &e : env)
        putenv(strdup(e.c_str()));
    if (dir != NULL && chdir(dir) != 0)
        _exit(126);
    // Opened after the chdir, so a relative log path is taken from dir. Appending keeps what
    // earlier processes wrote to the same file.
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
        close(out);
    }
    for (int fd = 3; fd < 256; fd++)
        if (fd != keep_fd)
            close(fd);
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(NULL);
    execvp(argv[0], argv.data());
    // Reached when execvp fails; _exit leaves without running the exit handlers or flushing the
    // stdio buffers copied from the parent.
    _exit(127);
}

int wait_for_exit(pid_t pid, int ms) {
    for (int waited = 0;; waited += 20) {
        int status;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return status;
        // A waitpid error gives -1 just as running out of time does.
        if (r < 0 || waited >= ms)
            return -1;
        sleep_ms(20);
    }
}

void stop_process(pid_t *pid) {
    if (*pid <= 0)
        return;
    kill(*pid, SIGTERM);
    if (wait_for_exit(*pid, 3000) == -1) {
        kill(*pid, SIGKILL);
        wait_for_exit(*pid, 2000);
    }
    *pid = -1;
}

bool start_xvfb(xserver *x, int w, int h) {
    stop_xvfb(x);
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    std::string size = std::to_string(w) + "x" + std::to_string(h) + "x24";
    // Xvfb writes the display number it took once it listens there.
    x->pid = start_process({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size,
                            "-noreset", "-nolisten", "tcp"},
                           {}, NULL, x->dir + "/xvfb.log", fds[1]);
    // With the parent's copy of the write end closed, the read below gets end of file if Xvfb dies
    // before it writes a number.
    close(fds[1]);
    std::string number;
    struct pollfd p = {fds[0], POLLIN, 0};
    // The ten seconds count afresh for each byte; a newline, end of file or a timeout ends the
    // loop.
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (!number.empty())
        x->display = ":" + number;
    return !x->display.empty();
}

void stop_xvfb(xserver *x) {
    stop_process(&x->pid);
    x->display.clear();
}

std::string x_client(const xserver &x, const std::string &command) {
    std::string line =
        "DISPLAY=" + x.display + " timeout 10 " + command + " 2>>'" + x.dir + "/x-clients.log'";
    FILE *p = popen(line.c_str(), "r");
    if (p == NULL)
        return "";
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p) != NULL)
        out += buf;
    pclose(p);
    return out;
}

SDL_Surface *x_screenshot(xserver *x, const std::string &window) {
    std::string file = x->dir + "/shot" + std::to_string(x->shots++) + ".png";
    x_client(*x, "import -window " + window + " png:'" + file + "'");
    SDL_Surface *s = IMG_Load(file.c_str());
    if (s != NULL)
        SDL_LockSurface(s);
    return s;
}
