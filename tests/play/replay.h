// Replays of recorded input: the script format, the run that feeds it to the game loop frame by
// frame, and the checksums of the play state and of the screen.
//
// Script format (tests/play/replay/input.txt), plain text, one line per drain that has events:
//   # a comment
//   seed 1                      srand() before the game starts
//   5 down:right                frame 5's drain: events in order, separated by spaces
//   740/1 down:escape           the first drain of a tip-over in frame 740, /2 its second
// Events: down:KEY up:KEY (KEY one of left right return space escape f4; down:f4+alt holds
// Alt), move:X,Y (mouse motion), press:B release:B (mouse buttons), quit.
// Only keys that both builds share appear, so one script serves both.
#ifndef REPLAY_H
#define REPLAY_H

#include "harness.h"

#include <map>
#include <stdint.h>
#include <string>
#include <utility>
#include <vector>

typedef std::pair<int, int> drain_key; // frame, drain within the frame (0 the loop's own)

struct replay_script {
    unsigned seed = 1;
    std::map<drain_key, std::vector<SDL_Event>> drains;
};

bool read_script(const std::string &path, replay_script *script, std::string *error);
bool write_script(const std::string &path, const replay_script &script,
                  const std::vector<std::string> &comments);
std::string event_text(const SDL_Event &e);

// What a run went through, counted frame by frame.
struct replay_tally {
    int frames = 0;
    int hits = 0;          // frames in which the score grew
    int level_ups = 0;     // frames in which the level rose
    int crushes = 0;       // frames in which the cannon was destroyed
    int tip_overs = 0;     // frames with a tip-over sequence
    int highest_level = 1; // the level reached
};

// One checkpoint line: frame, the two checksums, and the score and level for the reader.
std::string checkpoint_line(const loop_state *s);

// Plays the script from start_game until the game ends or max_frames have run. Calls
// on_frame after every frame; `decide`, when given, is asked at every drain for events of
// its own, which are added to the batch (the recording tool plays this way).
typedef std::vector<SDL_Event> (*decide_fn)(const loop_state *s, int frame, int sub);
replay_tally run_replay(replay_script *script, int max_frames,
                        void (*on_frame)(const loop_state *s, void *ctx), void *ctx,
                        decide_fn decide = nullptr);

uint64_t play_state_hash(const loop_state *s);
uint64_t screen_hash(void);
uint64_t pictures_hash(void); // the picture files under data/images/

#endif
