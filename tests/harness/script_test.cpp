// The one script format (script.h): its event words, its lines, and what a program that does
// not take a command hears of it.
#include "script.h"

#include "events.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <string>

// A script file in the test's HOME, removed with it.
static std::string script_file(const std::string &text) {
    // The counter gives each file of the process a name of its own, so a test can write many in a
    // loop.
    static int n;
    std::string path = std::string(getenv("HOME")) + "/script-" + std::to_string(n++) + ".txt";
    FILE *f = fopen(path.c_str(), "w");
    fputs(text.c_str(), f);
    fclose(f);
    return path;
}

// Compares every byte of the SDL_Event union, also those this event's type has no use for, so both
// sides must have been filled in alike all through.
static bool same_event(const SDL_Event &a, const SDL_Event &b) {
    return memcmp(&a, &b, sizeof a) == 0;
}

// Covers each form of word: keys from the table, the letters at both ends of a to z, all four
// modifiers, and buttons both given and left out.
TEST(ScriptFormat, EachEventWordMakesItsEvent) {
    const struct {
        const char *word;
        SDL_Event want;
    } cases[] = {
        {"quit", quit_event()},
        {"down:left", key_down(SDLK_LEFT)},
        {"up:right", key_up(SDLK_RIGHT)},
        {"down:return", key_down(SDLK_RETURN)},
        {"down:backspace", key_down(SDLK_BACKSPACE)},
        {"down:lctrl", key_down(SDLK_LCTRL)},
        {"up:lshift", key_up(SDLK_LSHIFT)},
        {"down:minus", key_down(SDLK_MINUS)},
        {"down:a", key_down(SDLK_a)},
        {"up:z", key_up(SDLK_z)},
        {"down:f4+alt", key_down(SDLK_F4, KMOD_LALT)},
        {"down:f4+ralt", key_down(SDLK_F4, KMOD_RALT)},
        {"up:up+shift", key_up(SDLK_UP, KMOD_LSHIFT)},
        {"down:down+ctrl", key_down(SDLK_DOWN, KMOD_LCTRL)},
        {"move:0,0", mouse_motion(0, 0)},
        {"move:319,239", mouse_motion(319, 239)},
        {"press", mouse_button_down(SDL_BUTTON_LEFT)},
        {"press:3", mouse_button_down(3)},
        {"release", mouse_button_up(SDL_BUTTON_LEFT)},
        {"release:5", mouse_button_up(5)},
    };
    for (const auto &c : cases) {
        SDL_Event got;
        // Junk in every byte beforehand, so a field that script_event leaves unset shows up as a
        // difference instead of passing as a lucky zero.
        memset(&got, 0xee, sizeof got);
        ASSERT_TRUE(script_event(c.word, &got)) << c.word;
        EXPECT_TRUE(same_event(got, c.want)) << c.word;
    }
}

TEST(ScriptFormat, WordsOutsideTheVocabularyAreRefused) {
    // Near misses reach different checks in script_event: "down:aa" starts with a letter but goes
    // on, "press:12" has a good first digit, "move:1,2x" has a tail. The last two literals join
    // into one key name of 39 characters, longer than the 32-byte buffer it is copied to.
    for (const char *word : {"",
                             "quit:1",
                             "down:",
                             "down:LEFT",
                             "down:left+",
                             "down:left+meta",
                             "down:aa",
                             "down:f5",
                             "left",
                             "move:1",
                             "move:1,2,3",
                             "move:-1,5",
                             "move:1,2x",
                             "press:0",
                             "press:6",
                             "press:12",
                             "press1",
                             "release:",
                             "click",
                             "motion:1,2",
                             "down:averyveryverylongkeyname"
                             "thatgoesonandon"}) {
        SDL_Event e;
        EXPECT_FALSE(script_event(word, &e)) << "'" << word << "'";
    }
}

// What the recorder writes, the reader reads back as the same event.
TEST(ScriptFormat, EveryNamedEventIsWrittenAsAWordThatReadsBack) {
    std::vector<SDL_Event> events = {quit_event(),         mouse_motion(12, 200),
                                     mouse_button_down(2), mouse_button_up(1),
                                     key_down(SDLK_q),     key_up(SDLK_a)};
    // Taken from the table itself, so a key added there is tried without a change here, both bare
    // and with a modifier after the plus sign.
    for (int i = 0; i < SCRIPT_KEY_NAMES; i++) {
        events.push_back(key_down(script_key_names[i].key));
        events.push_back(key_up(script_key_names[i].key, KMOD_LALT));
        events.push_back(key_down(script_key_names[i].key, KMOD_LCTRL));
    }
    for (const SDL_Event &e : events) {
        char word[64];
        ASSERT_TRUE(script_event_word(&e, word, sizeof word));
        SDL_Event back;
        ASSERT_TRUE(script_event(word, &back)) << word;
        // The event has to match, not the spelling: script_event_word writes the left button as
        // "release:1", where a script may say just "release".
        EXPECT_TRUE(same_event(back, e)) << word;
    }
    // What the format cannot say is not written as something else.
    char word[64];
    // F12 is neither in the key table nor a letter, so no name is found for it.
    SDL_Event unnamed = key_down(SDLK_F12);
    EXPECT_FALSE(script_event_word(&unnamed, word, sizeof word));
    // A word with just one of the two modifiers would read back as a different event, so there
    // must be none.
    SDL_Event two_mods = key_down(SDLK_a, KMOD_LALT | KMOD_LCTRL);
    EXPECT_FALSE(script_event_word(&two_mods, word, sizeof word));
    SDL_Event left = key_down(SDLK_LEFT);
    // snprintf stores "down" and returns 9; as 9 is not below 5, the cut word counts as a failure.
    EXPECT_FALSE(script_event_word(&left, word, 5)) << "down:left does not fit in 5 bytes";
}

// One bit per command: with 9 commands this is (1 << 9) - 1 = 511, bits 0 to 8, and it grows with
// the enum.
const unsigned ALL_COMMANDS = (1u << SCRIPT_COMMANDS) - 1;

TEST(ScriptFormat, LinesGiveTheirCommandsWordsAndNumbers) {
    std::string path = script_file("# a comment line\n"
                                   "\n"
                                   "seed 4000000000\n"
                                   "at 5 down:right   move:3,4 # the rest is a comment\n"
                                   "at 740/2\n"
                                   "\tdrain quit\n"
                                   "idle 3\n"
                                   "hunt 600\n"
                                   "args --record-scores --buttons retrofw\n"
                                   "home-file tests/attract/fixtures/low-table.rc\n"
                                   "expect in=game score>0\n"
                                   "end returns=title:2\n");
    script_reader r;
    ASSERT_TRUE(script_open(&r, path.c_str(), ALL_COMMANDS));
    static script_line l;
    const struct {
        // value is the frame for at and the count for idle and hunt; elsewhere it is not compared.
        // The seed is checked apart, since 4000000000 is above the 2147483647 an int holds.
        int number, command, value, events, words;
        const char *first_word;
    } want[] = {
        {3, SCRIPT_SEED, 0, 0, 0, ""},
        {4, SCRIPT_AT, 5, 2, 0, ""},
        {5, SCRIPT_AT, 740, 0, 0, ""},
        {6, SCRIPT_DRAIN, 0, 1, 0, ""},
        {7, SCRIPT_IDLE, 3, 0, 0, ""},
        {8, SCRIPT_HUNT, 600, 0, 0, ""},
        {9, SCRIPT_ARGS, 0, 0, 3, "--record-scores"},
        {10, SCRIPT_HOME_FILE, 0, 0, 1, "tests/attract/fixtures/low-table.rc"},
        {11, SCRIPT_EXPECT, 0, 0, 2, "in=game"},
        {12, SCRIPT_END, 0, 0, 1, "returns=title:2"},
    };
    for (const auto &w : want) {
        // Script and table are walked in step, so a failed read ends the test; going on would
        // compare stale fields.
        ASSERT_EQ(script_next(&r, &l), 1) << r.error;
        EXPECT_EQ(l.number, w.number);
        EXPECT_EQ(l.command, w.command) << "line " << w.number;
        if (w.command == SCRIPT_AT) {
            EXPECT_EQ(l.frame, w.value);
        }
        if (w.command == SCRIPT_IDLE || w.command == SCRIPT_HUNT) {
            EXPECT_EQ(l.count, w.value);
        }
        EXPECT_EQ(l.num_events, w.events) << "line " << w.number;
        EXPECT_EQ(l.num_words, w.words) << "line " << w.number;
        if (w.words > 0) {
            EXPECT_STREQ(l.words[0], w.first_word);
        }
        if (w.number == 3) {
            EXPECT_EQ(l.seed, 4000000000u);
        }
        if (w.number == 4) {
            EXPECT_EQ(l.sub, 0);
            EXPECT_TRUE(same_event(l.events[0], key_down(SDLK_RIGHT)));
            EXPECT_TRUE(same_event(l.events[1], mouse_motion(3, 4)));
        }
        if (w.number == 5) {
            EXPECT_EQ(l.sub, 2);
        }
    }
    // The table reaches the last line, so this read must report the end of the file and not an
    // error.
    EXPECT_EQ(script_next(&r, &l), 0);
    script_close(&r);
}

// A bad line stops the reading with its number and what is wrong, after the good lines.
TEST(ScriptFormat, ABadLineIsRefusedWithItsNumber) {
    // why needs to be just a part of the message. The last two cases are well-formed lines whose
    // command is missing from takes.
    const struct {
        const char *line;
        unsigned takes;
        const char *why;
    } cases[] = {
        {"jump 3", ALL_COMMANDS, "unknown command jump"},
        {"at 0 quit", ALL_COMMANDS, "at needs a frame"},
        {"at 5/3 quit", ALL_COMMANDS, "at needs a frame"},
        {"at 5/ quit", ALL_COMMANDS, "at needs a frame"},
        {"at x quit", ALL_COMMANDS, "at needs a frame"},
        {"at", ALL_COMMANDS, "at needs a frame"},
        {"at 9 down:f5", ALL_COMMANDS, "unknown event down:f5"},
        {"drain down:space motion:1,2", ALL_COMMANDS, "unknown event motion:1,2"},
        {"seed", ALL_COMMANDS, "seed needs a number"},
        {"seed -1", ALL_COMMANDS, "seed needs a number"},
        {"seed 1 2", ALL_COMMANDS, "seed takes one word"},
        {"idle 0", ALL_COMMANDS, "idle needs a count"},
        {"hunt many", ALL_COMMANDS, "hunt needs a count"},
        {"home-file", ALL_COMMANDS, "home-file needs a path"},
        {"home-file a b", ALL_COMMANDS, "home-file needs a path"},
        {"drain quit", SCRIPT_TAKES(SCRIPT_SEED) | SCRIPT_TAKES(SCRIPT_AT),
         "drain is not a command of this program"},
        {"at 3 quit", ALL_COMMANDS & ~SCRIPT_TAKES(SCRIPT_AT),
         "at is not a command of this program"},
    };
    for (const auto &c : cases) {
        // The bad line is the third, between two good ones. Were it skipped instead of refused,
        // the second read would find "seed 2" and return 1.
        std::string path = script_file(std::string("# first\nseed 1\n") + c.line + "\nseed 2\n");
        script_reader r;
        ASSERT_TRUE(script_open(&r, path.c_str(), c.takes | SCRIPT_TAKES(SCRIPT_SEED)));
        static script_line l;
        ASSERT_EQ(script_next(&r, &l), 1) << c.line;
        EXPECT_EQ(script_next(&r, &l), -1) << c.line;
        std::string error = r.error;
        // Position 0 means the message begins with the path and the line number.
        EXPECT_EQ(error.find(path + ":3: "), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.line << ": " << error;
        script_close(&r);
    }
}

TEST(ScriptFormat, TooMuchOnALineIsRefused) {
    std::string events = "at 1";
    // Counting from 0 up to and including the limit makes 65 events, one too many; the words below
    // come to 17 in the same way.
    for (int i = 0; i <= SCRIPT_LINE_EVENTS; i++)
        events += " quit";
    std::string words = "expect";
    for (int i = 0; i <= SCRIPT_WORDS; i++)
        words += " in=game";
    // A word of 128 characters leaves no room for its terminator in 128 bytes. The 3000 overfill
    // the 2048-byte line buffer, so that line is refused before it is split into words.
    const struct {
        std::string line;
        const char *why;
    } cases[] = {
        {events, "more than 64 events"},
        {words, "more than 16 words"},
        {"args " + std::string(SCRIPT_WORD_SIZE, 'x'), "a word longer than"},
        {"args " + std::string(3000, 'x'), "a line longer than"},
    };
    for (const auto &c : cases) {
        std::string path = script_file(c.line + "\n");
        script_reader r;
        ASSERT_TRUE(script_open(&r, path.c_str(), ALL_COMMANDS));
        static script_line l;
        EXPECT_EQ(script_next(&r, &l), -1);
        EXPECT_NE(std::string(r.error).find(":1: "), std::string::npos) << r.error;
        EXPECT_NE(std::string(r.error).find(c.why), std::string::npos) << r.error;
        script_close(&r);
    }
    // One event fewer is a line.
    std::string path = script_file(events.substr(0, events.size() - 5) + "\n");
    // " quit" is 5 characters, so cutting 5 from the line of 65 events leaves 64, which just fills
    // the array.
    script_reader r;
    ASSERT_TRUE(script_open(&r, path.c_str(), ALL_COMMANDS));
    static script_line l;
    EXPECT_EQ(script_next(&r, &l), 1) << r.error;
    EXPECT_EQ(l.num_events, SCRIPT_LINE_EVENTS);
    script_close(&r);
}

TEST(ScriptFormat, AMissingFileIsSaid) {
    script_reader r;
    EXPECT_FALSE(script_open(&r, "/nonexistent/script", ALL_COMMANDS));
    // The message has no line number, as nothing was read. The reader holds no open file either,
    // so there is nothing to close.
    EXPECT_STREQ(r.error, "cannot open /nonexistent/script");
}
