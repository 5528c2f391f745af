// Scene drawing: what each drawer paints, what it records and what it takes from rand(),
// in the draw pass (visible 1) and in the erase pass (visible 0).
#include "render_support.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdlib.h>
#include <string.h>

namespace {

int W(int i) {
    return img_w(i);
}
int H(int i) {
    return img_h(i);
}

class DrawTest : public ::testing::Test {
  protected:
    SDL_Surface *want = nullptr;
    int row = 1; // background colour row used by the passes

    void SetUp() override {
        harness_start();
        harness_reset();
        clear_play_state();
        want = blank_like_screen(0, 0, 0);
    }
    void TearDown() override { SDL_FreeSurface(want); }

    // The draw pass starts on a fresh background; the expectation starts as a copy of it.
    void start_painting() {
        set_background(bkgd_colors[row][0], bkgd_colors[row][1], bkgd_colors[row][2]);
        copy_surface(screen, want);
        num_rects = 0;
    }
    // The erase pass starts on a colour that no background has, so every pixel it paints shows.
    void start_erasing() {
        set_background(bkgd_colors[row][0], bkgd_colors[row][1], bkgd_colors[row][2]);
        fill_rgb(screen, 255, 0, 255);
        fill_rgb(want, 255, 0, 255);
        num_rects = 0;
    }
    void want_erased(int x, int y, int w, int h) {
        fill_rect_rgb(want, rect(x, y, w, h), bkgd_colors[row][0], bkgd_colors[row][1],
                      bkgd_colors[row][2]);
    }
    void want_picture(int image, int x, int y) { blit_at(want, images[image], x, y); }
};

void append(std::vector<SDL_Rect> &list, const std::vector<SDL_Rect> &more) {
    list.insert(list.end(), more.begin(), more.end());
}

// How many rand() calls lie between srand(seed) and the value that came next.
::testing::AssertionResult next_rand_after(unsigned seed, int calls, int next) {
    srand(seed);
    for (int i = 0; i < calls; i++)
        rand();
    int expected = rand();
    if (expected == next)
        return ::testing::AssertionSuccess();
    for (int k = 0; k < 200; k++) {
        srand(seed);
        for (int i = 0; i < k; i++)
            rand();
        if (rand() == next)
            return ::testing::AssertionFailure()
                   << "took " << k << " numbers from rand(), expected " << calls;
    }
    return ::testing::AssertionFailure()
           << "took an unknown number from rand(), expected " << calls;
}

// The screen swapped for a surface of 8 bits a colour for the life of the object, so that a
// colour is read back exactly as the game asked for it, not rounded to the display's bits.
struct true_colour_screen {
    SDL_Surface *real;
    true_colour_screen() : real(screen) {
        screen =
            SDL_CreateRGBSurface(SDL_SWSURFACE, WIDTH, HEIGHT, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
    }
    ~true_colour_screen() {
        SDL_FreeSurface(screen);
        screen = real;
    }
    true_colour_screen(const true_colour_screen &) = delete;
    true_colour_screen &operator=(const true_colour_screen &) = delete;
};

std::string rgb_text(SDL_Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}
std::string rgb_text(Uint8 r, Uint8 g, Uint8 b) {
    SDL_Color c = {r, g, b, 0};
    return rgb_text(c);
}

// --- set_background ---------------------------------------------------------------------

struct background_case {
    int row;
    Uint8 r, g, b;
};

std::ostream &operator<<(std::ostream &os, const background_case &c) {
    return os << "row " << c.row;
}

class Background : public DrawTest, public ::testing::WithParamInterface<background_case> {};

// Both levels of a row paint its colour, and what play erases afterwards takes it too.
TEST_P(Background, BothLevelsOfTheRowShowItsColour) {
    const background_case &c = GetParam();
    const std::string want_rgb = rgb_text(c.r, c.g, c.b);
    true_colour_screen exact;
    for (int l = 2 * c.row + 1; l <= 2 * c.row + 2; l++) {
        SCOPED_TRACE("level " + std::to_string(l));
        fill_rgb(screen, 255, 0, 255);
        level = l;
        set_level_background();
        // The corners and the top middle: the fulcrum stands at the bottom centre only.
        const int points[][2] = {
            {0, 0}, {WIDTH - 1, 0}, {0, HEIGHT - 1}, {WIDTH - 1, HEIGHT - 1}, {160, 0}};
        for (const auto &p : points)
            EXPECT_EQ(rgb_text(pixel_rgb(screen, p[0], p[1])), want_rgb)
                << "at (" << p[0] << ", " << p[1] << ")";
        fill_rect_rgb(screen, rect(100, 100, 4, 4), 255, 0, 255);
        erase(rect(100, 100, 4, 4));
        EXPECT_EQ(rgb_text(pixel_rgb(screen, 101, 101)), want_rgb) << "erased";
    }
}

TEST_P(Background, PaintsTheColourAndTheFulcrumShowsItAndEmptiesTheList) {
    const background_case &c = GetParam();
    fill_rgb(want, c.r, c.g, c.b);
    // Fuse and box on the bottom edge, the box over the fuse, the axis piece on the box.
    want_picture(IMG_FUSE, 160 - W(IMG_FUSE) / 2, HEIGHT - H(IMG_FUSE));
    want_picture(IMG_TNT, 160 - W(IMG_TNT) / 2, HEIGHT - H(IMG_TNT));
    want_picture(IMG_AXIS, 160 - W(IMG_AXIS) / 2, HEIGHT - H(IMG_TNT) - H(IMG_AXIS));

    fill_rgb(screen, 255, 0, 255);
    add_rect(rect(0, 0, 10, 10));
    add_rect(rect(20, 0, 10, 10));
    int flips = harness_flips;
    set_background(c.r, c.g, c.b);
    EXPECT_EQ(num_rects, 0);
    EXPECT_EQ(harness_flips, flips + 1);
    EXPECT_TRUE(same_pixels(want, screen, "background-row-" + std::to_string(c.row)));

    // erase paints in the colour just set.
    fill_rgb(screen, 255, 0, 255);
    fill_rgb(want, 255, 0, 255);
    fill_rect_rgb(want, rect(30, 40, 50, 60), c.r, c.g, c.b);
    erase(rect(30, 40, 50, 60));
    EXPECT_TRUE(same_pixels(want, screen, "background-erase-row-" + std::to_string(c.row)));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Background,
    ::testing::Values(background_case{0, 0, 0, 0}, background_case{1, 0, 64, 64},
                      background_case{2, 0, 64, 128}, background_case{3, 89, 67, 67},
                      background_case{4, 90, 100, 90}, background_case{5, 142, 11, 11},
                      background_case{6, 85, 84, 6}, background_case{7, 34, 33, 134},
                      background_case{8, 84, 84, 21}, background_case{9, 126, 22, 27}));

// --- draw_board ---------------------------------------------------------------------------

struct board_case {
    int panel_w; // 0: the real panel picture
    int teeter;
};

std::ostream &operator<<(std::ostream &os, const board_case &c) {
    return os << "panel " << c.panel_w << ", teeter " << c.teeter;
}

class Board : public DrawTest, public ::testing::WithParamInterface<board_case> {};

TEST_P(Board, TilesFromColumnZeroFollowTheTiltInBothPasses) {
    const board_case &c = GetParam();
    std::unique_ptr<picture_swap> panel;
    if (c.panel_w)
        panel.reset(new picture_swap(IMG_PANEL, pattern_picture(c.panel_w, 8)));
    teeter = c.teeter;
    int w = W(IMG_PANEL), h = H(IMG_PANEL);
    int tiles = (WIDTH + w - 1) / w;
    std::string name = "board-" + std::to_string(c.panel_w) + "-" + std::to_string(c.teeter);

    start_painting();
    std::vector<SDL_Rect> want_rects;
    for (int k = 0; k < tiles; k++) {
        want_picture(IMG_PANEL, k * w, board_y(k * w));
        append(want_rects, on_screen(k * w, board_y(k * w), w, h));
    }
    draw_board(1);
    EXPECT_EQ(recorded(), want_rects);
    EXPECT_TRUE(same_pixels(want, screen, name + "-draw"));

    start_erasing();
    for (int k = 0; k < tiles; k++)
        want_erased(k * w, board_y(k * w), w, h);
    draw_board(0);
    EXPECT_EQ(recorded(), want_rects);
    EXPECT_TRUE(same_pixels(want, screen, name + "-erase"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Board,
                         ::testing::Values(board_case{0, 0}, board_case{0, 150},
                                           board_case{0, -150}, board_case{0, 1500},
                                           board_case{0, -1500}, board_case{0, 20000},
                                           board_case{0, -20000},
                                           // The last tile reaches past the right edge.
                                           board_case{7, 300}, board_case{2, -500},
                                           board_case{33, 0}));

// --- draw_monsters ------------------------------------------------------------------------

TEST_F(DrawTest, WeightsHangFallAndLandInIndexOrderAndDestroyedOnesAreLeftAlone) {
    teeter = 400;
    struct {
        int i;
        Uint8 alive, falling, landed;
        int x, y;
    } set[] = {
        {0, 1, 0, 0, 54, H(IMG_LETTERS)}, // hanging
        {1, 1, 1, 0, 78, 100},            // falling
        {2, 0, 1, 0, 102, 60},            // shot
        {3, 1, 0, 1, 126, 5},             // landed: drawn on the board, y ignored
        {4, 1, 0, 1, 300, 999},           // landed, over the right edge
        {5, 1, 1, 0, 150, 230},           // over the bottom edge
        {6, 1, 1, 0, 160, 60},            // 7 overlaps 6 and is drawn over it
        {7, 1, 1, 0, 170, 66},            //
        {8, 1, 1, 0, -10, 80},            // over the left edge
        {9, 0, 0, 1, 200, 30},            // destroyed after landing
        {17, 1, 1, 0, 20, -500},          // wholly above the screen
    };
    for (const auto &s : set)
        monsters[s.i] = monster_type{s.alive, s.falling, s.x, s.y, s.landed};

    int w = W(IMG_BADDIE1), h = H(IMG_BADDIE1);
    std::vector<SDL_Rect> want_rects;
    start_painting();
    for (const auto &s : set) {
        if (!s.alive)
            continue;
        int top = s.landed ? board_y(s.x) : s.y;
        want_picture(IMG_BADDIE1, s.x, top);
        append(want_rects, on_screen(s.x, top, w, h));
    }
    draw_monsters(1);
    EXPECT_EQ(recorded(), want_rects);
    EXPECT_TRUE(same_pixels(want, screen, "monsters-draw"));

    start_erasing();
    for (const auto &s : set) {
        if (s.alive)
            want_erased(s.x, s.landed ? board_y(s.x) : s.y, w, h);
    }
    draw_monsters(0);
    EXPECT_EQ(recorded(), want_rects);
    EXPECT_TRUE(same_pixels(want, screen, "monsters-erase"));
}

// --- draw_explosions ----------------------------------------------------------------------

class Explosions : public DrawTest {
  protected:
    struct slot {
        int i;
        int life, kind, x, y;
    };
    // Chips and sparks, some over an edge, some off the screen, and free slots that still hold
    // coordinates. Chip 8 lies over spark 2 and must be painted after it.
    std::vector<slot> layout = {
        {0, 20, EXPLOSION_MONSTER, 30, 40},   {1, 0, EXPLOSION_CANNON, 50, 50},
        {2, 90, EXPLOSION_CANNON, 60, 40},    {3, 5, EXPLOSION_MONSTER, -1, 100},
        {4, 90, EXPLOSION_CANNON, 318, 239},  {5, 5, EXPLOSION_MONSTER, 400, 10},
        {6, 90, EXPLOSION_CANNON, -5, -5},    {7, 1, EXPLOSION_MONSTER, 100, 100},
        {8, 9, EXPLOSION_MONSTER, 61, 41},    {10, 0, EXPLOSION_MONSTER, 120, 120},
        {63, 90, EXPLOSION_CANNON, 200, 150},
    };
    const std::vector<SDL_Rect> layout_rects = {
        rect(30, 40, 2, 2),   rect(60, 40, 3, 3), rect(0, 100, 1, 2),   rect(318, 239, 2, 1),
        rect(100, 100, 2, 2), rect(61, 41, 2, 2), rect(200, 150, 3, 3),
    };
    const int chips = 5, sparks = 4;

    void place(const std::vector<slot> &slots) {
        for (const slot &s : slots)
            explosion[s.i] = explosion_type{s.life, s.kind, s.x, s.y, 3, -2};
    }
};

// Where a weight picture made by pattern_picture shows the pixel (u, v), or (-1, -1).
void pattern_source(SDL_Color c, int *u, int *v) {
    if (c.r % 8 || c.g % 8 || c.b % 8) {
        *u = *v = -1;
        return;
    }
    *u = c.r / 8 + c.g / 8 * 32;
    *v = c.b / 8;
}

TEST_F(Explosions, DrawPassPaintsSparksInTheirRangesAndChipsCutFromTheWeight) {
    // A weight picture with no two pixels alike shows which piece each chip took.
    const int bw = 24, bh = 20;
    picture_swap baddie(IMG_BADDIE1, pattern_picture(bw, bh));
    true_colour_screen exact;
    place(layout);
    const int left = 77;
    player_exploding = left;
    const unsigned seed = 4242;

    set_background(bkgd_colors[row][0], bkgd_colors[row][1], bkgd_colors[row][2]);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface *)> before(
        SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE), SDL_FreeSurface);
    num_rects = 0;
    srand(seed);
    draw_explosions(1);
    int next = rand();
    EXPECT_TRUE(next_rand_after(seed, 2 * chips + 3 * sparks, next));
    EXPECT_EQ(recorded(), layout_rects);
    EXPECT_EQ(player_exploding, left);

    // Each pixel shows the last particle in slot order whose square holds it, or what was
    // there before. A spark is one colour within its ranges; a chip is a 2 x 2 piece of the
    // weight whose corner lies inside the picture.
    std::map<int, SDL_Color> spark_colour;
    std::map<int, std::pair<int, int>> chip_corner;
    for (int y = 0; y < HEIGHT; y++) {
        for (int x = 0; x < WIDTH; x++) {
            const slot *owner = nullptr;
            for (const slot &s : layout) {
                int size = s.kind == EXPLOSION_CANNON ? 3 : 2;
                if (s.life != 0 && x >= s.x && x < s.x + size && y >= s.y && y < s.y + size)
                    owner = &s;
            }
            SDL_Color got = pixel_rgb(screen, x, y);
            std::string where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (owner == nullptr) {
                ASSERT_EQ(rgb_text(got), rgb_text(pixel_rgb(before.get(), x, y)))
                    << "painted outside every particle at " << where;
            } else if (owner->kind == EXPLOSION_CANNON) {
                if (!spark_colour.count(owner->i)) {
                    spark_colour[owner->i] = got;
                    EXPECT_LT(got.r, left) << "spark " << owner->i;
                    EXPECT_GE(got.g, 64) << "spark " << owner->i;
                    EXPECT_LT(got.g, 64 + left) << "spark " << owner->i;
                    EXPECT_GE(got.b, 128) << "spark " << owner->i;
                    EXPECT_LT(got.b, 128 + left) << "spark " << owner->i;
                }
                EXPECT_EQ(rgb_text(got), rgb_text(spark_colour[owner->i]))
                    << "spark " << owner->i << " is not one colour at " << where;
            } else {
                int u, v;
                pattern_source(got, &u, &v);
                std::pair<int, int> corner(u - (x - owner->x), v - (y - owner->y));
                if (!chip_corner.count(owner->i)) {
                    chip_corner[owner->i] = corner;
                    EXPECT_TRUE(corner.first >= 0 && corner.first <= bw - 2 && corner.second >= 0 &&
                                corner.second <= bh - 2)
                        << "chip " << owner->i << " cut at (" << corner.first << ", "
                        << corner.second << "), outside the weight's " << bw << " x " << bh;
                }
                EXPECT_EQ(corner, chip_corner[owner->i])
                    << "chip " << owner->i << " is not one piece at " << where;
            }
        }
    }
    // Spark 6 and chip 5 lie wholly off the screen.
    EXPECT_EQ(spark_colour.size(), 3u) << "sparks seen";
    EXPECT_EQ(chip_corner.size(), 4u) << "chips seen";
}

// The sparks of one frame flicker over every colour their ranges allow, and none beyond.
class SparkSpread : public Explosions, public ::testing::WithParamInterface<int> {};

TEST_P(SparkSpread, ColoursCoverTheirRanges) {
    const int left = GetParam();
    true_colour_screen exact;
    std::vector<slot> grid;
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        grid.push_back({i, 10, EXPLOSION_CANNON, 4 * (i % 16), 4 * (i / 16)});
    place(grid);
    player_exploding = left;
    set_background(bkgd_colors[row][0], bkgd_colors[row][1], bkgd_colors[row][2]);
    srand(17);
    draw_explosions(1);
    std::set<int> reds, greens, blues;
    for (const slot &s : grid) {
        SDL_Color c = pixel_rgb(screen, s.x + 1, s.y + 1);
        reds.insert(c.r);
        greens.insert(c.g);
        blues.insert(c.b);
    }
    std::set<int> want_reds, want_greens, want_blues;
    for (int k = 0; k < left; k++) {
        want_reds.insert(k);
        want_greens.insert(64 + k);
        want_blues.insert(128 + k);
    }
    EXPECT_EQ(reds, want_reds);
    EXPECT_EQ(greens, want_greens);
    EXPECT_EQ(blues, want_blues);
}

INSTANTIATE_TEST_SUITE_P(FramesLeft, SparkSpread, ::testing::Values(2, 5));

// A spark takes the next three numbers of rand() for its red, green and blue, in that order;
// a chip the next two for the column and the row of its piece.
TEST_F(Explosions, ParticlesTakeTheirNumbersInTheirOrder) {
    const int bw = 24, bh = 20;
    picture_swap baddie(IMG_BADDIE1, pattern_picture(bw, bh));
    true_colour_screen exact;
    const unsigned seed = 31;
    srand(seed);
    int n[3];
    for (int &k : n)
        k = rand();

    place({{5, 10, EXPLOSION_CANNON, 40, 40}});
    player_exploding = 128;
    srand(seed);
    draw_explosions(1);
    EXPECT_EQ(rgb_text(pixel_rgb(screen, 41, 41)),
              rgb_text((Uint8)(n[0] % 128), (Uint8)(64 + n[1] % 128), (Uint8)(128 + n[2] % 128)));

    place({{5, 0, EXPLOSION_CANNON, 40, 40}, {6, 10, EXPLOSION_MONSTER, 80, 80}});
    srand(seed);
    draw_explosions(1);
    int u, v;
    pattern_source(pixel_rgb(screen, 80, 80), &u, &v);
    EXPECT_EQ(u, n[0] % (bw - 1));
    EXPECT_EQ(v, n[1] % (bh - 1));
}

TEST_F(Explosions, ErasePassErasesEverySquareAndStillTakesTwoNumbersPerChip) {
    place(layout);
    player_exploding = 77;
    const unsigned seed = 99;
    start_erasing();
    for (const slot &s : layout) {
        if (s.life != 0)
            want_erased(s.x, s.y, s.kind == EXPLOSION_CANNON ? 3 : 2,
                        s.kind == EXPLOSION_CANNON ? 3 : 2);
    }
    srand(seed);
    draw_explosions(0);
    int next = rand();
    EXPECT_TRUE(next_rand_after(seed, 2 * chips, next));
    EXPECT_EQ(recorded(), layout_rects);
    EXPECT_TRUE(same_pixels(want, screen, "explosions-erase"));
}

TEST_F(Explosions, FreeSlotsTakeNothingAndPaintNothing) {
    place({{0, 0, EXPLOSION_CANNON, 10, 10}, {1, 0, EXPLOSION_MONSTER, 20, 20}});
    player_exploding = 50;
    for (Uint8 visible : {0, 1}) {
        start_erasing();
        srand(7);
        draw_explosions(visible);
        int next = rand();
        EXPECT_TRUE(next_rand_after(7, 0, next)) << "visible " << (int)visible;
        EXPECT_EQ(num_rects, 0);
        EXPECT_TRUE(same_pixels(want, screen, "explosions-free-" + std::to_string(visible)));
    }
}

// In the cannon's last frame every spark has the same colour; with no frames left at all
// (which play never lets happen while sparks live) the drawer must not divide by zero.
class SparkColour : public Explosions, public ::testing::WithParamInterface<int> {};

TEST_P(SparkColour, IsTheEndColourWhenOneFrameOrNoneIsLeft) {
    player_exploding = GetParam();
    place({{3, 10, EXPLOSION_CANNON, 40, 40},
           {4, 10, EXPLOSION_CANNON, 100, 20},
           {9, 10, EXPLOSION_CANNON, 317, 120}});
    start_painting();
    fill_rect_rgb(want, rect(40, 40, 3, 3), 0, 64, 128);
    fill_rect_rgb(want, rect(100, 20, 3, 3), 0, 64, 128);
    fill_rect_rgb(want, rect(317, 120, 3, 3), 0, 64, 128);
    draw_explosions(1);
    EXPECT_TRUE(same_pixels(want, screen, "sparks-" + std::to_string(GetParam())));
    SDL_Color c = pixel_rgb(screen, 41, 41);
    SDL_Color end = screen_rgb(0, 64, 128);
    EXPECT_EQ(c.r, end.r);
    EXPECT_EQ(c.g, end.g);
    EXPECT_EQ(c.b, end.b);
}

INSTANTIATE_TEST_SUITE_P(FramesLeft, SparkColour, ::testing::Values(1, 0));

// --- draw_cannon --------------------------------------------------------------------------

struct wheel_case {
    int cannon_x;
    int frame;
    int left, right; // pictures of the two wheels
};

std::ostream &operator<<(std::ostream &os, const wheel_case &c) {
    return os << "cannon_x " << c.cannon_x;
}

class Cannon : public DrawTest, public ::testing::WithParamInterface<wheel_case> {};

TEST_P(Cannon, WheelsTurnWithTheCannonsColumnInBothPasses) {
    const wheel_case &c = GetParam();
    // Wheels that tell apart at a glance; the second one wider and taller, because the
    // rectangles take the first wheel's width and the second one's height.
    picture_swap w1(IMG_WHEEL1, solid_picture(10, 10, 255, 0, 0));
    picture_swap w2(IMG_WHEEL2, solid_picture(12, 13, 0, 255, 0));
    picture_swap w3(IMG_WHEEL3, solid_picture(10, 10, 0, 0, 255));
    cannon_x = c.cannon_x;
    teeter = 250;

    int cx = c.cannon_x + 160 - W(IMG_CANNON) / 2;
    int body_y = board_y(cx) - H(IMG_WHEEL1) - H(IMG_CANNON) / 2;
    int lx = cx - W(IMG_WHEEL1), rx = cx + W(IMG_CANNON);
    int ly = board_y(lx) - H(IMG_WHEEL1), ry = board_y(rx) - H(IMG_WHEEL1);
    std::string name = "cannon-" + std::to_string(c.cannon_x);

    start_painting();
    wheel_frame = 99;
    want_picture(IMG_CANNON, cx, body_y);
    want_picture(c.left, lx, ly);
    want_picture(c.right, rx, ry);
    std::vector<SDL_Rect> want_rects;
    append(want_rects, on_screen(cx, body_y, W(IMG_CANNON), H(IMG_CANNON)));
    append(want_rects, on_screen(lx, ly, W(c.left), H(c.left)));
    append(want_rects, on_screen(rx, ry, W(c.right), H(c.right)));
    draw_cannon(1);
    EXPECT_EQ(wheel_frame, c.frame);
    EXPECT_EQ(recorded(), want_rects);
    EXPECT_TRUE(same_pixels(want, screen, name + "-draw"));

    start_erasing();
    wheel_frame = 99;
    want_erased(cx, body_y, W(IMG_CANNON), H(IMG_CANNON));
    want_erased(lx, ly, W(IMG_WHEEL1), H(IMG_WHEEL2));
    want_erased(rx, ry, W(IMG_WHEEL1), H(IMG_WHEEL2));
    want_rects.clear();
    append(want_rects, on_screen(cx, body_y, W(IMG_CANNON), H(IMG_CANNON)));
    append(want_rects, on_screen(lx, ly, W(IMG_WHEEL1), H(IMG_WHEEL2)));
    append(want_rects, on_screen(rx, ry, W(IMG_WHEEL1), H(IMG_WHEEL2)));
    draw_cannon(0);
    EXPECT_EQ(wheel_frame, c.frame);
    EXPECT_EQ(recorded(), want_rects);
    EXPECT_TRUE(same_pixels(want, screen, name + "-erase"));
}

const int W1 = IMG_WHEEL1, W2 = IMG_WHEEL2, W3 = IMG_WHEEL3;

INSTANTIATE_TEST_SUITE_P(Columns, Cannon,
                         ::testing::Values(wheel_case{0, 1, W2, W3}, wheel_case{4, 2, W3, W1},
                                           wheel_case{-4, 0, W1, W2}, wheel_case{3, 1, W2, W3},
                                           wheel_case{7, 2, W3, W1}, wheel_case{8, 0, W1, W2},
                                           wheel_case{-1, 0, W1, W2}, wheel_case{-5, 2, W3, W1},
                                           wheel_case{-9, 1, W2, W3}, wheel_case{100, 2, W3, W1},
                                           wheel_case{-143, 1, W2, W3},
                                           wheel_case{143, 0, W1, W2}));

TEST_F(DrawTest, CannonWithItsOwnPicturesOffCentreOnATiltedBoard) {
    cannon_x = -60;
    teeter = -700;
    int cx = cannon_x + 160 - W(IMG_CANNON) / 2;
    int lx = cx - W(IMG_WHEEL1), rx = cx + W(IMG_CANNON);
    start_painting();
    // (100 / 4) % 3 = 1: the second wheel picture on the left, the third on the right.
    want_picture(IMG_CANNON, cx, board_y(cx) - H(IMG_WHEEL1) - H(IMG_CANNON) / 2);
    want_picture(IMG_WHEEL2, lx, board_y(lx) - H(IMG_WHEEL1));
    want_picture(IMG_WHEEL3, rx, board_y(rx) - H(IMG_WHEEL1));
    draw_cannon(1);
    EXPECT_EQ(num_rects, 3);
    EXPECT_TRUE(same_pixels(want, screen, "cannon-real-pictures"));
}

// --- draw_plunger_left / draw_plunger_right -----------------------------------------------

struct plunger_case {
    const char *what;
    int side;      // which end the board sinks at: -1 left, 1 right, 0 level
    int push;      // rows the board's underside comes down past the resting plunger's top
                   // (0 or less: it reaches that far and no further, the plunger still rests)
    int plunger_w; // 0: the real plunger picture
};

std::ostream &operator<<(std::ostream &os, const plunger_case &c) {
    return os << c.what;
}

class Plungers : public DrawTest, public ::testing::WithParamInterface<plunger_case> {};

TEST_P(Plungers, RestOnTheDetonatorsUntilTheBoardPushesThemDown) {
    const plunger_case &c = GetParam();
    std::unique_ptr<picture_swap> plunger;
    if (c.plunger_w)
        plunger.reset(new picture_swap(IMG_PLUNGER, pattern_picture(c.plunger_w, 22)));

    int dw = W(IMG_DETONATOR), dh = H(IMG_DETONATOR), pw = W(IMG_PLUNGER), ph = H(IMG_PLUNGER);
    int px[2] = {dw / 2 - pw / 2, WIDTH - dw / 2 - pw / 2};
    int dx[2] = {0, WIDTH - dw};
    // Resting, a plunger stands on its detonator.
    int resting = HEIGHT - dh - ph;
    // Tip the board step by step until its underside is `push` rows into the plunger.
    int sinking = c.side < 0 ? 0 : 1;
    if (c.side != 0) {
        while (board_y(px[sinking]) + H(IMG_PANEL) < resting + c.push)
            teeter += c.side;
    }
    // Pushed, the plunger's top follows the board's underside above its left column.
    int py[2] = {resting, resting};
    for (int k = 0; k < 2; k++) {
        int underside = board_y(px[k]) + H(IMG_PANEL);
        if (c.side != 0 && k == sinking && c.push > 0) {
            ASSERT_GE(underside, resting + c.push) << "the case pushes the plunger down";
            py[k] = underside;
        } else {
            ASSERT_LE(underside, resting) << "side " << k << ": the board reaches the plunger";
            if (c.side != 0 && k == sinking) {
                ASSERT_EQ(underside, resting + c.push)
                    << "the board does not come down as far as the case asks";
            }
        }
    }
    void (*draw[2])(Uint8) = {draw_plunger_left, draw_plunger_right};
    std::string name = std::string("plungers-") + c.what;

    start_painting();
    for (int k = 0; k < 2; k++) {
        num_rects = 0;
        want_picture(IMG_PLUNGER, px[k], py[k]);
        want_picture(IMG_DETONATOR, dx[k], HEIGHT - dh);
        std::vector<SDL_Rect> want_rects = on_screen(px[k], py[k], pw, ph);
        append(want_rects, on_screen(dx[k], HEIGHT - dh, dw, dh));
        draw[k](1);
        EXPECT_EQ(recorded(), want_rects) << "side " << k;
    }
    EXPECT_TRUE(same_pixels(want, screen, name + "-draw"));

    // The erase pass leaves the detonators alone.
    start_erasing();
    for (int k = 0; k < 2; k++) {
        num_rects = 0;
        want_erased(px[k], py[k], pw, ph);
        draw[k](0);
        EXPECT_EQ(recorded(), on_screen(px[k], py[k], pw, ph)) << "side " << k;
    }
    EXPECT_TRUE(same_pixels(want, screen, name + "-erase"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Plungers,
    ::testing::Values(plunger_case{"level", 0, 0, 0},
                      // The underside a row above the plunger's top, and on it: still resting.
                      plunger_case{"left-nearly", -1, -1, 0}, plunger_case{"right-on-top", 1, 0, 0},
                      // One row past the top: pushed down by that row.
                      plunger_case{"left-one-row", -1, 1, 0}, plunger_case{"right-down", 1, 6, 0},
                      plunger_case{"left-down", -1, 6, 0},
                      // Far enough that the plunger reaches past the bottom edge.
                      plunger_case{"right-far-down", 1, 30, 0},
                      plunger_case{"left-far-down", -1, 30, 0},
                      // An odd width: the plunger's half and the detonator's are taken apart.
                      plunger_case{"odd-width", 1, 4, 15}));

// --- draw_score ---------------------------------------------------------------------------

struct score_case {
    int score, level;
    const char *text;
};

std::ostream &operator<<(std::ostream &os, const score_case &c) {
    return os << c.text;
}

class Score : public DrawTest, public ::testing::WithParamInterface<score_case> {};

TEST_P(Score, LineWithItsYellowShadowAndTheBoxAroundIt) {
    const score_case &c = GetParam();
    score = c.score;
    level = c.level;
    SDL_Rect box = rect(0, 0, W(IMG_LETTERS) / 26 * (int)strlen(c.text) + 2, H(IMG_LETTERS) + 2);

    start_painting();
    put_line(want, 1, 1, c.text, true);
    put_line(want, 0, 0, c.text, false);
    draw_score(1);
    EXPECT_EQ(recorded(), std::vector<SDL_Rect>{box});
    EXPECT_TRUE(same_pixels(want, screen, "score-" + std::to_string(c.score) + "-draw"));

    start_erasing();
    want_erased(box.x, box.y, box.w, box.h);
    draw_score(0);
    EXPECT_EQ(recorded(), std::vector<SDL_Rect>{box});
    EXPECT_TRUE(same_pixels(want, screen, "score-" + std::to_string(c.score) + "-erase"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Score,
                         ::testing::Values(score_case{0, 1, "SCORE 00000  LEVEL  1"},
                                           score_case{420, 3, "SCORE 00420  LEVEL  3"},
                                           score_case{7, 10, "SCORE 00007  LEVEL 10"},
                                           score_case{99999, 20, "SCORE 99999  LEVEL 20"},
                                           score_case{123456, 20, "SCORE 123456  LEVEL 20"}));

// --- rand() outside the particles ---------------------------------------------------------

struct drawer_case {
    const char *name;
    void (*draw)(Uint8);
};

std::ostream &operator<<(std::ostream &os, const drawer_case &c) {
    return os << c.name;
}

class NoRand : public DrawTest, public ::testing::WithParamInterface<drawer_case> {};

TEST_P(NoRand, OnlyTheParticlesTakeRandomNumbers) {
    teeter = 900;
    cannon_x = 37;
    score = 31337;
    level = 12;
    reset_monsters(1);
    monsters[4].landed = 1;
    monsters[5].falling = 1;
    monsters[5].y = 90;
    start_painting();
    for (Uint8 visible : {0, 1}) {
        srand(1234);
        GetParam().draw(visible);
        int next = rand();
        EXPECT_TRUE(next_rand_after(1234, 0, next)) << "visible " << (int)visible;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawers, NoRand,
                         ::testing::Values(drawer_case{"board", draw_board},
                                           drawer_case{"monsters", draw_monsters},
                                           drawer_case{"cannon", draw_cannon},
                                           drawer_case{"plunger_left", draw_plunger_left},
                                           drawer_case{"plunger_right", draw_plunger_right},
                                           drawer_case{"score", draw_score}));

} // namespace
