/*
 * Turns lines of text into commands with SDL events, and events back into words. After
 * script_open, each script_next call reads on to the next line that holds a command, splits it
 * with strtok and has read_command fill the caller's script_line. The helpers for a line share
 * strtok's hidden position, so they must run in the order of the words, with no other strtok
 * started in between. A refused line comes back as -1 through bad_line, which leaves the message
 * in the reader. Both directions between words and events use the same key and modifier tables,
 * which keeps them in step.
 */
#include "script.h"

#include "events.h"

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

const script_key_name script_key_names[] = {
    {"left", SDLK_LEFT},     {"right", SDLK_RIGHT},   {"up", SDLK_UP},
    {"down", SDLK_DOWN},     {"return", SDLK_RETURN}, {"space", SDLK_SPACE},
    {"escape", SDLK_ESCAPE}, {"tab", SDLK_TAB},       {"backspace", SDLK_BACKSPACE},
    {"f4", SDLK_F4},         {"lctrl", SDLK_LCTRL},   {"lalt", SDLK_LALT},
    {"ralt", SDLK_RALT},     {"lshift", SDLK_LSHIFT}, {"plus", SDLK_PLUS},
    {"minus", SDLK_MINUS},
};
const int SCRIPT_KEY_NAMES = sizeof script_key_names / sizeof script_key_names[0];

static const struct {
    const char *name;
    int mod;
} mod_names[] = {
    {"alt", KMOD_LALT},
    {"ralt", KMOD_RALT},
    {"shift", KMOD_LSHIFT},
    {"ctrl", KMOD_LCTRL},
};
const int MOD_NAMES = sizeof mod_names / sizeof mod_names[0];

// In the order of script_command: script_next uses the index of the match as the command, so a
// name out of place would get another command's parsing.
static const char *const command_names[SCRIPT_COMMANDS] = {
    "seed", "at", "drain", "idle", "hunt", "args", "home-file", "expect", "end",
};

static int key_named(const char *name, SDLKey *key) {
    for (int i = 0; i < SCRIPT_KEY_NAMES; i++) {
        if (strcmp(name, script_key_names[i].name) == 0) {
            *key = script_key_names[i].key;
            return 1;
        }
    }
    if (name[0] >= 'a' && name[0] <= 'z' && name[1] == '\0') {
        *key = (SDLKey)name[0];
        return 1;
    }
    return 0;
}

// A mouse button after "press" or "release": none (the left one) or ":1" to ":5".
static int button_named(const char *rest, int *button) {
    if (rest[0] == '\0') {
        *button = SDL_BUTTON_LEFT;
        return 1;
    }
    // The tests stop at the first one that refuses, so rest[2] is read only once rest[1] is known
    // to be a digit. For ":12" it is '2' and not the end, and the word is refused.
    if (rest[0] != ':' || rest[1] < '1' || rest[1] > '5' || rest[2] != '\0')
        return 0;
    *button = rest[1] - '0';
    return 1;
}

int script_event(const char *word, SDL_Event *e) {
    int x, y, button;
    char extra;
    if (strcmp(word, "quit") == 0) {
        *e = quit_event();
        return 1;
    }
    // The %c catches anything after the second number: "move:1,2" converts 2 items, "move:1,2x" 3
    // and "move:1" 1, so 2 means the word ended there.
    if (sscanf(word, "move:%d,%d%c", &x, &y, &extra) == 2) {
        // SDL keeps a motion's x and y in 16 unsigned bits, so a value outside them would wrap to
        // another position.
        if (x < 0 || y < 0 || x > 65535 || y > 65535)
            return 0;
        *e = mouse_motion(x, y);
        return 1;
    }
    if (strncmp(word, "press", 5) == 0 && button_named(word + 5, &button)) {
        *e = mouse_button_down(button);
        return 1;
    }
    if (strncmp(word, "release", 7) == 0 && button_named(word + 7, &button)) {
        *e = mouse_button_up(button);
        return 1;
    }
    int down = strncmp(word, "down:", 5) == 0;
    if (!down && strncmp(word, "up:", 3) != 0)
        return 0;
    char name[32];
    // Copied because word is const and the name is cut at the plus sign below. snprintf returns
    // the length it wanted, so a name of 32 characters or more is refused, not looked up cut
    // short.
    if (snprintf(name, sizeof name, "%s", word + (down ? 5 : 3)) >= (int)sizeof name)
        return 0;
    int mod = KMOD_NONE;
    // "f4+alt" becomes "f4" and "alt". The split is at the first plus sign, so "a+alt+ctrl" looks
    // up "alt+ctrl" and is refused.
    char *plus = strchr(name, '+');
    if (plus != NULL) {
        *plus = '\0';
        int m = 0;
        while (m < MOD_NAMES && strcmp(plus + 1, mod_names[m].name) != 0)
            m++;
        if (m == MOD_NAMES)
            return 0;
        mod = mod_names[m].mod;
    }
    SDLKey key;
    if (!key_named(name, &key))
        return 0;
    *e = down ? key_down(key, mod) : key_up(key, mod);
    return 1;
}

int script_event_word(const SDL_Event *e, char *word, int size) {
    int n = -1;
    switch (e->type) {
    case SDL_QUIT:
        n = snprintf(word, size, "quit");
        break;
    case SDL_MOUSEMOTION:
        n = snprintf(word, size, "move:%d,%d", e->motion.x, e->motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e->button.button >= 1 && e->button.button <= 5)
            n = snprintf(word, size, "%s:%d", e->type == SDL_MOUSEBUTTONDOWN ? "press" : "release",
                         e->button.button);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDLKey key = e->key.keysym.sym;
        char name[16] = "";
        for (int i = 0; i < SCRIPT_KEY_NAMES; i++)
            if (script_key_names[i].key == key)
                snprintf(name, sizeof name, "%s", script_key_names[i].name);
        if (name[0] == '\0' && key >= SDLK_a && key <= SDLK_z)
            snprintf(name, sizeof name, "%c", (char)key);
        if (name[0] == '\0')
            break;
        const char *mod = NULL;
        // The whole modifier state has to equal one entry; two held together match none, and the
        // event gets no word rather than losing one of them.
        for (int m = 0; m < MOD_NAMES; m++)
            if (mod_names[m].mod == e->key.keysym.mod)
                mod = mod_names[m].name;
        if (mod == NULL && e->key.keysym.mod != KMOD_NONE)
            break;
        n = snprintf(word, size, "%s:%s%s%s", e->type == SDL_KEYDOWN ? "down" : "up", name,
                     mod != NULL ? "+" : "", mod != NULL ? mod : "");
        break;
    }
    }
    // n is the length without the terminator, so n equal to size already means a lost character:
    // "down:left" is 9 long and needs a size of 10.
    return n >= 0 && n < size;
}

int script_open(script_reader *r, const char *path, unsigned takes) {
    memset(r, 0, sizeof *r);
    snprintf(r->path, sizeof r->path, "%s", path);
    r->takes = takes;
    r->file = fopen(path, "r");
    if (r->file == NULL) {
        snprintf(r->error, sizeof r->error, "cannot open %s", path);
        return 0;
    }
    return 1;
}

void script_close(script_reader *r) {
    if (r->file != NULL)
        fclose(r->file);
    r->file = NULL;
}

static int bad_line(script_reader *r, const char *format, ...) {
    int n = snprintf(r->error, sizeof r->error, "%s:%d: ", r->path, r->number);
    va_list args;
    va_start(args, format);
    vsnprintf(r->error + n, sizeof r->error - n, format, args);
    va_end(args);
    return -1;
}

// A count after idle or hunt, or a seed: digits only.
static int number_word(const char *word, unsigned long *value) {
    // strtoul accepts a sign and would turn "-1" into a huge value, hence the look at the first
    // character. word is NULL when the line has run out.
    if (word == NULL || word[0] < '0' || word[0] > '9')
        return 0;
    char *end;
    *value = strtoul(word, &end, 10);
    return *end == '\0';
}

// The events of the line's other words.
static int read_events(script_reader *r, script_line *line) {
    const char *word;
    while ((word = strtok(NULL, " \t\r\n")) != NULL) {
        if (line->num_events == SCRIPT_LINE_EVENTS)
            return bad_line(r, "more than %d events", SCRIPT_LINE_EVENTS);
        if (!script_event(word, &line->events[line->num_events]))
            return bad_line(r, "unknown event %s", word);
        line->num_events++;
    }
    return 1;
}

// "FRAME" or "FRAME/SUB": a frame from 1, a drain within it from 0 to 2.
static int drain_place(const char *word, int *frame, int *sub) {
    char *end;
    if (word == NULL || word[0] < '1' || word[0] > '9')
        return 0;
    long f = strtol(word, &end, 10), s = 0;
    if (*end == '/') {
        const char *digits = end + 1;
        if (digits[0] < '0' || digits[0] > '9')
            return 0;
        s = strtol(digits, &end, 10);
    }
    // After "740/2" end is past the 2; after "5x" it is at the x. The upper bound keeps the frame
    // within an int for the cast.
    if (*end != '\0' || f > 100000000 || s > 2)
        return 0;
    *frame = (int)f;
    *sub = (int)s;
    return 1;
}

static int read_command(script_reader *r, script_line *line, int command) {
    unsigned long n;
    const char *word;
    switch (command) {
    case SCRIPT_SEED:
        if (!number_word(strtok(NULL, " \t\r\n"), &n) || n > 0xffffffffUL)
            return bad_line(r, "seed needs a number");
        line->seed = (unsigned)n;
        break;
    case SCRIPT_AT:
        if (!drain_place(strtok(NULL, " \t\r\n"), &line->frame, &line->sub))
            return bad_line(r, "at needs a frame, or frame/1 or frame/2");
        return read_events(r, line);
    case SCRIPT_DRAIN:
        return read_events(r, line);
    case SCRIPT_IDLE:
    case SCRIPT_HUNT:
        if (!number_word(strtok(NULL, " \t\r\n"), &n) || n == 0 || n > 100000000)
            return bad_line(r, "%s needs a count", command_names[command]);
        line->count = (int)n;
        break;
    default: // words: args, home-file, expect, end
        while ((word = strtok(NULL, " \t\r\n")) != NULL) {
            if (line->num_words == SCRIPT_WORDS)
                return bad_line(r, "more than %d words", SCRIPT_WORDS);
            // 128 characters need 129 bytes, so 127 is the longest word that fits.
            if (snprintf(line->words[line->num_words], SCRIPT_WORD_SIZE, "%s", word) >=
                SCRIPT_WORD_SIZE)
                return bad_line(r, "a word longer than %d characters", SCRIPT_WORD_SIZE - 1);
            line->num_words++;
        }
        if (command == SCRIPT_HOME_FILE && line->num_words != 1)
            return bad_line(r, "home-file needs a path");
        return 1;
    }
    // Reached by seed, idle and hunt, whose one value has been read; the other commands have
    // returned with the line used up.
    if (strtok(NULL, " \t\r\n") != NULL)
        return bad_line(r, "%s takes one word", command_names[command]);
    return 1;
}

int script_next(script_reader *r, script_line *line) {
    char text[2048];
    while (fgets(text, sizeof text, r->file) != NULL) {
        r->number++;
        size_t length = strlen(text);
        // A full buffer without a newline at its end means the line goes on. Of the 2047
        // characters fgets can store one is the newline, which leaves the 2046 of the message.
        if (length == sizeof text - 1 && text[length - 1] != '\n')
            return bad_line(r, "a line longer than %d characters", (int)sizeof text - 2);
        char *hash = strchr(text, '#');
        if (hash != NULL)
            *hash = '\0';
        const char *first = strtok(text, " \t\r\n");
        if (first == NULL)
            continue;
        int command = 0;
        while (command < SCRIPT_COMMANDS && strcmp(first, command_names[command]) != 0)
            command++;
        if (command == SCRIPT_COMMANDS)
            return bad_line(r, "unknown command %s", first);
        if (!(r->takes & SCRIPT_TAKES(command)))
            return bad_line(r, "%s is not a command of this program", first);
        // read_command counts events and words up from 0 and sets just its own command's fields,
        // so the previous line's values must go first.
        memset(line, 0, sizeof *line);
        line->number = r->number;
        line->command = command;
        int read = read_command(r, line, command);
        if (read != 1)
            return read;
        return 1;
    }
    return 0;
}
