// A weight crushes the cannon: 128 frames without play, then the cannon comes back where it was.
#include "play_support.h"

class Destruction : public PlayTest {
  protected:
    // Weight 0 comes down on the cannon in frame 1 while the cannon rolls right at speed 4
    // and a ball flies elsewhere; weight 7 has landed and the rest were shot.
    void crush_in_frame_1() {
        quiet_weights();
        monsters[7].alive = 1;
        monsters[7].landed = 1;
        cannon_x = monsters[0].x + images[IMG_BADDIE1]->w / 2 - 160 - 4;
        s.cannon_speed = 4;
        monsters[0].y = board_y(160) - images[IMG_WHEEL1]->h - 10 - 1;
        s.shot_active = 1;
        s.shot_x = 100;
        s.shot_y = 150;
        frame();
        ASSERT_EQ(player_exploding, 127) << "the cannon was crushed in frame 1";
    }
};

TEST_F(Destruction, PlayStopsFor127FramesAndTheCannonComesBackAsItWas) {
    crush_in_frame_1();
    int x = cannon_x, shot_y = s.shot_y, tilt = teeter, y0 = monsters[0].y;
    wheel_frame = 99; // only the cannon's drawer writes it
    for (int n = 2; n <= 128; n++) {
        frame();
        ASSERT_EQ(player_exploding, 128 - n) << "frame " << n;
        ASSERT_EQ(cannon_x, x) << "frame " << n;
        ASSERT_EQ(s.cannon_speed, 4) << "frame " << n;
        ASSERT_EQ(s.shot_active, 1) << "frame " << n;
        ASSERT_EQ(s.shot_y, shot_y) << "frame " << n;
        ASSERT_EQ(teeter, tilt) << "no tilt tick in frame " << n;
        if (n < 128) {
            ASSERT_EQ(monsters[0].y, y0) << "frame " << n;
            ASSERT_EQ(wheel_frame, 99) << "the cannon is not drawn in frame " << n;
        }
    }
    // Frame 128 brought the weights back and drew the cannon again.
    EXPECT_NE(wheel_frame, 99);
    EXPECT_TRUE(is_hanging(monsters[0]));
    EXPECT_EQ(monsters[0].y, images[IMG_LETTERS]->h);
    EXPECT_TRUE(is_hanging(monsters[3])) << "a shot weight hangs again";
    EXPECT_EQ(count_weights(is_hanging), NUM_MONSTERS - 1);
    EXPECT_TRUE(is_landed(monsters[7])) << "a landed weight stays on the board";
    EXPECT_EQ(count_particles(EXPLOSION_CANNON), 0) << "the sparks die with the destruction";
    frame();
    EXPECT_EQ(cannon_x, x + 4) << "frame 129 plays: the kept speed moves the cannon";
    EXPECT_EQ(s.shot_y, shot_y - 12) << "and the ball flies on from where it was";
}

TEST_F(Destruction, EverySparkLivesExactlyAsLongAsTheDestruction) {
    crush_in_frame_1();
    for (int n = 1; n <= 130; n++) {
        for (int i = 0; i < NUM_EXPLOSIONS; i++) {
            if (explosion[i].life != 0 && explosion[i].kind == EXPLOSION_CANNON) {
                ASSERT_EQ(explosion[i].life, player_exploding) << "slot " << i << ", frame " << n;
            }
        }
        if (n <= 127) {
            ASSERT_EQ(count_particles(EXPLOSION_CANNON), 64) << "frame " << n;
        }
        frame();
    }
}

TEST_F(Destruction, InputIsStillReadButFirePressesAreDropped) {
    crush_in_frame_1();
    s.shot_active = 0;
    frame({key_down(right_keys[0])});
    frame({key_down(fire_keys[0])});
    frame({mouse_motion(10, 10)});
    EXPECT_EQ(s.right_held, 1);
    EXPECT_EQ(s.seek_active, 1);
    EXPECT_EQ(s.seek_x, -150);
    frames(124); // to frame 128, the last one without play
    ASSERT_EQ(player_exploding, 0);
    EXPECT_EQ(s.shot_active, 0);
    int x = cannon_x;
    frame();
    EXPECT_EQ(s.shot_active, 0) << "the press in frame 3 was not kept";
    EXPECT_EQ(cannon_x, x + 4);
    EXPECT_EQ(s.cannon_speed, 5) << "the held Right steers, not the mouse";
}

TEST_F(Destruction, EscapeStillEndsTheGameWhileTheCannonIsDown) {
    crush_in_frame_1();
    frames(10);
    frame({key_down(SDLK_ESCAPE)});
    EXPECT_EQ(s.done, 1);
    EXPECT_EQ(s.quit, 0);
    frame({quit_event()});
    EXPECT_EQ(s.quit, 1);
}
