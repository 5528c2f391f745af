// The dirty-rectangle list: clipping to the screen, the cap, and erase.
#include "render_support.h"

namespace {

// The list is a global array with a global count, so each test starts from a count of zero and
// then sees only the entries it adds itself.
class RectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        harness_start();
        harness_reset();
        num_rects = 0;
    }
};

struct clip_case {
    const char *what;
    SDL_Rect given;
    std::vector<SDL_Rect> kept; // empty: nothing recorded
};

// Googletest prints a parameter through this operator, so a failing case shows its description
// instead of raw bytes.
std::ostream &operator<<(std::ostream &os, const clip_case &c) {
    return os << c.what;
}

class AddRectClip : public RectsTest, public ::testing::WithParamInterface<clip_case> {};

TEST_P(AddRectClip, RecordsTheIntersectionWithTheScreen) {
    const clip_case &c = GetParam();
    add_rect(c.given);
    EXPECT_EQ(recorded(), c.kept) << "given " << c.given;
}

// The size is written out here and in the cases below rather than taken from WIDTH and HEIGHT, so
// another screen size means working out the expected values again.
const SDL_Rect r320x240 = rect(0, 0, 320, 240);

// Right and bottom edges are exclusive: x = 320 is already outside, while x + w = 320 is kept
// whole. A cut on the left shortens the width too: x = -5 with w = 20 ends at 15, which leaves x =
// 0 and w = 15. In the first huge case 300 + 65535 is 65835, which 16 bits would turn into 299, an
// edge left of the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddRectClip,
    ::testing::Values(
        clip_case{"zero width", rect(10, 10, 0, 5), {}},
        clip_case{"zero height", rect(10, 10, 5, 0), {}},
        clip_case{"starts at the right edge", rect(320, 0, 5, 5), {}},
        clip_case{"starts at the bottom edge", rect(0, 240, 5, 5), {}},
        clip_case{"far right", rect(32767, 10, 5, 5), {}},
        clip_case{"over the left edge", rect(-5, 10, 20, 20), {rect(0, 10, 15, 20)}},
        clip_case{"over the bottom right corner", rect(310, 235, 20, 20), {rect(310, 235, 10, 5)}},
        clip_case{"over every edge", rect(-10, -10, 400, 300), {r320x240}},
        clip_case{"the whole screen", r320x240, {r320x240}},
        clip_case{"ends at the left edge", rect(-20, 0, 20, 10), {}},
        clip_case{"far left", rect(-100, 0, 20, 10), {}},
        clip_case{"ends at the top edge", rect(0, -20, 10, 20), {}},
        clip_case{"above the top edge", rect(0, -30, 10, 20), {}},
        clip_case{"ends at the right edge", rect(300, 0, 20, 10), {rect(300, 0, 20, 10)}},
        clip_case{"ends at the bottom edge", rect(0, 230, 20, 10), {rect(0, 230, 20, 10)}},
        clip_case{"last pixel", rect(319, 239, 1, 1), {rect(319, 239, 1, 1)}},
        clip_case{"one pixel in from the top left", rect(-1, -1, 2, 2), {rect(0, 0, 1, 1)}},
        // Sums that leave 16 bits: a 16-bit x + w would wrap and escape the clip.
        clip_case{
            "huge width from the right half", rect(300, 0, 65535, 10), {rect(300, 0, 20, 10)}},
        clip_case{"huge size", rect(100, 100, 65535, 65535), {rect(100, 100, 220, 140)}},
        clip_case{"far left and huge", rect(-32768, 0, 65535, 5), {rect(0, 0, 320, 5)}},
        clip_case{"far above and huge", rect(0, -32768, 5, 65535), {rect(0, 0, 5, 240)}}));

// An exact duplicate, an overlap and a last entry that would sort first show that nothing is
// dropped, joined or reordered.
TEST_F(RectsTest, KeepsEveryRectangleInOrderWithoutMerging) {
    add_rect(rect(10, 10, 5, 5));
    add_rect(rect(10, 10, 5, 5));
    add_rect(rect(12, 12, 5, 5));
    add_rect(rect(0, 0, 1, 1));
    std::vector<SDL_Rect> want = {rect(10, 10, 5, 5), rect(10, 10, 5, 5), rect(12, 12, 5, 5),
                                  rect(0, 0, 1, 1)};
    EXPECT_EQ(recorded(), want);
}

TEST_F(RectsTest, AFullListIgnoresMoreUntilItIsEmptied) {
    // The largest right and bottom edges are 302 and 203, so no rectangle is clipped away and
    // every call takes one slot.
    for (int i = 0; i < MAX_RECTS; i++)
        add_rect(rect(i % 300, i % 200, 3, 4));
    ASSERT_EQ(num_rects, MAX_RECTS);
    SDL_Rect last = rects[MAX_RECTS - 1];
    add_rect(rect(50, 60, 7, 8));
    EXPECT_EQ(num_rects, MAX_RECTS);
    // The count alone would not reveal a call that overwrote the last slot, hence the copy taken
    // before it.
    EXPECT_EQ(rects[MAX_RECTS - 1], last);

    num_rects = 0;
    add_rect(rect(50, 60, 7, 8));
    EXPECT_EQ(recorded(), std::vector<SDL_Rect>{rect(50, 60, 7, 8)});
}

TEST_F(RectsTest, EraseFillsOnlyTheOnScreenPartWithTheBackgroundAndRecordsNothing) {
    set_background(90, 100, 90);
    // Magenta differs from the background colour, so both missed and surplus pixels show up in the
    // comparison.
    fill_rgb(screen, 255, 0, 255);
    SDL_Surface *want = blank_like_screen(255, 0, 255);
    // The corner rectangle spans x -5 to 15 and y 230 to 250, so 15 columns and 10 rows are on the
    // screen.
    fill_rect_rgb(want, rect(0, 230, 15, 10), 90, 100, 90);
    fill_rect_rgb(want, rect(100, 50, 30, 20), 90, 100, 90);

    SDL_Rect over_the_corner = rect(-5, 230, 20, 20);
    erase(over_the_corner);
    erase(rect(100, 50, 30, 20));
    // This has to come before the add_rect call below, which does record an entry.
    EXPECT_EQ(num_rects, 0);
    EXPECT_TRUE(same_pixels(want, screen, "erase-partly-off-screen"));

    // The caller's copy still holds the whole rectangle, which add_rect clips the same way.
    add_rect(over_the_corner);
    EXPECT_EQ(recorded(), std::vector<SDL_Rect>{rect(0, 230, 15, 10)});
    SDL_FreeSurface(want);
}

} // namespace
