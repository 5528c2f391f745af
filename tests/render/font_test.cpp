// The shipped font pictures: white text has to read on the white title page as well as on the
// black pages and under the score line's gold copy on every level colour. A stroke shows only
// where the pixels round it are clearly darker than white, on all sides: a letter edged on
// two sides alone turns into another letter on white (an A reads as an R, a W as an N).
#include "render_support.h"

#include <set>
#include <utility>

namespace {

typedef std::set<std::pair<int, int>> pixel_set;

int luma(SDL_Color c) {
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

bool is_white(SDL_Color c) {
    return c.r == 255 && c.g == 255 && c.b == 255;
}

// The white pixels of the rows y to y + h - 1.
pixel_set white_pixels(SDL_Surface *s, int y, int h) {
    pixel_set out;
    for (int yy = y; yy < y + h; yy++)
        for (int x = 0; x < s->w; x++)
            if (is_white(pixel_rgb(s, x, yy)))
                out.insert(std::make_pair(x, yy));
    return out;
}

// Every pixel next to a stroke, diagonals included, that is not a stroke itself has to be
// darker than a mid grey; the first one that is not is described.
std::string pale_edge(SDL_Surface *s, const pixel_set &strokes) {
    for (const auto &p : strokes)
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                std::pair<int, int> n(p.first + dx, p.second + dy);
                if (strokes.count(n) || n.first < 0 || n.second < 0 || n.first >= s->w ||
                    n.second >= s->h)
                    continue;
                SDL_Color c = pixel_rgb(s, n.first, n.second);
                if (luma(c) > 128)
                    return "the stroke at (" + std::to_string(p.first) + ", " +
                           std::to_string(p.second) + ") has a pale neighbour at (" +
                           std::to_string(n.first) + ", " + std::to_string(n.second) +
                           "): " + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                           std::to_string(c.b);
            }
    return "";
}

class Font : public ::testing::Test {
  protected:
    void SetUp() override {
        harness_start();
        harness_reset();
    }
    static int lh() { return img_h(IMG_LETTERS); }
};

const char *const LINES[] = {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "0123456789"};

// The plain font on the white page: the strokes are found on black, then looked at on white.
TEST_F(Font, EveryPlainGlyphIsEdgedAllRoundOnTheWhitePage) {
    for (const char *line : LINES) {
        SCOPED_TRACE(line);
        int y = 100;
        fill_rgb(screen, 0, 0, 0);
        draw_text(-1, y, line, 0);
        pixel_set strokes = white_pixels(screen, y, lh());
        ASSERT_FALSE(strokes.empty());
        fill_rgb(screen, 255, 255, 255);
        draw_text(-1, y, line, 0);
        EXPECT_EQ(pale_edge(screen, strokes), "");
    }
}

// Each glyph on the white page is a picture of its own: none blank, no two alike.
TEST_F(Font, NoTwoPlainGlyphsLookAlikeOnTheWhitePage) {
    std::vector<std::pair<char, std::vector<Uint32>>> seen;
    int gw = img_w(IMG_LETTERS) / 26;
    for (const char *line : LINES)
        for (const char *c = line; *c; c++) {
            char one[2] = {*c, 0};
            fill_rgb(screen, 255, 255, 255);
            draw_text(0, 0, one, 0);
            std::vector<Uint32> cell;
            bool blank = true;
            SDL_LockSurface(screen);
            for (int y = 0; y < lh(); y++)
                for (int x = 0; x < gw; x++) {
                    cell.push_back(read_pixel(screen, x, y));
                    blank = blank && cell.back() == read_pixel(screen, gw, 0);
                }
            SDL_UnlockSurface(screen);
            EXPECT_FALSE(blank) << *c << " does not show on white";
            for (const auto &other : seen)
                EXPECT_NE(other.second, cell) << other.first << " and " << *c << " look alike";
            seen.push_back(std::make_pair(*c, cell));
        }
}

// The score line: gold copy one pixel down and right, white on top, on each level colour,
// with every digit in the score.
TEST_F(Font, TheScoreLineIsEdgedAllRoundOnEveryLevelColour) {
    for (int row = 0; row < 10; row++) {
        const Uint8 *c = bkgd_colors[row];
        SCOPED_TRACE("background row " + std::to_string(row));
        fill_rgb(screen, c[0], c[1], c[2]);
        score = 1234567890;
        level = 2 * row + 1;
        draw_score(1);
        pixel_set strokes = white_pixels(screen, 0, lh() + 2);
        ASSERT_GT(strokes.size(), 100u);
        EXPECT_EQ(pale_edge(screen, strokes), "");
    }
}

} // namespace
