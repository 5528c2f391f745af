// A long unattended run of the game loop under the autopilot, with everything that must always
// hold checked after every frame. Games run through all twenty levels, tip the board over and
// lose the cannon; after a stretch at level 20 a new game begins.
#include "harness.h"
#include "invariants.h"
#include "pilot.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

namespace {

const int SOAK_FRAMES = 200000;
const int FRAMES_AT_LEVEL_20 = 3000; // then the next game begins

struct soak_counts {
    int games;
    int games_at_level_20;
    int tip_overs;
    int cannons_lost;
    int hits;
    int frames_past_limit;
    bool level_played[21];
};

} // namespace

TEST(Soak, TwoHundredThousandFramesOfPlayKeepEveryInvariant) {
    harness_start();
    harness_reset();
    harness_dry_limit = 0; // every drain is fed by the hook below, and none of it ends a game

    pilot p;
    pilot_start(&p, FF_PROFILE_EZX ? 0x2545f4914f6cdd1dull : 0x9e3779b97f4a7c15ull);
    loop_state s;
    int drains = 0;
    harness_on_drain = [&](int, std::vector<SDL_Event> &batch) {
        if (drains++ == 0)
            pilot_frame_events(&p, &s, batch);
        else
            pilot_tip_over_events(&p, batch);
    };

    soak_counts c = {};
    int beyond_streak = 0, frames_at_20 = 0;
    start_game(&s);
    c.games = 1;
    for (int frame = 1; frame <= SOAK_FRAMES; frame++) {
        frame_start before = note_frame_start();
        drains = 0;
        game_frame(&s);
        std::string why = check_frame(before, s, drains, &beyond_streak);
        if (!why.empty()) {
            harness_on_drain = nullptr;
            FAIL() << "frame " << frame << " of the run (frame " << s.frame_count << " of game "
                   << c.games << ", level " << level << "): " << why;
        }
        if (drains == 3)
            c.tip_overs++;
        if (before.player_exploding == 0 && player_exploding > 0)
            c.cannons_lost++;
        c.hits += (score - before.score) / before.level;
        if (abs(cannon_x) > cannon_limit())
            c.frames_past_limit++;
        c.level_played[level] = true;
        if (level == 20 && frames_at_20++ == 0)
            c.games_at_level_20++;
        if (frames_at_20 >= FRAMES_AT_LEVEL_20) {
            start_game(&s);
            c.games++;
            frames_at_20 = 0;
            beyond_streak = 0;
        }
    }
    harness_on_drain = nullptr;

    printf("%d frames, %d games, %d of them to level 20, %d tip-overs, %d cannons lost, %d hits, "
           "%d frames past a cannon limit; pilot modes play %d, tip %d, crash %d, noise %d\n",
           SOAK_FRAMES, c.games, c.games_at_level_20, c.tip_overs, c.cannons_lost, c.hits,
           c.frames_past_limit, p.mode_counts[PILOT_PLAY], p.mode_counts[PILOT_TIP],
           p.mode_counts[PILOT_CRASH], p.mode_counts[PILOT_NOISE]);
    for (int l = 1; l <= 20; l++)
        EXPECT_TRUE(c.level_played[l]) << "level " << l << " was never played";
    EXPECT_GE(c.games_at_level_20, 2);
    EXPECT_GE(c.tip_overs, 10);
    EXPECT_GE(c.cannons_lost, 10);
    EXPECT_GE(c.hits, 100);
    EXPECT_GE(c.frames_past_limit, 1) << "no seek ever took the cannon past a limit";
    EXPECT_EQ(harness_forced_quits, 0);
}
