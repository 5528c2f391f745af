// The whole program, headless: a build profile's real entry runs on the harness's fake clock,
// fed one batch of events per drain from a script file, and writes what it saw to a trace.
//
//   whole_run SCRIPT TRACE
//
// The script is in the format of tests/harness/script.h; the run takes these of its commands:
//   args WORD...         command-line options for the entry
//   home-file PATH       the high-score file the run starts with, copied into HOME
//   idle N               N drains without events
//   drain EVENT...       one drain with these events
//   hunt N               N drains played by the pilot's hunt (under the lowest falling weight,
//                        and fire), until the score is above 0
//   expect CHECK...      checks made as the next drain begins, before its events:
//                        in=title|game|initials, page=title|instructions|hall-of-fame|
//                        hall-of-fame-new-row (the row just entered marked),
//                        titles=N, games=N, entries=N (initials pages), level=N, score=N,
//                        score>N, cannon=N, cannon<N, cannon>N, shot (the last screen update
//                        holds the cannon ball above the cannon), rowN=INI:SCORE (the table in
//                        memory), file=PATH (the high-score file now holds the bytes of PATH)
//   end CHECK...         checks made after the entry has returned:
//                        returns=title:R,game:R,initials:R,... (the loops in the order
//                        their opening flips showed; each R is inferred, not observed)
// The trace gets one line per check and a last line "summary: N checks, F failed".
// The exit status is the entry's own.
#include "harness.h"
#include "pilot.h"
#include "script.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#if FF_PROFILE_EZX
int ezx_main(int argc, char **argv);
#define ENTRY ezx_main
#else
int handheld_main(int argc, char **argv);
#define ENTRY handheld_main
#endif

namespace {

FILE *trace;
int checks_made, checks_failed;

// Which loop is running, and the calls so far with their results, told apart by the pictures
// the display is given (see on_show).
const char *running = "none";
int title_calls, game_calls, initials_calls;
std::string returns;
std::vector<std::string> entry_args;

struct check {
    int line;
    std::string text;
};
std::map<int, std::vector<check>> checks_at; // by drain
std::vector<check> end_checks;
std::map<int, bool> hunting; // by drain

void fail_script(int line, const std::string &why) {
    fprintf(stderr, "whole_run: script line %d: %s\n", line, why.c_str());
    exit(3);
}

// Queues the script's batches and notes its checks by drain.
void read_script(const char *path) {
    script_reader r;
    unsigned takes = SCRIPT_TAKES(SCRIPT_ARGS) | SCRIPT_TAKES(SCRIPT_HOME_FILE) |
                     SCRIPT_TAKES(SCRIPT_IDLE) | SCRIPT_TAKES(SCRIPT_DRAIN) |
                     SCRIPT_TAKES(SCRIPT_HUNT) | SCRIPT_TAKES(SCRIPT_EXPECT) |
                     SCRIPT_TAKES(SCRIPT_END);
    if (!script_open(&r, path, takes)) {
        fprintf(stderr, "whole_run: %s\n", r.error);
        exit(3);
    }
    static script_line line;
    int drain = 0, got;
    std::vector<check> pending;
    while ((got = script_next(&r, &line)) == 1) {
        switch (line.command) {
        case SCRIPT_EXPECT:
        case SCRIPT_END:
            for (int i = 0; i < line.num_words; i++)
                (line.command == SCRIPT_END ? end_checks : pending)
                    .push_back({line.number, line.words[i]});
            continue;
        case SCRIPT_ARGS:
            for (int i = 0; i < line.num_words; i++)
                entry_args.push_back(line.words[i]);
            continue;
        case SCRIPT_HOME_FILE: {
            std::string bytes = read_file(line.words[0]);
            std::string rc = std::string(getenv("HOME")) + "/.fulcrumfrenzyrc";
            FILE *out = fopen(rc.c_str(), "wb");
            if (bytes.empty() || out == NULL ||
                fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
                fail_script(line.number,
                            std::string("could not copy ") + line.words[0] + " to " + rc);
            fclose(out);
            continue;
        }
        }
        int first = drain;
        if (line.command == SCRIPT_DRAIN) {
            harness_script(std::vector<SDL_Event>(line.events, line.events + line.num_events));
            drain++;
        } else {
            for (int i = 0; i < line.count; i++) {
                harness_script({});
                if (line.command == SCRIPT_HUNT)
                    hunting[drain] = true;
                drain++;
            }
        }
        for (const check &c : pending)
            checks_at[first].push_back(c);
        pending.clear();
    }
    script_close(&r);
    if (got < 0) {
        fprintf(stderr, "whole_run: %s\n", r.error);
        exit(3);
    }
    if (!pending.empty())
        fail_script(r.number, "expect at the end of the script checks nothing");
}

SDL_Surface *page_drawn_aside(int page) {
    static void (*const pages[3])(void) = {draw_title_page, draw_instructions_page,
                                           draw_hall_of_fame_page};
    return draw_aside(pages[page]);
}

// The row the last attract cycle opened on, marked on the hall of fame; -1 before any.
int marked_row = -1;

bool shows_marked_row(int row) {
    static int shown_row;
    shown_row = row;
    SDL_Surface *ref = draw_aside([] { draw_hall_of_fame_page_marking(shown_row); });
    bool same = identical(ref, screen);
    SDL_FreeSurface(ref);
    return same;
}

std::string page_shown(void) {
    static const char *const names[] = {"title", "instructions", "hall-of-fame"};
    for (int p = 0; p < 3; p++) {
        SDL_Surface *ref = page_drawn_aside(p);
        bool same = identical(ref, screen);
        SDL_FreeSurface(ref);
        if (same)
            return names[p];
    }
    if (marked_row >= 0 && shows_marked_row(marked_row))
        return "hall-of-fame-new-row";
    return "none";
}

// The cannon ball in the last update, above the cannon's wheels and within its width.
bool ball_above_cannon(void) {
    int cx = cannon_x + 160;
    for (const SDL_Rect &r : harness_last_update) {
        if (r.w != images[IMG_BULLET]->w || r.h != images[IMG_BULLET]->h)
            continue;
        int centre = r.x + r.w / 2;
        if (abs(centre - cx) <= images[IMG_CANNON]->w / 2 &&
            r.y + r.h <= board_y(cx) - images[IMG_WHEEL1]->h)
            return true;
    }
    return false;
}

// One check: "" when it holds, else what was seen instead.
std::string failure(const std::string &c) {
    size_t op = c.find_first_of("=<>");
    if (c == "shot")
        return ball_above_cannon() ? "" : "no cannon ball above the cannon in the last update";
    if (op == std::string::npos)
        return "unknown check";
    std::string name = c.substr(0, op), want = c.substr(op + 1);
    char how = c[op];
    std::string seen;
    long value = 0;
    bool number = true;
    if (name == "in") {
        seen = running;
        number = false;
    } else if (name == "page") {
        seen = strcmp(running, "title") == 0 ? page_shown() : std::string("not in title");
        number = false;
    } else if (name == "returns") {
        seen = returns;
        number = false;
    } else if (name == "file") {
        std::string rc = std::string(getenv("HOME")) + "/.fulcrumfrenzyrc";
        std::string want_bytes = read_file(want);
        if (want_bytes.empty())
            return "cannot read " + want;
        return read_file(rc) == want_bytes ? "" : "the file holds:\n" + read_file(rc);
    } else if (name.size() == 4 && name.compare(0, 3, "row") == 0 && name[3] >= '1' &&
               name[3] <= '0' + NUM_HIGH_SCORES) {
        int row = name[3] - '1';
        seen = std::string(high_score_names[row]) + ":" + std::to_string(high_score_scores[row]);
        number = false;
    } else if (name == "titles") {
        value = title_calls;
    } else if (name == "games") {
        value = game_calls;
    } else if (name == "entries") {
        value = initials_calls;
    } else if (name == "level") {
        value = level;
    } else if (name == "score") {
        value = score;
    } else if (name == "cannon") {
        value = cannon_x;
    } else {
        return "unknown check";
    }
    if (number) {
        long w = atol(want.c_str());
        bool ok = how == '=' ? value == w : how == '<' ? value < w : value > w;
        return ok ? "" : "saw " + std::to_string(value);
    }
    if (how != '=')
        return "only = compares names";
    return seen == want ? "" : "saw " + seen;
}

void run_checks(const std::vector<check> &list) {
    for (const check &c : list) {
        std::string why = failure(c.text);
        checks_made++;
        if (why.empty()) {
            fprintf(trace, "ok line %d: %s\n", c.line, c.text.c_str());
        } else {
            checks_failed++;
            fprintf(trace, "FAILED line %d: %s (%s)\n", c.line, c.text.c_str(), why.c_str());
        }
    }
}

pilot hunter;

// The pilot's hunt, in a game until a weight is shot down.
void hunt(std::vector<SDL_Event> &events) {
    if (strcmp(running, "game") == 0 && score == 0)
        pilot_frame_events(&hunter, NULL, events);
}

void on_drain(int drain, std::vector<SDL_Event> &events) {
    auto c = checks_at.find(drain);
    if (c != checks_at.end())
        run_checks(c->second);
    if (hunting.count(drain))
        hunt(events);
}

void note_return(const char *what, int result) {
    if (!returns.empty())
        returns += ",";
    returns += std::string(what) + ":" + std::to_string(result);
}

// Each loop opens with a flip of its own: the attract cycle with the title page (or after a
// stored entry with the hall of fame marking the new row), a game with
// the level's bare background, the entry with its page. Which loops ran, and in what order,
// is seen at those flips; what each returned is not: it is inferred from the main body's
// rule that it goes on to the next loop only after a 0, and that the last loop's result is
// the one that quits (2 from the attract cycle, 1 from the others).
void begin(const char *loop, int *calls) {
    if (strcmp(running, "none") != 0)
        note_return(running, 0);
    running = loop;
    (*calls)++;
}

bool is_first_initials_page(void) {
    static int entry_score;
    entry_score = score;
    SDL_Surface *ref = draw_aside([] { draw_initials_page(entry_score, "AAA", 0, 1); });
    bool same = identical(ref, screen);
    SDL_FreeSurface(ref);
    return same;
}

void on_show(SDL_Surface *shown, int n, const SDL_Rect *) {
    if (n != 0 || shown != screen)
        return;
    if (strcmp(running, "title") == 0) {
        if (page_shown() == "none")
            begin("game", &game_calls); // the attract cycle flips nothing but its pages
    } else if (page_shown() == "title") {
        begin("title", &title_calls);
    } else if (entered_row >= 0 && shows_marked_row(entered_row)) {
        // After a stored entry the attract cycle opens on the hall of fame, the row marked.
        marked_row = entered_row;
        begin("title", &title_calls);
    } else if (strcmp(running, "game") == 0 && is_first_initials_page()) {
        begin("initials", &initials_calls);
    }
}

void end_of_run(void) {
    if (strcmp(running, "title") == 0)
        note_return("title", 2);
    else if (strcmp(running, "none") != 0)
        note_return(running, 1);
    running = "none";
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s SCRIPT TRACE\n", argv[0]);
        return 3;
    }
    trace = fopen(argv[2], "w");
    if (trace == NULL) {
        perror(argv[2]);
        return 3;
    }
    harness_reset();
    pilot_start(&hunter, 1);
    pilot_set_mode(&hunter, PILOT_HUNT, PILOT_FOREVER);
    read_script(argv[1]);
    int scripted = (int)harness_pending();
    harness_on_drain = on_drain;
    harness_on_show = on_show;

    std::vector<char *> entry_argv = {argv[0]};
    for (std::string &a : entry_args)
        entry_argv.push_back(&a[0]);
    entry_argv.push_back(NULL);
    int status = ENTRY((int)entry_argv.size() - 1, entry_argv.data());
    end_of_run();

    run_checks(end_checks);
    // A script that ran out (or was cut short) leaves the run unexplained.
    checks_made++;
    if (harness_drains() != scripted || harness_forced_quits != 0) {
        checks_failed++;
        fprintf(trace, "FAILED drains: %d of %d scripted, %d forced quits\n", harness_drains(),
                scripted, harness_forced_quits);
    } else {
        fprintf(trace, "ok drains: all %d scripted\n", scripted);
    }
    fprintf(trace, "summary: %d checks, %d failed\n", checks_made, checks_failed);
    fclose(trace);
    return status;
}
