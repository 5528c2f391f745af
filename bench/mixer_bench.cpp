// The mixer's work on SDL's own audio thread, through SDL_mixer's public hooks alone: the game
// opens its audio and loads its effects as with --sound; SDL's dummy audio driver then runs
// SDL_mixer's callback one buffer after another on its thread, as a device's driver would.
// The benchmark keeps a set of effects sounding all at once (each started again by the game's
// sound_play as soon as it ends, between two buffers) and marks each buffer's mixing as a
// frame for the instruction counter (tools/qemu-count), from the start of the callback
// (Mix_HookMusic's hook, which SDL_mixer calls first) to its end (Mix_SetPostMix's, called
// last with the mixed buffer, which is also recorded): the same samples from any build,
// whatever its processor.
#include "bench.h"
#include "sound.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <SDL_mixer.h>

void mixer_capture(void) {
    sound_wanted = 1;
}

// Shared with the audio thread; the main thread only sets them up before the hooks go in and
// reads them after it was told the buffers are done.
static Uint8 playing[NUM_SOUNDS];
static double seconds_wanted;
static int buffers_wanted; // set by the first buffer, from its size
static int buffers_done;
static int buffer_bytes;
static Uint8 *recorded;
static long recorded_size, recorded_bytes;
static Uint8 done;
static SDL_sem *finished;

// Called first in each callback (no music plays: the stream stays as SDL cleared it).
static void at_start(void *arg, Uint8 *stream, int len) {
    (void)arg;
    (void)stream;
    (void)len;
    if (!done)
        bench_count_on();
}

// Called last, with the buffer mixed.
static void at_end(void *arg, Uint8 *stream, int len) {
    (void)arg;
    if (done)
        return;
    bench_count_frame();
    if (buffers_wanted == 0) {
        buffer_bytes = len;
        buffers_wanted = (int)(seconds_wanted * 44100 * 4 / len + 0.5);
    }
    if (recorded_bytes + len <= recorded_size) {
        memcpy(recorded + recorded_bytes, stream, len);
        recorded_bytes += len;
    }
    if (++buffers_done >= buffers_wanted || recorded_bytes + len > recorded_size) {
        done = 1;
        SDL_SemPost(finished);
        return;
    }
    for (int i = 0; i < NUM_SOUNDS; i++)
        if (playing[i] && !Mix_Playing(i))
            sound_play(i);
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
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!use_sound || !Mix_QuerySpec(&frequency, &format, &channels)) {
        fprintf(stderr, "ff-bench: the game's audio did not open\n");
        return 1;
    }
    if (frequency != 44100 || format != AUDIO_S16SYS || channels != 2) {
        fprintf(stderr, "ff-bench: the audio opened as %d Hz, format %x, %d channels\n", frequency,
                format, channels);
        return 1;
    }
    int n = 0;
    for (int i = 0; i < NUM_SOUNDS; i++) {
        const char *p = strstr(names, sound_names[i]);
        size_t len = strlen(sound_names[i]);
        while (p != NULL && !((p == names || p[-1] == ',') && (p[len] == ',' || p[len] == 0)))
            p = strstr(p + 1, sound_names[i]);
        playing[i] = p != NULL || strcmp(names, "all") == 0;
        n += playing[i];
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
    }
    recorded_size = (long)(seconds * 44100 + 1) * 4 + 65536; // and half a buffer or less
    recorded = (Uint8 *)malloc(recorded_size);
    finished = SDL_CreateSemaphore(0);
    if (recorded == NULL || finished == NULL) {
        fprintf(stderr, "ff-bench: no room for the recording\n");
        return 1;
    }
    seconds_wanted = seconds;
    buffers_wanted = buffers_done = buffer_bytes = 0;
    recorded_bytes = 0;
    done = 0;
    // Between two buffers: the effects start, and the hooks go in, before the next one.
    SDL_LockAudio();
    for (int i = 0; i < NUM_SOUNDS; i++)
        if (playing[i])
            sound_play(i);
    Mix_HookMusic(at_start, NULL);
    Mix_SetPostMix(at_end, NULL);
    SDL_UnlockAudio();
    Uint32 limit = (Uint32)(seconds * 1000 * 20) + 10000; // real time, even under an emulator
    int waited = SDL_SemWaitTimeout(finished, limit);
    SDL_LockAudio();
    done = 1;
    Mix_SetPostMix(NULL, NULL);
    Mix_HookMusic(NULL, NULL);
    SDL_UnlockAudio();
    SDL_DestroySemaphore(finished);
    if (waited != 0) {
        fprintf(stderr, "ff-bench: SDL's audio thread mixed %d buffers in %u ms\n", buffers_done,
                limit);
        free(recorded);
        return 1;
    }
    long long sum_squares = 0;
    int peak = 0;
    for (long k = 0; k + 1 < recorded_bytes; k += 2) {
        int v = (Sint16)(recorded[k] | recorded[k + 1] << 8);
        sum_squares += (long long)v * v;
        peak = v > peak ? v : -v > peak ? -v : peak;
    }
    if (out != NULL) {
        wav_header(out, (Uint32)recorded_bytes);
        fwrite(recorded, 1, recorded_bytes, out);
        fclose(out);
    }
    long samples = recorded_bytes / 2;
    printf("mixer: %d effects sounding at once (%s), %d buffers of %d bytes (%.2f s of 44100 Hz "
           "16-bit stereo), peak %d, rms %.0f%s%s\n",
           n, names, buffers_done, buffer_bytes, (double)recorded_bytes / (44100 * 4), peak,
           samples ? __builtin_sqrt((double)sum_squares / samples) : 0.0,
           out != NULL ? ", recorded in " : "", out != NULL ? record_path : "");
    free(recorded);
    return 0;
}
