// Scripts of input for the headless runs (the replay, the whole run, ff-run): one format, read
// line by line. Plain C++ over the C library (fixed buffers, no containers), since the device
// build's replay reads it too and has no C++ library.
//
// A line is a command and its words; # starts a comment, blank lines are skipped:
//   seed N                 srand(N) before the game starts
//   at FRAME[/SUB] EVENT...  the drain of the game's frame FRAME (frame_count as it begins):
//                          SUB 0 (or none) its own drain, 1 and 2 a tip-over's two
//   drain EVENT...         the next drain, with these events
//   idle N                 N drains without events
//   hunt N                 N drains played by the pilot's hunt (pilot.h)
//   args WORD...           command-line options for the program's entry
//   home-file PATH         the high-score file a run starts with
//   expect CHECK...        checks the program makes as the next drain begins
//   end CHECK...           checks the program makes once its entry has returned
// Events: down:KEY[+MOD] up:KEY[+MOD] move:X,Y press[:BUTTON] release[:BUTTON] quit, where
// KEY is a name of script_key_names (left, return, f4, a...), MOD one of alt ralt shift ctrl,
// and BUTTON 1 to 5 (1, the left button, when left out).
// Each program takes some of the commands and rejects the others, with the line's number.
#ifndef SCRIPT_H
#define SCRIPT_H

#include <SDL.h>
#include <stdio.h>

enum script_command {
    SCRIPT_SEED,
    SCRIPT_AT,
    SCRIPT_DRAIN,
    SCRIPT_IDLE,
    SCRIPT_HUNT,
    SCRIPT_ARGS,
    SCRIPT_HOME_FILE,
    SCRIPT_EXPECT,
    SCRIPT_END,
    SCRIPT_COMMANDS
};
// A program's commands, as a set for script_open: SCRIPT_TAKES(SCRIPT_SEED) | ...
#define SCRIPT_TAKES(command) (1u << (command))

const int SCRIPT_LINE_EVENTS = 64; // events on one line, as many as the fake hands out a drain
const int SCRIPT_WORDS = 16;       // words after args, expect or end
const int SCRIPT_WORD_SIZE = 128;

struct script_line {
    int number;  // in the file, from 1
    int command; // a script_command
    unsigned seed;
    int frame, sub; // at
    int count;      // idle, hunt
    SDL_Event events[SCRIPT_LINE_EVENTS];
    int num_events; // at, drain
    char words[SCRIPT_WORDS][SCRIPT_WORD_SIZE];
    int num_words; // args, home-file (one), expect, end
};

struct script_reader {
    FILE *file;
    char path[256];
    unsigned takes;  // the commands this program takes
    int number;      // the last line read
    char error[512]; // "PATH:LINE: what is wrong", once script_next has returned -1
};

// Opens a script for a program that takes the given commands; 0 (and the error) when the file
// cannot be opened.
int script_open(script_reader *r, const char *path, unsigned takes);
// The next command: 1 with *line filled, 0 at the end of the file, -1 on a line that is not
// one of the program's commands (r->error says which line and why).
int script_next(script_reader *r, script_line *line);
void script_close(script_reader *r);

// One event word; 0 when it is not one.
int script_event(const char *word, SDL_Event *e);
// The word for an event, as script_event reads it; 0 when the format has none for it.
int script_event_word(const SDL_Event *e, char *word, int size);

struct script_key_name {
    const char *name;
    SDLKey key;
};
// The keys a script can name; single letters a to z are keys too.
extern const script_key_name script_key_names[];
extern const int SCRIPT_KEY_NAMES;

#endif
