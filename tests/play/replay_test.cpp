// A recorded game replayed frame by frame, as a demo would be played back: the input of
// tests/play/replay/input.txt goes through level ups, hits, a crushed cannon and tip-overs,
// and every 100 frames the play state and the screen are checksummed and compared with
// tests/play/replay/expected.txt. A change to play shows as the first checkpoint that differs.
// The screens count only while the pictures are the ones they were recorded with.
//
// After a reviewed change to play, renew the checkpoints (from the repository root):
//     FF_RECORD=1 build-xxx/tests/play_replay_handheld
// then look at the diff of expected.txt and commit it with the change. A new input script
// comes from the recording tool, play_replay_record (replay_record.cpp), which plays a game
// with the pilot; renew the checkpoints after it.
#include "replay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const std::string dir = FF_SOURCE_DIR "/tests/play/replay/";

// Screens are compared only where they can come out as they did when the checkpoints were
// taken: the same pictures, blended by the same processor family at the same screen depth.
// New pictures change the screens but not play, as long as their sizes stay.
static std::string screen_kind(void) {
    char pictures[17];
    snprintf(pictures, sizeof pictures, "%016llx", (unsigned long long)pictures_hash());
#if defined(__x86_64__)
    std::string cpu = "x86_64";
#elif defined(__mips__)
    std::string cpu = "mips";
#elif defined(__arm__)
    std::string cpu = "arm";
#else
    std::string cpu = "other";
#endif
    return cpu + "-" + std::to_string(screen->format->BitsPerPixel) + "bpp pictures " + pictures;
}

static void checkpoint(const loop_state *s, void *ctx) {
    if (s->frame_count % 100 == 0 || s->done)
        ((std::vector<std::string> *)ctx)->push_back(checkpoint_line(s));
}

TEST(Replay, TheRecordedGamePlaysAsItDidWhenTheCheckpointsWereTaken) {
    harness_start();
    static replay_script script;
    char error[512];
    ASSERT_TRUE(replay_read(&script, (dir + "input.txt").c_str(), error, sizeof error)) << error;
    ASSERT_GT(script.num_drains, 0);
    int last_frame = replay_last_frame(&script);

    std::vector<std::string> got;
    replay_tally t = run_replay(&script, last_frame + 1000, checkpoint, &got);

    // What the script is for: if play changes so much that it no longer gets there, it needs
    // recording again.
    EXPECT_EQ(t.frames, last_frame) << "the game ends with the script's last line";
    EXPECT_GE(t.tip_overs, 1);
    EXPECT_GE(t.crushes, 1);
    EXPECT_GE(t.level_ups, 3);
    EXPECT_GE(t.hits, 20);

    const char *record = getenv("FF_RECORD");
    if (record && *record && std::string(record) != "0") {
        std::string tmp = dir + "expected.txt.tmp";
        {
            std::ofstream out(tmp);
            out << "# Checkpoints of the replay of input.txt: frame, play state checksum, "
                   "screen checksum.\n";
            out << "# Renew with FF_RECORD=1 (see tests/play/replay_test.cpp).\n";
            out << "screens " << screen_kind() << "\n";
            for (const auto &line : got)
                out << line << "\n";
            ASSERT_TRUE((bool)out);
        }
        ASSERT_EQ(rename(tmp.c_str(), (dir + "expected.txt").c_str()), 0);
        printf("recorded %zu checkpoints over %d frames: %d hits, %d level ups, %d crushes, "
               "%d tip-overs\n",
               got.size(), t.frames, t.hits, t.level_ups, t.crushes, t.tip_overs);
        return;
    }

    std::ifstream in(dir + "expected.txt");
    ASSERT_TRUE((bool)in) << "no " << dir << "expected.txt; record it with FF_RECORD=1";
    std::vector<std::string> expected;
    std::string recorded_kind;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line.compare(0, 8, "screens ") == 0)
            recorded_kind = line.substr(8);
        else
            expected.push_back(line);
    }
    bool screens = recorded_kind == screen_kind();
    if (!screens)
        printf("screens were recorded with %s, this is %s: comparing the play state only\n",
               recorded_kind.c_str(), screen_kind().c_str());

    for (size_t i = 0; i < expected.size() && i < got.size(); i++) {
        int frame;
        char want_state[17], want_screen[17], got_state[17], got_screen[17];
        ASSERT_EQ(sscanf(expected[i].c_str(), "%d %16s %16s", &frame, want_state, want_screen), 3)
            << "expected.txt: " << expected[i];
        ASSERT_EQ(sscanf(got[i].c_str(), "%*d %16s %16s", got_state, got_screen), 2);
        bool same_state = std::string(want_state) == got_state;
        bool same_screen = std::string(want_screen) == got_screen;
        ASSERT_TRUE(same_state && (same_screen || !screens))
            << "the replay differs first at frame " << frame << " ("
            << (same_state ? "the screen only" : "the play state")
            << ")\n  expected: " << expected[i] << "\n  now:      " << got[i];
    }
    EXPECT_EQ(got.size(), expected.size()) << "checkpoints";
}

static std::string write_text(const std::string &name, const std::string &text) {
    std::string path = std::string(getenv("HOME")) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// Lines in the order of play, one drain per frame and number; what is written reads back.
TEST(Replay, TheScriptIsHeldInTheOrderOfPlayAndWrittenAsRead) {
    static replay_script script, again;
    char error[512];
    std::string path = write_text("order.txt", "seed 7\nat 3 down:left\nat 3 up:left\n"
                                               "at 3/1 down:space\nat 9 quit\n");
    ASSERT_TRUE(replay_read(&script, path.c_str(), error, sizeof error)) << error;
    EXPECT_EQ(script.seed, 7u);
    ASSERT_EQ(script.num_drains, 3) << "the two lines of frame 3 are one drain";
    const replay_drain *d = replay_find(&script, 3, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->count, 2);
    EXPECT_EQ(script.events[d->first + 1].type, SDL_KEYUP);
    EXPECT_EQ(replay_find(&script, 3, 2), nullptr);
    EXPECT_EQ(replay_find(&script, 4, 0), nullptr);
    ASSERT_NE(replay_find(&script, 9, 0), nullptr);
    EXPECT_EQ(replay_last_frame(&script), 9);

    std::string written = std::string(getenv("HOME")) + "/written.txt";
    const char *comments[] = {"a comment"};
    ASSERT_TRUE(replay_write(&script, written.c_str(), comments, 1));
    EXPECT_EQ(read_file(written),
              "# a comment\nseed 7\nat 3 down:left up:left\nat 3/1 down:space\nat 9 quit\n");
    ASSERT_TRUE(replay_read(&again, written.c_str(), error, sizeof error)) << error;
    EXPECT_EQ(again.num_events, script.num_events);
    EXPECT_EQ(memcmp(again.events, script.events, script.num_events * sizeof(SDL_Event)), 0);

    for (const char *text : {"at 5 quit\nat 4 quit\n", "at 5/2 quit\nat 5/1 quit\n"}) {
        path = write_text("backwards.txt", text);
        EXPECT_FALSE(replay_read(&script, path.c_str(), error, sizeof error)) << text;
        EXPECT_NE(std::string(error).find("backwards.txt:2: "), std::string::npos) << error;
    }
    // The replay takes no command of the whole run.
    path = write_text("drain.txt", "seed 1\ndrain quit\n");
    EXPECT_FALSE(replay_read(&script, path.c_str(), error, sizeof error));
    EXPECT_NE(std::string(error).find("drain.txt:2: drain is not a command"), std::string::npos)
        << error;
}
