// The hall of fame and its file, read from and written to real files in a private HOME.
#include "harness.h"
#include "spine_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/fs.h>
#include <memory>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

// The C library's calls that the reader and the writer make are watched from outside: this
// program defines them, so the game's calls come here, and each goes on to the C library's
// own (the next definition of its name) after being counted, logged or made to fail.
template <typename F> static F next_definition(F, const char *name) {
    return (F)dlsym(RTLD_NEXT, name);
}
#define REAL(fn) next_definition(&fn, #fn)

// fgets can be made to report a read error on a chosen call.
static int fgets_calls;
static int fgets_fail_at = -1;
extern "C" char *fgets(char *s, int n, FILE *f) {
    static auto real = REAL(fgets);
    int call = fgets_calls++;
    if (call == fgets_fail_at) {
        errno = EIO;
        return NULL;
    }
    return real(s, n, f);
}

// The writer's system calls that make a save last: while `watching` is set,
// each sync, rename and removal is recorded with the file it touched, and the sync of a
// file can be made to fail.
struct sys_call {
    std::string call;  // "fsync", "renameat" or "unlinkat"
    std::string name;  // the entry in HOME it acted on; "(folder)" for HOME itself
    ino_t inode;       // the file synced or renamed
    std::string bytes; // for the sync of a file: what the file held at that moment
};
static bool watching;
static std::string watched_dir;
static std::vector<sys_call> sys_calls;
static bool fail_file_sync;

// The name in the watched folder of the entry with this inode, or "?".
static std::string entry_with_inode(ino_t inode) {
    for (const std::string &name : list_dir(watched_dir)) {
        struct stat st;
        if (lstat((watched_dir + "/" + name).c_str(), &st) == 0 && st.st_ino == inode)
            return name;
    }
    return "?";
}

static bool is_watched_dir(int dirfd) {
    struct stat a, b;
    return fstat(dirfd, &a) == 0 && stat(watched_dir.c_str(), &b) == 0 && a.st_ino == b.st_ino &&
           a.st_dev == b.st_dev;
}

extern "C" {
int fsync(int fd) {
    static auto real_fsync = REAL(fsync);
    if (!watching)
        return real_fsync(fd);
    struct stat st;
    if (fstat(fd, &st) != 0)
        return real_fsync(fd);
    if (S_ISDIR(st.st_mode)) {
        sys_calls.push_back(
            {"fsync", is_watched_dir(fd) ? "(folder)" : "(other folder)", st.st_ino, ""});
        return real_fsync(fd);
    }
    std::string name = entry_with_inode(st.st_ino);
    sys_calls.push_back({"fsync", name, st.st_ino, read_file(watched_dir + "/" + name)});
    if (fail_file_sync) {
        errno = EIO;
        return -1;
    }
    return real_fsync(fd);
}

int renameat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath) {
    static auto real_renameat = REAL(renameat);
    if (watching) {
        struct stat st;
        ino_t inode = fstatat(olddirfd, oldpath, &st, AT_SYMLINK_NOFOLLOW) == 0 ? st.st_ino : 0;
        bool here = is_watched_dir(olddirfd) && is_watched_dir(newdirfd);
        sys_calls.push_back({"renameat",
                             std::string(oldpath) + " -> " + newpath + (here ? "" : " elsewhere"),
                             inode, ""});
    }
    return real_renameat(olddirfd, oldpath, newdirfd, newpath);
}

int unlinkat(int dirfd, const char *pathname, int flags) {
    static auto real_unlinkat = REAL(unlinkat);
    if (watching)
        sys_calls.push_back({"unlinkat",
                             std::string(pathname) + (is_watched_dir(dirfd) ? "" : " elsewhere"), 0,
                             ""});
    return real_unlinkat(dirfd, pathname, flags);
}
}

// The path of the file is cut after this many characters.
static const size_t CUT = FF_PROFILE_EZX ? 4095 : 4094;

static const char DEFAULT_FILE[] = "name1=QZN\nhigh1=53940\n"
                                   "name2=BRF\nhigh2=49720\n"
                                   "name3=OTX\nhigh3=47340\n"
                                   "name4=JUW\nhigh4=44130\n"
                                   "name5=GEH\nhigh5=37840\n";
static const std::vector<std::string> DEFAULT_NAMES = {"QZN", "BRF", "OTX", "JUW", "GEH"};
static const std::vector<int> DEFAULT_SCORES = {53940, 49720, 47340, 44130, 37840};

static std::vector<std::string> names_now(void) {
    std::vector<std::string> v;
    for (int i = 0; i < NUM_HIGH_SCORES; i++) {
        EXPECT_EQ(high_score_names[i][3], '\0') << "row " << i + 1 << " is not terminated";
        v.push_back(std::string(high_score_names[i], strnlen(high_score_names[i], 4)));
    }
    return v;
}

static std::vector<int> scores_now(void) {
    return std::vector<int>(high_score_scores, high_score_scores + NUM_HIGH_SCORES);
}

static void set_row(int row, const char *name, int value) {
    memset(high_score_names[row - 1], 0, 4);
    memcpy(high_score_names[row - 1], name, strlen(name));
    high_score_scores[row - 1] = value;
}

// Rubbish in the table, so that a load that forgets the defaults shows.
static void fill_junk(void) {
    for (int row = 1; row <= NUM_HIGH_SCORES; row++)
        set_row(row, "zz", -7);
}

class HighScores : public ::testing::Test {
  protected:
    void SetUp() override {
        harness_reset();
        dir = make_temp_dir();
        home.reset(new home_override(dir.c_str()));
        rc = dir + "/.fulcrumfrenzyrc";
        fgets_calls = 0;
        fgets_fail_at = -1;
        watched_dir = dir;
        sys_calls.clear();
        fail_file_sync = false;
    }
    void TearDown() override {
        fgets_fail_at = -1;
        watching = false;
        fail_file_sync = false;
        home.reset();
        remove_tree(dir);
    }
    std::string dir;
    std::string rc;
    std::unique_ptr<home_override> home;
};

TEST_F(HighScores, NoFileGivesTheDefaultsAndSavesThemAsTenLines) {
    fill_junk();
    load_high_scores();
    EXPECT_EQ(names_now(), DEFAULT_NAMES);
    EXPECT_EQ(scores_now(), DEFAULT_SCORES);

    save_high_scores();
    EXPECT_EQ(read_file(rc), DEFAULT_FILE);
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{".fulcrumfrenzyrc"});
}

TEST_F(HighScores, ATableSavedIsReadBackUnchanged) {
    set_row(1, "abc", INT_MIN);
    set_row(2, "AB\n", INT_MAX); // a row read from "name2=AB\n" holds the line feed
    set_row(3, "A B", 0);
    set_row(4, "~!?", -1);
    set_row(5, "ZZZ", 42);
    std::vector<std::string> names = names_now();
    std::vector<int> scores = scores_now();

    save_high_scores();
    EXPECT_EQ(read_file(rc), "name1=abc\nhigh1=-2147483648\n"
                             "name2=AB\n\nhigh2=2147483647\n"
                             "name3=A B\nhigh3=0\n"
                             "name4=~!?\nhigh4=-1\n"
                             "name5=ZZZ\nhigh5=42\n");
    fill_junk();
    load_high_scores();
    EXPECT_EQ(names_now(), names);
    EXPECT_EQ(scores_now(), scores);
}

struct read_case {
    const char *what;
    std::string file;
    std::vector<std::pair<int, std::string>> names; // rows that differ from the defaults
    std::vector<std::pair<int, int>> scores;
};

static std::string repeat(char c, int n) {
    return std::string((size_t)n, c);
}

static const std::vector<read_case> read_cases = {
    {"an empty file", "", {}, {}},
    {"other lines, and keys in another case",
     "# hall of fame\n\nNAME1=ABC\nHigh1=5\nname=ABC\nhigh=5\nnamex=ABC\n",
     {},
     {}},
    {"both kinds in any order, rows mixed",
     "high3=300\nname5=EEE\nhigh1=100\nname3=CCC\nname1=AAA\nhigh5=500\n",
     {{1, "AAA"}, {3, "CCC"}, {5, "EEE"}},
     {{1, 100}, {3, 300}, {5, 500}}},
    {"a repeated row takes its last valid line, for name and score apart",
     "name2=AAA\nhigh2=1\nname2=BBB\nhigh2=2\nname2=C\nhigh4=9\nname4=DDD\nhigh4=8\n",
     {{2, "BBB"}, {4, "DDD"}},
     {{2, 2}, {4, 8}}},
    {"rows 0 and 6", "name0=AAA\nhigh0=1\nname6=BBB\nhigh6=2\n", {}, {}},
    {"two-digit rows", "name10=ABC\nhigh10=5\nname12=XYZ\nhigh15=7\n", {}, {}},
    {"white space before the key", " name1=ABC\n high1=5\n\tname2=ABC\n", {}, {}},
    {"a space before the equals sign (one after it is an initial)",
     "name1 =ABC\nhigh1 =5\nname2= AB\n",
     {{2, " AB"}},
     {}},
    {"one initial, or none", "name1=A\nname2=\n", {}, {}},
    {"two initials keep the line feed", "name1=AB\n", {{1, "AB\n"}}, {}},
    {"a carriage return counts as a character", "name1=AB\r\nhigh1=5\r\n", {{1, "AB\r"}}, {{1, 5}}},
    {"more than three initials keep the first three", "name1=ABCDEF\n", {{1, "ABC"}}, {}},
    {"initials are stored as they stand",
     "name1=abc\nname2=a-1\nname3=\x01\xff~\n",
     {{1, "abc"}, {2, "a-1"}, {3, "\x01\xff~"}},
     {}},
    {"a negative score", "high1=-42\n", {}, {{1, -42}}},
    {"digits followed by other characters",
     "high1=123abc\nhigh2=77 points\nhigh3=9-1\n",
     {},
     {{1, 123}, {2, 77}, {3, 9}}},
    {"leading white space and a sign",
     "high1=  15\nhigh2=+8\nhigh3=\t-3\n",
     {},
     {{1, 15}, {2, 8}, {3, -3}}},
    {"letters or nothing give 0",
     "high1=abc\nhigh2=\nhigh3=-\nhigh4= x1\n",
     {},
     {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
    {"a last line without a line feed is not used",
     "name1=ABC\nhigh1=5\nname2=BBB\nhigh2=6",
     {{1, "ABC"}, {2, "BBB"}},
     {{1, 5}}},
    {"a file of one line without a line feed", "name1=ABC", {}, {}},
    {"a long line is read in pieces of 79: a piece that begins with a key counts",
     repeat('x', 79) + "name1=ABC\n",
     {{1, "ABC"}},
     {}},
    {"the pieces are 79 characters, not 78 or 80",
     repeat('x', 78) + "name2=BBB\n" + repeat('x', 80) + "name3=CCC\n",
     {},
     {}},
    {"a valid line of 79 characters before its line feed",
     "name1=ABC" + repeat('x', 70) + "\n" + "high2=1" + repeat('0', 72) + "name3=QQQ\n",
     {{1, "ABC"}, {3, "QQQ"}},
     {{2, INT_MAX}}},
    {"scores beyond the int range are held to it",
     "high1=99999999999\nhigh2=-99999999999\nhigh3=2147483647\nhigh4=-2147483648\n"
     "high5=2147483648\n",
     {},
     {{1, INT_MAX}, {2, INT_MIN}, {3, INT_MAX}, {4, INT_MIN}, {5, INT_MAX}}},
};

TEST_F(HighScores, ReadsTheRowsTheFileHolds) {
    for (const read_case &c : read_cases) {
        SCOPED_TRACE(c.what);
        write_file(rc, c.file);
        std::vector<std::string> names = DEFAULT_NAMES;
        std::vector<int> scores = DEFAULT_SCORES;
        for (const auto &n : c.names)
            names[n.first - 1] = n.second;
        for (const auto &s : c.scores)
            scores[s.first - 1] = s.second;

        fill_junk();
        load_high_scores();
        EXPECT_EQ(names_now(), names);
        EXPECT_EQ(scores_now(), scores);
    }
}

TEST_F(HighScores, AReadErrorEndsTheReadingAndKeepsTheRowsSoFar) {
    write_file(rc, "name1=AAA\nhigh1=1\nname2=BBB\nhigh2=2\n");
    fgets_fail_at = 2; // the third read
    fill_junk();
    load_high_scores();
    EXPECT_EQ(names_now(), (std::vector<std::string>{"AAA", "BRF", "OTX", "JUW", "GEH"}));
    EXPECT_EQ(scores_now(), (std::vector<int>{1, 49720, 47340, 44130, 37840}));
    EXPECT_EQ(fgets_calls, 3) << "reading went on after the error";
}

TEST_F(HighScores, APathNamingAFolderIsReadAsNothingAndLeftAlone) {
    ASSERT_EQ(mkdir(rc.c_str(), 0755), 0);
    write_file(rc + "/inside", "keep me\n");

    fill_junk();
    load_high_scores();
    EXPECT_EQ(names_now(), DEFAULT_NAMES);
    EXPECT_EQ(scores_now(), DEFAULT_SCORES);
    // Whether the folder cannot be opened or its first read fails, the reading stops there.
    EXPECT_LE(fgets_calls, 1);

    save_high_scores();
    EXPECT_TRUE(is_directory(rc));
    EXPECT_EQ(list_dir(rc), std::vector<std::string>{"inside"});
    EXPECT_EQ(read_file(rc + "/inside"), "keep me\n");
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{".fulcrumfrenzyrc"});
}

TEST_F(HighScores, WithoutHomeTheDefaultsStayAndNothingIsWritten) {
    write_file(rc, "name1=AAA\n"); // must not be found by any other way
    std::string cwd = make_temp_dir();
    char old_cwd[PATH_MAX];
    ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    {
        home_override unset(NULL);
        char path[PATH_BUFFER_SIZE] = "untouched";
        EXPECT_EQ(high_score_path(path), 0);

        fill_junk();
        load_high_scores();
        EXPECT_EQ(names_now(), DEFAULT_NAMES);
        EXPECT_EQ(scores_now(), DEFAULT_SCORES);
        save_high_scores();
    }
    EXPECT_EQ(chdir(old_cwd), 0);
    EXPECT_EQ(list_dir(cwd), std::vector<std::string>{});
    EXPECT_EQ(read_file(rc), "name1=AAA\n");
    remove_tree(cwd);
}

TEST_F(HighScores, AnEmptyHomeNamesTheFileAtTheRoot) {
    home_override empty("");
    char path[PATH_BUFFER_SIZE];
    EXPECT_EQ(high_score_path(path), 1);
    EXPECT_STREQ(path, "/.fulcrumfrenzyrc");
}

TEST_F(HighScores, AnOverlongPathIsCutAtTheBuildsLimit) {
    std::string long_home = "/" + repeat('h', 4999);
    home_override h(long_home.c_str());
    // A bigger buffer than the game's, so that a print past its 4096 bytes would show.
    std::vector<char> buf(8192, '#');
    EXPECT_EQ(high_score_path(buf.data()), 1);
    EXPECT_EQ(strlen(buf.data()), CUT);
    EXPECT_EQ(std::string(buf.data()), long_home.substr(0, CUT));
    for (size_t i = CUT + 1; i < buf.size(); i++)
        ASSERT_EQ(buf[i], '#') << "byte " << i << " was written";
}

// A real folder whose path is 4085 characters long: the cut then falls inside the file name,
// and the cut path is what is read and written.
TEST_F(HighScores, TheCutPathIsUsedUnchanged) {
    const size_t home_length = 4085;
    std::string deep = dir;
    while (home_length - deep.size() > 250) {
        deep += "/" + repeat('d', 200);
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0) << strerror(errno);
    }
    deep += "/" + repeat('e', (int)(home_length - deep.size() - 1));
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0) << strerror(errno);
    ASSERT_EQ(deep.size(), home_length);
    std::string cut = (deep + "/.fulcrumfrenzyrc").substr(0, CUT);
    EXPECT_EQ(cut.substr(home_length), FF_PROFILE_EZX ? "/.fulcrumf" : "/.fulcrum");

    home_override h(deep.c_str());
    char path[PATH_BUFFER_SIZE];
    ASSERT_EQ(high_score_path(path), 1);
    EXPECT_EQ(std::string(path), cut);

    write_file(cut, "name1=CUT\nhigh1=4094\n");
    fill_junk();
    load_high_scores();
    EXPECT_EQ(names_now()[0], "CUT");
    EXPECT_EQ(scores_now()[0], 4094);

    set_row(2, "NEW", 5);
    save_high_scores();
    std::string rows_3_to_5 =
        std::string(DEFAULT_FILE).substr(std::string(DEFAULT_FILE).find("name3"));
    EXPECT_EQ(read_file(cut), "name1=CUT\nhigh1=4094\nname2=NEW\nhigh2=5\n" + rows_3_to_5);
    EXPECT_EQ(list_dir(deep), std::vector<std::string>{cut.substr(home_length + 1)});
}

TEST_F(HighScores, AHomeThatIsAFileGivesTheDefaultsAndWritesNothing) {
    std::string plain = dir + "/plain";
    write_file(plain, "not a folder\n");
    home_override h(plain.c_str());
    fill_junk();
    load_high_scores();
    EXPECT_EQ(names_now(), DEFAULT_NAMES);
    save_high_scores();
    EXPECT_EQ(read_file(plain), "not a folder\n");
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{"plain"});
}

TEST_F(HighScores, AnUnwritableFolderKeepsTheOldFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, where folder permissions do not stop writes; the "
                        "immutable-folder and file-size-limit tests cover the failed save";
    write_file(rc, "name1=OLD\n");
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    save_high_scores();
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(read_file(rc), "name1=OLD\n");
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{".fulcrumfrenzyrc"});
}

// A folder's inode flags through the file-system attribute ioctls; false when unsupported.
static bool get_inode_flags(const std::string &path, int *flags) {
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int ok = ioctl(fd, FS_IOC_GETFLAGS, flags) == 0;
    close(fd);
    return ok;
}

static bool set_inode_flags(const std::string &path, int flags) {
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

// An immutable folder refuses new entries even to root: the temporary file cannot be made.
TEST_F(HighScores, AFolderThatRefusesTheTemporaryFileKeepsTheOldFile) {
    const std::string old_bytes = "high1=1\nname1=OLD\n# mine\n";
    write_file(rc, old_bytes);
    int flags = 0;
    if (!get_inode_flags(dir, &flags) || !set_inode_flags(dir, flags | FS_IMMUTABLE_FL))
        GTEST_SKIP() << "cannot make a folder immutable here: " << strerror(errno);
    set_row(1, "NEW", 2);
    save_high_scores();
    ASSERT_TRUE(set_inode_flags(dir, flags)) << strerror(errno);
    EXPECT_EQ(read_file(rc), old_bytes);
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{".fulcrumfrenzyrc"});
}

// A file-size limit binds root too: the temporary file is made, but its writes fail.
TEST_F(HighScores, AFailedWriteKeepsTheOldFileByteForByte) {
    const std::string old_bytes = "name1=OLD\nhigh1=1\n";
    write_file(rc, old_bytes);
    set_row(1, "NEW", 2);

    struct rlimit old_limit, small;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    small = old_limit;
    small.rlim_cur = 40; // part of the ten lines fits, the rest does not
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    save_high_scores();
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);

    EXPECT_EQ(read_file(rc), old_bytes);
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{".fulcrumfrenzyrc"});

    save_high_scores(); // and without the limit the same save goes through
    EXPECT_EQ(read_file(rc).substr(0, 10), "name1=NEW\n");
}

TEST_F(HighScores, TheFileIsReplacedNotRewrittenInPlace) {
    const std::string old_bytes = "name1=OLD\n";
    write_file(rc, old_bytes);
    ASSERT_EQ(chmod(rc.c_str(), 0640), 0);
    ASSERT_EQ(link(rc.c_str(), (dir + "/old-link").c_str()), 0);

    load_high_scores();
    save_high_scores();
    EXPECT_EQ(read_file(dir + "/old-link"), old_bytes) << "the old file was changed in place";
    std::string expected = DEFAULT_FILE;
    expected.replace(6, 3, "OLD");
    EXPECT_EQ(read_file(rc), expected);
    struct stat st;
    ASSERT_EQ(stat(rc.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the old file's permissions are kept";
    EXPECT_EQ(list_dir(dir), (std::vector<std::string>{".fulcrumfrenzyrc", "old-link"}));
}

TEST_F(HighScores, ANewFileGetsTheUsualPermissions) {
    mode_t old_mask = umask(022);
    load_high_scores();
    save_high_scores();
    umask(old_mask);
    struct stat st;
    ASSERT_EQ(stat(rc.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// A hall of fame linked to a device (to /dev/null, to keep no scores) is written to, never
// replaced by a file: replacing would swap the device itself out when the game runs as root.
TEST_F(HighScores, ALinkToADeviceIsWrittenToNotReplaced) {
    const std::string device = dir + "/null";
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here (needs root): " << strerror(errno);
    ASSERT_EQ(symlink(device.c_str(), rc.c_str()), 0);

    load_high_scores();
    save_high_scores();
    struct stat st;
    ASSERT_EQ(stat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
    ASSERT_EQ(lstat(rc.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
    EXPECT_EQ(list_dir(dir), (std::vector<std::string>{".fulcrumfrenzyrc", "null"}));
}

// What a power cut right after a save finds depends on the order of the steps: the new table
// must be on the disk before its name replaces the old file's, and the new name must be on the
// disk too before the save counts as done: synced through the file (FAT keeps a file's entry
// with the file) and through the folder.
TEST_F(HighScores, ASaveSyncsTheWholeTableBeforeTheRenameAndTheFileAndFolderAfterIt) {
    write_file(rc, "name1=OLD\nhigh1=1\n");
    load_high_scores();
    set_row(3, "NEW", 777);
    std::string table = DEFAULT_FILE;
    table.replace(table.find("name1=QZN"), 9, "name1=OLD");
    table.replace(table.find("high1=53940"), 11, "high1=1");
    table.replace(table.find("name3=OTX"), 9, "name3=NEW");
    table.replace(table.find("high3=47340"), 11, "high3=777");

    watching = true;
    save_high_scores();
    watching = false;

    ASSERT_EQ(sys_calls.size(), 4u) << "expected a sync of the new file, the rename, a sync of "
                                       "the file under its new name and one of the folder";
    const sys_call &sync = sys_calls[0], &rename = sys_calls[1], &again = sys_calls[2],
                   &folder = sys_calls[3];
    EXPECT_EQ(sync.call, "fsync");
    EXPECT_NE(sync.name, ".fulcrumfrenzyrc") << "the old file was synced, not a new one";
    EXPECT_NE(sync.name, "?") << "the file synced is not in HOME";
    EXPECT_EQ(sync.bytes, table) << "the file did not hold the whole table when it was synced";
    EXPECT_EQ(rename.call, "renameat");
    EXPECT_EQ(rename.name, sync.name + " -> .fulcrumfrenzyrc");
    EXPECT_EQ(rename.inode, sync.inode) << "the file renamed is not the one synced";
    EXPECT_EQ(again.call, "fsync");
    EXPECT_EQ(again.name, ".fulcrumfrenzyrc") << "the file was not synced under its new name";
    EXPECT_EQ(again.inode, sync.inode);
    EXPECT_EQ(folder.call, "fsync");
    EXPECT_EQ(folder.name, "(folder)");
    EXPECT_EQ(read_file(rc), table);
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{".fulcrumfrenzyrc"});
}

TEST_F(HighScores, AFailedSyncMeansNoRenameAndTheTemporaryFileRemoved) {
    const std::string old_bytes = "name1=OLD\nhigh1=1\n# mine\n";
    write_file(rc, old_bytes);
    set_row(1, "NEW", 2);
    fail_file_sync = true;

    watching = true;
    save_high_scores();
    watching = false;

    ASSERT_EQ(sys_calls.size(), 2u) << "expected the failed sync and the removal only";
    EXPECT_EQ(sys_calls[0].call, "fsync");
    EXPECT_NE(sys_calls[0].name, ".fulcrumfrenzyrc");
    EXPECT_EQ(sys_calls[1].call, "unlinkat");
    EXPECT_EQ(sys_calls[1].name, sys_calls[0].name);
    EXPECT_EQ(read_file(rc), old_bytes);
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{".fulcrumfrenzyrc"});
}
