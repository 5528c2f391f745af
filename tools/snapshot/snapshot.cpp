// snapshot: paints one composed scene with the game's own drawers and writes it as a PNG.
//
//   snapshot [--level N] [--scale N] [--data DIR] SCENE OUT.png
//
// Scenes: playfield (a game in full swing), wreck (the cannon just destroyed), newgame (the
// first frame of a game), title, instructions, halloffame, initials (the entry after a high
// score, halfway through). --level picks the background colour of a playfield, wreck or new
// game, --scale enlarges the picture pixel by pixel, --data names the folder that holds
// data/images/ (the source tree by default). Runs headless; touches no hall-of-fame file.
#include "fulcrum.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <string>
#include <vector>
#include <zlib.h>

#ifndef SNAPSHOT_DATA_DIR
#define SNAPSHOT_DATA_DIR "."
#endif

// --- PNG output -----------------------------------------------------------------------------

static void put32(std::vector<unsigned char> &out, unsigned long v) {
    out.push_back((unsigned char)(v >> 24));
    out.push_back((unsigned char)(v >> 16));
    out.push_back((unsigned char)(v >> 8));
    out.push_back((unsigned char)v);
}

static void chunk(std::vector<unsigned char> &out, const char *type,
                  const std::vector<unsigned char> &data) {
    put32(out, data.size());
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(0, &out[start], (uInt)(out.size() - start)));
}

static Uint32 read_pixel(SDL_Surface *s, int x, int y) {
    Uint8 *p = (Uint8 *)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *(Uint16 *)p;
    case 3:
        return SDL_BYTEORDER == SDL_BIG_ENDIAN ? p[0] << 16 | p[1] << 8 | p[2]
                                               : p[0] | p[1] << 8 | p[2] << 16;
    default:
        return *(Uint32 *)p;
    }
}

// 8-bit RGB, every row unfiltered; each screen pixel becomes a scale x scale block.
static int write_png(SDL_Surface *s, int scale, const char *path) {
    int w = s->w * scale, h = s->h * scale;
    std::vector<unsigned char> raw;
    raw.reserve((size_t)(3 * w + 1) * h);
    SDL_LockSurface(s);
    for (int y = 0; y < h; y++) {
        raw.push_back(0);
        for (int x = 0; x < w; x++) {
            Uint8 r, g, b;
            SDL_GetRGB(read_pixel(s, x / scale, y / scale), s->format, &r, &g, &b);
            raw.push_back(r);
            raw.push_back(g);
            raw.push_back(b);
        }
    }
    SDL_UnlockSurface(s);

    uLongf packed_size = compressBound(raw.size());
    std::vector<unsigned char> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), raw.size(), 9) != Z_OK)
        return 0;
    packed.resize(packed_size);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    put32(header, w);
    put32(header, h);
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});

    FILE *f = fopen(path, "wb");
    if (f == NULL)
        return 0;
    int ok = fwrite(png.data(), 1, png.size(), f) == png.size();
    return fclose(f) == 0 && ok;
}

// --- scenes ---------------------------------------------------------------------------------

static void blank_playfield(int lvl) {
    reset_playfield();
    level = lvl;
}

// Tips the board until its right end's underside has come `rows` rows down the right plunger.
static void sink_right_end(int rows) {
    int px = WIDTH - img_w(IMG_DETONATOR) / 2 - img_w(IMG_PLUNGER) / 2;
    int resting = HEIGHT - img_h(IMG_DETONATOR) - img_h(IMG_PLUNGER);
    while (board_y(px) + img_h(IMG_PANEL) < resting + rows)
        teeter++;
}

static void shatter(int i) {
    monster_type *m = &monsters[i];
    m->alive = 0;
    for (int k = 0; k < 10; k++)
        add_explosion(m->x, m->y, m->x + img_w(IMG_BADDIE1), m->y + img_h(IMG_BADDIE1),
                      EXPLOSION_MONSTER);
}

// The draw pass of the game loop; a ball_y of -1 means no ball in flight.
static void draw_pass(bool cannon, int ball_y) {
    draw_score(1);
    draw_plunger_left(1);
    draw_plunger_right(1);
    if (cannon) {
        if (ball_y >= 0) {
            loop_state s;
            memset(&s, 0, sizeof s);
            s.shot_active = 1;
            s.shot_x = cannon_x;
            s.shot_y = ball_y;
            SDL_Rect r = shot_rect(&s);
            SDL_BlitSurface(images[IMG_BULLET], NULL, screen, &r);
        }
        draw_cannon(1);
    }
    draw_explosions(1);
    draw_board(1);
    draw_monsters(1);
}

static void scene_playfield(int lvl) {
    blank_playfield(lvl);
    score = 1260;
    set_level_background();
    srand(7);
    sink_right_end(4);
    cannon_x = -64; // hurrying left to win the board back
    // Two landed on the sinking end, two on the way down, one just shot; the rest hang.
    monsters[6].landed = 1;
    monsters[8].landed = 1;
    monsters[3].falling = 1;
    monsters[3].y = 62;
    monsters[12].falling = 1;
    monsters[12].y = 118;
    monsters[5].y = 84;
    shatter(5);
    for (int f = 1; f <= 5; f++)
        move_explosions(f);
    // A few sparks in the air over the left end, to show both kinds of debris. (Debris that
    // lies on the board is hidden by it: the board is drawn after the particles.)
    player_exploding = 70;
    for (int k = 0; k < 8; k++)
        add_explosion(12, 120, 60, 150, EXPLOSION_CANNON);
    draw_pass(true, 96);
}

static void scene_wreck(int lvl) {
    blank_playfield(lvl);
    score = 3480;
    set_level_background();
    srand(11);
    teeter = -300; // the left end low, short of tipping over
    cannon_x = 40;
    monsters[2].landed = 1;
    monsters[16].landed = 1;
    monsters[9].falling = 1;
    monsters[9].y = 150;
    explode_cannon(cannon_x);
    for (int f = 1; f <= 9; f++) {
        player_exploding--;
        move_explosions(f);
    }
    draw_pass(false, -1);
}

// What the first frame of a game shows: nothing released yet, nothing random drawn.
static void scene_newgame(int lvl) {
    loop_state s;
    start_game(&s);
    if (lvl != level) {
        level = lvl;
        set_level_background();
    }
    draw_pass(true, -1);
}

struct scene {
    const char *name;
    void (*paint)(int lvl);
    int level;
};

static void title_scene(int) {
    draw_title_page();
}
static void instructions_scene(int) {
    draw_instructions_page();
}
static void hall_of_fame_scene(int) {
    draw_hall_of_fame_page();
}

// Two cells entered, the third lit.
static void initials_scene(int) {
    draw_initials_page(24680, "FFR", 2, 1);
}

static const scene scenes[] = {
    {"playfield", scene_playfield, 3},       {"wreck", scene_wreck, 7},
    {"newgame", scene_newgame, 1},           {"title", title_scene, 1},
    {"instructions", instructions_scene, 1}, {"halloffame", hall_of_fame_scene, 1},
    {"initials", initials_scene, 1},
};

static int usage(void) {
    fprintf(stderr,
            "usage: snapshot [--level N] [--scale N] [--data DIR] [--buttons NAME] SCENE OUT.png\n"
            "scenes:");
    for (const scene &s : scenes)
        fprintf(stderr, " %s", s.name);
    fprintf(stderr, "\n");
    return 2;
}

int main(int argc, char **argv) {
    int lvl = 0, scale = 1;
    const char *data = SNAPSHOT_DATA_DIR;
    int i = 1;
    for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (strcmp(argv[i], "--level") == 0)
            lvl = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "--scale") == 0)
            scale = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "--data") == 0)
            data = argv[i + 1];
        else if (strcmp(argv[i], "--buttons") == 0) {
            // The pages as a launcher's --buttons shows them.
            char *option[] = {argv[0], argv[i], argv[i + 1]};
            if (parse_options(3, option) >= 0)
                return usage();
        } else
            return usage();
    }
    if (argc - i != 2 || lvl < 0 || lvl > 20 || scale < 1 || scale > 8)
        return usage();
    const scene *chosen = NULL;
    for (const scene &s : scenes) {
        if (strcmp(s.name, argv[i]) == 0)
            chosen = &s;
    }
    if (chosen == NULL)
        return usage();

    // The output path is taken before moving to the pictures' folder.
    std::string out = argv[i + 1];
    if (out[0] != '/') {
        char here[PATH_MAX];
        if (getcwd(here, sizeof here) == NULL)
            return 1;
        out = std::string(here) + "/" + out;
    }
    if (chdir(data) != 0) {
        perror(data);
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("HOME", "/nonexistent", 1); // the built-in hall of fame, and nothing written
    if (!setup())
        return 1;
    chosen->paint(lvl ? lvl : chosen->level);
    int ok = write_png(screen, scale, out.c_str());
    if (!ok)
        fprintf(stderr, "snapshot: could not write %s\n", out.c_str());
    // No finish(): it would save the hall of fame.
    for (int k = 0; k < NUM_IMAGES; k++)
        SDL_FreeSurface(images[k]);
    SDL_Quit();
    return ok ? 0 : 1;
}
