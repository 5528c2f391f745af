// Fuzz target for the hall-of-fame file: each input is the whole of $HOME/.fulcrumfrenzyrc.
// The reader must give the table that a plain model of the file format gives, every name must
// end within its four bytes, and what the writer makes of the table must read back the same.
// Built with libFuzzer by run_fuzz.sh, and with replay_main.cpp into a test of the corpus.
#include "fulcrum.h"
#include "platform.h"

#include <dirent.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

// The handheld build's limit: a path print writes at most 4095 bytes into its buffer.
const int PATH_PRINT_LIMIT = PATH_BUFFER_SIZE - 1;

// And its writer's syncs.
int sync_file(int fd) {
    return fsync(fd);
}

static std::string home;
static std::string rc_path;

static const char *const default_names[NUM_HIGH_SCORES] = {"QZN", "BRF", "OTX", "JUW", "GEH"};
static const int default_scores[NUM_HIGH_SCORES] = {53940, 49720, 47340, 44130, 37840};

struct table {
    char names[NUM_HIGH_SCORES][4];
    int scores[NUM_HIGH_SCORES];
};

[[noreturn]] static void fail(const char *what, int row) {
    fprintf(stderr, "highscores_fuzz: %s (row %d)\n", what, row + 1);
    abort();
}

// Atoi's reading of the text after "highN=", with a value beyond int held to its range.
static int model_score(const char *p) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        p++;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; p++)
        if (value <= (long long)INT_MAX + 1)
            value = value * 10 + (*p - '0');
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int)value;
}

// The file format on its own terms: pieces of at most 79 bytes up to a line feed; a piece that
// ran into the end of the file is not used; then the name and score tests on the piece as a
// C string.
static table model_table(const uint8_t *data, size_t size) {
    table t;
    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        memcpy(t.names[i], default_names[i], 4);
        t.scores[i] = default_scores[i];
    }
    size_t pos = 0;
    while (pos < size) {
        char line[80];
        size_t n = 0;
        while (n < 79 && pos < size) {
            line[n++] = (char)data[pos++];
            if (line[n - 1] == '\n')
                break;
        }
        line[n] = '\0';
        if (line[n - 1] != '\n' && n < 79)
            break; // the read reached the end of the file
        size_t len = strlen(line);
        bool row_digit = len >= 6 && line[4] >= '1' && line[4] <= '5' && line[5] == '=';
        int row = line[4] - '1';
        if (row_digit && strncmp(line, "name", 4) == 0 && len >= 9) {
            memcpy(t.names[row], line + 6, 3);
            t.names[row][3] = '\0';
        }
        if (row_digit && strncmp(line, "high", 4) == 0)
            t.scores[row] = model_score(line + 6);
    }
    return t;
}

static table loaded_table(void) {
    table t;
    memcpy(t.names, high_score_names, sizeof t.names);
    memcpy(t.scores, high_score_scores, sizeof t.scores);
    return t;
}

// Garbage in the table before each load, so that a row the reader forgets shows.
static void scribble_table(void) {
    memset(high_score_names, 0xa5, sizeof high_score_names);
    for (int i = 0; i < NUM_HIGH_SCORES; i++)
        high_score_scores[i] = -7777777 - i;
}

static void check_names_end(void) {
    for (int i = 0; i < NUM_HIGH_SCORES; i++)
        if (memchr(high_score_names[i], '\0', 4) == NULL)
            fail("a name runs past its four bytes", i);
}

static void check_same(const table &got, const table &want, const char *when) {
    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        if (memcmp(got.names[i], want.names[i], 4) != 0) {
            fprintf(stderr, "%s: name \"%.4s\", expected \"%.4s\"\n", when, got.names[i],
                    want.names[i]);
            fail("wrong name", i);
        }
        if (got.scores[i] != want.scores[i]) {
            fprintf(stderr, "%s: score %d, expected %d\n", when, got.scores[i], want.scores[i]);
            fail("wrong score", i);
        }
    }
}

static void write_input(const uint8_t *data, size_t size) {
    FILE *f = fopen(rc_path.c_str(), "wb");
    if (f == NULL || (size > 0 && fwrite(data, 1, size, f) != size) || fclose(f) != 0) {
        perror(rc_path.c_str());
        abort();
    }
}

static std::string read_rc(void) {
    std::string bytes;
    FILE *f = fopen(rc_path.c_str(), "rb");
    if (f == NULL)
        return bytes;
    char buf[1024];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    fclose(f);
    return bytes;
}

// The writer leaves nothing but the file itself in HOME.
static void check_home_holds_only_the_file(void) {
    DIR *d = opendir(home.c_str());
    if (d == NULL)
        fail("HOME is gone", -1);
    while (struct dirent *e = readdir(d)) {
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0 &&
            strcmp(e->d_name, ".fulcrumfrenzyrc") != 0) {
            fprintf(stderr, "left in HOME: %s\n", e->d_name);
            fail("the writer left a file behind", -1);
        }
    }
    closedir(d);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Shared memory when there is some: the writer syncs every file it makes.
    const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string templ = std::string(base) + "/fulcrum-fuzz-home-XXXXXX";
    if (mkdtemp(&templ[0]) == NULL) {
        perror("mkdtemp");
        abort();
    }
    home = templ;
    rc_path = home + "/.fulcrumfrenzyrc";
    setenv("HOME", home.c_str(), 1);
    atexit([] {
        unlink(rc_path.c_str());
        rmdir(home.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    write_input(data, size);
    scribble_table();
    load_high_scores();
    check_names_end();
    table first = loaded_table();
    check_same(first, model_table(data, size), "read");

    save_high_scores();
    check_home_holds_only_the_file();
    std::string expected;
    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        char line[64];
        snprintf(line, sizeof line, "name%d=%s\nhigh%d=%d\n", i + 1, first.names[i], i + 1,
                 first.scores[i]);
        expected += line;
    }
    if (read_rc() != expected)
        fail("the written file is not the table in its ten lines", -1);

    scribble_table();
    load_high_scores();
    check_names_end();
    check_same(loaded_table(), first, "read back");
    return 0;
}
