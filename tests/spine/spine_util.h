// Small file helpers for the spine's tests: private folders, whole-file reads and writes,
// a swapped HOME and a captured standard error.
#ifndef SPINE_UTIL_H
#define SPINE_UTIL_H

#include "harness.h" // read_file

#include <string>
#include <vector>

// A new empty folder under $HOME (the test program's private one) or under /tmp.
std::string make_temp_dir(void);
void remove_tree(const std::string &path);

bool path_exists(const std::string &path);
bool is_directory(const std::string &path);
void write_file(const std::string &path, const std::string &bytes);
std::vector<std::string> list_dir(const std::string &path); // sorted, without . and ..

// Sets HOME (or unsets it for a null value) and puts the old value back when it goes.
struct home_override {
    explicit home_override(const char *value);
    ~home_override();
    bool had_home;
    std::string old_home;
};

// Everything written to file descriptor 2 between the two calls.
void capture_stderr_begin(void);
std::string capture_stderr_end(void);

#endif
