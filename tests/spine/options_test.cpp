// The command line: each option sets its addition, a later one wins, a bad one stops the
// program before anything starts.
#include "fulcrum.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What one run of parse_options left behind: its status, the option globals it set and the text it
// printed. In these tests status -1 means the program goes on, 0 that it stops after help or
// version text, and 2 that an option was refused.
struct parsed {
    int status;
    int scale;
    int fullscreen, gamepad, record, hide;
    std::string out, err;
};

// The options land in globals that outlive a call, so the five reported here are put back to their
// defaults first. sound_wanted, buttons_wanted, pause_wanted and click_fires are not reset: a test
// that looks at those must set them itself before each call.
parsed parse(std::vector<std::string> args) {
    scale_wanted = 1;
    fullscreen_wanted = gamepad_wanted = record_scores = hide_cursor = 0;
    // The program name carries a folder path so that the tests can see messages and help use only
    // its last part.
    args.insert(args.begin(), "/usr/lib/games/fulcrumfrenzy/fulcrumfrenzy-handheld");
    std::vector<char *> argv;
    // The pointers lead into the strings of args, so args must not grow or change from here until
    // parse_options has returned.
    for (auto &a : args)
        argv.push_back(&a[0]);
    // The closing null follows the C convention for argv and is not counted in the argc passed
    // below, which is args.size().
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = parse_options((int)args.size(), argv.data());
    // The values are copied by position, so their order must match the members of the struct. The
    // two texts start empty and are filled once the captures are closed.
    parsed p{
        status, scale_wanted, fullscreen_wanted, gamepad_wanted, record_scores, hide_cursor, "",
        ""};
    p.out = testing::internal::GetCapturedStdout();
    p.err = testing::internal::GetCapturedStderr();
    return p;
}

// The numbers in each case follow this order: {-1, 1, 0, 1, 0, 0} expects scale 1 and only gamepad
// set.
struct option_case {
    std::vector<std::string> args;
    int status, scale, fullscreen, gamepad, record, hide;
};

TEST(Options, EachSetsItsAdditionAndTheLastOneWins) {
    // Each case spells out all five settings, so an option that also disturbs another one's global
    // fails too.
    const option_case cases[] = {
        {{}, -1, 1, 0, 0, 0, 0},
        {{"--scale", "3"}, -1, 3, 0, 0, 0, 0},
        {{"--scale=8"}, -1, 8, 0, 0, 0, 0},
        {{"--scale", "1"}, -1, 1, 0, 0, 0, 0},
        {{"--scale", "auto"}, -1, SCALE_AUTO, 0, 0, 0, 0},
        {{"--scale", "auto", "--scale", "2"}, -1, 2, 0, 0, 0, 0},
        {{"--fullscreen"}, -1, 1, 1, 0, 0, 0},
        {{"--gamepad"}, -1, 1, 0, 1, 0, 0},
        {{"--gamepad", "--no-gamepad"}, -1, 1, 0, 0, 0, 0},
        {{"--record-scores"}, -1, 1, 0, 0, 1, 0},
        {{"--record-scores", "--no-record-scores"}, -1, 1, 0, 0, 0, 0},
        {{"--hide-cursor"}, -1, 1, 0, 0, 0, 1},
        {{"--scale", "auto", "--gamepad", "--record-scores", "--fullscreen", "--hide-cursor"},
         -1,
         SCALE_AUTO,
         1,
         1,
         1,
         1},
    };
    for (const option_case &c : cases) {
        parsed p = parse(c.args);
        std::string where = testing::PrintToString(c.args);
        EXPECT_EQ(p.status, c.status) << where;
        EXPECT_EQ(p.scale, c.scale) << where;
        EXPECT_EQ(p.fullscreen, c.fullscreen) << where;
        EXPECT_EQ(p.gamepad, c.gamepad) << where;
        EXPECT_EQ(p.record, c.record) << where;
        EXPECT_EQ(p.hide, c.hide) << where;
        // An accepted option prints nothing on either stream.
        EXPECT_EQ(p.out + p.err, "") << where;
    }
}

TEST(Options, SoundIsOffUnlessAskedForAndTheLastWordWins) {
    const struct {
        std::vector<std::string> args;
        int sound;
    } cases[] = {{{}, 0},
                 {{"--sound"}, 1},
                 {{"--no-sound"}, 0},
                 {{"--sound", "--no-sound"}, 0},
                 {{"--no-sound", "--sound"}, 1},
                 {{"--sound", "--scale", "2", "--record-scores"}, 1}};
    for (const auto &c : cases) {
        // parse() leaves this global alone, so without the reset a case would inherit the sound
        // setting of the one before.
        sound_wanted = 0;
        parsed p = parse(c.args);
        EXPECT_EQ(p.status, -1) << testing::PrintToString(c.args);
        EXPECT_EQ(sound_wanted, c.sound) << testing::PrintToString(c.args);
    }
    sound_wanted = 0;
}

TEST(Options, ButtonsNameWhoseButtonsThePlayerHolds) {
    const struct {
        std::vector<std::string> args;
        // A refused or missing name gives status 2 and leaves the value set before the call. Names
        // must match in case: "miyoo" is taken, "Miyoo" is not.
        int status, buttons;
    } cases[] = {{{}, -1, BUTTONS_AS_BUILT},
                 {{"--buttons", "keyboard"}, -1, BUTTONS_KEYBOARD},
                 {{"--buttons=touch"}, -1, BUTTONS_TOUCH},
                 {{"--buttons", "opendingux"}, -1, BUTTONS_OPENDINGUX},
                 {{"--buttons", "retrofw"}, -1, BUTTONS_RETROFW},
                 {{"--buttons", "miyoo", "--sound"}, -1, BUTTONS_MIYOO},
                 {{"--buttons", "miyoo", "--buttons", "keyboard"}, -1, BUTTONS_KEYBOARD},
                 {{"--buttons", "retrofw", "--no-buttons"}, -1, BUTTONS_AS_BUILT},
                 {{"--no-buttons", "--buttons", "touch"}, -1, BUTTONS_TOUCH},
                 {{"--buttons"}, 2, BUTTONS_AS_BUILT},
                 {{"--buttons", "gcw0"}, 2, BUTTONS_AS_BUILT},
                 {{"--buttons="}, 2, BUTTONS_AS_BUILT},
                 {{"--buttons", "Miyoo"}, 2, BUTTONS_AS_BUILT}};
    for (const auto &c : cases) {
        buttons_wanted = BUTTONS_AS_BUILT;
        parsed p = parse(c.args);
        std::string where = testing::PrintToString(c.args);
        EXPECT_EQ(p.status, c.status) << where;
        EXPECT_EQ(buttons_wanted, c.buttons) << where;
    }
    buttons_wanted = BUTTONS_AS_BUILT;
}

TEST(Options, PauseAndClickFiresAreOffUnlessAskedForAndTheLastWordWins) {
    const struct {
        std::vector<std::string> args;
        int pause, click;
    } cases[] = {{{}, 0, 0},
                 {{"--pause"}, 1, 0},
                 {{"--click-fires"}, 0, 1},
                 {{"--pause", "--click-fires", "--sound"}, 1, 1},
                 {{"--pause", "--no-pause"}, 0, 0},
                 {{"--no-pause", "--pause"}, 1, 0},
                 {{"--click-fires", "--no-click-fires"}, 0, 0},
                 {{"--no-click-fires", "--click-fires", "--no-pause"}, 0, 1}};
    for (const auto &c : cases) {
        pause_wanted = click_fires = 0;
        parsed p = parse(c.args);
        std::string where = testing::PrintToString(c.args);
        EXPECT_EQ(p.status, -1) << where;
        EXPECT_EQ(pause_wanted, c.pause) << where;
        EXPECT_EQ(click_fires, c.click) << where;
    }
    pause_wanted = click_fires = 0;
}

TEST(Options, ABadOptionIsOneLineAndStatusTwo) {
    // The scale cases sit on the edges of the range: 0 and 9 are refused while 1 and 8 pass in the
    // test above. "2x" shows that the whole value must be a number, and "--help=yes" that an
    // option without a value refuses one.
    const std::vector<std::string> bad[] = {
        {"--frobnicate"},  {"-x"},           {"game.rc"},          {"--scale"},
        {"--scale", "0"},  {"--scale", "9"}, {"--scale", "2x"},    {"--scale="},
        {"--scale", "-1"}, {"--help=yes"},   {"--gamepad", "--x"}, {"--version=1"}};
    for (const auto &args : bad) {
        parsed p = parse(args);
        std::string where = testing::PrintToString(args);
        EXPECT_EQ(p.status, 2) << where;
        EXPECT_EQ(p.out, "") << where;
        // This must come before the line count: for an empty text, find gives npos and size() - 1
        // wraps round to the same number, so the next check would pass.
        ASSERT_FALSE(p.err.empty()) << where;
        // The first line feed being the last character proves exactly one complete line.
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << where << p.err;
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(p.err.rfind("fulcrumfrenzy-handheld: ", 0), 0u) << p.err;
    }
}

TEST(Options, HelpListsEveryOptionAndStopsBeforeTheRest) {
    // The unknown option after --help would give status 2 if it were read.
    parsed p = parse({"--help", "--frobnicate"});
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.err, "");
    for (const char *word :
         {"--scale N", "--scale auto", "--fullscreen", "--gamepad", "--no-gamepad",
          "--record-scores", "--no-record-scores", "--hide-cursor", "--sound", "--no-sound",
          "--buttons NAME", "--no-buttons", "--pause", "--no-pause", "--click-fires",
          "--no-click-fires", "--help", "--version"})
        EXPECT_NE(p.out.find(word), std::string::npos) << word;
    EXPECT_EQ(p.out.rfind("Usage: fulcrumfrenzy-handheld ", 0), 0u);
}

TEST(Options, VersionIsOneLineOfNameAndNumberAndStopsBeforeTheRest) {
    parsed p = parse({"--scale", "2", "--version", "--frobnicate"});
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.out, "fulcrumfrenzy-handheld " FF_VERSION "\n");
    // The whole string must match: two or three groups of digits joined by dots, so "1.2" and
    // "1.2.3" pass but "1" and "1.2-beta" do not.
    EXPECT_TRUE(testing::internal::RE::FullMatch(FF_VERSION, "[0-9]+\\.[0-9]+(\\.[0-9]+)?"))
        << FF_VERSION;
}

} // namespace
