// --click-fires: the left mouse button going down fires in a game, as a fire key does; no
// other button, no release, and nothing without the option.
#include "play_support.h"
#include "fake_sound.h"

namespace {

class Click : public PlayTest {
  protected:
    void TearDown() override { click_fires = 0; }
};

TEST_F(Click, OnlyTheLeftButtonGoingDownFiresAndOnlyWithTheOption) {
    const struct {
        const char *what;
        Uint8 option;
        SDL_Event e;
        Uint8 fires;
    } cases[] = {
        {"left button", 1, mouse_button_down(SDL_BUTTON_LEFT, 200, 120), 1},
        {"left button at the corner", 1, mouse_button_down(SDL_BUTTON_LEFT, 0, 0), 1},
        {"left button let go", 1, mouse_button_up(SDL_BUTTON_LEFT, 200, 120), 0},
        {"right button", 1, mouse_button_down(SDL_BUTTON_RIGHT, 200, 120), 0},
        {"middle button", 1, mouse_button_down(SDL_BUTTON_MIDDLE, 200, 120), 0},
        {"left button without the option", 0, mouse_button_down(SDL_BUTTON_LEFT, 200, 120), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        click_fires = c.option;
        quiet_weights();
        frames(3);
        fake_sounds_played.clear();
        frame({c.e});
        EXPECT_EQ(s.shot_active, c.fires);
        EXPECT_EQ(fake_sounds_played.size(), (size_t)c.fires);
        if (c.fires) {
            EXPECT_EQ(fake_sounds_played[0], SOUND_FIRE);
        }
        EXPECT_EQ(cannon_x, 0) << "a click does not steer; the pointer's motion does";
        TearDown();
    }
}

// A click fires as a key does: one ball at a time, the next after the first has gone.
TEST_F(Click, AClickDuringAFlightFiresNothingMore) {
    click_fires = 1;
    quiet_weights();
    frame({mouse_button_down()});
    ASSERT_EQ(s.shot_active, 1);
    int y = s.shot_y;
    frame({mouse_button_down()});
    EXPECT_EQ(s.shot_y, y - 12) << "the same ball flies on";
}

} // namespace
