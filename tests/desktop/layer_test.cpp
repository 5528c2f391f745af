// The display and event layer, headless: the game's real start-up through
// it, with and without the options. What reaches the window of a scaled screen (only the
// rectangles handed over, or all of it on a flip), the pointer scaled back, joystick events
// from SDL's own Linux driver turned into keys, and a second start-up in the same process
// finding nothing left of the first.
#include "display.h"
#include "events.h"
#include "fulcrum.h"
#include "pixels.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

// What reaches SDL's own SDL_UpdateRects and SDL_Flip: this program defines both in front of
// SDL's, counts the calls and hands them on unchanged (SDL's dummy driver shows no difference
// between the two).
static int flips_reaching_sdl, updates_reaching_sdl;
static std::vector<SDL_Rect> rects_reaching_sdl;

extern "C" void SDL_UpdateRects(SDL_Surface *s, int n, SDL_Rect *r) {
    typedef void (*update_fn)(SDL_Surface *, int, SDL_Rect *);
    static update_fn real = (update_fn)dlsym(RTLD_NEXT, "SDL_UpdateRects");
    updates_reaching_sdl++;
    rects_reaching_sdl.assign(r, r + n);
    real(s, n, r);
}

extern "C" int SDL_Flip(SDL_Surface *s) {
    typedef int (*flip_fn)(SDL_Surface *);
    static flip_fn real = (flip_fn)dlsym(RTLD_NEXT, "SDL_Flip");
    flips_reaching_sdl++;
    return real(s);
}

namespace {

struct options {
    int scale;
    Uint8 fullscreen, gamepad;
};

void start(options o) {
    scale_wanted = o.scale;
    fullscreen_wanted = o.fullscreen;
    gamepad_wanted = o.gamepad;
    ASSERT_EQ(setup(), 1) << SDL_GetError();
}

// Every pixel of the game's screen its own colour, none of them black.
Uint32 pattern(int x, int y) {
    return (Uint32)((x * 7 + y * 131) % 65535 + 1);
}
void paint_pattern(void) {
    for (int y = 0; y < HEIGHT; y++)
        for (int x = 0; x < WIDTH; x++)
            write_pixel(screen, x, y, pattern(x, y));
}

// Window pixels that are not what they should be: the screen's pixel where inside(x, y) of
// the screen holds, black elsewhere.
template <typename F> int window_misses(int n, F inside) {
    SDL_Surface *w = SDL_GetVideoSurface();
    int misses = 0;
    for (int y = 0; y < w->h; y++)
        for (int x = 0; x < w->w; x++) {
            Uint32 want = inside(x / n, y / n) ? pattern(x / n, y / n) : 0;
            misses += read_pixel(w, x, y) != want;
        }
    return misses;
}

void drain(void) {
    SDL_Event e;
    while (display_poll_event(&e)) {
    }
}

// The event that comes back from the layer for one pushed in; SDL_NOEVENT when none does.
SDL_Event through(SDL_Event in) {
    drain();
    EXPECT_EQ(SDL_PushEvent(&in), 0);
    SDL_Event out;
    out.type = SDL_NOEVENT;
    if (!display_poll_event(&out))
        out.type = SDL_NOEVENT;
    return out;
}

class Layer : public ::testing::Test {
  protected:
    void TearDown() override {
        finish();
        scale_wanted = 1;
        fullscreen_wanted = gamepad_wanted = hide_cursor = 0;
    }
};

TEST_F(Layer, WithNoOptionTheGameDrawsOnTheDisplayAndEventsPassUnchanged) {
    start({1, 0, 0});
    EXPECT_EQ(screen, SDL_GetVideoSurface());
    EXPECT_EQ(screen->w, WIDTH);
    EXPECT_EQ(screen->h, HEIGHT);
    EXPECT_EQ(screen->format->BitsPerPixel, 16);
    // The start-up's audio device, opened by the real sound module: 44100 Hz, 16-bit stereo.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), (Uint32)SDL_INIT_AUDIO);
    EXPECT_GE(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 44100);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "no joystick code without the option";
    // An update hands SDL the game's own rectangles, with no flip.
    int flips = flips_reaching_sdl, updates = updates_reaching_sdl;
    SDL_Rect handed[2] = {make_rect(10, 20, 5, 4), make_rect(300, 230, 20, 10)};
    display_update(screen, 2, handed);
    EXPECT_EQ(flips_reaching_sdl, flips);
    EXPECT_EQ(updates_reaching_sdl, updates + 1);
    ASSERT_EQ(rects_reaching_sdl.size(), 2u);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(rects_reaching_sdl[i].x, handed[i].x) << i;
        EXPECT_EQ(rects_reaching_sdl[i].y, handed[i].y) << i;
        EXPECT_EQ(rects_reaching_sdl[i].w, handed[i].w) << i;
        EXPECT_EQ(rects_reaching_sdl[i].h, handed[i].h) << i;
    }
    display_flip(screen);
    EXPECT_EQ(flips_reaching_sdl, flips + 1) << "a flip is SDL's flip";
    SDL_Event e = through(mouse_motion(301, 151));
    EXPECT_EQ(e.type, SDL_MOUSEMOTION);
    EXPECT_EQ(e.motion.x, 301);
    EXPECT_EQ(e.motion.y, 151);
    e = through(joy_button(0, true));
    EXPECT_EQ(e.type, SDL_JOYBUTTONDOWN) << "not turned into a key without the option";
}

// SDL draws its own arrow on a framebuffer: it goes only when asked, in a plain or scaled window.
TEST_F(Layer, ThePointerIsHiddenOnlyWhenAskedFor) {
    start({1, 0, 0});
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    finish();
    const int scales[] = {1, 2};
    for (int n : scales) {
        hide_cursor = 1;
        start({n, 0, 0});
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "scale " << n;
        hide_cursor = 0;
        SDL_ShowCursor(SDL_ENABLE); // SDL keeps the state across SDL_Quit
        finish();
    }
    start({1, 0, 0});
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// SDL's headless driver knows no desktop size: the auto scale is then 1, a plain window.
TEST_F(Layer, AutoScaleWithoutADesktopSizeOpensThePlainWindow) {
    start({SCALE_AUTO, 0, 0});
    EXPECT_EQ(screen, SDL_GetVideoSurface());
    EXPECT_EQ(screen->w, WIDTH);
    EXPECT_EQ(screen->h, HEIGHT);
}

TEST_F(Layer, AScaledWindowGetsOnlyTheHandedRectanglesAndAFlipGetsAll) {
    start({3, 0, 0});
    SDL_Surface *window = SDL_GetVideoSurface();
    ASSERT_NE(screen, window);
    EXPECT_EQ(screen->w, WIDTH);
    EXPECT_EQ(screen->h, HEIGHT);
    EXPECT_EQ(window->w, 3 * WIDTH);
    EXPECT_EQ(window->h, 3 * HEIGHT);
    EXPECT_EQ(screen->format->BitsPerPixel, window->format->BitsPerPixel);

    // The start-up flipped nothing yet: the window is black.
    EXPECT_EQ(window_misses(3, [](int, int) { return false; }), 0);
    paint_pattern();
    SDL_Rect handed[2] = {make_rect(10, 20, 5, 4), make_rect(300, 230, 20, 10)};
    display_update(screen, 2, handed);
    EXPECT_EQ(window_misses(3,
                            [](int x, int y) {
                                return (x >= 10 && x < 15 && y >= 20 && y < 24) ||
                                       (x >= 300 && y >= 230);
                            }),
              0);
    display_flip(screen);
    EXPECT_EQ(window_misses(3, [](int, int) { return true; }), 0);
}

TEST_F(Layer, ThePointerInAScaledWindowIsTheScreensColumnAndRow) {
    start({3, 0, 0});
    struct {
        int x, y, want_x, want_y;
    } cases[] = {
        {0, 0, 0, 0}, {2, 2, 0, 0}, {3, 5, 1, 1}, {301, 151, 100, 50}, {959, 719, 319, 239}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        SDL_Event e = through(mouse_motion(c.x, c.y));
        ASSERT_EQ(e.type, SDL_MOUSEMOTION);
        EXPECT_EQ(e.motion.x, c.want_x);
        EXPECT_EQ(e.motion.y, c.want_y);
        e = through(mouse_button_down(SDL_BUTTON_LEFT, c.x, c.y));
        ASSERT_EQ(e.type, SDL_MOUSEBUTTONDOWN);
        EXPECT_EQ(e.button.x, c.want_x);
        EXPECT_EQ(e.button.y, c.want_y);
    }
}

TEST_F(Layer, WithoutAScalingOptionF11AndAltReturnPassUnchanged) {
    start({1, 0, 0});
    SDL_Event e = through(key_down(SDLK_F11));
    EXPECT_EQ(e.type, SDL_KEYDOWN);
    EXPECT_EQ(e.key.keysym.sym, SDLK_F11);
    e = through(key_down(SDLK_RETURN, KMOD_LALT));
    EXPECT_EQ(e.key.keysym.sym, SDLK_RETURN) << "Alt+Return is Return, as it always was";
    EXPECT_EQ(screen, SDL_GetVideoSurface());
    EXPECT_EQ(fullscreen, 0);
}

// The switch keeps the game's screen and what it holds, shown on the new window at the scale
// the options give (the headless driver knows no desktop: full screen at --scale N is N
// times the screen).
TEST_F(Layer, TheSwitchKeepsTheGamesScreenAndShowsItAtTheOptionsScale) {
    const struct {
        options o;
        int n; // window pixels to a screen pixel, both ways
    } cases[] = {{{2, 0, 0}, 2}, {{3, 1, 0}, 3}, {{1, 1, 0}, 1}, {{SCALE_AUTO, 0, 0}, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.o.scale) + (c.o.fullscreen ? " full" : ""));
        start(c.o);
        paint_pattern();
        display_flip(screen);
        Uint8 full = fullscreen;
        const SDL_Event keys[] = {key_down(SDLK_F11), key_down(SDLK_RETURN, KMOD_RALT),
                                  key_down(SDLK_RETURN, KMOD_LALT)};
        SDL_Surface *kept = c.n > 1 ? screen : nullptr; // a scaled screen is kept from the start
        for (const SDL_Event &k : keys) {
            SDL_Event e = through(k);
            EXPECT_EQ(e.type, SDL_KEYDOWN);
            EXPECT_EQ(e.key.keysym.sym, SDLK_F11) << "no page acts on it";
            full = !full;
            EXPECT_EQ(fullscreen, full);
            SDL_Surface *w = SDL_GetVideoSurface();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ((w->flags & SDL_FULLSCREEN) != 0, full != 0);
            EXPECT_NE(screen, w) << "the game draws on a screen of its own";
            if (kept != nullptr) {
                EXPECT_EQ(screen, kept) << "the same screen from one switch to the next";
            }
            kept = screen;
            EXPECT_EQ(screen->w, WIDTH);
            EXPECT_EQ(screen->h, HEIGHT);
            EXPECT_EQ(w->w, WIDTH * c.n);
            EXPECT_EQ(window_misses(c.n, [](int, int) { return true; }), 0)
                << "the picture on the new window";
            // Updates go on reaching the new window.
            write_pixel(screen, 5, 5, 0);
            SDL_Rect r = make_rect(5, 5, 1, 1);
            display_update(screen, 1, &r);
            EXPECT_EQ(read_pixel(w, 5 * c.n, 5 * c.n), 0u);
            write_pixel(screen, 5, 5, pattern(5, 5));
            display_update(screen, 1, &r);
        }
        finish();
    }
}

// An empty file that SDL's Linux joystick driver takes for a joystick with two axes and two
// buttons, axes 2 and 3 making a hat.
class LayerWithJoystick : public Layer {
  protected:
    std::string device;
    void SetUp() override {
        device = std::string(getenv("HOME")) + "/js0";
        int fd = open(device.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
        setenv("SDL_JOYSTICK_DEVICE", device.c_str(), 1);
        setenv("SDL_LINUX_JOYSTICK", ("'" + device + "' 2 1 0").c_str(), 1);
    }
    void TearDown() override {
        Layer::TearDown();
        unsetenv("SDL_JOYSTICK_DEVICE");
        unsetenv("SDL_LINUX_JOYSTICK");
    }
};

TEST_F(LayerWithJoystick, WithTheOptionJoystickEventsComeOutAsKeys) {
    start({1, 0, 1});
    ASSERT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    ASSERT_GE(SDL_NumJoysticks(), 1);
    EXPECT_EQ(screen, SDL_GetVideoSurface()) << "a gamepad alone leaves the display as it is";
    SDL_Event e = through(joy_button(0, true));
    EXPECT_EQ(e.type, SDL_KEYDOWN);
    EXPECT_EQ(e.key.keysym.sym, SDLK_SPACE);
    e = through(joy_hat(0, SDL_HAT_LEFT));
    EXPECT_EQ(e.type, SDL_KEYDOWN);
    EXPECT_EQ(e.key.keysym.sym, SDLK_LEFT);
    // Left to right: a release and a press, one after the other.
    drain();
    SDL_Event in = joy_hat(0, SDL_HAT_RIGHT);
    ASSERT_EQ(SDL_PushEvent(&in), 0);
    std::vector<std::string> keys;
    while (display_poll_event(&e))
        keys.push_back(std::string(e.type == SDL_KEYDOWN ? "down " : "up ") +
                       std::to_string(e.key.keysym.sym));
    EXPECT_EQ(keys, (std::vector<std::string>{"up " + std::to_string(SDLK_LEFT),
                                              "down " + std::to_string(SDLK_RIGHT)}));
    e = through(joy_button(4, true));
    EXPECT_EQ(e.type, SDL_NOEVENT) << "a shoulder button is no key";
    e = through(mouse_motion(30, 40));
    EXPECT_EQ(e.type, SDL_MOUSEMOTION);
    EXPECT_EQ(e.motion.x, 30);
}

TEST_F(LayerWithJoystick, WithoutTheOptionTheJoystickIsNotOpened) {
    start({1, 0, 0});
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    SDL_Event e = through(joy_button(0, true));
    EXPECT_EQ(e.type, SDL_JOYBUTTONDOWN);
}

// The layer's window, screen and joystick go with SDL_Quit: a start-up after a scaled one
// with a gamepad is a plain one again.
TEST_F(LayerWithJoystick, ASecondStartUpFindsNothingLeftOfTheFirst) {
    start({3, 0, 1});
    ASSERT_NE(screen, SDL_GetVideoSurface());
    finish();
    start({1, 0, 0});
    EXPECT_EQ(screen, SDL_GetVideoSurface());
    SDL_Event e = through(mouse_motion(301, 151));
    EXPECT_EQ(e.motion.x, 301) << "the pointer is scaled back by the first start-up's factor";
    e = through(joy_button(0, true));
    EXPECT_EQ(e.type, SDL_JOYBUTTONDOWN) << "the first start-up's joystick still translates";
}

} // namespace
