// The mixer's work, counted apart from SDL's audio thread: the game opens its audio and loads
// its effects as with --sound, but SDL_OpenAudio, in front of SDL's own, keeps SDL_mixer's
// callback for the benchmark and gives the audio thread one that plays silence. The benchmark
// then keeps a set of effects sounding all at once (each started again by the game's
// sound_play as soon as it ends) and calls the mixer for one buffer after another on its own
// thread, each buffer marked as a frame for the instruction counter (tools/qemu-count), and
// writes what it mixed to a WAV file: the same samples from any build, whatever its processor.
#include "bench.h"
#include "sound.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <SDL_mixer.h>

extern "C" {
void bench_count_on(void);
void bench_count_frame(void);
}

typedef void (*audio_callback)(void *userdata, Uint8 *stream, int len);
static Uint8 capture;
static audio_callback mixer_callback;
static void *mixer_userdata;
static int mixer_buffer_bytes;

static void play_silence(void *userdata, Uint8 *stream, int len) {
    (void)userdata;
    memset(stream, 0, len);
}

typedef int (*open_audio_fn)(SDL_AudioSpec *, SDL_AudioSpec *);
#ifdef FF_BENCH_STATIC_SDL
extern "C" int __real_SDL_OpenAudio(SDL_AudioSpec *desired, SDL_AudioSpec *obtained);
static const open_audio_fn real_open_audio = __real_SDL_OpenAudio;
#define BENCH_OPEN_AUDIO __wrap_SDL_OpenAudio
#else
static const open_audio_fn real_open_audio = (open_audio_fn)dlsym(RTLD_NEXT, "SDL_OpenAudio");
#define BENCH_OPEN_AUDIO SDL_OpenAudio
#endif

extern "C" int BENCH_OPEN_AUDIO(SDL_AudioSpec *desired, SDL_AudioSpec *obtained) {
    if (!capture)
        return real_open_audio(desired, obtained);
    mixer_callback = desired->callback;
    mixer_userdata = desired->userdata;
    desired->callback = play_silence;
    int result = real_open_audio(desired, obtained);
    const SDL_AudioSpec *spec = obtained != NULL ? obtained : desired;
    mixer_buffer_bytes = spec->samples * spec->channels * 2;
    return result;
}

void mixer_capture(void) {
    capture = 1;
    sound_wanted = 1;
}

static void put_u32(FILE *f, Uint32 v) {
    Uint8 b[4] = {(Uint8)v, (Uint8)(v >> 8), (Uint8)(v >> 16), (Uint8)(v >> 24)};
    fwrite(b, 1, 4, f);
}

static void put_u16(FILE *f, Uint16 v) {
    Uint8 b[2] = {(Uint8)v, (Uint8)(v >> 8)};
    fwrite(b, 1, 2, f);
}

static void wav_header(FILE *f, Uint32 bytes) {
    fwrite("RIFF", 1, 4, f);
    put_u32(f, 36 + bytes);
    fwrite("WAVEfmt ", 1, 8, f);
    put_u32(f, 16);
    put_u16(f, 1); // PCM
    put_u16(f, 2);
    put_u32(f, 44100);
    put_u32(f, 44100 * 4);
    put_u16(f, 4);
    put_u16(f, 16);
    fwrite("data", 1, 4, f);
    put_u32(f, bytes);
}

// NAMES: effect names separated by commas ("all": every one). Returns the exit status.
int run_mixer(const char *names, double seconds, const char *record_path) {
    if (mixer_callback == NULL || mixer_buffer_bytes <= 0 || !use_sound) {
        fprintf(stderr, "ff-bench: the game's audio did not open\n");
        return 1;
    }
    Uint8 playing[NUM_SOUNDS] = {0};
    int n = 0;
    for (int i = 0; i < NUM_SOUNDS; i++) {
        const char *p = strstr(names, sound_names[i]);
        size_t len = strlen(sound_names[i]);
        while (p != NULL && !((p == names || p[-1] == ',') && (p[len] == ',' || p[len] == 0)))
            p = strstr(p + 1, sound_names[i]);
        if (p != NULL || strcmp(names, "all") == 0) {
            playing[i] = 1;
            n++;
        }
    }
    if (n == 0) {
        fprintf(stderr, "ff-bench: no effect named in %s\n", names);
        return 2;
    }
    FILE *out = NULL;
    if (record_path != NULL) {
        out = fopen(record_path, "wb");
        if (out == NULL) {
            perror(record_path);
            return 1;
        }
        wav_header(out, 0);
    }
    static Uint8 buffer[65536];
    int bytes = mixer_buffer_bytes < (int)sizeof buffer ? mixer_buffer_bytes : (int)sizeof buffer;
    int buffers = (int)(seconds * 44100 * 4 / bytes + 0.5);
    long long sum_squares = 0;
    int peak = 0;
    Uint32 written = 0;
    for (int b = 0; b < buffers; b++) {
        for (int i = 0; i < NUM_SOUNDS; i++)
            if (playing[i] && !Mix_Playing(i))
                sound_play(i);
        memset(buffer, 0, bytes);
        bench_count_on();
        mixer_callback(mixer_userdata, buffer, bytes);
        bench_count_frame();
        for (int k = 0; k + 1 < bytes; k += 2) {
            int v = (Sint16)(buffer[k] | buffer[k + 1] << 8);
            sum_squares += (long long)v * v;
            peak = v > peak ? v : -v > peak ? -v : peak;
        }
        if (out != NULL)
            written += (Uint32)fwrite(buffer, 1, bytes, out);
    }
    if (out != NULL) {
        fseek(out, 0, SEEK_SET);
        wav_header(out, written);
        fclose(out);
    }
    long samples = (long)buffers * bytes / 2;
    printf("mixer: %d effects sounding at once (%s), %d buffers of %d bytes (%.2f s of 44100 Hz "
           "16-bit stereo), peak %d, rms %.0f%s%s\n",
           n, names, buffers, bytes, (double)buffers * bytes / (44100 * 4), peak,
           samples ? __builtin_sqrt((double)sum_squares / samples) : 0.0,
           out != NULL ? ", recorded in " : "", out != NULL ? record_path : "");
    return 0;
}
