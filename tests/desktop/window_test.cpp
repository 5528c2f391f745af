// The desktop programs in a real X server (Xvfb): the window's size with and without the
// options, the scaled picture against the one-to-one picture, the pointer in a scaled window,
// full screen, the icon, and a joystick read by SDL's own Linux driver from a file of joystick
// driver records (SDL_JOYSTICK_DEVICE), so the whole path from the driver to the cannon runs.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "pixels.h"
#include "xwindow.h"

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct rgb {
    Uint8 r, g, b;
    bool operator==(const rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

// A screenshot as plain rows of colours.
struct picture {
    int w = 0, h = 0;
    std::vector<rgb> px;
    rgb at(int x, int y) const { return px[(size_t)y * w + x]; }
};

// Takes over a surface from IMG_Load (locked) and frees it.
bool load_picture(SDL_Surface *s, picture *p) {
    if (s == NULL)
        return false;
    p->w = s->w;
    p->h = s->h;
    p->px.resize((size_t)s->w * s->h);
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++) {
            rgb c;
            SDL_GetRGB(read_pixel(s, x, y), s->format, &c.r, &c.g, &c.b);
            p->px[(size_t)y * s->w + x] = c;
        }
    SDL_FreeSurface(s);
    return true;
}

// Pixels of the box (x0, y0, n*ref.w, n*ref.h) of a shot that are not ref's pixel (x/n, y/n).
long replication_misses(const picture &shot, const picture &ref, int n, int x0 = 0, int y0 = 0) {
    if (x0 + ref.w * n > shot.w || y0 + ref.h * n > shot.h)
        return -1;
    long misses = 0;
    for (int y = 0; y < ref.h * n; y++)
        for (int x = 0; x < ref.w * n; x++)
            misses += !(shot.at(x0 + x, y0 + y) == ref.at(x / n, y / n));
    return misses;
}

// Every n-th pixel from (x0, y0): the one-to-one picture inside a scaled one.
picture shrink(const picture &shot, int n, int x0 = 0, int y0 = 0) {
    picture p;
    p.w = 320;
    p.h = 240;
    p.px.resize(320 * 240);
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++)
            p.px[(size_t)y * 320 + x] = shot.at(x0 + x * n, y0 + y * n);
    return p;
}

bool is_white(rgb c) {
    return c.r >= 248 && c.g >= 248 && c.b >= 248;
}
bool is_black(rgb c) {
    return c.r <= 8 && c.g <= 8 && c.b <= 8;
}

int count(const picture &p, int x0, int y0, int w, int h, bool (*test)(rgb)) {
    int n = 0;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++)
            n += test(p.at(x, y));
    return n;
}

bool shows_title_page(const picture &p) {
    return p.w == 320 && count(p, 0, 0, 4, 240, is_white) == 4 * 240 &&
           count(p, 316, 0, 4, 240, is_white) == 4 * 240;
}

// Level 1's playfield: black down the left edge below the score line, text in the top rows.
bool shows_playfield(const picture &p) {
    return p.w == 320 && count(p, 0, 20, 4, 120, is_black) == 4 * 120 &&
           count(p, 0, 0, 160, 10, is_white) > 20;
}

// Where the cannon picture's left edge matches the picture best, in the lower half.
int cannon_column(const picture &shot) {
    static picture cannon;
    static std::vector<bool> solid;
    if (cannon.w == 0) {
        SDL_Surface *s = IMG_Load("data/images/cannon.png");
        if (s == NULL)
            return -1;
        SDL_LockSurface(s);
        cannon.w = s->w;
        cannon.h = s->h;
        for (int y = 0; y < s->h; y++)
            for (int x = 0; x < s->w; x++) {
                rgb c;
                Uint8 a;
                SDL_GetRGBA(read_pixel(s, x, y), s->format, &c.r, &c.g, &c.b, &a);
                cannon.px.push_back(c);
                solid.push_back(a >= 200);
            }
        SDL_FreeSurface(s);
    }
    long best = -1;
    int best_x = -1;
    for (int y = shot.h / 2; y + cannon.h <= shot.h; y++)
        for (int x = 0; x + cannon.w <= shot.w; x++) {
            long diff = 0;
            for (int j = 0; j < cannon.h && (best < 0 || diff < best); j++)
                for (int i = 0; i < cannon.w; i++) {
                    if (!solid[(size_t)j * cannon.w + i])
                        continue;
                    rgb c = cannon.at(i, j), q = shot.at(x + i, y + j);
                    diff += abs(c.r - q.r) + abs(c.g - q.g) + abs(c.b - q.b);
                }
            if (best < 0 || diff < best) {
                best = diff;
                best_x = x;
            }
        }
    return best_x;
}

int cannon_width(void) {
    SDL_Surface *s = IMG_Load("data/images/cannon.png");
    int w = s != NULL ? s->w : 0;
    if (s != NULL)
        SDL_FreeSurface(s);
    return w;
}

// One record of the Linux joystick driver's interface, as SDL reads it from /dev/input/js*.
struct js_record {
    uint32_t time;
    int16_t value;
    uint8_t type; // 1 button, 2 axis
    uint8_t number;
};

class DesktopWindow : public ::testing::Test {
  protected:
    std::string dir, window;
    xserver xs;
    pid_t game = -1;

    void SetUp() override {
        if (!on_path("Xvfb") || !on_path("xdotool") || !on_path("import") || !on_path("xwininfo") ||
            !on_path("xprop"))
            GTEST_SKIP() << "needs Xvfb, xdotool, ImageMagick's import, xwininfo and xprop";
        char tmp[] = "/tmp/fulcrum-desktop-XXXXXX";
        ASSERT_NE(mkdtemp(tmp), nullptr);
        dir = tmp;
        xs.dir = dir;
        mkdir((dir + "/home").c_str(), 0755);
    }

    void TearDown() override {
        stop_process(&game);
        stop_xvfb(&xs);
        if (!dir.empty() && !HasFailure()) {
            std::string rm = "rm -rf '" + dir + "'";
            if (system(rm.c_str()) != 0)
                fprintf(stderr, "could not remove %s\n", dir.c_str());
        }
    }

    // An X server of the given size on a display number it picks itself.
    void start_x(int w, int h) {
        stop_process(&game);
        ASSERT_TRUE(start_xvfb(&xs, w, h)) << "Xvfb did not start; see " << dir << "/xvfb.log";
    }

    // Runs an X client on our display; everything it printed.
    std::string x(const std::string &command) { return x_client(xs, command); }

    // Starts a program with options and waits for its window.
    void start_game(const std::string &program, const std::vector<std::string> &options,
                    const std::vector<std::string> &env = {}) {
        stop_process(&game);
        std::vector<std::string> args = {FF_BINARY_DIR "/fulcrumfrenzy-" + program};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<std::string> environment = {"DISPLAY=" + xs.display, "HOME=" + dir + "/home",
                                                "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
        environment.insert(environment.end(), env.begin(), env.end());
        game = start_process(args, environment, FF_SOURCE_DIR, dir + "/game.log");
        ASSERT_GT(game, 0);
        window = x("xdotool search --sync --onlyvisible --name '^Fulcrum Frenzy$'");
        window = window.substr(0, window.find('\n'));
        ASSERT_FALSE(window.empty()) << "no window appeared; see " << dir << "/game.log";
    }

    void window_size(int *w, int *h) {
        std::string info = x("xwininfo -id " + window);
        *w = *h = -1;
        size_t at = info.find("Width:");
        if (at != std::string::npos)
            *w = atoi(info.c_str() + at + 6);
        at = info.find("Height:");
        if (at != std::string::npos)
            *h = atoi(info.c_str() + at + 7);
    }

    bool has_icon(void) {
        return x("xprop -id " + window + " WM_HINTS").find("to use for icon") != std::string::npos;
    }

    bool screenshot(picture *p, bool whole_screen = false) {
        return load_picture(x_screenshot(&xs, whole_screen ? std::string("root") : window), p);
    }

    // Screenshots until one passes the test, for up to ms.
    bool wait_for(picture *p, const std::function<bool(const picture &)> &test, int ms,
                  bool whole_screen = false) {
        for (int waited = 0; waited < ms; waited += 100) {
            if (screenshot(p, whole_screen) && test(*p))
                return true;
            sleep_ms(100);
        }
        return false;
    }

    // The title page at one to one, from the program with no option.
    void title_reference(picture *ref) {
        start_game("handheld", {});
        ASSERT_TRUE(wait_for(ref, shows_title_page, 3000)) << "no title page at 320x240";
        stop_process(&game);
    }
};

TEST_F(DesktopWindow, WithNoOptionEachProgramOpensA320x240WindowWithNoIcon) {
    ASSERT_NO_FATAL_FAILURE(start_x(1280, 1024));
    for (const char *program : {"handheld", "ezx"}) {
        SCOPED_TRACE(program);
        ASSERT_NO_FATAL_FAILURE(start_game(program, {}));
        int w, h;
        window_size(&w, &h);
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 240);
        EXPECT_FALSE(has_icon()) << "the icon is a desktop addition, set only with an option";
        picture p;
        EXPECT_TRUE(wait_for(&p, shows_title_page, 3000));
        stop_process(&game);
    }
}

TEST_F(DesktopWindow, AScaledWindowIsTheOneToOnePictureWithEveryPixelReplicated) {
    ASSERT_NO_FATAL_FAILURE(start_x(1280, 1024));
    picture ref;
    ASSERT_NO_FATAL_FAILURE(title_reference(&ref));
    struct {
        const char *program;
        std::vector<std::string> options;
        int n;
    } cases[] = {
        {"handheld", {"--scale", "2"}, 2},
        {"ezx", {"--scale=3"}, 3},
        {"handheld", {"--scale", "3", "--gamepad"}, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.options[0]);
        ASSERT_NO_FATAL_FAILURE(start_game(c.program, c.options));
        int w, h;
        window_size(&w, &h);
        EXPECT_EQ(w, 320 * c.n);
        EXPECT_EQ(h, 240 * c.n);
        EXPECT_TRUE(has_icon()) << "the game's icon on the window";
        picture shot;
        int n = c.n;
        bool same = wait_for(
            &shot, [&](const picture &p) { return replication_misses(p, ref, n) == 0; }, 3000);
        EXPECT_TRUE(same) << replication_misses(shot, ref, n) << " pixels differ from the "
                          << "title page replicated " << n << " times (" << shot.w << "x" << shot.h
                          << ")";
        stop_process(&game);
    }
}

TEST_F(DesktopWindow, ThePointerSteersTheCannonInAScaledWindow) {
    ASSERT_NO_FATAL_FAILURE(start_x(1280, 1024));
    ASSERT_NO_FATAL_FAILURE(start_game("handheld", {"--scale", "3"}));
    picture shot;
    ASSERT_TRUE(wait_for(
        &shot, [](const picture &p) { return shows_title_page(shrink(p, 3)); }, 3000));
    x("xdotool mousemove --window " + window + " 480 360 click 1");
    ASSERT_TRUE(wait_for(
        &shot, [](const picture &p) { return p.w == 960 && shows_playfield(shrink(p, 3)); }, 3000))
        << "a click did not start a game";
    int half = cannon_width() / 2;
    // The cannon comes to rest centred under the pointer's column of the game's screen.
    for (int column : {70, 250, 160}) {
        SCOPED_TRACE("column " + std::to_string(column));
        x("xdotool mousemove --window " + window + " " + std::to_string(column * 3 + 1) + " " +
          std::to_string(200 * 3 + 1));
        int at = -1;
        for (int waited = 0; waited < 3000 && abs(at - (column - half)) > 1; waited += 100) {
            sleep_ms(100);
            if (screenshot(&shot) && shot.w == 960)
                at = cannon_column(shrink(shot, 3));
        }
        EXPECT_NEAR(at, column - half, 1) << "the cannon's left edge";
    }
}

TEST_F(DesktopWindow, AutoScaleIsTheLargestThatFitsTheDesktopLessItsPanels) {
    struct {
        int screen_w, screen_h, n;
    } cases[] = {{1280, 1024, 4}, {800, 600, 2}, {1280, 800, 3}, {640, 480, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.screen_w) + "x" + std::to_string(c.screen_h));
        ASSERT_NO_FATAL_FAILURE(start_x(c.screen_w, c.screen_h));
        ASSERT_NO_FATAL_FAILURE(start_game("handheld", {"--scale", "auto"}));
        int w, h;
        window_size(&w, &h);
        EXPECT_EQ(w, 320 * c.n);
        EXPECT_EQ(h, 240 * c.n);
        picture shot;
        int n = c.n;
        EXPECT_TRUE(wait_for(
            &shot, [n](const picture &p) { return shows_title_page(shrink(p, n)); }, 3000));
    }
}

TEST_F(DesktopWindow, FullScreenShowsTheLargestWholeMultipleCentredOnBlack) {
    ASSERT_NO_FATAL_FAILURE(start_x(1000, 700));
    picture ref;
    ASSERT_NO_FATAL_FAILURE(title_reference(&ref));
    // 2 fits 1000x700 (3 would need 960x720): a 640x480 picture at (180, 110).
    for (const char *scale : {"auto", "5"}) {
        SCOPED_TRACE(std::string("--scale ") + scale);
        ASSERT_NO_FATAL_FAILURE(start_game("handheld", {"--fullscreen", "--scale", scale}));
        picture shot;
        bool centred = wait_for(
            &shot,
            [&](const picture &p) {
                return p.w == 1000 && p.h == 700 && replication_misses(p, ref, 2, 180, 110) == 0;
            },
            3000, true);
        EXPECT_TRUE(centred) << "the screen shows " << shot.w << "x" << shot.h << ", "
                             << replication_misses(shot, ref, 2, 180, 110)
                             << " pixels of the picture differ";
        if (shot.w == 1000 && shot.h == 700) {
            int border =
                count(shot, 0, 0, 1000, 110, is_black) + count(shot, 0, 590, 1000, 110, is_black) +
                count(shot, 0, 110, 180, 480, is_black) + count(shot, 820, 110, 180, 480, is_black);
            EXPECT_EQ(border, 1000 * 700 - 640 * 480) << "black all around the picture";
        }
    }
}

// With the scaling options, F11 and Alt+Return switch between the window and full screen at
// any time, the picture scaled as --scale and --fullscreen would open it; Alt+Return starts
// no game. Without them both keys are what they always were.
TEST_F(DesktopWindow, F11AndAltReturnSwitchBetweenWindowAndFullScreen) {
    ASSERT_NO_FATAL_FAILURE(start_x(1000, 700));
    picture ref;
    ASSERT_NO_FATAL_FAILURE(title_reference(&ref));
    auto full_2x = [&](const picture &p) {
        return p.w == 1000 && p.h == 700 && replication_misses(p, ref, 2, 180, 110) == 0 &&
               count(p, 0, 0, 1000, 110, is_black) + count(p, 0, 590, 1000, 110, is_black) +
                       count(p, 0, 110, 180, 480, is_black) +
                       count(p, 820, 110, 180, 480, is_black) ==
                   1000 * 700 - 640 * 480;
    };
    auto window_2x = [&](const picture &p) {
        return p.w == 640 && p.h == 480 && replication_misses(p, ref, 2) == 0;
    };
    // A desktop of 1000x700 less its panels takes a window of scale 2.
    ASSERT_NO_FATAL_FAILURE(start_game("handheld", {"--scale", "auto"}));
    picture shot;
    ASSERT_TRUE(wait_for(&shot, window_2x, 3000));
    const char *keys[] = {"F11", "alt+Return", "alt+Return", "F11"};
    bool full = false;
    for (const char *key : keys) {
        SCOPED_TRACE(key);
        x("xdotool key --window " + window + " " + key);
        full = !full;
        if (full) {
            EXPECT_TRUE(wait_for(&shot, full_2x, 3000, true))
                << "the screen shows " << shot.w << "x" << shot.h;
        } else {
            window = x("xdotool search --sync --onlyvisible --name '^Fulcrum Frenzy$'");
            window = window.substr(0, window.find('\n'));
            EXPECT_TRUE(wait_for(&shot, window_2x, 3000))
                << "the window shows " << shot.w << "x" << shot.h << ", not the title page";
            int w, h;
            window_size(&w, &h);
            EXPECT_EQ(w, 640);
            EXPECT_EQ(h, 480);
        }
    }
    // In a game, the playfield goes on in full screen.
    x("xdotool key --window " + window + " Return");
    EXPECT_TRUE(wait_for(
        &shot, [](const picture &p) { return p.w == 640 && shows_playfield(shrink(p, 2)); }, 3000));
    x("xdotool key --window " + window + " F11");
    EXPECT_TRUE(wait_for(
        &shot,
        [](const picture &p) {
            return p.w == 1000 && p.h == 700 && shows_playfield(shrink(p, 2, 180, 110));
        },
        3000, true));

    // --fullscreen --scale 5: the largest that fits in full screen, scale 5 in a window (one
    // larger than this desktop, as --scale 5 alone opens it).
    ASSERT_NO_FATAL_FAILURE(start_game("handheld", {"--fullscreen", "--scale", "5"}));
    ASSERT_TRUE(wait_for(&shot, full_2x, 3000, true));
    x("xdotool key --window " + window + " F11");
    window = x("xdotool search --sync --onlyvisible --name '^Fulcrum Frenzy$'");
    window = window.substr(0, window.find('\n'));
    int w = 0, h = 0;
    for (int waited = 0; waited < 3000 && w != 1600; waited += 100) {
        sleep_ms(100);
        window_size(&w, &h);
    }
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 1200);

    // No scaling option: F11 changes nothing and Alt+Return starts a game as Return does.
    ASSERT_NO_FATAL_FAILURE(start_game("handheld", {}));
    ASSERT_TRUE(wait_for(&shot, shows_title_page, 3000));
    x("xdotool key --window " + window + " F11");
    sleep_ms(500);
    window_size(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    x("xdotool key --window " + window + " alt+Return");
    EXPECT_TRUE(wait_for(
        &shot, [](const picture &p) { return p.w == 320 && shows_playfield(p); }, 3000));
}

class DesktopGamepad : public DesktopWindow {
  protected:
    std::string device;
    int device_fd = -1;

    // An empty file that SDL's Linux joystick driver reads as a joystick with two axes and
    // two buttons, axes 2 and 3 making a hat (SDL_LINUX_JOYSTICK); records appended later
    // reach the program as the driver's events.
    std::vector<std::string> joystick_env(void) {
        device = dir + "/js0";
        device_fd = open(device.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        EXPECT_GE(device_fd, 0);
        return {"SDL_JOYSTICK_DEVICE=" + device, "SDL_LINUX_JOYSTICK='" + device + "' 2 1 0"};
    }
    void send(uint8_t type, uint8_t number, int16_t value) {
        js_record r = {0, value, type, number};
        ASSERT_EQ(write(device_fd, &r, sizeof r), (ssize_t)sizeof r);
    }
    void press(int button) {
        send(1, (uint8_t)button, 1);
        sleep_ms(50);
        send(1, (uint8_t)button, 0);
    }
    void hold_axis(int axis, int value, int ms) {
        send(2, (uint8_t)axis, (int16_t)value);
        sleep_ms(ms);
        send(2, (uint8_t)axis, 0);
        sleep_ms(300);
    }
    void TearDown() override {
        if (device_fd >= 0)
            close(device_fd);
        DesktopWindow::TearDown();
    }
};

TEST_F(DesktopGamepad, AJoystickPlaysOnlyWithTheOption) {
    ASSERT_NO_FATAL_FAILURE(start_x(640, 480));
    std::vector<std::string> env = joystick_env();

    ASSERT_NO_FATAL_FAILURE(start_game("handheld", {}, env));
    picture shot;
    ASSERT_TRUE(wait_for(&shot, shows_title_page, 3000));
    press(0);
    sleep_ms(600);
    ASSERT_TRUE(screenshot(&shot));
    EXPECT_TRUE(shows_title_page(shot)) << "without --gamepad a button must do nothing";
    stop_process(&game);

    ASSERT_EQ(ftruncate(device_fd, 0), 0); // the next program reads from the start
    ASSERT_NO_FATAL_FAILURE(start_game("handheld", {"--gamepad"}, env));
    ASSERT_TRUE(wait_for(&shot, shows_title_page, 3000));
    press(0);
    ASSERT_TRUE(wait_for(&shot, shows_playfield, 3000)) << "button A did not start a game";
    int resting = cannon_column(shot);
    EXPECT_NEAR(resting, 160 - cannon_width() / 2, 1);

    hold_axis(2, -32767, 400); // the hat to the left
    ASSERT_TRUE(screenshot(&shot));
    int moved = cannon_column(shot);
    EXPECT_LT(moved, resting - 40) << "the hat did not move the cannon left";

    hold_axis(0, 32767, 300); // the stick to the right
    ASSERT_TRUE(screenshot(&shot));
    EXPECT_GT(cannon_column(shot), moved + 40) << "the stick did not move the cannon right";
    EXPECT_TRUE(shows_playfield(shot));
    printf("cannon's left edge: %d at rest, %d after the hat, %d after the stick\n", resting, moved,
           cannon_column(shot));
}

TEST_F(DesktopGamepad, WithTheOptionAndNoJoystickTheKeysPlayAsBefore) {
    ASSERT_NO_FATAL_FAILURE(start_x(640, 480));
    // No device named, and none under /dev/input/ on a test machine worth the name; where one
    // is plugged in, the keys must still play.
    ASSERT_NO_FATAL_FAILURE(start_game("ezx", {"--gamepad"}));
    picture shot;
    ASSERT_TRUE(wait_for(&shot, shows_title_page, 3000));
    x("xdotool mousemove --window " + window + " 160 20");
    x("xdotool key space");
    ASSERT_TRUE(wait_for(&shot, shows_playfield, 3000)) << "Space did not start a game";
    int resting = cannon_column(shot);
    x("xdotool keydown Left");
    sleep_ms(400);
    x("xdotool keyup Left");
    sleep_ms(300);
    ASSERT_TRUE(screenshot(&shot));
    EXPECT_LT(cannon_column(shot), resting - 40) << "Left did not move the cannon";
    x("xdotool key Escape");
    ASSERT_TRUE(wait_for(&shot, shows_title_page, 3000));
    x("xdotool key Escape");
    int status = wait_for_exit(game, 5000);
    ASSERT_NE(status, -1) << "Escape on the title page did not end the program";
    game = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

} // namespace
