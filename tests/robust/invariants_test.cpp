// The soak's checks must see each kind of broken state: one valid frame, then one fault at a
// time put into it.
#include "harness.h"
#include "invariants.h"
#include "pilot.h"

#include <gtest/gtest.h>

#include <ctype.h>

namespace {

// Holds everything check_frame takes besides the globals, so a fault can be put into either.
struct checked {
    loop_state s;
    frame_start before;
    int drains;
    int streak;
};

// The lambdas in the table capture nothing, which lets them convert to this plain function
// pointer.
struct fault_case {
    const char *name;
    void (*apply)(checked *c);
    const char *reported; // a piece of the message that names the fault
};

// Each fault must get past the checks that come before its own, since only the first broken rule
// is reported.
const fault_case fault_cases[] = {
    {"level 0", [](checked *) { level = 0; }, "level 0"},
    {"level 21", [](checked *) { level = 21; }, "level 21"},
    {"wheel frame 3", [](checked *) { wheel_frame = 3; }, "wheel_frame 3"},
    {"wheel frame -1", [](checked *) { wheel_frame = -1; }, "wheel_frame -1"},
    {"cannon 14 past the right limit", [](checked *) { cannon_x = cannon_limit() + 14; },
     "more than 13 columns"},
    {"cannon 14 past the left limit", [](checked *) { cannon_x = -cannon_limit() - 14; },
     "more than 13 columns"},
    {"cannon past a limit two frames running",
     [](checked *c) {
         // One column over stays within the 13 that check_state accepts, so the streak rule is
         // reached and raises the count from 1 to 2.
         cannon_x = cannon_limit() + 1;
         c->before.player_exploding = 0; // a frame that ran the update
         c->streak = 1;
     },
     "past the limit for 2 frames"},
    {"cannon speed 13", [](checked *c) { c->s.cannon_speed = 13; }, "cannon_speed 13"},
    {"ball at row 0",
     [](checked *c) {
         // The row is judged only while a shot is active, so both fields have to be set.
         c->s.shot_active = 1;
         c->s.shot_y = 0;
     },
     "ball in flight"},
    {"player_exploding 128", [](checked *) { player_exploding = 128; }, "player_exploding"},
    {"falling flag 2", [](checked *) { monsters[4].falling = 2; }, "weight 4 has flags"},
    {"alive flag 2", [](checked *) { monsters[0].alive = 2; }, "weight 0 has flags"},
    {"landed and falling",
     [](checked *) {
         // The rule covers alive weights only, so this case relies on weight 7 being alive in the
         // valid frame.
         monsters[7].landed = 1;
         monsters[7].falling = 1;
     },
     "weight 7 is landed and falling"},
    {"weight moved sideways", [](checked *) { monsters[12].x += 1; }, "weight 12 moved"},
    {"particle of kind 2", [](checked *) { explosion[3].kind = 2; }, "no known kind"},
    {"spark out of step", [](checked *) { explosion[2].life = player_exploding - 1; },
     "out of step"},
    {"weight debris of 32 frames",
     [](checked *) {
         // The kind has to change as well, or the slot would be judged as a cannon spark; 32 is
         // one more than the 31 allowed.
         explosion[1].kind = EXPLOSION_MONSTER;
         explosion[1].life = 32;
     },
     "outlives weight debris"},
    {"board on a detonator", [](checked *) { teeter = 100000; }, "rests on a detonator"},
    {"513 rectangles", [](checked *) { num_rects = MAX_RECTS + 1; }, "513 rectangles"},
    {"rectangle past the right edge",
     [](checked *) {
         // 310 + 20 = 330, which is past the right edge at 320.
         rects[0].x = 310;
         rects[0].w = 20;
     },
     "rectangle 0 is (310"},
    {"rectangle of width 0", [](checked *) { rects[1].w = 0; }, "rectangle 1 is"},
    {"flushed rectangle above the top", [](checked *) { harness_last_update[2].y = -1; },
     "last screen update: rectangle 2"},
    {"score fell", [](checked *c) { c->before.score = score + 1; }, "score fell"},
    {"score grew by a non-multiple of the level",
     [](checked *c) {
         // Both levels are 3, so the level itself does not change and the gain of 4 is the only
         // fault.
         c->before.level = 3;
         level = 3;
         c->before.score = score - 4;
     },
     "grew by 4 at level 3"},
    {"level jumped by two",
     [](checked *c) {
         // At a starting level of 1 any gain is a whole multiple, so the score rule passes and the
         // jump from 1 to 3 is what gets reported.
         c->before.level = 1;
         level = 3;
     },
     "level went from 1 to 3"},
    {"two drains", [](checked *c) { c->drains = 2; }, "2 event drains"},
    {"no screen update", [](checked *c) { c->before.updates = harness_updates; },
     "0 screen updates"},
    {"frame of 10 ms", [](checked *c) { c->before.now = harness_now - 10; }, "frame of 10 ms"},
    {"game told to end", [](checked *c) { c->s.done = 1; }, "told to end"},
};

// GoogleTest finds this by its name and prints the case's name in place of the struct's raw bytes.
void PrintTo(const fault_case &c, std::ostream *os) {
    *os << c.name;
}

class BrokenState : public ::testing::TestWithParam<fault_case> {};

// A valid frame with sparks in every slot: the cannon was hit in the frame before.
checked valid_frame(void) {
    harness_start();
    harness_reset();
    checked c;
    start_game(&c.s);
    harness_idle(40);
    for (int i = 0; i < 40; i++)
        game_frame(&c.s);
    explode_cannon(cannon_x);
    // Noted after the explosion and just before the last frame, so exactly one frame lies between
    // the snapshot and the check.
    c.before = note_frame_start();
    c.drains = 1;
    c.streak = 0;
    harness_idle(1);
    game_frame(&c.s);
    return c;
}

} // namespace

// The untouched frame must pass first; otherwise a message after the fault could have another
// cause.
TEST_P(BrokenState, IsReported) {
    checked c = valid_frame();
    ASSERT_EQ(check_frame(c.before, c.s, c.drains, &c.streak), "");
    // The faults write to rects[0], rects[1] and harness_last_update[2], so those entries must
    // exist, and the spark fault needs slot 2 to hold a cannon spark.
    ASSERT_GE(num_rects, 3);
    ASSERT_GE(harness_last_update.size(), 3u);
    ASSERT_EQ(explosion[2].kind, EXPLOSION_CANNON);
    GetParam().apply(&c);
    std::string why = check_frame(c.before, c.s, c.drains, &c.streak);
    EXPECT_NE(why.find(GetParam().reported), std::string::npos) << "reported: \"" << why << "\"";
}

// Test names may hold only letters, digits and underscores, so "level 0" becomes "level_0". Names
// must also stay unique after this change.
INSTANTIATE_TEST_SUITE_P(Checks, BrokenState, ::testing::ValuesIn(fault_cases),
                         [](const ::testing::TestParamInfo<fault_case> &info) {
                             std::string name;
                             // The cast matters because isalnum is undefined for negative values
                             // other than EOF, which a plain char can give.
                             for (const char *p = info.param.name; *p; p++)
                                 name += isalnum((unsigned char)*p) ? *p : '_';
                             return name;
                         });
