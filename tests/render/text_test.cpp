// Strip-font text: which glyph lands where, the cell pitch, centring and the yellow strips.
#include "render_support.h"

#include <string.h>

namespace {

class TextTest : public ::testing::Test {
  protected:
    SDL_Surface *want = nullptr;
    void SetUp() override {
        harness_start();
        harness_reset();
        num_rects = 0;
        fill_rgb(screen, 0, 0, 64);
        want = blank_like_screen(0, 0, 64);
    }
    void TearDown() override { SDL_FreeSurface(want); }
    static int gw() { return img_w(IMG_LETTERS) / 26; }
};

// One expected glyph: the cell it sits in and the picture it is cut from.
struct glyph {
    int cell;
    int strip; // IMG_LETTERS, IMG_LETTERS_YELLOW, IMG_NUMBERS or IMG_NUMBERS_YELLOW
    int index; // 0 for A or 0
};

struct layout_case {
    const char *what;
    int x, y;
    const char *str;
    Uint8 yellow;
    std::vector<glyph> glyphs;
};

std::ostream &operator<<(std::ostream &os, const layout_case &c) {
    return os << c.what;
}

class TextLayout : public TextTest, public ::testing::WithParamInterface<layout_case> {};

// The glyph is cut with the white twin's cell: letter width from the letter strip, height
// from the white strip of its kind.
void put_glyph(SDL_Surface *dst, int x, int y, const glyph &g) {
    int w = img_w(IMG_LETTERS) / 26;
    bool digit = g.strip == IMG_NUMBERS || g.strip == IMG_NUMBERS_YELLOW;
    SDL_Rect src = rect(w * g.index, 0, w, img_h(digit ? IMG_NUMBERS : IMG_LETTERS));
    blit_at(dst, images[g.strip], x + w * g.cell, y, &src);
}

TEST_P(TextLayout, PutsEachGlyphInItsCell) {
    const layout_case &c = GetParam();
    for (const glyph &g : c.glyphs)
        put_glyph(want, c.x, c.y, g);
    draw_text(c.x, c.y, c.str, c.yellow);
    EXPECT_TRUE(same_pixels(want, screen, std::string("text-") + c.what));
    EXPECT_EQ(num_rects, 0);
}

const int L = IMG_LETTERS, LY = IMG_LETTERS_YELLOW, N = IMG_NUMBERS, NY = IMG_NUMBERS_YELLOW;

INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayout,
    ::testing::Values(
        layout_case{"empty", 10, 10, "", 0, {}},
        layout_case{"ends of both strips",
                    13,
                    50,
                    "AZ09",
                    0,
                    {{0, L, 0}, {1, L, 25}, {2, N, 0}, {3, N, 9}}},
        layout_case{
            "yellow strips", 13, 50, "AZ09", 1, {{0, LY, 0}, {1, LY, 25}, {2, NY, 0}, {3, NY, 9}}},
        layout_case{"lower case leaves a gap", 40, 30, "Ab1", 0, {{0, L, 0}, {2, N, 1}}},
        layout_case{"spaces around a digit", 100, 100, " 3 ", 1, {{1, NY, 3}}},
        layout_case{"words", 0, 0, "GO 42!", 0, {{0, L, 6}, {1, L, 14}, {3, N, 4}, {4, N, 2}}},
        layout_case{"negative x other than -1", -2, 20, "MN", 0, {{0, L, 12}, {1, L, 13}}},
        layout_case{"off the top", 30, -3, "Q7", 1, {{0, LY, 16}, {1, NY, 7}}},
        layout_case{"off the right", 315, 200, "WX", 0, {{0, L, 22}, {1, L, 23}}}));

TEST_F(TextTest, EveryOtherByteLeavesAnEmptyCell) {
    for (int b = 1; b < 256; b++) {
        if ((b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9'))
            continue;
        char str[3] = {(char)b, 'K', 0};
        fill_rgb(screen, 0, 0, 64);
        fill_rgb(want, 0, 0, 64);
        put_glyph(want, 20, 20, glyph{1, IMG_LETTERS, 10});
        draw_text(20, 20, str, 0);
        ASSERT_TRUE(same_pixels(want, screen, "text-byte-" + std::to_string(b)));
    }
}

TEST_F(TextTest, CentredSpacedDigitSitsInTheMiddle) {
    // The tip-over countdown: " 3 " centred puts the 3's cell on column 160, within the
    // pixel that an odd width leaves over.
    SDL_Surface *block = solid_picture(10 * gw(), img_h(IMG_NUMBERS), 255, 255, 255);
    picture_swap digits(IMG_NUMBERS, block);
    draw_text(-1, 100, " 3 ", 0);
    int first = -1, last = -1;
    for (int x = 0; x < WIDTH; x++) {
        SDL_Color c = pixel_rgb(screen, x, 100);
        if (c.r == 255 && c.g == 255) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    ASSERT_GE(first, 0) << "nothing drawn";
    EXPECT_EQ(last - first + 1, gw());
    int twice_centre = first + last + 1;
    EXPECT_GE(twice_centre, 2 * 160 - 1);
    EXPECT_LE(twice_centre, 2 * 160);
}

// Centring with letter strips of other widths. The line is spaces with one A at `cell`, and
// the strip is one solid colour, so the A shows as a solid block at x + glyph width * cell.
struct centre_case {
    int strip_width;
    int length;
    int cell;
    int x; // where the line must start
};

std::ostream &operator<<(std::ostream &os, const centre_case &c) {
    return os << "strip " << c.strip_width << ", " << c.length << " bytes, A in cell " << c.cell;
}

class TextCentring : public TextTest, public ::testing::WithParamInterface<centre_case> {};

TEST_P(TextCentring, StartsTheLineWhereHalfTheSpareWidthRoundedDownPutsIt) {
    const centre_case &c = GetParam();
    picture_swap letters(IMG_LETTERS, solid_picture(c.strip_width, 9, 255, 255, 255));
    int w = c.strip_width / 26;
    std::string line(c.length, ' ');
    line[c.cell] = 'A';
    fill_rect_rgb(want, rect(c.x + w * c.cell, 30, w, 9), 255, 255, 255);
    draw_text(-1, 30, line.c_str(), 0);
    EXPECT_TRUE(same_pixels(want, screen,
                            "text-centre-" + std::to_string(c.strip_width) + "-" +
                                std::to_string(c.length) + "-" + std::to_string(c.cell)));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextCentring,
                         ::testing::Values(centre_case{270, 21, 0, 55},  // 320 - 210 = 110
                                           centre_case{270, 21, 20, 55}, //
                                           centre_case{270, 33, 0, -5},  // wider than the screen
                                           centre_case{270, 33, 16, -5}, //
                                           centre_case{270, 33, 32, -5}, //
                                           centre_case{279, 3, 1, 145},  // 19 strip pixels to spare
                                           centre_case{286, 3, 1, 143},  // glyph width 11
                                           centre_case{286, 2, 0, 149},  //
                                           centre_case{286, 31, 15, -11}, // -21 / 2 rounded down
                                           centre_case{286, 29, 0, 0},    // 320 - 319 = 1
                                           centre_case{208, 1, 0, 156},   //
                                           centre_case{208, 40, 39, 0})); // exactly the width

TEST_F(TextTest, OnlyTheWholeCellsOfTheLetterStripAreUsed) {
    // 270 / 26 = 10: the strip's last 10 columns never show, and Z is columns 250 to 259.
    picture_swap letters(IMG_LETTERS, pattern_picture(270, 9));
    SDL_Rect a = rect(0, 0, 10, 9), z = rect(250, 0, 10, 9);
    blit_at(want, images[IMG_LETTERS], 50, 60, &a);
    blit_at(want, images[IMG_LETTERS], 60, 60, &z);
    draw_text(50, 60, "AZ", 0);
    EXPECT_TRUE(same_pixels(want, screen, "text-strip-270"));
}

TEST_F(TextTest, StripsAreCutWithTheWhiteTwinsCells) {
    // Every strip of its own size: glyph width 8 from the white letters (5 spare columns),
    // digits 6 high from the white digits, whose own width would suggest 12-wide cells; the
    // yellow strips are wider and taller still, and must be cut the same way.
    picture_swap white_letters(IMG_LETTERS, pattern_picture(26 * 8 + 5, 8));
    picture_swap white_digits(IMG_NUMBERS, pattern_picture(120, 6));
    picture_swap yellow_letters(IMG_LETTERS_YELLOW, pattern_picture(26 * 9, 12));
    picture_swap yellow_digits(IMG_NUMBERS_YELLOW, pattern_picture(90, 12));

    struct {
        Uint8 yellow;
        int letters, digits;
    } passes[] = {{0, IMG_LETTERS, IMG_NUMBERS}, {1, IMG_LETTERS_YELLOW, IMG_NUMBERS_YELLOW}};
    for (const auto &p : passes) {
        fill_rgb(screen, 0, 0, 64);
        fill_rgb(want, 0, 0, 64);
        SDL_Rect cuts[4] = {rect(0, 0, 8, 8), rect(200, 0, 8, 8), rect(0, 0, 8, 6),
                            rect(72, 0, 8, 6)};
        int strips[4] = {p.letters, p.letters, p.digits, p.digits};
        for (int i = 0; i < 4; i++)
            blit_at(want, images[strips[i]], 20 + 8 * i, 20, &cuts[i]);
        draw_text(20, 20, "AZ09", p.yellow);
        EXPECT_TRUE(
            same_pixels(want, screen, std::string("text-cells-yellow-") + (p.yellow ? "1" : "0")));
    }
}

TEST_F(TextTest, DrawsOnTheSurfaceOnly) {
    int flips = harness_flips, updates = harness_updates;
    num_rects = 3;
    draw_text(-1, 0, "SCORE 00420  LEVEL  3", 1);
    EXPECT_EQ(num_rects, 3);
    EXPECT_EQ(harness_flips, flips);
    EXPECT_EQ(harness_updates, updates);
}

} // namespace
