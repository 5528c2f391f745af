// The gamepad as keys: joystick events in, key events out, and the game's own loops played
// with those keys in both builds.
#include "display.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Any key without a name here is printed by its number, so an unexpected key shows up readably in
// a failed comparison instead of passing for one of the five.
std::string key_name(SDLKey k) {
    switch (k) {
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_SPACE:
        return "space";
    case SDLK_RETURN:
        return "return";
    case SDLK_ESCAPE:
        return "escape";
    default:
        return "key " + std::to_string(k);
    }
}

// "down left", "up space", ... for the keys an event turned into.
std::string keys_of(const SDL_Event &joy) {
    // Each slot starts as SDL_NOEVENT so that the first one past the returned count can be checked
    // at the end. The two spare slots keep that check inside the array even when the count is
    // GAMEPAD_MAX_KEYS.
    SDL_Event out[GAMEPAD_MAX_KEYS + 2];
    for (SDL_Event &e : out)
        e.type = SDL_NOEVENT;
    int n = gamepad_keys(&joy, out);
    std::string s;
    for (int i = 0; i < n; i++) {
        // The event is a union whose key member carries a type of its own, and the press or
        // release is also told by state. All three have to agree, since a reader of the event may
        // look at any one of them.
        const SDL_KeyboardEvent &k = out[i].key;
        bool down = out[i].type == SDL_KEYDOWN;
        EXPECT_TRUE(down || out[i].type == SDL_KEYUP);
        EXPECT_EQ(k.type, out[i].type);
        EXPECT_EQ(k.state, down ? SDL_PRESSED : SDL_RELEASED);
        EXPECT_EQ(k.keysym.mod, KMOD_NONE) << "Alt would turn Escape or F4 into something else";
        if (!s.empty())
            s += ", ";
        s += std::string(down ? "down " : "up ") + key_name(k.keysym.sym);
    }
    EXPECT_EQ(out[n].type, SDL_NOEVENT) << "more written than counted";
    return s;
}

// One joystick event and the text keys_of must give for it, with two keys joined in sending order:
// a hat going from left straight to right reads "up left, down right".
struct step {
    SDL_Event joy;
    const char *keys;
};

// Steps that run in order on one gamepad state, so the keys expected of a step depend on those
// before it. Inserting or reordering steps changes what later ones should give.
struct sequence {
    const char *what;
    std::vector<step> steps;
};

TEST(Gamepad, JoystickEventsBecomeKeyPressesAndReleases) {
    // The dead zone includes its limit: DZ and -DZ count as centred, while DZ + 1 presses right
    // and -DZ - 1 presses left.
    const int DZ = GAMEPAD_DEAD_ZONE;
    // Directions send keys only when the held side changes, so moving from DZ + 1 to 20000 gives
    // nothing. Stick and hat share each side: with both right, centring the stick is silent and
    // the hat's return to centre sends "up right". Fire buttons are not merged this way: pressing
    // 2 while 1 is down sends a second "down space", and each release sends its own "up space".
    std::vector<sequence> table = {
        {"the stick across its dead zone and over to the other side",
         {{joy_axis(0, DZ), ""},
          {joy_axis(0, DZ + 1), "down right"},
          {joy_axis(0, 20000), ""},
          {joy_axis(0, 32767), ""},
          {joy_axis(0, DZ), "up right"},
          {joy_axis(0, -DZ), ""},
          {joy_axis(0, -DZ - 1), "down left"},
          {joy_axis(0, -32768), ""},
          {joy_axis(0, 32767), "up left, down right"},
          {joy_axis(0, -32768), "up right, down left"},
          {joy_axis(0, 0), "up left"},
          {joy_axis(0, 0), ""}}},
        {"the stick's other axes and the second stick do nothing",
         {{joy_axis(1, 32767), ""},
          {joy_axis(1, -32768), ""},
          {joy_axis(2, -32768), ""},
          {joy_axis(3, 32767), ""}}},
        {"the hat, diagonals included",
         {{joy_hat(0, SDL_HAT_LEFT), "down left"},
          {joy_hat(0, SDL_HAT_LEFTUP), ""},
          {joy_hat(0, SDL_HAT_LEFTDOWN), ""},
          {joy_hat(0, SDL_HAT_UP), "up left"},
          {joy_hat(0, SDL_HAT_DOWN), ""},
          {joy_hat(0, SDL_HAT_RIGHTDOWN), "down right"},
          {joy_hat(0, SDL_HAT_RIGHTUP), ""},
          {joy_hat(0, SDL_HAT_LEFT), "up right, down left"},
          {joy_hat(0, SDL_HAT_CENTERED), "up left"},
          {joy_hat(1, SDL_HAT_LEFT), ""}}},
        {"stick and hat together: a side stays held while either holds it",
         {{joy_axis(0, 30000), "down right"},
          {joy_hat(0, SDL_HAT_RIGHT), ""},
          {joy_axis(0, 0), ""},
          {joy_hat(0, SDL_HAT_RIGHTUP), ""},
          {joy_hat(0, SDL_HAT_CENTERED), "up right"},
          {joy_hat(0, SDL_HAT_LEFT), "down left"},
          {joy_axis(0, 30000), "down right"},
          {joy_hat(0, SDL_HAT_CENTERED), "up left"},
          {joy_axis(0, -30000), "up right, down left"},
          {joy_axis(0, 0), "up left"}}},
        {"face buttons fire, start is Return, back is Escape",
         {{joy_button(0, true), "down space"},
          {joy_button(0, false), "up space"},
          {joy_button(1, true), "down space"},
          {joy_button(2, true), "down space"},
          {joy_button(2, false), "up space"},
          {joy_button(1, false), "up space"},
          {joy_button(3, true), "down space"},
          {joy_button(3, false), "up space"},
          {joy_button(7, true), "down return"},
          {joy_button(7, false), "up return"},
          {joy_button(6, true), "down escape"},
          {joy_button(6, false), "up escape"}}},
        {"the shoulders, the guide button, stick clicks and trackballs do nothing",
         {{joy_button(4, true), ""},
          {joy_button(5, true), ""},
          {joy_button(8, true), ""},
          {joy_button(9, true), ""},
          {joy_button(10, false), ""},
          {joy_ball(0, -40, 0), ""}}},
    };
    for (const sequence &seq : table) {
        // Held directions outlast a single call, so each sequence has to start with nothing held.
        gamepad_reset();
        for (size_t i = 0; i < seq.steps.size(); i++)
            EXPECT_EQ(keys_of(seq.steps[i].joy), seq.steps[i].keys)
                << seq.what << ", step " << i + 1;
    }
}

TEST(Gamepad, AResetLetsGoOfEverythingWithoutSendingReleases) {
    gamepad_reset();
    EXPECT_EQ(keys_of(joy_hat(0, SDL_HAT_LEFT)), "down left");
    gamepad_reset();
    // Had the reset kept left as held, centring the hat would give "up left" here, and the next
    // hat event would give no new press.
    EXPECT_EQ(keys_of(joy_hat(0, SDL_HAT_CENTERED)), "");
    EXPECT_EQ(keys_of(joy_hat(0, SDL_HAT_LEFT)), "down left");
}

// The game's loops with every drain's joystick events turned into keys on the way, as the
// desktop programs' event layer does.
void translate_drains(void) {
    gamepad_reset();
    harness_on_drain = [](int, std::vector<SDL_Event> &events) {
        std::vector<SDL_Event> out;
        for (const SDL_Event &e : events) {
            // The range check relies on SDL 1.2 numbering the joystick events in one run: axis,
            // ball, hat, button down, button up.
            if (e.type < SDL_JOYAXISMOTION || e.type > SDL_JOYBUTTONUP) {
                out.push_back(e);
                continue;
            }
            SDL_Event keys[GAMEPAD_MAX_KEYS];
            int n = gamepad_keys(&e, keys);
            // Only the first n slots were written. One joystick event may become no key, one or
            // two, and they take its place so that the order among the other events holds.
            out.insert(out.end(), keys, keys + n);
        }
        // The list is built apart and swapped in at the end because growing events inside the loop
        // would invalidate its iterators.
        events = out;
    };
}

class GamepadPlay : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { harness_start(); }
    void SetUp() override {
        harness_reset();
        // Follows harness_reset here and in the tests that reset midway; it also drops any
        // direction still held from earlier play.
        translate_drains();
    }
    // The hook is global, so it is removed lest later tests have their joystick events translated
    // too.
    void TearDown() override { harness_on_drain = nullptr; }
};

TEST_F(GamepadPlay, StartBeginsAGameAndBackQuitsFromTheAttractPages) {
    harness_idle(20);
    harness_script({joy_button(7, true)});
    EXPECT_EQ(title(), 0) << "start should begin a game";
    // Twenty idle drains and the one that delivers the button: title() must return on that very
    // drain.
    EXPECT_EQ(harness_drains(), 21);

    harness_reset();
    translate_drains();
    harness_idle(5);
    harness_script({joy_button(6, true), joy_button(6, false)});
    EXPECT_EQ(title(), 2) << "back should quit, as Escape does";

    harness_reset();
    translate_drains();
    harness_script({joy_button(2, true), joy_button(2, false)});
    EXPECT_EQ(title(), 0) << "a face button starts a game, as the fire keys do";
}

TEST_F(GamepadPlay, TheHatAndStickMoveTheCannonAndAFaceButtonFires) {
    loop_state s;
    start_game(&s);
    // Settle past the first frames, which ignore the pointer and nothing else.
    for (int i = 0; i < 3; i++)
        game_frame(&s);
    ASSERT_EQ(cannon_x, 0);

    // The hat sends a single press, in the first of the sixteen frames; the cannon keeps moving
    // because left_held stays set until the release. The diagonal must count as plain left.
    harness_script({joy_hat(0, SDL_HAT_LEFTUP)});
    for (int i = 0; i < 16; i++) {
        game_frame(&s);
        teeter = 0; // keep the board level: a tip-over is not what this is about
    }
    EXPECT_LT(cannon_x, -20) << "the hat held left";
    EXPECT_TRUE(s.left_held);
    harness_script({joy_hat(0, SDL_HAT_CENTERED)});
    game_frame(&s);
    EXPECT_FALSE(s.left_held) << "the hat let go";

    // Frames with no direction held come before the starting column is read, so leftover movement
    // to the left does not blur the measurement of the stick.
    for (int i = 0; i < 20; i++) {
        game_frame(&s);
        teeter = 0;
    }
    int left_at = cannon_x;
    harness_script({joy_axis(0, 30000)});
    for (int i = 0; i < 16; i++) {
        game_frame(&s);
        teeter = 0;
    }
    EXPECT_GT(cannon_x, left_at + 20) << "the stick held right";
    harness_script({joy_axis(0, 2000)});
    game_frame(&s);
    EXPECT_FALSE(s.right_held) << "a stick back inside its dead zone lets go";

    // With a shot already in flight, the check after the button press would prove nothing.
    ASSERT_FALSE(s.shot_active);
    harness_script({joy_button(0, true)});
    game_frame(&s);
    EXPECT_TRUE(s.shot_active) << "button A fires in this build";
    harness_script({joy_button(0, false), joy_button(6, true)});
    game_frame(&s);
    EXPECT_TRUE(s.done) << "back leaves the game, as Escape does";
    // Back during play ends the game loop without setting quit, unlike on the title page, where
    // title() returns 2.
    EXPECT_EQ(s.quit, 0);
}

} // namespace
