// The three attract pages, pixel by pixel, against pages composed here from the font strips.
#include "attract_support.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

class AttractPages : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { harness_start(); }
    void SetUp() override {
        harness_reset();
        SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 10, 200, 30));
    }
};

// Rows of the credit lines, counted in letter heights up from the bottom of the screen.
const int credit_rows[7] = {16, 14, 11, 9, 7, 5, 2};

void compose_title_page(SDL_Surface *ref) {
    blit_at(ref, images[IMG_TITLE], (screen->w - images[IMG_TITLE]->w) / 2, 0);
    for (int i = 0; i < 7; i++)
        put_line(ref, centred(credit_lines[i]), screen->h - credit_rows[i] * cell_h(),
                 credit_lines[i], false);
}

TEST_F(AttractPages, TitlePageIsThePictureAndTheCreditsOnWhite) {
    SDL_Surface *ref = blank_like_screen(255, 255, 255);
    compose_title_page(ref);
    draw_title_page();
    EXPECT_TRUE(same_pixels(ref, screen, "title-page"));
    EXPECT_EQ(harness_flips, 1);
    EXPECT_EQ(harness_updates, 0);
    SDL_FreeSurface(ref);
}

TEST_F(AttractPages, CreditLinesShowEveryCharacterAndFitTheScreen) {
    bool licence = false;
    for (int i = 0; i < 7; i++) {
        const char *line = credit_lines[i];
        SCOPED_TRACE(line);
        EXPECT_GT(strlen(line), 0u);
        EXPECT_LE(cell_w() * (int)strlen(line), screen->w);
        for (const char *p = line; *p; p++)
            EXPECT_TRUE((*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == ' ')
                << "'" << *p << "' would be a blank cell";
        // Spaces at an end would push the centred text aside.
        EXPECT_NE(line[0], ' ');
        EXPECT_NE(line[strlen(line) - 1], ' ');
        licence = licence || strstr(line, "MIT LICENSE") != NULL;
    }
    EXPECT_TRUE(licence) << "no line names the licence";
}

// A made-up picture whose width leaves an odd margin: the spare pixel goes to the right.
TEST_F(AttractPages, TitlePictureIsCentredWithTheFractionDropped) {
    picture_swap odd(IMG_TITLE, solid_picture(screen->w - 17, 40, 255, 0, 0));
    SDL_Surface *ref = blank_like_screen(255, 255, 255);
    // (17 / 2) = 8 columns of white on the left, 9 on the right.
    SDL_Rect red = {8, 0, (Uint16)(screen->w - 17), 40};
    SDL_FillRect(ref, &red, SDL_MapRGB(ref->format, 255, 0, 0));
    for (int i = 0; i < 7; i++)
        put_line(ref, centred(credit_lines[i]), screen->h - credit_rows[i] * cell_h(),
                 credit_lines[i], false);
    draw_title_page();
    EXPECT_TRUE(same_pixels(ref, screen, "title-page-odd-picture"));
    SDL_FreeSurface(ref);
}

TEST_F(AttractPages, InstructionsPageHasItsLinesAtTheirRowsAndFonts) {
    static const struct {
        const char *text;
        int row;
        bool yellow;
    } lines[] = {
        {"FULCRUM FRENZY", 4, false},
        {"INSTRUCTIONS", 5, false},
        {"BALANCE THE TEETER TOTTER", 8, true},
        {"BY MOVING THE CANNON", 10, true},
        {"OR BY CATCHING THE WEIGHTS", 12, true},
        {"BONUS FOR WEIGHTS CAUGHT", 16, true},
        {"WEIGHTS DESTROY CANNON", 20, true},
        {"CANNON BALLS", 24, true},
        {"DESTROY WEIGHTS", 26, true},
    };
    SDL_Surface *ref = blank_like_screen(0, 0, 0);
    for (const auto &l : lines)
        put_line(ref, centred(l.text), l.row * cell_h(), l.text, l.yellow);
    draw_instructions_page();
    EXPECT_TRUE(same_pixels(ref, screen, "instructions-page"));
    EXPECT_EQ(harness_flips, 1);
    SDL_FreeSurface(ref);
}

// The hall of fame from a high-score file with odd rows, loaded from a HOME of its own.
class HallOfFame : public AttractPages {
  protected:
    char saved_names[NUM_HIGH_SCORES][4];
    int saved_scores[NUM_HIGH_SCORES];
    std::string saved_home, home;

    void SetUp() override {
        AttractPages::SetUp();
        memcpy(saved_names, high_score_names, sizeof saved_names);
        memcpy(saved_scores, high_score_scores, sizeof saved_scores);
        saved_home = getenv("HOME");
        char dir[] = "/tmp/fulcrum-hall-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        home = dir;
        std::ifstream in(FF_SOURCE_DIR "/tests/attract/fixtures/odd-rows.rc", std::ios::binary);
        ASSERT_TRUE(in.good());
        std::ofstream out(home + "/.fulcrumfrenzyrc", std::ios::binary);
        out << in.rdbuf();
        out.close();
        setenv("HOME", home.c_str(), 1);
        load_high_scores();
        setenv("HOME", saved_home.c_str(), 1);
        // The fixture's rows as the table holds them; the page draws what it finds here.
        ASSERT_EQ(high_score_scores[0], -42);
        ASSERT_STREQ(high_score_names[1], "qzn");
        ASSERT_EQ(high_score_scores[1], 123456);
        ASSERT_EQ(high_score_scores[3], 1234567890);
    }
    void TearDown() override {
        memcpy(high_score_names, saved_names, sizeof saved_names);
        memcpy(high_score_scores, saved_scores, sizeof saved_scores);
        std::string rm = "rm -rf '" + home + "'";
        if (!home.empty() && system(rm.c_str()) != 0)
            ADD_FAILURE() << "could not remove " << home;
    }

    // What each row shows: initials, the score as "%5d" cut to nine characters, the praise.
    struct shown_row {
        const char *initials;
        const char *score;
        const char *praise;
    };
    static constexpr shown_row rows[NUM_HIGH_SCORES] = {
        {"ABC", "  -42", "INCREDIBLE"}, // the minus sign is a blank cell
        {"qzn", "123456", "FABULOUS"},  // lower case: three blank cells; six digits
        {"X1y", "    7", "GREAT"},      // a digit shows, lower case does not
        {"JUW", "123456789", "SUPER"},  // ten digits, cut to nine, under the word
        {"GEH", "    0", "GOOD"},
    };

    SDL_Surface *compose(const int row_y[NUM_HIGH_SCORES]) {
        int lh = cell_h(), lw = cell_w();
        SDL_Surface *ref = blank_like_screen(0, 0, 0);
        put_line(ref, centred("FULCRUM FRENZY"), lh, "FULCRUM FRENZY", false);
        put_line(ref, centred("HALL OF FAME"), 2 * lh, "HALL OF FAME", false);
        for (int i = 0; i < NUM_HIGH_SCORES; i++) {
            put_line(ref, 4 * lw, row_y[i], rows[i].initials, true);
            put_line(ref, 8 * lw, row_y[i], rows[i].score, true);
            put_line(ref, 14 * lw, row_y[i], rows[i].praise, true);
        }
        static const struct {
            const char *text;
            int row;
        } footer[] = {{"JOIN THE FULCRUM FRENZY", 16},
                      {"HALL OF FAME", 18},
                      {"BY ENTERING YOUR INITIALS", 20},
                      {"FOR A HIGH SCORE", 22}};
        for (const auto &f : footer)
            put_line(ref, centred(f.text), f.row * lh, f.text, true);
        return ref;
    }
};

constexpr HallOfFame::shown_row HallOfFame::rows[NUM_HIGH_SCORES];

TEST_F(HallOfFame, RowsShowInitialsScoresAndPraiseInYellow) {
    int lh = cell_h(), row_y[NUM_HIGH_SCORES];
    for (int i = 0; i < NUM_HIGH_SCORES; i++)
        row_y[i] = 4 * lh + 150 * lh * i / 100;
    SDL_Surface *ref = compose(row_y);
    draw_hall_of_fame_page();
    EXPECT_TRUE(same_pixels(ref, screen, "hall-of-fame-page"));
    EXPECT_EQ(harness_flips, 1);
    SDL_FreeSurface(ref);
}

// With 9-pixel letters the row spacing of one and a half letters drops a fraction on
// every other row; the rows are worked out here by hand.
TEST_F(HallOfFame, RowSpacingDropsTheFractionRowByRow) {
    int w = images[IMG_LETTERS]->w;
    picture_swap tall(IMG_LETTERS, solid_picture(w, 9, 180, 180, 255));
    const int row_y[NUM_HIGH_SCORES] = {36, 49, 63, 76, 90};
    SDL_Surface *ref = compose(row_y);
    draw_hall_of_fame_page();
    EXPECT_TRUE(same_pixels(ref, screen, "hall-of-fame-tall-letters"));
    SDL_FreeSurface(ref);
}

} // namespace
