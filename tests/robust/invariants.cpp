/*
 * Judges the game's globals after a frame and describes the first broken rule as text, with an
 * empty string meaning that all rules hold. The caller takes a snapshot before the frame, runs the
 * frame, then passes the snapshot to the frame check. That check tests the state on its own first
 * and compares it with the snapshot only if it is sound. Since the first fault found hides later
 * ones, the order of the tests decides which message appears.
 */
#include "invariants.h"

#include "harness.h"
#include "pilot.h"

#include <sstream>
#include <stdlib.h>

// Copies the values, so the snapshot stays as it was while the frame changes the globals.
frame_start note_frame_start(void) {
    frame_start f;
    f.score = score;
    f.level = level;
    f.player_exploding = player_exploding;
    f.updates = harness_updates;
    f.now = harness_now;
    return f;
}

// Stricter than a truth test: a flag of 2 would still count as true in an if, but is reported
// here.
static bool is_flag(Uint8 v) {
    return v == 0 || v == 1;
}

static std::string check_rect_list(const char *what, const SDL_Rect *r, int n) {
    // The count is tested before any element is read, so a corrupt count cannot send the loop past
    // the end of the list.
    if (n < 0 || n > MAX_RECTS)
        return std::string(what) + ": " + std::to_string(n) + " rectangles";
    for (int i = 0; i < n; i++) {
        int x = r[i].x, y = r[i].y, w = r[i].w, h = r[i].h;
        // Touching an edge is allowed: on a screen 320 wide, x 300 with w 20 ends at 320 and
        // passes, while x 310 with w 20 ends at 330 and fails.
        if (w == 0 || h == 0 || x < 0 || y < 0 || x + w > screen->w || y + h > screen->h) {
            std::ostringstream out;
            out << what << ": rectangle " << i << " is (" << x << ", " << y << ", " << w << ", "
                << h << ")";
            return out.str();
        }
    }
    return "";
}

static std::string check_weights(void) {
    for (int i = 0; i < NUM_MONSTERS; i++) {
        const monster_type &m = monsters[i];
        std::ostringstream out;
        out << "weight " << i << " ";
        if (!is_flag(m.alive) || !is_flag(m.falling) || !is_flag(m.landed)) {
            out << "has flags alive " << (int)m.alive << ", falling " << (int)m.falling
                << ", landed " << (int)m.landed;
            return out.str();
        }
        // Only an alive weight is held to this; a dead one may keep both flags set.
        if (m.alive && m.falling && m.landed)
            return out.str() + "is landed and falling at once";
        // Weights 0 to 8 start at columns 54 to 246, 24 apart. From weight 9 on the columns run
        // back to the left: with WIDTH 320, weight 9 starts at 458 - 216 = 242 and weight 12 at
        // 170. Dead weights must keep their column too.
        int start = i < 9 ? 54 + 24 * i : WIDTH + 138 - 24 * i;
        if (m.x != start) {
            out << "moved sideways to column " << m.x << " (starts at " << start << ")";
            return out.str();
        }
    }
    return "";
}

static std::string check_particles(void) {
    for (int i = 0; i < NUM_EXPLOSIONS; i++) {
        const explosion_type &e = explosion[i];
        // A life of 0 marks an unused slot, whose kind is not looked at.
        if (e.life == 0)
            continue;
        std::ostringstream out;
        out << "particle " << i << " (life " << e.life << ", kind " << e.kind << ") ";
        if (e.life < 0)
            return out.str() + "has a negative life";
        if (e.kind == EXPLOSION_MONSTER) {
            if (e.life > 31) // made with 32, one frame gone by the end of its first
                return out.str() + "outlives weight debris";
        } else if (e.kind == EXPLOSION_CANNON) {
            // Cannon sparks share one countdown with the explosion, so each live spark must have
            // exactly the life that player_exploding holds.
            if (e.life != player_exploding) {
                out << "is out of step with player_exploding " << player_exploding;
                return out.str();
            }
        } else {
            return out.str() + "is of no known kind";
        }
    }
    return "";
}

std::string check_state(const loop_state &s) {
    std::ostringstream out;
    if (level < 1 || level > 20) {
        out << "level " << level;
        return out.str();
    }
    if (score < 0) {
        out << "score " << score;
        return out.str();
    }
    if (wheel_frame < 0 || wheel_frame > 2) {
        out << "wheel_frame " << wheel_frame;
        return out.str();
    }
    if (player_exploding < 0 || player_exploding > 127) {
        out << "player_exploding " << player_exploding;
        return out.str();
    }
    int lim = cannon_limit();
    // Some overshoot is accepted here; how many frames it may last is settled in check_frame,
    // which has the count from earlier frames.
    if (abs(cannon_x) > lim + 13) {
        out << "cannon_x " << cannon_x << " is more than 13 columns past the limit " << lim;
        return out.str();
    }
    if (abs(s.cannon_speed) > 12) {
        out << "cannon_speed " << s.cannon_speed;
        return out.str();
    }
    if (s.shot_active && (s.shot_y <= 0 || s.shot_y >= HEIGHT)) {
        out << "a ball in flight at row " << s.shot_y;
        return out.str();
    }
    // Rows grow downwards, so a board end with a row above this limit has sunk below the top of a
    // detonator standing on the bottom edge. An end exactly at the limit still passes.
    int limit = HEIGHT - img_h(IMG_DETONATOR);
    if (board_y(0) > limit || board_y(319) > limit) {
        out << "the board rests on a detonator: teeter " << teeter << ", ends at rows "
            << board_y(0) << " and " << board_y(319);
        return out.str();
    }
    // From here each check runs only while why is empty, which keeps the first message.
    std::string why = check_weights();
    if (why.empty())
        why = check_particles();
    if (why.empty())
        why = check_rect_list("the rectangle list", rects, num_rects);
    if (why.empty())
        why = check_rect_list("the last screen update", harness_last_update.data(),
                              (int)harness_last_update.size());
    return why;
}

std::string check_frame(const frame_start &before, const loop_state &s, int drains,
                        int *beyond_streak) {
    std::string why = check_state(s);
    if (!why.empty())
        return why;
    std::ostringstream out;
    if (s.done || s.quit) {
        out << "the game was told to end (done " << (int)s.done << ", quit " << s.quit << ")";
        return out.str();
    }
    if (drains != 1 && drains != 3) {
        out << drains << " event drains in one frame";
        return out.str();
    }
    if (harness_updates != before.updates + 1) {
        out << harness_updates - before.updates << " screen updates in one frame";
        return out.str();
    }
    if (harness_now - before.now < 16) {
        out << "a frame of " << harness_now - before.now << " ms";
        return out.str();
    }
    if (score < before.score) {
        out << "the score fell from " << before.score << " to " << score;
        return out.str();
    }
    // The divisor is the level at the start of the frame, because the level may rise during it. A
    // gain of 4 at level 3 leaves 1 and is reported. The test above has already ruled out a
    // negative gain.
    if ((score - before.score) % before.level != 0) {
        out << "the score grew by " << score - before.score << " at level " << before.level;
        return out.str();
    }
    if (level < before.level || level > before.level + 1) {
        out << "the level went from " << before.level << " to " << level;
        return out.str();
    }
    // The count changes only for frames that began with no explosion running. The first frame past
    // the limit makes it 1 and passes, a second in a row makes it 2 and is reported, and a frame
    // back inside sets it to 0.
    if (before.player_exploding == 0) {
        *beyond_streak = abs(cannon_x) > cannon_limit() ? *beyond_streak + 1 : 0;
        if (*beyond_streak > 1) {
            out << "cannon_x " << cannon_x << " past the limit for " << *beyond_streak << " frames";
            return out.str();
        }
    }
    return "";
}
