// Entering initials after a high score: where a score goes in the table, the entry page pixel
// by pixel, its keys in each build, its flashing and pacing, and the row written at once.
#include "attract_support.h"
#include "platform.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

const char *const default_names[NUM_HIGH_SCORES] = {"QZN", "BRF", "OTX", "JUW", "GEH"};
const int default_scores[NUM_HIGH_SCORES] = {53940, 49720, 47340, 44130, 37840};

// The next attract cycle, quit at its first drain, shows the title page as always.
void expect_cycle_opens_on_title() {
    harness_reset();
    harness_script({quit_event()});
    SDL_Surface *title_page = drawn_page(PAGE_TITLE);
    harness_on_drain = [title_page](int, std::vector<SDL_Event> &) {
        EXPECT_TRUE(identical(title_page, screen));
    };
    EXPECT_EQ(title(), 2);
    SDL_FreeSurface(title_page);
}

void set_table(const char *const names[NUM_HIGH_SCORES], const int scores[NUM_HIGH_SCORES]) {
    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        snprintf(high_score_names[i], sizeof high_score_names[i], "%s", names[i]);
        high_score_scores[i] = scores[i];
    }
}

std::string table_text(void) {
    std::string t;
    for (int i = 0; i < NUM_HIGH_SCORES; i++)
        t += std::string(high_score_names[i]) + ":" + std::to_string(high_score_scores[i]) + " ";
    return t;
}

// --- where a new score goes -----------------------------------------------------------------

struct place_case {
    const char *name;
    int scores[NUM_HIGH_SCORES]; // rows AAA to EEE, top to bottom
    int new_score;
    int row;           // -1: it earns no row
    const char *after; // the rows' initials afterwards, top to bottom
    int after_scores[NUM_HIGH_SCORES];
};
void PrintTo(const place_case &c, std::ostream *os) {
    *os << c.name;
}

class Placing : public ::testing::TestWithParam<place_case> {};

TEST_P(Placing, TheRowGoesAboveTheFirstLowerRowAndTheLastDropsOut) {
    const place_case &c = GetParam();
    static const char *const names[NUM_HIGH_SCORES] = {"AAA", "BBB", "CCC", "DDD", "EEE"};
    set_table(names, c.scores);
    EXPECT_EQ(high_score_row(c.new_score), c.row);
    if (c.row >= 0)
        insert_high_score(c.row, "NEW", c.new_score);
    std::string seen, want;
    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        seen += std::string(high_score_names[i]) + ":" + std::to_string(high_score_scores[i]) + " ";
        want += std::string(c.after + 4 * i, 3) + ":" + std::to_string(c.after_scores[i]) + " ";
    }
    EXPECT_EQ(seen, want);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Placing,
    ::testing::Values(
        place_case{"AboveEveryRow",
                   {500, 400, 300, 200, 100},
                   501,
                   0,
                   "NEW AAA BBB CCC DDD",
                   {501, 500, 400, 300, 200}},
        place_case{"InTheMiddle",
                   {500, 400, 300, 200, 100},
                   350,
                   2,
                   "AAA BBB NEW CCC DDD",
                   {500, 400, 350, 300, 200}},
        place_case{"TheLastRow",
                   {500, 400, 300, 200, 100},
                   101,
                   4,
                   "AAA BBB CCC DDD NEW",
                   {500, 400, 300, 200, 101}},
        place_case{"ATieGoesBelow",
                   {500, 400, 300, 200, 100},
                   300,
                   3,
                   "AAA BBB CCC NEW DDD",
                   {500, 400, 300, 300, 200}},
        place_case{"EqualToTheLastRowEarnsNothing",
                   {500, 400, 300, 200, 100},
                   100,
                   -1,
                   "AAA BBB CCC DDD EEE",
                   {500, 400, 300, 200, 100}},
        place_case{"BelowEveryRowEarnsNothing",
                   {500, 400, 300, 200, 100},
                   7,
                   -1,
                   "AAA BBB CCC DDD EEE",
                   {500, 400, 300, 200, 100}},
        place_case{"AllTiedEarnsNothing",
                   {100, 100, 100, 100, 100},
                   100,
                   -1,
                   "AAA BBB CCC DDD EEE",
                   {100, 100, 100, 100, 100}},
        place_case{"OneMoreThanAllTiedIsFirst",
                   {100, 100, 100, 100, 100},
                   101,
                   0,
                   "NEW AAA BBB CCC DDD",
                   {101, 100, 100, 100, 100}},
        // Out of order: the first lower row from the top decides, whatever lies below it.
        place_case{"NoOrderALowRowNearTheTop",
                   {100, 500, 300, 50, 400},
                   200,
                   0,
                   "NEW AAA BBB CCC DDD",
                   {200, 100, 500, 300, 50}},
        place_case{"NoOrderPassesOverHigherRows",
                   {500, 600, 700, 50, 400},
                   450,
                   3,
                   "AAA BBB CCC NEW DDD",
                   {500, 600, 700, 450, 50}},
        place_case{"NoOrderOnlyTheLastRowIsLower",
                   {900, 800, 950, 990, 10},
                   20,
                   4,
                   "AAA BBB CCC DDD NEW",
                   {900, 800, 950, 990, 20}},
        place_case{"NegativeRowsLoseToZero",
                   {-42, -50, -60, -70, -80},
                   0,
                   0,
                   "NEW AAA BBB CCC DDD",
                   {0, -42, -50, -60, -70}}),
    [](const ::testing::TestParamInfo<place_case> &info) { return std::string(info.param.name); });

// --- the entry page -------------------------------------------------------------------------

// The keys line each build names under the cells.
const char *const keys_line =
    FF_PROFILE_EZX ? "UP NEXT  DOWN BACK  RETURN CONFIRMS" : "UP NEXT  DOWN BACK  A CONFIRMS";

// The page as it should look, composed cell by cell from the font strips.
SDL_Surface *entry_page(int new_score, const char *letters, int cell, bool lit) {
    int lh = cell_h(), lw = cell_w();
    SDL_Surface *ref = blank_like_screen(0, 0, 0);
    put_line(ref, centred("NEW HIGH SCORE"), 8 * lh, "NEW HIGH SCORE", false);
    std::string number = std::to_string(new_score);
    put_line(ref, centred(number.c_str()), 10 * lh, number.c_str(), true);
    put_line(ref, centred("ENTER YOUR INITIALS"), 14 * lh, "ENTER YOUR INITIALS", true);
    // Three cells one cell apart, centred as a line of five cells would be.
    int first = centred("A A A");
    for (int i = 0; i < 3; i++) {
        char letter[2] = {letters[i], 0};
        if (i != cell || lit)
            put_line(ref, first + 2 * i * lw, 17 * lh, letter, i == cell);
    }
    put_line(ref, centred(keys_line), 20 * lh, keys_line, false);
    return ref;
}

// The hall-of-fame page for a table, composed the same way.
// With `marked` a row, that one alone is yellow and the others white.
SDL_Surface *hall_of_fame(const char *const names[NUM_HIGH_SCORES],
                          const char *const scores[NUM_HIGH_SCORES], int marked = -1) {
    int lh = cell_h(), lw = cell_w();
    SDL_Surface *ref = blank_like_screen(0, 0, 0);
    put_line(ref, centred("FULCRUM FRENZY"), lh, "FULCRUM FRENZY", false);
    put_line(ref, centred("HALL OF FAME"), 2 * lh, "HALL OF FAME", false);
    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        int y = 4 * lh + 150 * lh * i / 100;
        bool yellow = marked < 0 || i == marked;
        put_line(ref, 4 * lw, y, names[i], yellow);
        put_line(ref, 8 * lw, y, scores[i], yellow);
        put_line(ref, 14 * lw, y, praise_words[i], yellow);
    }
    static const char *const footer[4] = {"JOIN THE FULCRUM FRENZY", "HALL OF FAME",
                                          "BY ENTERING YOUR INITIALS", "FOR A HIGH SCORE"};
    for (int i = 0; i < 4; i++)
        put_line(ref, centred(footer[i]), (16 + 2 * i) * lh, footer[i], true);
    return ref;
}

std::string home_dir;

class Initials : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A HOME of our own for the whole program, so that no test writes the user's file.
        char dir[] = "/tmp/fulcrum-initials-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        home_dir = dir;
        setenv("HOME", home_dir.c_str(), 1);
        harness_start();
    }
    static void TearDownTestSuite() {
        std::string rm = "rm -rf '" + home_dir + "'";
        if (system(rm.c_str()) != 0)
            ADD_FAILURE() << "could not remove " << home_dir;
    }
    std::string rc;

    void SetUp() override {
        harness_reset();
        SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 10, 200, 30));
        set_table(default_names, default_scores);
        setenv("HOME", home_dir.c_str(), 1);
        rc = home_dir + "/.fulcrumfrenzyrc";
        remove(rc.c_str());
    }
    void TearDown() override {
        harness_on_drain = nullptr;
        set_table(default_names, default_scores);
        entered_row = -1; // a stored row would open the next test's attract cycle
    }

    // Runs the entry for a score, noting at each drain which of the references is on screen.
    int run_entry(int new_score, const std::vector<SDL_Surface *> &refs, std::vector<int> *seen) {
        score = new_score;
        if (seen != NULL) {
            harness_on_drain = [&refs, seen](int, std::vector<SDL_Event> &) {
                int which = -1;
                for (size_t r = 0; r < refs.size() && which < 0; r++)
                    if (identical(refs[r], screen))
                        which = (int)r;
                seen->push_back(which);
            };
        }
        int result = enter_initials();
        harness_on_drain = nullptr;
        return result;
    }
};

TEST_F(Initials, ThePageShowsTheScoreAndThreeCellsOfAWithTheFirstLit) {
    harness_script({key_down(SDLK_ESCAPE)});
    score = 45000;
    harness_on_drain = [](int drain, std::vector<SDL_Event> &) {
        if (drain != 0)
            return;
        SDL_Surface *ref = entry_page(45000, "AAA", 0, true);
        EXPECT_TRUE(same_pixels(ref, screen, "initials-page"));
        SDL_FreeSurface(ref);
    };
    EXPECT_EQ(enter_initials(), 0);
    EXPECT_EQ(harness_drains(), 1);
    EXPECT_EQ(harness_flips, 1);
    EXPECT_EQ(harness_updates, 0);
}

// Every byte of the line has a glyph or is a space (the strip font would leave any other byte
// a blank cell), and the line fits the page with a cell to spare at each side.
TEST(InitialsKeysLine, IsDrawnWholeInsideThePage) {
    EXPECT_STREQ(INITIALS_KEYS_LINE, keys_line);
    for (const char *p = INITIALS_KEYS_LINE; *p; p++)
        EXPECT_TRUE((*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == ' ')
            << "'" << *p << "' has no glyph";
    EXPECT_LE((strlen(INITIALS_KEYS_LINE) + 2) * 8, 320u) << "8 pixels a cell";
}

// The letter being chosen stays readable: lit 26 frames, dark 6, so that it still stands out.
TEST_F(Initials, TheActiveCellIsLit26FramesAndDarkOnly6) {
    std::vector<SDL_Surface *> refs = {entry_page(45000, "AAA", 0, true),
                                       entry_page(45000, "AAA", 0, false)};
    harness_idle(70);
    harness_script({key_down(SDLK_ESCAPE)});
    std::vector<int> seen;
    EXPECT_EQ(run_entry(45000, refs, &seen), 0);
    ASSERT_EQ(seen.size(), 71u);
    int dark = 0;
    for (int d = 0; d <= 70; d++) {
        bool lit = d % 32 < 26;
        EXPECT_EQ(seen[d], lit ? 0 : 1) << "at drain " << d;
        dark += !lit;
    }
    EXPECT_EQ(dark, 12) << "two dark spells of 6 frames in 71";
    // The first drawing, then one for each change of the flash.
    EXPECT_EQ(harness_flips, 5);
    for (SDL_Surface *r : refs)
        SDL_FreeSurface(r);
}

TEST_F(Initials, ANewLetterOrCellShowsAtOnceAndGetsAFullLitSpell) {
    // A dark cell shows no letter, so one picture stands for it whatever the letter.
    std::vector<SDL_Surface *> refs = {
        entry_page(45000, "AAA", 0, true), entry_page(45000, "BAA", 0, true),
        entry_page(45000, "AAA", 0, false), entry_page(45000, "BAA", 1, true)};
    harness_idle(28); // the first cell is dark from drain 26
    harness_script({key_down(SDLK_UP)});
    harness_idle(30);
    harness_script({key_down(SDLK_RETURN)});
    harness_idle(2);
    harness_script({key_down(SDLK_ESCAPE)});
    std::vector<int> seen;
    EXPECT_EQ(run_entry(45000, refs, &seen), 0);
    ASSERT_EQ(seen.size(), 63u);
    EXPECT_EQ(seen[25], 0);
    EXPECT_EQ(seen[28], 2);
    for (int d = 29; d <= 54; d++)
        EXPECT_EQ(seen[d], 1) << "at drain " << d;
    for (int d = 55; d <= 59; d++)
        EXPECT_EQ(seen[d], 2) << "at drain " << d;
    for (int d = 60; d <= 62; d++)
        EXPECT_EQ(seen[d], 3) << "at drain " << d;
    for (SDL_Surface *r : refs)
        SDL_FreeSurface(r);
}

// --- keys -----------------------------------------------------------------------------------

SDL_Event D(SDLKey k, int mod = KMOD_NONE) {
    return key_down(k, mod);
}
SDL_Event U(SDLKey k) {
    return key_up(k);
}
typedef std::vector<std::vector<SDL_Event>> frames;
frames each(int n, SDL_Event e) {
    return frames(n, std::vector<SDL_Event>{e});
}
frames operator+(frames a, const frames &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const SDLKey UP = SDLK_UP, DOWN = SDLK_DOWN, RET = SDLK_RETURN, ESC = SDLK_ESCAPE;

struct key_case {
    const char *name;
    frames script;        // one batch per frame; an Escape follows in case the page is still up
    const char *handheld; // the initials stored by each build; "" stores nothing
    const char *ezx;
    int result; // 1: the program quits
};
void PrintTo(const key_case &c, std::ostream *os) {
    *os << c.name;
}

class InitialsKeys : public Initials, public ::testing::WithParamInterface<key_case> {};

// A score of 45000 takes the fourth row of the default table.
TEST_P(InitialsKeys, KeysOfTheBuildChooseAndConfirmTheLetters) {
    const key_case &c = GetParam();
    const char *want = FF_PROFILE_EZX ? c.ezx : c.handheld;
    for (const auto &batch : c.script)
        harness_script(batch);
    harness_script({D(ESC)});
    score = 45000;
    EXPECT_EQ(enter_initials(), c.result);
    EXPECT_EQ(harness_forced_quits, 0);

    std::string on_disk = read_file(rc);
    if (want[0] == 0) {
        EXPECT_EQ(table_text(), "QZN:53940 BRF:49720 OTX:47340 JUW:44130 GEH:37840 ");
        EXPECT_EQ(on_disk, "") << "nothing is written when nothing is stored";
    } else {
        EXPECT_EQ(table_text(),
                  std::string("QZN:53940 BRF:49720 OTX:47340 ") + want + ":45000 JUW:44130 ");
        // Written at once, in the file's usual ten lines.
        EXPECT_EQ(on_disk, std::string("name1=QZN\nhigh1=53940\nname2=BRF\nhigh2=49720\n"
                                       "name3=OTX\nhigh3=47340\nname4=") +
                               want + "\nhigh4=45000\nname5=JUW\nhigh5=44130\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, InitialsKeys,
    ::testing::Values(
        key_case{"ReturnThreeTimesStoresAAA", each(3, D(RET)), "AAA", "AAA", 0},
        key_case{"SpaceConfirmsToo", each(3, D(SDLK_SPACE)), "AAA", "AAA", 0},
        key_case{"UpStepsOn", each(2, D(UP)) + each(3, D(RET)), "CAA", "CAA", 0},
        key_case{"DownFromAWrapsToZ", each(1, D(DOWN)) + each(3, D(RET)), "ZAA", "ZAA", 0},
        key_case{"UpFromZWrapsToA", each(27, D(UP)) + each(3, D(RET)), "BAA", "BAA", 0},
        key_case{"ArrowsLeftAndRight",
                 each(2, D(SDLK_RIGHT)) + each(3, D(SDLK_LEFT)) + each(3, D(RET)), "ZAA", "ZAA", 0},
        key_case{"EachCellItsOwnLetter",
                 each(1, D(UP)) + each(1, D(RET)) + each(2, D(DOWN)) + each(1, D(RET)) +
                     each(3, D(UP)) + each(1, D(RET)),
                 "BYD", "BYD", 0},
        key_case{"SeveralKeysInOneFrame",
                 {{D(UP), D(UP), D(RET), D(DOWN), D(RET), D(RET)}},
                 "CZA",
                 "CZA",
                 0},
        // The handheld's L and R buttons, the phone's side keys.
        key_case{"TabAndBackspace",
                 each(1, D(SDLK_TAB)) + each(1, D(RET)) + each(2, D(SDLK_BACKSPACE)) +
                     each(2, D(RET)),
                 "ZCA", "AAA", 0},
        key_case{"PlusAndMinus",
                 each(1, D(SDLK_PLUS)) + each(1, D(RET)) + each(2, D(SDLK_MINUS)) + each(2, D(RET)),
                 "AAA", "ZCA", 0},
        key_case{"LeftCtrlConfirmsOnTheHandheld", each(3, D(SDLK_LCTRL)), "AAA", "", 0},
        // Alt is the handheld's B button, and half of Alt+F4: it confirms when let go alone.
        key_case{"LeftAltConfirmsWhenLetGo",
                 {{D(SDLK_LALT)},
                  {U(SDLK_LALT)},
                  {D(SDLK_LALT), U(SDLK_LALT)},
                  {D(SDLK_LALT)},
                  {U(SDLK_LALT)}},
                 "AAA",
                 "",
                 0},
        key_case{"AltWithAnotherKeyIsNoConfirmation",
                 {{D(SDLK_LALT)}, {D(UP)}, {U(SDLK_LALT)}, {D(RET)}, {D(RET)}},
                 "",
                 "",
                 0},
        key_case{"ReleasesAloneDoNothing",
                 {{U(RET)}, {U(SDLK_SPACE)}, {U(SDLK_LALT)}, {U(SDLK_LCTRL)}, {U(RET)}},
                 "",
                 "",
                 0},
        key_case{"OtherKeysDoNothing",
                 {{D(SDLK_b)},
                  {D(SDLK_z)},
                  {D(SDLK_F4)},
                  {D(SDLK_LSHIFT)},
                  {D(SDLK_RETURN)},
                  {D(SDLK_RETURN)}},
                 "",
                 "",
                 0},
        key_case{"EscapeStoresNothing", each(2, D(RET)) + each(1, D(UP)) + each(1, D(ESC)), "", "",
                 0},
        key_case{
            "EscapeEndsTheFrameLaterKeysAreIgnored", {{D(RET), D(RET), D(ESC), D(RET)}}, "", "", 0},
        key_case{"QuitOnTheFirstCell", {{quit_event()}}, "", "", 1},
        key_case{"QuitOnTheLastCell", each(2, D(RET)) + frames{{quit_event()}}, "", "", 1},
        key_case{"AltF4OnTheLastCell",
                 each(2, D(RET)) + frames{{D(SDLK_LALT)}, {D(SDLK_F4, KMOD_LALT)}}, "", "", 1},
        key_case{"AltGrF4OnTheLastCell",
                 each(2, D(RET)) + frames{{D(SDLK_RALT)}, {D(SDLK_F4, KMOD_RALT)}}, "", "", 1},
        key_case{"QuitAfterEscapeInOneFrame", {{D(ESC), quit_event()}}, "", "", 1},
        // The row is complete before the quit comes: it is kept.
        key_case{
            "StoredThenQuitInOneFrame", {{D(RET), D(RET), D(RET), quit_event()}}, "AAA", "AAA", 1}),
    [](const ::testing::TestParamInfo<key_case> &info) { return std::string(info.param.name); });

// --- with the game and the attract cycle ----------------------------------------------------

TEST_F(Initials, AGameEndedWithFireHeldOpensThePageAndTheCycleThenOpensOnTheNewRow) {
    // The game: Return goes down and stays down; then Escape ends it.
    harness_idle(3);
    harness_script({D(RET)});
    harness_script({D(ESC)});
    harness_on_drain = [](int drain, std::vector<SDL_Event> &) {
        if (drain == 4)
            score = 48000; // as if the game had earned it
    };
    ASSERT_EQ(game(), 0);
    ASSERT_EQ(score, 48000);

    // The entry: Return let go, then pressed again three times, with a B chosen first.
    harness_reset();
    harness_script({U(RET)});
    harness_idle(3);
    harness_script({D(UP)});
    harness_script({D(RET)});
    harness_script({D(RET)});
    harness_script({D(RET)});
    std::vector<SDL_Surface *> refs = {entry_page(48000, "AAA", 0, true)};
    std::vector<int> seen;
    EXPECT_EQ(run_entry(48000, refs, &seen), 0);
    ASSERT_EQ(seen.size(), 8u);
    for (int d = 0; d <= 4; d++)
        EXPECT_EQ(seen[d], 0) << "the held key moved the entry on by drain " << d;
    EXPECT_EQ(table_text(), "QZN:53940 BRF:49720 BAA:48000 OTX:47340 JUW:44130 ");
    SDL_FreeSurface(refs[0]);

    // The attract cycle opens on the hall of fame with the new row alone in yellow, then goes
    // on as always: the title page, the instructions, and the plain hall of fame.
    harness_reset();
    harness_idle(900);
    harness_script({quit_event()});
    static const char *const names[] = {"QZN", "BRF", "BAA", "OTX", "JUW"};
    static const char *const scores[] = {"53940", "49720", "48000", "47340", "44130"};
    SDL_Surface *pages[4] = {hall_of_fame(names, scores, 2), drawn_page(PAGE_TITLE),
                             drawn_page(PAGE_INSTRUCTIONS), hall_of_fame(names, scores)};
    ASSERT_FALSE(identical(pages[0], pages[3])) << "the marked row looks like any other";
    std::vector<int> shown;
    harness_on_drain = [&pages, &shown](int drain, std::vector<SDL_Event> &) {
        int which = -1;
        for (int p = 0; p < 4 && which < 0; p++)
            if (identical(pages[p], screen))
                which = p;
        shown.push_back(which);
        if (drain == 0) {
            EXPECT_TRUE(same_pixels(pages[0], screen, "hall-of-fame-marking-the-new-row"));
        }
    };
    EXPECT_EQ(title(), 2);
    ASSERT_EQ(shown.size(), 901u);
    for (int d = 0; d <= 900; d++)
        EXPECT_EQ(shown[d], d / 300) << "at drain " << d;
    EXPECT_EQ(entered_row, -1) << "the row is marked once";
    for (SDL_Surface *p : pages)
        SDL_FreeSurface(p);

    // The next cycle opens on the title page again.
    expect_cycle_opens_on_title();
}

// Left with Escape, or with nothing stored, the cycle opens on the title page as always.
TEST_F(Initials, AnEntryLeftWithoutStoringMarksNothing) {
    harness_script({D(RET)});
    harness_script({D(ESC)});
    score = 45000;
    EXPECT_EQ(enter_initials(), 0);
    EXPECT_EQ(entered_row, -1);
    expect_cycle_opens_on_title();
}

TEST_F(Initials, AScoreThatEarnsNoRowShowsNothing) {
    for (int s : {37840, 0, -5}) {
        harness_reset();
        score = s;
        EXPECT_EQ(enter_initials(), 0);
        EXPECT_EQ(harness_drains(), 0);
        EXPECT_EQ(harness_flips, 0);
        EXPECT_EQ(harness_delays, 0);
    }
    EXPECT_EQ(read_file(rc), "");
}

// A file that cannot be written keeps the row in memory for the write at shutdown.
TEST_F(Initials, AFailedWriteKeepsTheRowForShutdown) {
    setenv("HOME", (home_dir + "/no-such-folder").c_str(), 1);
    for (int i = 0; i < 3; i++)
        harness_script({D(RET)});
    score = 40000;
    EXPECT_EQ(enter_initials(), 0);
    EXPECT_EQ(table_text(), "QZN:53940 BRF:49720 OTX:47340 JUW:44130 AAA:40000 ");
    setenv("HOME", home_dir.c_str(), 1);
    save_high_scores();
    EXPECT_NE(read_file(rc).find("name5=AAA\nhigh5=40000\n"), std::string::npos);
}

class InitialsPacing : public Initials, public ::testing::WithParamInterface<pacing_case> {};

TEST_P(InitialsPacing, EachFrameSleepsWhatIsLeftOf16Milliseconds) {
    score = 45000;
    expect_paced(GetParam(), D(ESC), 0, [] { return enter_initials(); });
}

INSTANTIATE_TEST_SUITE_P(Clock, InitialsPacing, ::testing::ValuesIn(PACING_CASES));

} // namespace
