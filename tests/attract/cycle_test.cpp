// The attract loop: page timing, the arrow keys, the deciding events and frame pacing.
// Pages are recognised by comparing the screen with each page drawn on a scratch surface.
#include "attract_support.h"
#include "display.h"

#include <vector>

namespace {

SDL_Surface *refs[NUM_PAGES];

const char *page_name(int page) {
    static const char *const names[] = {"title", "instructions", "hall of fame"};
    return page >= 0 && page < NUM_PAGES ? names[page] : "no page";
}

class AttractCycle : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        harness_start();
        for (int p = 0; p < NUM_PAGES; p++)
            refs[p] = drawn_page(p);
        // Pages that looked alike could not be told apart.
        ASSERT_FALSE(identical(refs[PAGE_INSTRUCTIONS], refs[PAGE_HALL_OF_FAME]));
        ASSERT_FALSE(identical(refs[PAGE_TITLE], refs[PAGE_INSTRUCTIONS]));
    }
    static void TearDownTestSuite() {
        for (int p = 0; p < NUM_PAGES; p++)
            SDL_FreeSurface(refs[p]);
    }
    void SetUp() override {
        harness_reset();
        // Something else on the screen first, so a missing draw cannot pass for the title page.
        SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 10, 200, 30));
    }

    // The page on screen as each drain began, and the one left when title() returned.
    std::vector<int> seen;
    int last_page = -1;

    int run_title() {
        seen.clear();
        harness_on_drain = [this](int, std::vector<SDL_Event> &) {
            seen.push_back(page_on_screen(refs));
        };
        int result = title();
        harness_on_drain = nullptr;
        last_page = page_on_screen(refs);
        return result;
    }

    // Checks that drains [from, to] all saw the page.
    void expect_page(int from, int to, int page) {
        ASSERT_LT((size_t)to, seen.size());
        for (int d = from; d <= to; d++)
            ASSERT_EQ(seen[d], page) << "at drain " << d << " the screen shows "
                                     << page_name(seen[d]) << ", not " << page_name(page);
    }
};

TEST_F(AttractCycle, PagesTurnEvery300FramesWithoutInput) {
    harness_idle(1200);
    harness_script({quit_event()});
    EXPECT_EQ(run_title(), 2);
    ASSERT_EQ(harness_drains(), 1201);
    // The drain of frame f begins after f - 1 frames have run.
    expect_page(0, 299, PAGE_TITLE);
    expect_page(300, 599, PAGE_INSTRUCTIONS);
    expect_page(600, 899, PAGE_HALL_OF_FAME);
    expect_page(900, 1199, PAGE_TITLE);
    expect_page(1200, 1200, PAGE_INSTRUCTIONS);
    // The first page at the call and one draw per change, nothing in between.
    EXPECT_EQ(harness_flips, 5);
    EXPECT_EQ(harness_updates, 0);
}

TEST_F(AttractCycle, EveryCallStartsAgainOnTheTitlePageWithAFreshCounter) {
    harness_idle(650);
    harness_script({quit_event()});
    ASSERT_EQ(run_title(), 2);
    ASSERT_EQ(last_page, PAGE_HALL_OF_FAME);

    harness_reset();
    harness_idle(310);
    harness_script({quit_event()});
    EXPECT_EQ(run_title(), 2);
    expect_page(0, 299, PAGE_TITLE);
    expect_page(300, 310, PAGE_INSTRUCTIONS);
}

struct step_case {
    const char *name;
    int page;                    // the page on screen when the keys come
    int at;                      // frames the page has been up before the frame of the keys
    std::vector<SDLKey> presses; // all in one frame
    int next;                    // the page drawn in that frame
};
void PrintTo(const step_case &c, std::ostream *os) {
    *os << c.name;
}

class AttractSteps : public AttractCycle, public ::testing::WithParamInterface<step_case> {};

TEST_P(AttractSteps, ArrowsStepAndTheNewPageGetsAFull300Frames) {
    const step_case &c = GetParam();
    int press = 300 * c.page + c.at; // the drain with the keys
    std::vector<SDL_Event> keys;
    for (SDLKey k : c.presses)
        keys.push_back(key_down(k));
    harness_idle(press);
    harness_script(keys);
    harness_idle(300);
    harness_script({quit_event()});

    EXPECT_EQ(run_title(), 2);
    ASSERT_EQ(harness_drains(), press + 302);
    expect_page(press, press, c.page);
    expect_page(press + 1, press + 300, c.next);
    expect_page(press + 301, press + 301, (c.next + 1) % 3);
    // The key's page is drawn even when it is the page already shown.
    EXPECT_EQ(harness_flips, 1 + c.page + 1 + 1);
}

const SDLKey L = SDLK_LEFT, R = SDLK_RIGHT;

INSTANTIATE_TEST_SUITE_P(
    Keys, AttractSteps,
    ::testing::Values(
        step_case{"RightOnTitle", PAGE_TITLE, 17, {R}, PAGE_INSTRUCTIONS},
        step_case{"RightOnInstructions", PAGE_INSTRUCTIONS, 17, {R}, PAGE_HALL_OF_FAME},
        step_case{"RightOnHallOfFame", PAGE_HALL_OF_FAME, 17, {R}, PAGE_TITLE},
        step_case{"LeftOnTitle", PAGE_TITLE, 17, {L}, PAGE_HALL_OF_FAME},
        step_case{"LeftOnInstructions", PAGE_INSTRUCTIONS, 17, {L}, PAGE_TITLE},
        step_case{"LeftOnHallOfFame", PAGE_HALL_OF_FAME, 17, {L}, PAGE_INSTRUCTIONS},
        step_case{"RightInTheFirstFrame", PAGE_TITLE, 0, {R}, PAGE_INSTRUCTIONS},
        // The press and the timer in the same frame make one step, not two.
        step_case{"RightInTheLastFrame", PAGE_TITLE, 299, {R}, PAGE_INSTRUCTIONS},
        step_case{"LeftInTheLastFrame", PAGE_TITLE, 299, {L}, PAGE_HALL_OF_FAME},
        step_case{"TwoLeftsRedrawTheSamePage", PAGE_INSTRUCTIONS, 17, {L, L}, PAGE_INSTRUCTIONS},
        step_case{"ThreeLefts", PAGE_TITLE, 17, {L, L, L}, PAGE_INSTRUCTIONS},
        step_case{"LeftThenRightGoBack", PAGE_INSTRUCTIONS, 17, {L, R}, PAGE_TITLE},
        step_case{"RightThenLeftGoBack", PAGE_HALL_OF_FAME, 17, {R, L}, PAGE_INSTRUCTIONS},
        step_case{"TwoRightsGoOnOnce", PAGE_TITLE, 17, {R, R}, PAGE_INSTRUCTIONS}),
    [](const ::testing::TestParamInfo<step_case> &info) { return std::string(info.param.name); });

struct decide_case {
    const char *name;
    std::vector<SDL_Event> events; // one frame's batch
    int result;
};
void PrintTo(const decide_case &c, std::ostream *os) {
    *os << c.name;
}

class AttractDecides : public AttractCycle, public ::testing::WithParamInterface<decide_case> {};

TEST_P(AttractDecides, TheLastDecidingEventOfTheFrameWinsAndTheQueueIsEmptied) {
    const decide_case &c = GetParam();
    std::vector<SDL_Event> batch = c.events;
    batch.push_back(key_down(SDLK_a)); // left over if the drain stopped early
    harness_idle(5);
    harness_script(batch);

    EXPECT_EQ(run_title(), c.result);
    EXPECT_EQ(harness_drains(), 6);
    SDL_Event left;
    EXPECT_EQ(display_poll_event(&left), 0) << "the frame's drain left events in the queue";
    EXPECT_EQ(last_page, PAGE_TITLE);
    EXPECT_EQ(harness_flips, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Events, AttractDecides,
    ::testing::Values(
        decide_case{"Quit", {quit_event()}, 2}, decide_case{"Escape", {key_down(SDLK_ESCAPE)}, 2},
        decide_case{"AltF4", {key_down(SDLK_F4, KMOD_LALT)}, 2},
        decide_case{"AltGrF4", {key_down(SDLK_F4, KMOD_RALT)}, 2},
        decide_case{"AltF4WithShift", {key_down(SDLK_F4, KMOD_LALT | KMOD_LSHIFT)}, 2},
        decide_case{"EscapeWithCtrl", {key_down(SDLK_ESCAPE, KMOD_LCTRL)}, 2},
        decide_case{"Return", {key_down(SDLK_RETURN)}, 0},
        decide_case{"Space", {key_down(SDLK_SPACE)}, 0},
        decide_case{"LeftButton", {mouse_button_down(SDL_BUTTON_LEFT)}, 0},
        decide_case{"MiddleButton", {mouse_button_down(SDL_BUTTON_MIDDLE)}, 0},
        decide_case{"RightButton", {mouse_button_down(SDL_BUTTON_RIGHT)}, 0},
        decide_case{"WheelUp", {mouse_button_down(SDL_BUTTON_WHEELUP)}, 0},
        decide_case{"EscapeThenSpace", {key_down(SDLK_ESCAPE), key_down(SDLK_SPACE)}, 0},
        decide_case{"SpaceThenEscape", {key_down(SDLK_SPACE), key_down(SDLK_ESCAPE)}, 2},
        decide_case{"QuitThenClick", {quit_event(), mouse_button_down()}, 0},
        decide_case{"ClickThenQuit", {mouse_button_down(), quit_event()}, 2},
        decide_case{"ReturnThenAltF4", {key_down(SDLK_RETURN), key_down(SDLK_F4, KMOD_RALT)}, 2},
        decide_case{"AltF4ThenReturn", {key_down(SDLK_F4, KMOD_LALT), key_down(SDLK_RETURN)}, 0},
        // Ignored events after a decision neither undo it nor change the result.
        decide_case{"EscapeThenNoise",
                    {key_down(SDLK_ESCAPE), mouse_motion(10, 10), mouse_button_up(),
                     key_up(SDLK_ESCAPE), key_down(SDLK_F4)},
                    2},
        decide_case{
            "SpaceThenNoise",
            {key_down(SDLK_SPACE), key_up(SDLK_SPACE), mouse_motion(300, 200), key_down(SDLK_UP)},
            0}),
    [](const ::testing::TestParamInfo<decide_case> &info) { return std::string(info.param.name); });

struct ignored_case {
    const char *name;
    SDL_Event event;
};
void PrintTo(const ignored_case &c, std::ostream *os) {
    *os << c.name;
}

class AttractIgnores : public AttractCycle, public ::testing::WithParamInterface<ignored_case> {};

TEST_P(AttractIgnores, TheCycleRunsOnUntouched) {
    harness_idle(5);
    harness_script({GetParam().event});
    harness_idle(4);
    harness_script({quit_event()});
    EXPECT_EQ(run_title(), 2);
    EXPECT_EQ(harness_drains(), 11);
    expect_page(0, 10, PAGE_TITLE);
    EXPECT_EQ(harness_flips, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Events, AttractIgnores,
    ::testing::Values(
        ignored_case{"F4", key_down(SDLK_F4)},
        ignored_case{"CtrlF4", key_down(SDLK_F4, KMOD_LCTRL)},
        ignored_case{"ShiftF4", key_down(SDLK_F4, KMOD_LSHIFT)},
        ignored_case{"MetaF4", key_down(SDLK_F4, KMOD_LMETA)},
        ignored_case{"AltF3", key_down(SDLK_F3, KMOD_LALT)},
        ignored_case{"ReleasedAltF4", key_up(SDLK_F4, KMOD_LALT)},
        ignored_case{"ReleasedEscape", key_up(SDLK_ESCAPE)},
        ignored_case{"ReleasedReturn", key_up(SDLK_RETURN)},
        ignored_case{"ReleasedSpace", key_up(SDLK_SPACE)},
        ignored_case{"ReleasedRight", key_up(SDLK_RIGHT)},
        ignored_case{"ReleasedLeft", key_up(SDLK_LEFT)}, ignored_case{"Up", key_down(SDLK_UP)},
        ignored_case{"Down", key_down(SDLK_DOWN)}, ignored_case{"Tab", key_down(SDLK_TAB)},
        ignored_case{"Letter", key_down(SDLK_q)}, ignored_case{"Motion", mouse_motion(160, 120)},
        ignored_case{"ButtonUp", mouse_button_up(SDL_BUTTON_LEFT)}),
    [](const ::testing::TestParamInfo<ignored_case> &info) {
        return std::string(info.param.name);
    });

// A page change that falls due in the deciding frame is still drawn before title returns.
struct deciding_frame_case {
    const char *name;
    int idle;                      // frames before the deciding one, all on the title page
    std::vector<SDL_Event> events; // the deciding frame's batch
    int result;
    int last_page; // the page drawn in the deciding frame
};
void PrintTo(const deciding_frame_case &c, std::ostream *os) {
    *os << c.name;
}

class AttractDecidingFrame : public AttractCycle,
                             public ::testing::WithParamInterface<deciding_frame_case> {};

TEST_P(AttractDecidingFrame, DrawsThePageChangeBeforeTitleReturns) {
    const deciding_frame_case &c = GetParam();
    harness_idle(c.idle);
    harness_script(c.events);
    EXPECT_EQ(run_title(), c.result);
    EXPECT_EQ(harness_drains(), c.idle + 1);
    expect_page(0, c.idle, PAGE_TITLE);
    EXPECT_EQ(last_page, c.last_page);
    EXPECT_EQ(harness_flips, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Events, AttractDecidingFrame,
    ::testing::Values(deciding_frame_case{"RightAndReturnDrawTheNextPageThenStartAGame",
                                          5,
                                          {key_down(SDLK_RIGHT), key_down(SDLK_RETURN)},
                                          0,
                                          PAGE_INSTRUCTIONS},
                      deciding_frame_case{"EscapeThenLeftQuitsAfterDrawingThePageBefore",
                                          5,
                                          {key_down(SDLK_ESCAPE), key_down(SDLK_LEFT)},
                                          2,
                                          PAGE_HALL_OF_FAME},
                      // The timer's change and the quit in one frame.
                      deciding_frame_case{"QuitInTheFrameThePageRunsOutDrawsTheNextPageFirst",
                                          299,
                                          {quit_event()},
                                          2,
                                          PAGE_INSTRUCTIONS}),
    [](const ::testing::TestParamInfo<deciding_frame_case> &info) {
        return std::string(info.param.name);
    });

class AttractPacing : public AttractCycle, public ::testing::WithParamInterface<pacing_case> {};

TEST_P(AttractPacing, EachFrameSleepsWhatIsLeftOf16Milliseconds) {
    expect_paced(GetParam(), quit_event(), 2, [] { return title(); });
}

INSTANTIATE_TEST_SUITE_P(Clock, AttractPacing, ::testing::ValuesIn(PACING_CASES));

} // namespace
