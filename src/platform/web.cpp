// The browser build: the handheld's keys (handheld_keys.cpp), a home folder kept in the
// browser's storage, held keys that go down once, as on the devices, and another game after a
// quit without reloading the page.
#include "../fulcrum.h"
#include "../platform.h"

#include <emscripten.h>
#include <stdlib.h>

const int PATH_PRINT_LIMIT = PATH_BUFFER_SIZE - 1;

// The hall of fame lives here; the folder is mirrored in IndexedDB under the same name.
static const char home_folder[] = "/home/player";

// Browsers repeat a held key as more key-downs; SDL on the devices does not, and the game
// counts every key-down as a new press. A window listener in the capture phase runs before
// SDL's listener on the document, so a repeat is stopped before SDL ever queues it.
// clang-format off
EM_JS(void, drop_repeated_keys, (void), {
    var down = {};
    var id = function(e) { return e.code || ('key' + e.keyCode); };
    window.addEventListener('keydown', function(e) {
        if (e.repeat || down[id(e)]) {
            e.preventDefault(); // SDL would have: no scrolling or focus moves on a held key
            e.stopImmediatePropagation();
            return;
        }
        down[id(e)] = true;
    }, true);
    window.addEventListener('keyup', function(e) { delete down[id(e)]; }, true);
    // SDL lets go of every key when the page loses focus; so do we.
    window.addEventListener('blur', function() { down = {}; }, true);
    document.addEventListener('visibilitychange', function() { down = {}; }, true);
});
// clang-format on

// Mounts the stored folder and waits for its files before the game reads any.
// clang-format off
EM_ASYNC_JS(void, mount_home, (const char *folder), {
    var path = UTF8ToString(folder);
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    await new Promise(function(resolve) {
        FS.syncfs(true, function(err) {
            if (err)
                console.warn('Fulcrum Frenzy: could not read the stored hall of fame', err);
            resolve();
        });
    });
});
// clang-format on

// Copies the folder's files to storage and waits until the browser has them.
// clang-format off
EM_ASYNC_JS(void, store_home, (void), {
    await new Promise(function(resolve) {
        FS.syncfs(false, function(err) {
            if (err)
                console.warn('Fulcrum Frenzy: could not store the hall of fame', err);
            resolve();
        });
    });
});
// clang-format on

// A row entered during play is in storage before the next game, not only at the end.
void sync_saved_files(void) {
    store_home();
}

// Emscripten's fsync on a mounted IndexedDB folder copies the whole folder to storage and
// sleeps until it is done: inside save_high_scores, between the temporary file and the rename.
// Called from a page listener, that sleep would unwind the sleeping game loop's stack. Here
// the file is complete in memory once written; the callers below copy the folder themselves.
int sync_file(int fd) {
    (void)fd;
    return 0;
}

// Writes the table now, as the tab goes away. Called from a page listener while the game
// sleeps in SDL_Delay, so it must not sleep itself (hence sync_file above). A table is saved
// only once start-up has loaded it: a failed start-up never overwrites the stored file, and
// after finish it is written already.
extern "C" EMSCRIPTEN_KEEPALIVE int save_before_hiding(void) {
    if (!high_scores_loaded)
        return 0;
    save_high_scores();
    return 1;
}

// A closed tab runs no more timers, so a full sync (several IndexedDB round trips) would never
// finish. Instead the file goes into the store in one request made inside the listener, and
// the transaction is committed at once.
// clang-format off
EM_JS(void, save_when_hidden, (const char *folder), {
    var dir = UTF8ToString(folder);
    var path = PATH.join2(dir, '.fulcrumfrenzyrc');
    var save = function() {
        if (!_save_before_hiding())
            return;
        var db = IDBFS.dbs[dir];
        if (!db)
            return;
        try {
            var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite', {durability: 'relaxed'});
            IDBFS.loadLocalEntry(path, function(err, entry) {
                if (!err)
                    tx.objectStore(IDBFS.DB_STORE_NAME).put(entry, path);
            });
            if (tx.commit)
                tx.commit();
        } catch (e) {
            console.warn('Fulcrum Frenzy: could not store the hall of fame', e);
        }
    };
    // A closing tab asks before-unload first and then hides the page: the earlier write has
    // the browser's round trip in between to reach the store.
    window.addEventListener('beforeunload', save);
    window.addEventListener('pagehide', save);
    // Phones may discard a hidden tab without a page-hide.
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden')
            save();
    });
});
// clang-format on

// Tells the page the game is over and stored, and waits until the player asks for another.
// clang-format off
EM_ASYNC_JS(void, wait_for_play_again, (void), {
    await new Promise(function(resolve) {
        if (Module['onGameEnded'])
            Module['onGameEnded'](resolve);
    });
});
// clang-format on

// Tells the page what the game shows now, so that the line beside the picture names the keys
// that work there.
// clang-format off
EM_JS(void, tell_page_showing, (const char *what), {
    if (Module['onShowing'])
        Module['onShowing'](UTF8ToString(what));
});
// clang-format on

void showing(int part) {
    static const char *const names[] = {"attract", "game", "initials"};
    tell_page_showing(names[part]);
}

// Lets the page say that the game could not start.
// clang-format off
EM_JS(void, tell_page_start_failed, (void), {
    if (Module['onStartFailed'])
        Module['onStartFailed']();
});
// clang-format on

// Emscripten's SDL keeps its listeners after SDL_Quit and goes on queueing keys and clicks;
// those made while the page waited were meant for the page, not for the next game.
static void drop_queued_events(void) {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
    }
}

int main(int argc, char **argv) {
    int status = parse_options(argc, argv);
    if (status >= 0) {
        if (status != 0)
            tell_page_start_failed();
        return status;
    }
    drop_repeated_keys();
    mount_home(home_folder);
    setenv("HOME", home_folder, 1);
    save_when_hidden(home_folder);
    // Each game_main brings SDL up afresh on the same canvas, and reads the stored table.
    for (;;) {
        status = game_main(argc, argv);
        if (status != 0) {
            tell_page_start_failed();
            return status;
        }
        store_home(); // finish has written the file into the mounted folder
        wait_for_play_again();
        drop_queued_events();
    }
}
