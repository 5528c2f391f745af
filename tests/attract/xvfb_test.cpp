// The real handheld program in a real X window (Xvfb), driven by XTEST events from xdotool and
// watched through screenshots of its window.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "pixels.h"
#include "xwindow.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

SDL_Color rgba(SDL_Surface *s, int x, int y, Uint8 *alpha = NULL) {
    SDL_Color c;
    Uint8 a;
    SDL_GetRGBA(read_pixel(s, x, y), s->format, &c.r, &c.g, &c.b, &a);
    if (alpha != NULL)
        *alpha = a;
    return c;
}

bool is_white(SDL_Color c) {
    return c.r >= 248 && c.g >= 248 && c.b >= 248;
}
bool is_black(SDL_Color c) {
    return c.r <= 8 && c.g <= 8 && c.b <= 8;
}

// Counts the pixels of a box that pass a test.
int count(SDL_Surface *s, int x0, int y0, int w, int h, bool (*test)(SDL_Color)) {
    int n = 0;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++)
            n += test(rgba(s, x, y));
    return n;
}

// The title page: white down both edges, beside the centred picture and credit lines.
bool shows_title_page(SDL_Surface *s) {
    return count(s, 0, 0, 4, s->h, is_white) == 4 * s->h &&
           count(s, s->w - 4, 0, 4, s->h, is_white) == 4 * s->h;
}

// The playfield of level 1: black at the left edge under the score line, whose text sits in
// the top rows that no attract page uses.
bool shows_playfield(SDL_Surface *s, int letter_h) {
    return count(s, 0, 2 * letter_h, 4, s->h / 2, is_black) == 4 * (s->h / 2) &&
           count(s, 0, 0, s->w / 2, letter_h, is_white) > 20;
}

// The column of the cannon picture's left edge where it matches the screenshot best.
int cannon_column(SDL_Surface *shot, SDL_Surface *cannon) {
    long best = -1;
    int best_x = -1;
    for (int y = shot->h / 2; y + cannon->h <= shot->h; y++) {
        for (int x = 0; x + cannon->w <= shot->w; x++) {
            long diff = 0;
            for (int j = 0; j < cannon->h && (best < 0 || diff < best); j++) {
                for (int i = 0; i < cannon->w; i++) {
                    Uint8 a;
                    SDL_Color c = rgba(cannon, i, j, &a);
                    if (a < 200)
                        continue;
                    SDL_Color p = rgba(shot, x + i, y + j);
                    diff += abs(c.r - p.r) + abs(c.g - p.g) + abs(c.b - p.b);
                }
            }
            if (best < 0 || diff < best) {
                best = diff;
                best_x = x;
            }
        }
    }
    return best_x;
}

class RealWindow : public ::testing::Test {
  protected:
    std::string dir;
    xserver xs;
    pid_t game = -1;
    std::string window;

    void SetUp() override {
        if (!on_path("Xvfb") || !on_path("xdotool") || !on_path("import"))
            GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick's import on the PATH";
        char tmp[] = "/tmp/fulcrum-xvfb-XXXXXX";
        ASSERT_NE(mkdtemp(tmp), nullptr);
        dir = tmp;
        xs.dir = dir;
        ASSERT_TRUE(start_xvfb(&xs, 400, 300))
            << "no Xvfb display could be started; see " << dir << "/xvfb.log";
    }

    void TearDown() override {
        if (game > 0 && wait_for_exit(game, 0) == -1) {
            kill(game, SIGKILL);
            wait_for_exit(game, 2000);
        }
        stop_xvfb(&xs);
        if (!dir.empty() && !HasFailure()) {
            std::string rm = "rm -rf '" + dir + "'";
            if (system(rm.c_str()) != 0)
                fprintf(stderr, "could not remove %s\n", dir.c_str());
        }
    }

    // Runs an X client on our display; its first line of output.
    std::string x_command(const std::string &command) {
        std::string out = x_client(xs, command);
        return out.substr(0, out.find('\n'));
    }

    SDL_Surface *screenshot(void) { return x_screenshot(&xs, window); }

    // Takes screenshots until one passes the test, for up to ms; that one, or null.
    SDL_Surface *wait_for(const std::function<bool(SDL_Surface *)> &test, int ms) {
        for (int waited = 0; waited < ms; waited += 100) {
            SDL_Surface *s = screenshot();
            if (s != NULL && s->w == 320 && s->h == 240 && test(s))
                return s;
            if (s != NULL)
                SDL_FreeSurface(s);
            sleep_ms(100);
        }
        return NULL;
    }
};

TEST_F(RealWindow, KeysStartMoveFireLeaveAndQuit) {
    SDL_Surface *letters = IMG_Load("data/images/letters.png");
    SDL_Surface *cannon = IMG_Load("data/images/cannon.png");
    ASSERT_NE(letters, nullptr);
    ASSERT_NE(cannon, nullptr);
    SDL_LockSurface(cannon);
    int letter_h = letters->h;
    SDL_FreeSurface(letters);

    // A hall of fame of its own, which the program must read at start and write back at exit.
    std::string home = dir + "/home";
    mkdir(home.c_str(), 0755);
    std::string table = read_file(FF_SOURCE_DIR "/tests/attract/fixtures/odd-rows.rc");
    ASSERT_FALSE(table.empty());
    std::ofstream(home + "/.fulcrumfrenzyrc", std::ios::binary) << table;

    game = start_process(
        {FF_BINARY_DIR "/fulcrumfrenzy-handheld"},
        {"DISPLAY=" + xs.display, "HOME=" + home, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"},
        FF_SOURCE_DIR, dir + "/game.log");
    ASSERT_GT(game, 0);
    window = x_command("xdotool search --sync --onlyvisible --name '^Fulcrum Frenzy$'");
    ASSERT_FALSE(window.empty()) << "no window appeared; see " << dir << "/game.log";
    // XTEST keys go to the window under the pointer.
    x_command("xdotool mousemove --window " + window + " 160 120");

    SDL_Surface *shot = wait_for(shows_title_page, 3000);
    ASSERT_NE(shot, nullptr) << "the title page did not show";
    SDL_FreeSurface(shot);

    x_command("xdotool key space");
    auto playfield = [letter_h](SDL_Surface *s) { return shows_playfield(s, letter_h); };
    shot = wait_for(playfield, 3000);
    ASSERT_NE(shot, nullptr) << "Space did not start a game";
    int resting = cannon_column(shot, cannon);
    SDL_FreeSurface(shot);
    EXPECT_NEAR(resting, 160 - cannon->w / 2, 1) << "a new game's cannon stands in the middle";

    x_command("xdotool keydown Left");
    sleep_ms(400);
    x_command("xdotool keyup Left");
    sleep_ms(300);
    shot = screenshot();
    ASSERT_NE(shot, nullptr);
    int moved = cannon_column(shot, cannon);
    SDL_FreeSurface(shot);
    EXPECT_LT(moved, resting - 40) << "Left did not move the cannon";
    printf("cannon's left edge: column %d at rest, %d after Left\n", resting, moved);

    x_command("xdotool keydown Right");
    sleep_ms(300);
    x_command("xdotool keyup Right");
    sleep_ms(300);
    shot = screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(cannon_column(shot, cannon), moved) << "Right did not move the cannon back";
    // Still in the game; on a slow machine the board may be tipping over by now.
    EXPECT_FALSE(shows_title_page(shot)) << "the game ended by itself";
    SDL_FreeSurface(shot);

    x_command("xdotool key Return");
    sleep_ms(100);
    x_command("xdotool key Escape");
    shot = wait_for(shows_title_page, 3000);
    ASSERT_NE(shot, nullptr) << "Escape did not lead back to the title page";
    SDL_FreeSurface(shot);

    x_command("xdotool key Escape");
    int status = wait_for_exit(game, 5000);
    ASSERT_NE(status, -1) << "Escape on the title page did not end the program";
    game = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(read_file(home + "/.fulcrumfrenzyrc"), table);
    SDL_FreeSurface(cannon);
}

} // namespace
