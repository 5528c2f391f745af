// The scaled window's copy of the game's screen: every rectangle handed over comes out as
// N x N blocks of its pixels at the centring offset, clipped to both surfaces, and nothing
// else of the window changes. The expected window is worked out pixel by pixel here, by
// walking the screen's pixels instead of the window's.
#include "display.h"
#include "fulcrum.h"
#include "pixels.h"

#include <gtest/gtest.h>

#include <stdint.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Returns a software surface that the caller must free. The masks are 5-6-5 at 16 bits and one
// byte per colour at 24 and 32. At 8 bits they stay zero, since such a surface takes its colours
// from a palette.
SDL_Surface *surface(int w, int h, int bits) {
    Uint32 r = 0, g = 0, b = 0;
    if (bits == 16) {
        r = 0xf800, g = 0x07e0, b = 0x001f;
    } else if (bits == 24 || bits == 32) {
        r = 0xff0000, g = 0x00ff00, b = 0x0000ff;
    }
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bits, r, g, b, 0);
}

const Uint32 SENTINEL = 0x5a5a5a5a; // the window's pixels before the copy

// Every screen pixel different from its neighbours, so a block taken one pixel off shows.
Uint32 screen_value(int x, int y, int bits) {
    // The casts make the products wrap as unsigned arithmetic, where a signed overflow would be
    // undefined.
    uint32_t h = (uint32_t)x * 73856093u ^ (uint32_t)y * 19349663u;
    h = h * 2654435761u + 1;
    // Shifting a 32-bit one by 32 is undefined, so full depth gets its mask as a constant.
    Uint32 mask = bits >= 32 ? 0xffffffffu : (1u << bits) - 1;
    Uint32 v = (h ^ (h >> 13)) & mask;
    // A screen pixel must never equal the window's filler, or a missed copy would look right. At 8
    // bits the filler is 0x5a, so a screen value of 0x5a becomes 0x5b.
    return v == (SENTINEL & mask) ? v ^ 1 : v;
}
struct scaling_case {
    const char *what;
    int bits, n;
    int win_w, win_h; // 0: the scaled screen's own size
    int ox, oy;
    // In the screen's own unscaled pixels, while ox, oy and the window's size are in window
    // pixels. Entries may overlap, be empty or lie partly or wholly off the screen.
    std::vector<SDL_Rect> rects;
};

std::string describe(const scaling_case &c) {
    std::ostringstream s;
    s << c.what << " (" << c.bits << " bits, x" << c.n << ", offset " << c.ox << "," << c.oy << ")";
    return s.str();
}

// Seven situations for each of four depths and five scales, 140 cases in all.
std::vector<scaling_case> cases() {
    std::vector<scaling_case> list;
    SDL_Rect whole = make_rect(0, 0, WIDTH, HEIGHT);
    for (int bits : {16, 32, 8, 24}) {
        // 2, 3 and 4 have loops of their own; 5 goes through the general one.
        for (int n : {1, 2, 3, 4, 5}) {
            list.push_back({"the whole screen", bits, n, 0, 0, 0, 0, {whole}});
            list.push_back({"the four corner pixels and a line along each edge",
                            bits,
                            n,
                            0,
                            0,
                            0,
                            0,
                            {make_rect(0, 0, 1, 1), make_rect(WIDTH - 1, 0, 1, 1),
                             make_rect(0, HEIGHT - 1, 1, 1), make_rect(WIDTH - 1, HEIGHT - 1, 1, 1),
                             make_rect(1, 0, WIDTH - 2, 1), make_rect(0, 1, 1, HEIGHT - 2),
                             make_rect(WIDTH - 1, 5, 1, 17), make_rect(3, HEIGHT - 1, 200, 1)}});
            // The first rectangle keeps only columns 0 to 6 and rows 0 to 5, the second only its
            // upper left part. The last two lie wholly outside, so four rectangles must yield two
            // boxes.
            list.push_back({"rectangles reaching past the screen's edges",
                            bits,
                            n,
                            0,
                            0,
                            0,
                            0,
                            {make_rect(-5, -3, 12, 9), make_rect(310, 230, 40, 40),
                             make_rect(WIDTH, 10, 5, 5), make_rect(50, -20, 5, 10)}});
            // The second rectangle still reports its full box although part of it was already
            // copied. The two with no width or no height report nothing.
            list.push_back({"overlapping and empty rectangles",
                            bits,
                            n,
                            0,
                            0,
                            0,
                            0,
                            {make_rect(100, 100, 30, 20), make_rect(110, 105, 30, 20),
                             make_rect(40, 40, 0, 9), make_rect(40, 40, 9, 0)}});
            // The 37 spare columns split into 18 on the left and 19 on the right, the 20 spare
            // rows into 10 and 10. These margins must keep the filler.
            list.push_back({"centred on a larger display",
                            bits,
                            n,
                            WIDTH * n + 37,
                            HEIGHT * n + 20,
                            18,
                            10,
                            {whole, make_rect(7, 9, 3, 2)}});
            // Neither 13 nor 7 is a multiple of any scale from 2 to 5, so the window's edges cut
            // through the middle of a block.
            list.push_back({"a window smaller than the scaled screen, cut on the right and below",
                            bits,
                            n,
                            WIDTH * n - 13,
                            HEIGHT * n - 7,
                            0,
                            0,
                            {make_rect(300, 220, 20, 20), make_rect(0, 0, 5, 5)}});
            // From scale 2 up, screen column 1 and row 2 both start at window position -1, so the
            // first visible blocks lack their first column and row. At scale 2 the offset is -3,-5
            // and column 1 covers -1 and 0.
            list.push_back({"the screen's corner left of and above the window",
                            bits,
                            n,
                            WIDTH * n,
                            HEIGHT * n,
                            -(n + 1),
                            -(2 * n + 1),
                            {make_rect(0, 0, 9, 6), make_rect(1, 2, 3, 3), whole}});
        }
    }
    return list;
}

TEST(Scaling, RectanglesArePixelsReplicatedAtTheOffsetAndNothingElseChanges) {
    for (const scaling_case &c : cases()) {
        SCOPED_TRACE(describe(c));
        SDL_Surface *from = surface(WIDTH, HEIGHT, c.bits);
        int ww = c.win_w ? c.win_w : WIDTH * c.n, wh = c.win_h ? c.win_h : HEIGHT * c.n;
        SDL_Surface *to = surface(ww, wh, c.bits);
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        ASSERT_EQ(from->format->BitsPerPixel, c.bits);
        for (int y = 0; y < HEIGHT; y++)
            for (int x = 0; x < WIDTH; x++)
                write_pixel(from, x, y, screen_value(x, y, c.bits));
        Uint32 mask = c.bits >= 32 ? 0xffffffffu : (1u << c.bits) - 1;
        for (int y = 0; y < wh; y++)
            for (int x = 0; x < ww; x++)
                write_pixel(to, x, y, SENTINEL & mask);

        // The expected window and each rectangle's box of changed pixels.
        std::vector<Uint32> want((size_t)ww * wh, SENTINEL & mask);
        // Kept in the order of the case's rectangles, leaving out those with no visible pixel.
        std::vector<SDL_Rect> boxes;
        for (const SDL_Rect &r : c.rects) {
            // An inside-out box: the first visible pixel replaces all four bounds, and x1 stays -1
            // if there is none.
            int x0 = ww, y0 = wh, x1 = -1, y1 = -1;
            for (int sy = r.y; sy < r.y + r.h; sy++)
                for (int sx = r.x; sx < r.x + r.w; sx++) {
                    // Clipping to the screen comes before scaling. Otherwise column -1 at scale 1
                    // and offset 18 would count as window column 17, in the margin.
                    if (sx < 0 || sy < 0 || sx >= WIDTH || sy >= HEIGHT)
                        continue;
                    for (int j = 0; j < c.n; j++)
                        for (int i = 0; i < c.n; i++) {
                            // At scale 3 and offset 18, screen column 7 covers window columns 39
                            // to 41.
                            int x = c.ox + sx * c.n + i, y = c.oy + sy * c.n + j;
                            // Tested for each window pixel and not for each block, so a block
                            // across the edge keeps its visible part.
                            if (x < 0 || y < 0 || x >= ww || y >= wh)
                                continue;
                            want[(size_t)y * ww + x] = screen_value(sx, sy, c.bits);
                            x0 = std::min(x0, x), y0 = std::min(y0, y);
                            x1 = std::max(x1, x), y1 = std::max(y1, y);
                        }
                }
            // The bounds are inclusive, hence the + 1 in width and height.
            if (x1 >= 0)
                boxes.push_back(make_rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1));
        }

        std::vector<SDL_Rect> out(c.rects.size() + 1, make_rect(-1, -1, 0, 0));
        int k =
            scale_rects(from, to, c.n, c.ox, c.oy, (int)c.rects.size(), c.rects.data(), out.data());

        // Reporting stops after five wrong pixels, as one misplaced copy could otherwise print a
        // message for nearly every pixel of the window.
        int wrong = 0;
        for (int y = 0; y < wh && wrong < 5; y++)
            for (int x = 0; x < ww && wrong < 5; x++)
                if (read_pixel(to, x, y) != want[(size_t)y * ww + x]) {
                    ADD_FAILURE() << "window pixel " << x << "," << y << " is "
                                  << read_pixel(to, x, y) << ", expected "
                                  << want[(size_t)y * ww + x];
                    wrong++;
                }
        // This has to stop the test on a mismatch, because the loop below indexes boxes up to k.
        ASSERT_EQ(k, (int)boxes.size()) << "changed rectangles handed on";
        for (int i = 0; i < k; i++) {
            EXPECT_EQ(out[i].x, boxes[i].x) << "rectangle " << i;
            EXPECT_EQ(out[i].y, boxes[i].y) << "rectangle " << i;
            EXPECT_EQ(out[i].w, boxes[i].w) << "rectangle " << i;
            EXPECT_EQ(out[i].h, boxes[i].h) << "rectangle " << i;
        }
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
    }
}

TEST(Scaling, TheLargestWholeScaleThatFits) {
    // The expected scale is the smaller of w / 320 and h / 240, rounded down and held between 1
    // and 8. 1280x959 gives 3 because 959 / 240 falls just short of 4, 0x0 still gives 1, and
    // 7680x4320 stops at 8 although 18 would fit.
    struct {
        int w, h, n;
    } cases[] = {
        {320, 240, 1},  {319, 240, 1},  {320, 239, 1},   {0, 0, 1},       {639, 480, 1},
        {640, 479, 1},  {640, 480, 2},  {1280, 960, 4},  {1280, 959, 3},  {1920, 1016, 4},
        {1366, 704, 2}, {960, 1000, 3}, {2560, 1376, 5}, {3840, 2096, 8}, {7680, 4320, 8},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scale_to_fit(c.w, c.h), c.n) << c.w << "x" << c.h;
}

TEST(Scaling, PointerPositionsComeBackToTheScreensColumnsAndRows) {
    // The expected value is (v - offset) / n, held within 0 and size - 1. Position 211 at scale 2
    // and offset 10 gives 100; position 5 lies before the offset and gives 0; position 960 at
    // scale 3 is one past the end and gives 319.
    struct {
        int v, n, offset, size, want;
    } cases[] = {
        {0, 1, 0, 320, 0},       {319, 1, 0, 320, 319},   {400, 1, 0, 320, 319},
        {0, 3, 0, 320, 0},       {2, 3, 0, 320, 0},       {3, 3, 0, 320, 1},
        {959, 3, 0, 320, 319},   {960, 3, 0, 320, 319},   {5, 2, 10, 320, 0},
        {10, 2, 10, 320, 0},     {211, 2, 10, 320, 100},  {110, 2, 110, 240, 0},
        {589, 2, 110, 240, 239}, {590, 2, 110, 240, 239},
    };
    for (const auto &c : cases)
        EXPECT_EQ(unscale(c.v, c.n, c.offset, c.size), c.want)
            << c.v << " at x" << c.n << " offset " << c.offset;
}

} // namespace
