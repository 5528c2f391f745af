// The buttons of where the program runs (--buttons, as each launcher passes it): every device
// family's buttons in a game, between games and on the initials page; the lines that name them;
// and the phone, which keeps its own keys. The launchers' options are read from their files.
#include "attract_support.h"
#include "platform.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> words;

words split(const std::string &text) {
    std::istringstream in(text);
    words w;
    std::string word;
    while (in >> word)
        w.push_back(word);
    return w;
}

// The options a launcher file starts the program with: a desktop file's Exec (after the
// program), a RetroFW link's params, a shell launcher's exec line (between the program and
// "$@"). Fails the test when the file has none of them.
words launcher_options(const std::string &file) {
    std::string text = read_file(FF_SOURCE_DIR "/" + file);
    EXPECT_FALSE(text.empty()) << "cannot read " << file;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 5, "Exec=") == 0) {
            words w = split(line.substr(5));
            return words(w.begin() + (w.empty() ? 0 : 1), w.end());
        }
        if (line.compare(0, 7, "params=") == 0)
            return split(line.substr(7));
        if (line.compare(0, 5, "exec ") == 0) {
            words w = split(line.substr(5)), options;
            for (size_t i = 1; i < w.size() && w[i] != "\"$@\""; i++)
                options.push_back(w[i]);
            return options;
        }
    }
    ADD_FAILURE() << file << " starts the program with no options";
    return words();
}

// The Miyoo packages come from dist/miyoo/: the first file there that passes --buttons. Where
// the folder is not in this tree, the options those packages are to pass.
words miyoo_options(void) {
    DIR *dir = opendir(FF_SOURCE_DIR "/dist/miyoo");
    std::vector<std::string> names;
    for (struct dirent *e; dir != NULL && (e = readdir(dir)) != NULL;)
        names.push_back(e->d_name);
    if (dir != NULL)
        closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string &n : names) {
        std::string file = "dist/miyoo/" + n;
        if (read_file(FF_SOURCE_DIR "/" + file).find("--buttons") != std::string::npos)
            return launcher_options(file);
    }
    printf("note: no launcher in dist/miyoo/; the Miyoo rows take --buttons miyoo\n");
    return {"--record-scores", "--hide-cursor", "--sound", "--buttons", "miyoo"};
}

// Runs the program's option parser over a launcher's options, from the defaults. The sound
// stays off: these tests listen to nothing.
void use_options(const words &options) {
    scale_wanted = 1;
    fullscreen_wanted = gamepad_wanted = record_scores = hide_cursor = sound_wanted = 0;
    buttons_wanted = BUTTONS_AS_BUILT;
    std::vector<std::string> args = {"fulcrumfrenzy-handheld"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    ASSERT_EQ(parse_options((int)args.size(), argv.data()), -1);
    sound_wanted = 0;
}

SDL_Event D(SDLKey k, int mod = KMOD_NONE) {
    return key_down(k, mod);
}
SDL_Event U(SDLKey k) {
    return key_up(k);
}

const char *const default_names[NUM_HIGH_SCORES] = {"QZN", "BRF", "OTX", "JUW", "GEH"};
const int default_scores[NUM_HIGH_SCORES] = {53940, 49720, 47340, 44130, 37840};
const char *const untouched_table = "QZN:53940 BRF:49720 OTX:47340 JUW:44130 GEH:37840 ";

void set_default_table(void) {
    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        snprintf(high_score_names[i], sizeof high_score_names[i], "%s", default_names[i]);
        high_score_scores[i] = default_scores[i];
    }
}

std::string table_text(void) {
    std::string t;
    for (int i = 0; i < NUM_HIGH_SCORES; i++)
        t += std::string(high_score_names[i]) + ":" + std::to_string(high_score_scores[i]) + " ";
    return t;
}

// The test program's own HOME (tests/harness/test_main.cpp), removed when it ends.
std::string home_dir;

class Buttons : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        home_dir = getenv("HOME");
        harness_start();
    }
    void SetUp() override {
        harness_reset();
        SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 10, 200, 30));
        set_default_table();
        remove((home_dir + "/.fulcrumfrenzyrc").c_str());
    }
    void TearDown() override {
        harness_on_drain = nullptr;
        set_default_table();
        entered_row = -1;
        use_options({});
    }
};

// What a press does in each place: the initials page's cells after it, seen on the screen.
struct initials_seen {
    std::string letters; // "" when the page was left
    int cell;
};

// A game of a few frames with one button held for six of them (a tenth of a second).
struct game_seen {
    bool fired, done, quit;
    int cannon;
};
game_seen press_in_a_game(SDLKey key) {
    loop_state s;
    start_game(&s);
    game_seen seen = {false, false, false, 0};
    std::vector<std::vector<SDL_Event>> frames = {{}, {}, {}, {D(key)}, {},
                                                  {}, {}, {}, {},       {U(key)}};
    for (int f = 0; f < 20 && !s.done; f++) {
        harness_script(f < (int)frames.size() ? frames[f] : std::vector<SDL_Event>());
        game_frame(&s);
        seen.fired = seen.fired || s.shot_active;
    }
    seen.done = s.done;
    seen.quit = s.quit;
    seen.cannon = cannon_x;
    return seen;
}

// The attract cycle with one button pressed and let go: what title() returned, after how many
// frames.
std::pair<int, int> press_between_games(SDLKey key) {
    harness_reset();
    harness_script({D(key)});
    harness_script({U(key)});
    harness_idle(2);
    harness_script({quit_event()});
    int result = title();
    return {result, harness_drains()};
}

// The initials page with one button pressed and let go: the cells as the screen shows them two
// frames later, and whether the page was still open then.
initials_seen press_on_the_initials_page(SDLKey key) {
    harness_reset();
    harness_script({D(key)});
    harness_script({U(key)});
    harness_idle(1);
    harness_script({D(SDLK_ESCAPE)});
    initials_seen seen = {"", -1};
    harness_on_drain = [&seen](int drain, std::vector<SDL_Event> &) {
        if (drain != 2)
            return;
        static const char *const cells[] = {"AAA", "BAA", "ZAA"};
        for (const char *letters : cells) {
            for (int cell = 0; cell < 3; cell++) {
                static const char *l;
                static int c;
                l = letters;
                c = cell;
                SDL_Surface *ref = draw_aside([] { draw_initials_page(45000, l, c, 1); });
                if (identical(ref, screen))
                    seen = {letters, cell};
                SDL_FreeSurface(ref);
            }
        }
    };
    score = 45000;
    EXPECT_EQ(enter_initials(), 0);
    harness_on_drain = nullptr;
    return seen;
}

#if !FF_PROFILE_EZX

// --- each family's buttons, as the families send them ----------------------------------------

enum role { FIRE, LEFT, RIGHT, LEAVE };

struct button_row {
    const char *family;
    const char *button;
    SDLKey key;
    role does; // the four face buttons and Start fire, start and confirm; L, R and Select move
};
void PrintTo(const button_row &r, std::ostream *os) {
    *os << r.family << " " << r.button;
}

// One row per family and button. A is each menu's confirm button.
const button_row FAMILY_KEYS[] = {
    {"opendingux", "A", SDLK_LCTRL, FIRE},
    {"opendingux", "B", SDLK_LALT, FIRE},
    {"opendingux", "X", SDLK_LSHIFT, FIRE},
    {"opendingux", "Y", SDLK_SPACE, FIRE},
    {"opendingux", "L", SDLK_TAB, LEFT},
    {"opendingux", "R", SDLK_BACKSPACE, RIGHT},
    {"opendingux", "START", SDLK_RETURN, FIRE},
    {"opendingux", "SELECT", SDLK_ESCAPE, LEAVE},
    {"retrofw", "A", SDLK_LCTRL, FIRE},
    {"retrofw", "B", SDLK_LALT, FIRE},
    {"retrofw", "X", SDLK_SPACE, FIRE},
    {"retrofw", "Y", SDLK_LSHIFT, FIRE},
    {"retrofw", "L", SDLK_TAB, LEFT},
    {"retrofw", "R", SDLK_BACKSPACE, RIGHT},
    {"retrofw", "START", SDLK_RETURN, FIRE},
    {"retrofw", "SELECT", SDLK_ESCAPE, LEAVE},
    {"miyoo", "A", SDLK_LALT, FIRE},
    {"miyoo", "B", SDLK_LCTRL, FIRE},
    {"miyoo", "X", SDLK_LSHIFT, FIRE},
    {"miyoo", "Y", SDLK_SPACE, FIRE},
    {"miyoo", "L", SDLK_TAB, LEFT},
    {"miyoo", "R", SDLK_BACKSPACE, RIGHT},
    {"miyoo", "START", SDLK_RETURN, FIRE},
    {"miyoo", "SELECT", SDLK_ESCAPE, LEAVE},
};

// Each family's launcher, whose options the rows are played with.
words family_options(const std::string &family) {
    if (family == "opendingux")
        return launcher_options("dist/opendingux/fulcrumfrenzy.desktop");
    if (family == "retrofw")
        return launcher_options("dist/retrofw/fulcrumfrenzy.lnk");
    return miyoo_options();
}

SDLKey family_key(const std::string &family, const std::string &button) {
    for (const button_row &r : FAMILY_KEYS)
        if (family == r.family && button == r.button)
            return r.key;
    ADD_FAILURE() << family << " has no button " << button;
    return SDLK_UNKNOWN;
}

class FamilyButtons : public Buttons, public ::testing::WithParamInterface<button_row> {};

TEST_P(FamilyButtons, DoWhatTheManualSaysWithTheLaunchersOptions) {
    const button_row &r = GetParam();
    use_options(family_options(r.family));
    ASSERT_NE(buttons_wanted, BUTTONS_AS_BUILT) << r.family << "'s launcher passes no --buttons";

    game_seen game = press_in_a_game(r.key);
    EXPECT_EQ(game.fired, r.does == FIRE) << "in a game";
    EXPECT_EQ(game.done, r.does == LEAVE) << "in a game";
    EXPECT_FALSE(game.quit);
    EXPECT_EQ(game.cannon < 0, r.does == LEFT) << "in a game, the cannon at " << game.cannon;
    EXPECT_EQ(game.cannon > 0, r.does == RIGHT) << "in a game, the cannon at " << game.cannon;

    std::pair<int, int> attract = press_between_games(r.key);
    if (r.does == FIRE) {
        EXPECT_EQ(attract.first, TITLE_PLAY) << "between games";
        // As it goes down; left Alt as it is let go.
        EXPECT_EQ(attract.second, r.key == SDLK_LALT ? 2 : 1) << "between games";
    } else {
        EXPECT_EQ(attract.first, TITLE_QUIT) << "between games";
        EXPECT_EQ(attract.second, r.does == LEAVE ? 1 : 5) << "between games";
    }

    initials_seen entry = press_on_the_initials_page(r.key);
    static const std::map<role, initials_seen> after = {
        {FIRE, {"AAA", 1}}, {LEFT, {"ZAA", 0}}, {RIGHT, {"BAA", 0}}, {LEAVE, {"", -1}}};
    EXPECT_EQ(entry.letters, after.at(r.does).letters) << "on the initials page";
    EXPECT_EQ(entry.cell, after.at(r.does).cell) << "on the initials page";
    EXPECT_EQ(table_text(), untouched_table);
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyButtons, ::testing::ValuesIn(FAMILY_KEYS),
                         [](const ::testing::TestParamInfo<button_row> &info) {
                             return std::string(info.param.family) + "_" + info.param.button;
                         });

// Without --buttons the keys are the handheld's as they always were: left Shift (OpenDingux's
// X, RetroFW's Y) does nothing, and only Return and Space start a game.
TEST_F(Buttons, WithoutTheOptionTheKeysAreAsBefore) {
    use_options({"--record-scores"});
    EXPECT_FALSE(press_in_a_game(SDLK_LSHIFT).fired);
    EXPECT_TRUE(press_in_a_game(SDLK_LCTRL).fired);
    for (SDLKey key : {SDLK_LSHIFT, SDLK_LCTRL, SDLK_LALT})
        EXPECT_EQ(press_between_games(key), std::make_pair((int)TITLE_QUIT, 5)) << key;
    for (SDLKey key : {SDLK_RETURN, SDLK_SPACE})
        EXPECT_EQ(press_between_games(key), std::make_pair((int)TITLE_PLAY, 1)) << key;
    initials_seen entry = press_on_the_initials_page(SDLK_LSHIFT);
    EXPECT_EQ(entry.letters, "AAA");
    EXPECT_EQ(entry.cell, 0);
    EXPECT_EQ(start_line(), nullptr);
    EXPECT_STREQ(initials_keys_line(), INITIALS_KEYS_LINE);
}

// Left Alt, the B or A button, is also half of Alt+F4: between games it starts a game as it is
// let go, alone.
struct alt_case {
    const char *name;
    std::vector<std::vector<SDL_Event>> drains; // a quit follows
    int result;
    int drains_run;
};
void PrintTo(const alt_case &c, std::ostream *os) {
    *os << c.name;
}
class AltBetweenGames : public Buttons, public ::testing::WithParamInterface<alt_case> {};

TEST_P(AltBetweenGames, StartsAGameWhenLetGoAlone) {
    const alt_case &c = GetParam();
    use_options({"--buttons", "keyboard"});
    for (const auto &batch : c.drains)
        harness_script(batch);
    harness_script({quit_event()});
    EXPECT_EQ(title(), c.result);
    EXPECT_EQ(harness_drains(), c.drains_run);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, AltBetweenGames,
    ::testing::Values(
        alt_case{"DownThenUp", {{D(SDLK_LALT)}, {}, {U(SDLK_LALT)}}, TITLE_PLAY, 3},
        alt_case{"DownAndUpInOneFrame", {{D(SDLK_LALT), U(SDLK_LALT)}}, TITLE_PLAY, 1},
        alt_case{"AltF4Quits", {{D(SDLK_LALT)}, {D(SDLK_F4, KMOD_LALT)}}, TITLE_QUIT, 2},
        alt_case{"AltF4ThenUpQuits",
                 {{D(SDLK_LALT), D(SDLK_F4, KMOD_LALT), U(SDLK_F4), U(SDLK_LALT)}},
                 TITLE_QUIT,
                 1},
        alt_case{"AnotherKeyBetweenIsNoStart",
                 {{D(SDLK_LALT)}, {D(SDLK_RIGHT)}, {U(SDLK_LALT)}, {}},
                 TITLE_QUIT,
                 5},
        alt_case{"AReleaseHeldFromTheGameIsNoStart", {{U(SDLK_LALT)}, {}}, TITLE_QUIT, 3},
        alt_case{"RightAltIsNoStart", {{D(SDLK_RALT)}, {U(SDLK_RALT)}}, TITLE_QUIT, 3}),
    [](const ::testing::TestParamInfo<alt_case> &info) { return std::string(info.param.name); });

#endif

// --- the lines that name the buttons --------------------------------------------------------

// The key each name on the browser's on-screen buttons stands for, read from the page: the
// DOM code each button sends, as SDL gets it.
std::map<std::string, SDLKey> touch_names(void) {
    std::string page = read_file(FF_SOURCE_DIR "/web/index.html");
    static const std::map<std::string, SDLKey> codes = {
        {"Space", SDLK_SPACE},      {"Enter", SDLK_RETURN}, {"ArrowLeft", SDLK_LEFT},
        {"ArrowRight", SDLK_RIGHT}, {"ArrowUp", SDLK_UP},   {"ArrowDown", SDLK_DOWN}};
    std::map<std::string, SDLKey> names;
    // The buttons' labels: FIRE, and the arrows, which the strip font names LEFT and RIGHT.
    static const char *const buttons[][2] = {
        {"fire", "FIRE"}, {"left", "LEFT"}, {"right", "RIGHT"}};
    for (const auto &b : buttons) {
        std::smatch m;
        std::regex sends(std::string(b[0]) + R"(: \{ key: [^}]*code: '(\w+)')");
        if (std::regex_search(page, m, sends) && codes.count(m[1]))
            names[b[1]] = codes.at(m[1]);
        else
            ADD_FAILURE() << "web/index.html: no key for the " << b[0] << " button";
    }
    return names;
}

struct where_case {
    const char *name;
    bool ezx;             // the phone's program, else the handheld's (which the browser runs)
    const char *launcher; // a launcher file, or null for `options`
    words options;
    const char *family; // whose button names the line uses: "keyboard", "touch", a family
};
void PrintTo(const where_case &c, std::ostream *os) {
    *os << c.name;
}

// What the names on the line stand for where the program runs.
std::map<std::string, SDLKey> names_for(const std::string &family) {
    std::map<std::string, SDLKey> names = {
        {"UP", SDLK_UP}, {"DOWN", SDLK_DOWN}, {"LEFT", SDLK_LEFT}, {"RIGHT", SDLK_RIGHT}};
    if (family == "keyboard")
        names["RETURN"] = SDLK_RETURN;
    else if (family == "touch")
        names = touch_names();
#if !FF_PROFILE_EZX
    else
        names["A"] = family_key(family, "A");
#endif
    return names;
}

class EachPlace : public Buttons, public ::testing::WithParamInterface<where_case> {};

// The line under the cells names a next, a back and a confirm key; each, pressed where the
// program runs, does what the line says.
TEST_P(EachPlace, TheInitialsLineNamesKeysThatWork) {
    const where_case &c = GetParam();
    use_options(
        c.launcher != NULL
            ? (std::string(c.family) == "miyoo" ? miyoo_options() : launcher_options(c.launcher))
            : c.options);
    std::string line = initials_keys_line();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex("(\\w+) NEXT  (\\w+) BACK  (\\w+) CONFIRMS")))
        << line;
    std::map<std::string, SDLKey> names = names_for(c.family);
    SDLKey key[3];
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(names.count(m[i + 1])) << "'" << m[i + 1] << "' names no key here";
        key[i] = names.at(m[i + 1]);
    }
    // The line on the page, as the strip font draws it.
    SDL_Surface *ref = blank_like_screen(0, 0, 0);
    int lh = cell_h();
    put_line(ref, centred("NEW HIGH SCORE"), 8 * lh, "NEW HIGH SCORE", false);
    put_line(ref, centred("45000"), 10 * lh, "45000", true);
    put_line(ref, centred("ENTER YOUR INITIALS"), 14 * lh, "ENTER YOUR INITIALS", true);
    put_line(ref, centred("A A A"), 17 * lh, "  A A", false);
    put_line(ref, centred("A A A"), 17 * lh, "A    ", true);
    put_line(ref, centred(line.c_str()), 20 * lh, line.c_str(), false);

    // Next, confirm, back, confirm, confirm: B, Z, A stored.
    SDLKey presses[] = {key[0], key[2], key[1], key[2], key[2]};
    for (SDLKey k : presses) {
        harness_script({D(k)});
        harness_script({U(k)});
    }
    harness_script({D(SDLK_ESCAPE)});
    std::vector<std::string> cells;
    harness_on_drain = [&](int drain, std::vector<SDL_Event> &) {
        if (drain == 0) {
            EXPECT_TRUE(same_pixels(ref, screen, std::string("initials-line-") + c.name));
        }
        // After each confirm's release the cursor stands one cell on.
        static int at;
        if (drain == 4 || drain == 8) {
            at = drain / 4;
            static std::string letters;
            letters = drain == 4 ? "BAA" : "BZA";
            SDL_Surface *want =
                draw_aside([] { draw_initials_page(45000, letters.c_str(), at, 1); });
            EXPECT_TRUE(identical(want, screen)) << "the cursor is not on cell " << at;
            SDL_FreeSurface(want);
        }
    };
    score = 45000;
    EXPECT_EQ(enter_initials(), 0);
    EXPECT_EQ(table_text(), "QZN:53940 BRF:49720 OTX:47340 BZA:45000 JUW:44130 ");
    SDL_FreeSurface(ref);
}

// The program each build's launchers start: the handheld's (which the browser runs too) or the
// phone's.
const where_case PLACES[] = {
    where_case{"DesktopLauncher", false, "dist/fulcrumfrenzy.in", {}, "keyboard"},
    where_case{"PlaySh", false, "play.sh", {}, "keyboard"},
    where_case{"Opk", false, "dist/opendingux/fulcrumfrenzy.desktop", {}, "opendingux"},
    where_case{"RetroFWLink", false, "dist/retrofw/fulcrumfrenzy.lnk", {}, "retrofw"},
    where_case{"MiyooPackage", false, "dist/miyoo", {}, "miyoo"},
    // The browser's page passes one or the other, as the screen has touch or not.
    where_case{"BrowserTouch", false, NULL, {"--record-scores", "--buttons", "touch"}, "touch"},
    where_case{
        "BrowserKeyboard", false, NULL, {"--record-scores", "--buttons", "keyboard"}, "keyboard"},
    where_case{"PhoneRunSh", true, "dist/ezx/run.sh", {}, "keyboard"},
    where_case{"PhoneGivenButtons",
               true,
               NULL,
               {"--record-scores", "--buttons", "opendingux"},
               "keyboard"},
};

std::vector<where_case> places_of_this_build(void) {
    std::vector<where_case> here;
    for (const where_case &c : PLACES)
        if (c.ezx == (FF_PROFILE_EZX != 0))
            here.push_back(c);
    return here;
}

INSTANTIATE_TEST_SUITE_P(Launchers, EachPlace, ::testing::ValuesIn(places_of_this_build()),
                         [](const ::testing::TestParamInfo<where_case> &info) {
                             return std::string(info.param.name);
                         });

// The lines each --buttons gives: only what the strip font draws, with a cell to spare at each
// side.
struct lines_case {
    const char *buttons;
    const char *keys_line;  // the handheld's; the phone keeps its own
    const char *start_line; // null: none
};
void PrintTo(const lines_case &c, std::ostream *os) {
    *os << c.buttons;
}
class Lines : public Buttons, public ::testing::WithParamInterface<lines_case> {};

TEST_P(Lines, NameTheButtonsInLettersTheFontHas) {
    const lines_case &c = GetParam();
    use_options(c.buttons[0] ? words{"--buttons", c.buttons} : words{});
    const char *keys = FF_PROFILE_EZX ? "UP NEXT  DOWN BACK  RETURN CONFIRMS" : c.keys_line;
    const char *start = FF_PROFILE_EZX ? NULL : c.start_line;
    EXPECT_STREQ(initials_keys_line(), keys);
    if (start == NULL)
        EXPECT_EQ(start_line(), nullptr);
    else
        EXPECT_STREQ(start_line(), start);
    for (const char *line : {initials_keys_line(), start_line()}) {
        if (line == NULL)
            continue;
        for (const char *p = line; *p; p++)
            EXPECT_TRUE((*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == ' ')
                << "'" << *p << "' has no glyph";
        EXPECT_LE((int)(strlen(line) + 2) * cell_w(), screen->w) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Each, Lines,
    ::testing::Values(
        lines_case{"", "UP NEXT  DOWN BACK  A CONFIRMS", NULL},
        lines_case{"keyboard", "UP NEXT  DOWN BACK  RETURN CONFIRMS", "PRESS RETURN TO PLAY"},
        lines_case{"touch", "RIGHT NEXT  LEFT BACK  FIRE CONFIRMS", "TAP TO PLAY"},
        lines_case{"opendingux", "UP NEXT  DOWN BACK  A CONFIRMS", "PRESS START TO PLAY"},
        lines_case{"retrofw", "UP NEXT  DOWN BACK  A CONFIRMS", "PRESS START TO PLAY"},
        lines_case{"miyoo", "UP NEXT  DOWN BACK  A CONFIRMS", "PRESS START TO PLAY"}),
    [](const ::testing::TestParamInfo<lines_case> &info) {
        return std::string(info.param.buttons[0] ? info.param.buttons : "none");
    });

// Rows of the credit lines, counted in letter heights up from the bottom of the screen.
const int credit_rows[7] = {16, 14, 11, 9, 7, 5, 2};

// The title page with a start line: the plain page and the line in yellow, centred half a
// letter under the game's description, clear of every credit line.
TEST_F(Buttons, TheTitlePageNamesTheStartKeyInTheGapUnderTheDescription) {
    for (const char *buttons : {"keyboard", "touch", "opendingux", "retrofw", "miyoo"}) {
        SCOPED_TRACE(buttons);
        use_options({"--buttons", buttons});
        SDL_Surface *ref = blank_like_screen(255, 255, 255);
        blit_at(ref, images[IMG_TITLE], (screen->w - images[IMG_TITLE]->w) / 2, 0);
        for (int i = 0; i < 7; i++)
            put_line(ref, centred(credit_lines[i]), screen->h - credit_rows[i] * cell_h(),
                     credit_lines[i], false);
        const char *start = start_line();
        int y = screen->h - 25 * cell_h() / 2;
        if (FF_PROFILE_EZX) {
            EXPECT_EQ(start, nullptr) << "the phone's title page stays as it is";
        } else {
            ASSERT_NE(start, nullptr);
            put_line(ref, centred(start), y, start, true);
            // Half a letter from the description above and the credits below.
            EXPECT_EQ(y - (screen->h - credit_rows[1] * cell_h() + cell_h()), cell_h() / 2);
            EXPECT_EQ(screen->h - credit_rows[2] * cell_h() - (y + cell_h()), cell_h() / 2);
            EXPECT_GE(y, images[IMG_TITLE]->h) << "under the picture";
        }
        harness_reset();
        draw_title_page();
        EXPECT_TRUE(same_pixels(ref, screen, std::string("title-page-") + buttons));
        EXPECT_EQ(harness_flips, 1);
        SDL_FreeSurface(ref);
    }
}

#if FF_PROFILE_EZX
// The phone takes --buttons and keeps its keys: left Ctrl, Alt and Shift do nothing there.
TEST_F(Buttons, ThePhoneKeepsItsKeysWithTheOption) {
    use_options({"--record-scores", "--buttons", "opendingux"});
    EXPECT_EQ(buttons_in_use(), BUTTONS_AS_BUILT);
    for (SDLKey key : {SDLK_LCTRL, SDLK_LALT, SDLK_LSHIFT}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(press_in_a_game(key).fired);
        EXPECT_EQ(press_between_games(key), std::make_pair((int)TITLE_QUIT, 5));
        initials_seen entry = press_on_the_initials_page(key);
        EXPECT_EQ(entry.letters, "AAA");
        EXPECT_EQ(entry.cell, 0);
    }
    EXPECT_TRUE(press_in_a_game(SDLK_RETURN).fired);
}
#endif

} // namespace
