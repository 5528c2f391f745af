// SDL_mixer mixing a set of the game's effects, for tools/mixer-cost.sh: each effect named
// (data/sounds/NAME.wav; none named: every one) on a channel of its own, started again as soon
// as it ends, so that they all sound at once all the time, on the audio as the game opens it
// (44100 Hz, 16-bit stereo, 1024-sample buffers). With SDL's disk driver and no delay the audio
// thread mixes as fast as it can; callgrind then counts its instructions.
//
//   mixer_load SECONDS_OF_AUDIO [NAME...]      (from the source tree)
#include <SDL.h>
#include <SDL_mixer.h>
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

int main(int argc, char **argv) {
    double seconds = argc > 1 ? atof(argv[1]) : 10;
    if (SDL_Init(SDL_INIT_AUDIO) < 0 || Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) < 0) {
        fprintf(stderr, "mixer_load: no audio: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<std::string> names(argv + (argc > 1 ? 2 : 1), argv + argc);
    DIR *dir = names.empty() ? opendir("data/sounds") : NULL;
    for (struct dirent *d; dir != NULL && (d = readdir(dir)) != NULL;) {
        size_t n = strlen(d->d_name);
        if (n > 4 && strcmp(d->d_name + n - 4, ".wav") == 0)
            names.push_back(std::string(d->d_name, n - 4));
    }
    if (dir != NULL)
        closedir(dir);
    std::vector<Mix_Chunk *> chunks;
    for (const std::string &name : names) {
        std::string path = "data/sounds/" + name + ".wav";
        Mix_Chunk *c = Mix_LoadWAV(path.c_str());
        if (c == NULL) {
            fprintf(stderr, "mixer_load: %s: %s\n", path.c_str(), Mix_GetError());
            return 1;
        }
        chunks.push_back(c);
    }
    Mix_AllocateChannels((int)chunks.size());
    // Buffers mixed so far, from the driver's file: the program ends after SECONDS of audio.
    const char *file = getenv("SDL_DISKAUDIOFILE");
    long want = (long)(seconds * 44100) * 4;
    for (;;) {
        for (int i = 0; i < (int)chunks.size(); i++)
            if (!Mix_Playing(i))
                Mix_PlayChannel(i, chunks[i], 0);
        FILE *f = file != NULL ? fopen(file, "rb") : NULL;
        long size = 0;
        if (f != NULL) {
            fseek(f, 0, SEEK_END);
            size = ftell(f);
            fclose(f);
        }
        if (size >= want)
            break;
        SDL_Delay(1);
    }
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
