// Plays the browser build in headless Chromium: the page and its canvas, the attract pages,
// held keys that the browser repeats, the cannon by keys and pointer, shots, every handheld
// button, quitting with Escape and playing again, the hall of fame in the browser's storage
// after a page-hide, a quit and a closed tab, the on-screen buttons of a phone upright and
// turned, the help line beside the picture in each state of the game at a desktop and a phone
// size, pausing by P and by a hidden tab, a click that fires, the loader's progress over all
// it downloads on a slow line, the on-screen buttons inactive while it loads, and a build
// missing a picture. The game's state is
// read from the canvas pixels; the page's own state from its body's data-state.
//
// Usage: node tests/web/browser_test.mjs [folder of the built page, default build-web/]
// (tests/web/run.sh builds the page first.) Prints SKIP and exits 0 when chromium or the built
// page is missing; exits 1 when a step fails.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const page_dir = path.resolve(process.argv[2] || process.env.FF_WEB_DIR || path.join(repo, 'build-web'));
const out_dir = path.join(here, 'out'); // screenshots of this run, for a person to look at

const home = '/home/player';
const rc_path = home + '/.fulcrumfrenzyrc';
const default_rc = [
    'name1=QZN', 'high1=53940', 'name2=BRF', 'high2=49720', 'name3=OTX',
    'high3=47340', 'name4=JUW', 'high4=44130', 'name5=GEH', 'high5=37840', ''
].join('\n');

function skip(reason) {
    console.log(`SKIP: ${reason}`);
    console.log('browser: 0 passed, 0 failed, 1 skipped');
    process.exit(0);
}

function find_chromium() {
    if (process.env.CHROMIUM)
        return fs.existsSync(process.env.CHROMIUM) ? process.env.CHROMIUM : null;
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = path.join(dir, name);
            try {
                fs.accessSync(candidate, fs.constants.X_OK);
                return candidate;
            } catch {
                // not here
            }
        }
    }
    return null;
}

const chromium_path = find_chromium();
if (!chromium_path)
    skip('chromium not found on PATH (Debian: apt-get install chromium)');
const page_files = ['index.html', 'fulcrumfrenzy.js', 'fulcrumfrenzy.wasm', 'fulcrumfrenzy.data'];
const missing = page_files.filter((f) => !fs.existsSync(path.join(page_dir, f)));
if (missing.length)
    skip(`the built page is missing in ${page_dir} (${missing.join(', ')}): run web/build.sh`);

let chromium;
try {
    ({ chromium } = await import('playwright-core'));
} catch (e) {
    console.log(`FAIL: playwright-core is not installed (cd tests/web && npm install): ${e.message}`);
    console.log('browser: 0 passed, 1 failed');
    process.exit(1);
}

// A static server for the built folder alone, on a free port of 127.0.0.1. Under
// missing_prefix it serves the same build as packaged without one of its pictures: the
// loader's list of files in the script, less that picture's entry.
const mime = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream'
};
const missing_prefix = '/missing-picture';
// Under slow_prefix the script, the WebAssembly and the data come in small pieces, as over a
// slow line.
const slow_prefix = '/slow';
const missing_picture = 'plunger.png';
const script_without_picture = (() => {
    const script = fs.readFileSync(path.join(page_dir, 'fulcrumfrenzy.js'), 'utf8');
    const entry = new RegExp(`\\{"filename":\\s*"/data/images/${missing_picture.replace('.', '\\.')}"[^}]*\\},?`);
    return entry.test(script) ? script.replace(entry, '') : null;
})();
const served = [];
const server = http.createServer((req, res) => {
    let url_path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const broken = url_path.startsWith(missing_prefix + '/');
    const slow = url_path.startsWith(slow_prefix + '/');
    if (broken)
        url_path = url_path.slice(missing_prefix.length);
    else if (slow)
        url_path = url_path.slice(slow_prefix.length);
    else
        served.push(url_path);
    const file = path.join(page_dir, url_path.endsWith('/') ? url_path + 'index.html' : url_path);
    if (!file.startsWith(page_dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404);
        res.end();
        return;
    }
    const type = mime[path.extname(file)] || 'application/octet-stream';
    if (slow && url_path !== '/' && url_path !== '/index.html') {
        const bytes = fs.readFileSync(file);
        res.writeHead(200, { 'content-type': type, 'content-length': bytes.length });
        // About sixty pieces, however large the data (the sounds are most of it).
        const size = Math.max(512, Math.ceil(bytes.length / 60));
        let at = 0;
        const piece = () => {
            res.write(bytes.subarray(at, at + size));
            at += size;
            if (at < bytes.length)
                setTimeout(piece, 80);
            else
                res.end();
        };
        piece();
        return;
    }
    res.writeHead(200, { 'content-type': type });
    if (broken && url_path === '/fulcrumfrenzy.js')
        res.end(script_without_picture || 'throw new Error("no picture list found in the script");');
    else
        fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

// Runs in the page before its own scripts: a count of the key-downs the browser delivered
// (this listener is registered first, so it sees repeats before the game's filter does) and
// readers of the canvas. Sprite colours come from the game's own decoded pictures, so the
// probe follows the art: a sprite is found by the colours no other picture has.
function page_probe() {
    const probe = {
        key_downs: 0,
        repeats: 0,
        palette: null,
        letter_h: 8, // the strip font's height, read with the palette
    };
    // Each text the help line shows, with its progress bar; and the picture's size at each
    // animation frame while the page loads and a little after, whenever it is visible.
    probe.statuses = [];
    probe.boxes = [];
    new MutationObserver(() => {
        const text = document.getElementById('status-text'), bar = document.getElementById('progress');
        const last = probe.statuses[probe.statuses.length - 1];
        if (text && (!last || last.text !== text.textContent || (bar && last.value !== bar.value)))
            probe.statuses.push({ text: text.textContent, value: bar ? bar.value : null,
                                  max: bar ? bar.max : null, bar: bar ? !bar.hidden : false });
    }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
    let frames_after = 0;
    const watch_box = () => {
        const c = document.getElementById('screen');
        const state = document.body && document.body.getAttribute('data-state');
        if (c && getComputedStyle(c).visibility === 'visible') {
            const r = c.getBoundingClientRect();
            probe.boxes.push({ w: r.width, h: r.height, loading: state === 'loading' });
        }
        if (state && state !== 'loading')
            frames_after++;
        if (frames_after < 30)
            requestAnimationFrame(watch_box);
    };
    requestAnimationFrame(watch_box);

    window.addEventListener('keydown', (e) => {
        probe.key_downs++;
        if (e.repeat)
            probe.repeats++;
    }, true);

    const names = ['title', 'cannon', 'bullet', 'wheel1', 'wheel2', 'wheel3', 'baddie1', 'panel',
                   'axis', 'tnt', 'fuse', 'detonator', 'plunger', 'letters', 'letters-yellow',
                   'numbers', 'numbers-yellow'];
    function colours_of(name) {
        const canvas = window.Module.preloadedImages['/data/images/' + name + '.png'];
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const set = new Set();
        for (let i = 0; i < data.length; i += 4)
            if (data[i + 3] === 255)
                set.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        return set;
    }
    function own_colours(wanted) {
        const all = Object.fromEntries(names.map((n) => [n, colours_of(n)]));
        const own = new Set();
        for (const c of wanted.flatMap((n) => [...all[n]]))
            if (names.every((n) => wanted.includes(n) || !all[n].has(c)) && c !== 0)
                own.add(c);
        return own;
    }
    // The two fonts share their ring colour; each keeps its letters' own colours.
    function font_colours(mine, other) {
        const theirs = new Set(other.flatMap((n) => [...colours_of(n)]));
        return new Set(mine.flatMap((n) => [...colours_of(n)]).filter((c) => !theirs.has(c) && c !== 0));
    }
    probe.load_palette = () => {
        probe.letter_h = window.Module.preloadedImages['/data/images/letters.png'].height;
        const plain = ['letters', 'numbers'], yellow = ['letters-yellow', 'numbers-yellow'];
        probe.palette = {
            cannon: own_colours(['cannon']),
            ball: own_colours(['bullet']),
            plain_text: font_colours(plain, yellow),
            yellow_text: font_colours(yellow, plain),
        };
        return Object.fromEntries(Object.entries(probe.palette).map(([k, v]) => [k, v.size]));
    };

    function pixels() {
        const canvas = document.getElementById('screen');
        const ctx = canvas.getContext('2d', { willReadFrequently: true });
        return ctx.getImageData(0, 0, 320, 240).data;
    }
    const rgb = (d, x, y) => {
        const i = (y * 320 + x) * 4;
        return (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
    };
    function count_in(d, set, x0, y0, x1, y1) {
        let n = 0;
        for (let y = y0; y < y1; y++)
            for (let x = x0; x < x1; x++)
                if (set.has(rgb(d, x, y)))
                    n++;
        return n;
    }
    // Rows holding anything but the black page behind the attract texts.
    function inked(d, y0, y1) {
        let n = 0;
        for (let y = y0; y < y1; y++)
            for (let x = 0; x < 320; x++)
                if (rgb(d, x, y) !== 0)
                    n++;
        return n;
    }
    function share_of(d, colour) {
        let n = 0;
        for (let i = 0; i < 320 * 240; i++)
            if (((d[i * 4] << 16) | (d[i * 4 + 1] << 8) | d[i * 4 + 2]) === colour)
                n++;
        return n / (320 * 240);
    }

    // What the screen shows: 'title', 'instructions', 'hall', 'game' or 'other'.
    function kind_of(d) {
        if (share_of(d, 0xffffff) > 0.5)
            return 'title';
        if (!probe.palette)
            return 'other';
        const p = probe.palette;
        // White letters on the top letter row: the score line, with its gold copy under their
        // dark ring. No page has text there; the hall of fame's heading starts a row lower.
        const lh = probe.letter_h;
        const score_line = count_in(d, p.plain_text, 0, 0, 320, lh) > 20;
        if (score_line && share_of(d, 0) > 0.5)
            return 'game';
        if (share_of(d, 0) > 0.6) {
            if (inked(d, 0, lh) === 0 && inked(d, lh, 2 * lh) > 50)
                return 'hall'; // its heading on the second letter row
            if (inked(d, 0, 4 * lh) === 0 && inked(d, 4 * lh, 5 * lh) > 50)
                return 'instructions'; // its heading on the fifth
            if (inked(d, 0, 8 * lh) === 0 && inked(d, 8 * lh, 9 * lh) > 50)
                return 'initials'; // the entry after a high score, its heading on the ninth
        }
        return 'other';
    }
    // The mean column of the colours only a sprite has, in the given rows; null if absent.
    function find(d, set, y0, y1) {
        let n = 0, sx = 0, top = 240;
        for (let y = y0; y < y1; y++)
            for (let x = 0; x < 320; x++)
                if (set.has(rgb(d, x, y))) {
                    n++;
                    sx += x;
                    top = Math.min(top, y);
                }
        return n ? { x: sx / n, top, n } : null;
    }
    probe.look = () => {
        const d = pixels();
        const p = probe.palette;
        return {
            kind: kind_of(d),
            cannon: p ? find(d, p.cannon, 100, 240) : null,
            ball: p ? find(d, p.ball, 0, 240) : null,
        };
    };
    // Whether the picture stayed the same for the given time, and whether it shows the PAUSED
    // line: yellow letters on a black band across the upper third.
    probe.still_for = (ms) => new Promise((resolve) => {
        const first = pixels();
        const paused = (d) => {
            let yellow = 0;
            for (let y = 60; y < 100; y++)
                for (let x = 100; x < 220; x++) {
                    const i = (y * 320 + x) * 4;
                    if (d[i] > 200 && d[i + 1] > 200 && d[i + 2] < 120)
                        yellow++;
                }
            return yellow > 40;
        };
        setTimeout(() => {
            const last = pixels();
            let same = true;
            for (let i = 0; i < last.length && same; i++)
                same = last[i] === first[i];
            resolve({ same, paused: paused(first) && paused(last) });
        }, ms);
    });
    // One look per animation frame for the given time.
    probe.record = (ms) => new Promise((resolve) => {
        const looks = [];
        const start = performance.now();
        const step = () => {
            looks.push(Object.assign({ t: performance.now() - start }, probe.look()));
            if (performance.now() - start < ms)
                requestAnimationFrame(step);
            else
                resolve(looks);
        };
        requestAnimationFrame(step);
    });
    // Hashes of the five rows of the hall of fame, to compare pages drawn from different tables.
    probe.hall_rows = () => [0, 1, 2, 3, 4].map((i) => {
        const y = 4 * probe.letter_h + Math.trunc((150 * probe.letter_h * i) / 100);
        return probe.rows_hash(y, y + probe.letter_h);
    });
    // A hash of the pixel rows y0 to y1.
    probe.rows_hash = (y0, y1) => {
        const d = pixels();
        let h = 2166136261;
        for (let i = y0 * 320 * 4; i < y1 * 320 * 4; i++)
            h = Math.imul(h ^ d[i], 16777619) >>> 0;
        return h;
    };
    window.__probe = probe;
}

// IndexedDB as the page's storage holds it, in Emscripten's IDBFS layout: one database per
// mounted folder, files keyed by path with their bytes in 'contents'.
function read_stored_file(args) {
    return new Promise((resolve, reject) => {
        const open = indexedDB.open(args.db);
        open.onupgradeneeded = () => {
            // No such database yet: nothing was stored; don't leave an empty one behind.
            open.transaction.abort();
        };
        open.onerror = () => resolve(null);
        open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) {
                db.close();
                return resolve(null);
            }
            const get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get(args.path);
            get.onsuccess = () => {
                db.close();
                resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
            };
            get.onerror = () => reject(new Error('IndexedDB read failed'));
        };
    });
}

function delete_stored_file(args) {
    return new Promise((resolve, reject) => {
        const open = indexedDB.open(args.db);
        open.onupgradeneeded = () => open.transaction.abort(); // no database: nothing to delete
        open.onerror = () => resolve();
        open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) {
                db.close();
                return resolve();
            }
            const tx = db.transaction(['FILE_DATA'], 'readwrite');
            tx.objectStore('FILE_DATA').delete(args.path);
            tx.oncomplete = () => {
                db.close();
                resolve();
            };
            tx.onerror = () => reject(new Error('IndexedDB delete failed'));
        };
    });
}

function write_stored_file(args) {
    return new Promise((resolve, reject) => {
        const open = indexedDB.open(args.db, 21);
        open.onupgradeneeded = () => {
            const store = open.result.createObjectStore('FILE_DATA');
            store.createIndex('timestamp', 'timestamp', { unique: false });
        };
        open.onerror = () => reject(new Error('IndexedDB open failed'));
        open.onsuccess = () => {
            const db = open.result;
            const tx = db.transaction(['FILE_DATA'], 'readwrite');
            tx.objectStore('FILE_DATA').put({
                timestamp: new Date(Date.now() - 60000),
                mode: 0o100644,
                contents: new TextEncoder().encode(args.text),
            }, args.path);
            tx.oncomplete = () => {
                db.close();
                resolve();
            };
            tx.onerror = () => reject(new Error('IndexedDB write failed'));
        };
    });
}

// ---- a small runner: steps in order, a failed step fails the steps of its story after it.
// A story told beside others writes its lines to its own log, shown when it is done.
let passed = 0, failed = 0;
async function story(title, steps, log = console.log) {
    let broken = null;
    for (const [name, fn] of steps) {
        if (broken) {
            log(`not ok - ${title}: ${name} (not run: "${broken}" failed)`);
            failed++;
            continue;
        }
        try {
            await fn();
            log(`ok - ${title}: ${name}`);
            passed++;
        } catch (e) {
            log(`not ok - ${title}: ${name}\n    ${String(e.message || e).split('\n').join('\n    ')}`);
            failed++;
            broken = name;
        }
    }
}

function expect(condition, message) {
    if (!condition)
        throw new Error(message);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function wait_for(page, what, test, ms) {
    const until = Date.now() + ms;
    let last;
    for (;;) {
        last = await page.evaluate(() => window.__probe.look());
        if (test(last))
            return last;
        if (Date.now() > until)
            throw new Error(`timed out after ${ms} ms waiting for ${what}; last look ${JSON.stringify(last)}`);
        await sleep(25);
    }
}

const wait_kind = (page, kind, ms = 5000) => wait_for(page, `the ${kind} page`, (l) => l.kind === kind, ms);

// Holds a key the way a browser does: one key-down, then repeated key-downs marked as
// repeats about every 33 ms, then the key-up.
async function hold(page, key, ms) {
    const until = Date.now() + ms;
    await page.keyboard.down(key);
    while (Date.now() < until) {
        await sleep(33);
        await page.keyboard.down(key); // playwright marks a second down of a held key as a repeat
    }
    await page.keyboard.up(key);
}

// New balls in a recording: the first seen, or one lower than the last ball seen. A ball only
// rises, and one that passes behind a weight or through debris is not found for a look or two:
// seen again higher up, it is the same ball.
function launches(looks) {
    let n = 0, last = null;
    for (const l of looks) {
        if (l.ball && (!last || l.ball.top > last.top))
            n++;
        if (l.ball)
            last = l.ball;
    }
    return n;
}

// Runs in the page before its scripts: every AudioContext made is noted, and whatever is
// connected to a context's speakers is also fed to an analyser, whose loudest sample since the
// last reset is kept in window.__sound.loudest.
function sound_probe() {
    const made = [];
    const Original = window.AudioContext;
    const taps = new Map();
    const tap = (ctx) => {
        if (!taps.has(ctx)) {
            const analyser = ctx.createAnalyser();
            analyser.fftSize = 2048;
            taps.set(ctx, analyser);
        }
        return taps.get(ctx);
    };
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (target, ...rest) {
        if (target instanceof AudioDestinationNode)
            connect.call(this, tap(target.context));
        return connect.call(this, target, ...rest);
    };
    window.AudioContext = function (...args) {
        const ctx = new Original(...args);
        made.push(ctx);
        return ctx;
    };
    window.AudioContext.prototype = Original.prototype;
    const samples = new Float32Array(2048);
    window.__sound = {
        loudest: 0,
        reset() { this.loudest = 0; },
        state() { return made.length ? made[made.length - 1].state : 'none'; },
    };
    setInterval(() => {
        for (const analyser of taps.values()) {
            analyser.getFloatTimeDomainData(samples);
            for (const v of samples)
                window.__sound.loudest = Math.max(window.__sound.loudest, Math.abs(v));
        }
    }, 10);
}

async function wait_for_sound(page, what, test, ms) {
    let seen = null;
    for (const end = Date.now() + ms; Date.now() < end;) {
        seen = await page.evaluate(() => ({ state: window.__sound.state(), loudest: window.__sound.loudest }));
        if (test(seen))
            return seen;
        await sleep(20);
    }
    throw new Error(`timed out waiting for ${what}: ${JSON.stringify(seen)}`);
}

async function open_game_page(context, errors) {
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
        if (m.type() === 'error')
            errors.push(m.text());
    });
    await page.addInitScript(page_probe);
    return page;
}

async function start_page(page) {
    await page.goto(base);
    await wait_kind(page, 'title', 30000);
    await page.evaluate(() => window.__probe.load_palette());
}

// The pointer over the screen's middle column steers the cannon back to its start.
async function recentre(page, start_x) {
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.move(box.x + box.width / 2 - 30, box.y + box.height / 2);
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await wait_for(page, 'the cannon in the middle',
                   (l) => l.cannon && Math.abs(l.cannon.x - start_x) < 1, 2000);
}

// Runs a press (a key, a tap) and counts the balls launched in the next ms (600: a ball's whole
// flight). The press must find no ball in flight, or the game drops it by its own rule.
// wrecked: the cannon was gone for a while; its sparks may take the ball's colours.
async function balls_after(page, press, ms = 600) {
    await wait_for(page, 'no ball in flight', (l) => l.kind === 'game' && !l.ball, 3000);
    const recording = page.evaluate((t) => window.__probe.record(t), ms);
    await sleep(50);
    await press();
    const looks = await recording;
    return { fired: launches(looks), wrecked: looks.some((l) => l.kind === 'game' && !l.cannon) };
}

// As balls_after, but tried again, twice at most, when the press launched nothing or the cannon
// was wrecked meanwhile: on a slow machine a weight can wreck the cannon just then, and a
// wrecked cannon drops fire presses and throws sparks that the ball's count cannot tell apart.
async function balls_after_tries(page, press, ms = 600) {
    let seen = { fired: 0, wrecked: false };
    for (let attempt = 0; attempt < 3 && (seen.fired === 0 || seen.wrecked); attempt++) {
        await cannon_at(page);
        seen = await balls_after(page, press, ms);
    }
    return seen.fired;
}

// Where a press (a held key, a held button) took the cannon: 'left', 'right', or 'still' when
// it went less than 30 columns.
async function moved_by(page, press) {
    const x0 = await cannon_at(page);
    await press();
    await sleep(300); // it coasts to a stop
    const x1 = await cannon_at(page);
    return x1 < x0 - 30 ? 'left' : x1 > x0 + 30 ? 'right' : 'still';
}

// A finger on the middle of an element for the given time, through the browser's touch input.
async function touch_hold(page, cdp, selector, ms) {
    const box = await page.locator(selector).boundingBox();
    const point = { x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await sleep(ms);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The layout of the canvas and the on-screen buttons, in CSS pixels but the canvas's size in
// device pixels.
function layout() {
    const box = (el) => {
        const r = el.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, w: r.width, h: r.height,
                 shown: getComputedStyle(el).display !== 'none' && r.width > 0 };
    };
    const c = box(document.getElementById('screen'));
    return {
        w: Math.round(c.w * devicePixelRatio), h: Math.round(c.h * devicePixelRatio),
        canvas: c, view_w: document.documentElement.clientWidth, view_h: innerHeight,
        left: box(document.querySelector('[data-key=left]')),
        right: box(document.querySelector('[data-key=right]')),
        fire: box(document.querySelector('[data-key=fire]')),
        escape: box(document.querySelector('[data-key=escape]')),
    };
}

// Each button shown, inside the window and clear of the picture; the three for play a thumb
// wide (at least 64 CSS pixels each way), Esc at least a fingertip (44).
function check_buttons(m) {
    for (const name of ['left', 'right', 'fire', 'escape']) {
        const b = m[name], least = name === 'escape' ? 44 : 64;
        expect(b.shown, `the ${name} button is hidden`);
        expect(b.w >= least && b.h >= least, `the ${name} button is ${b.w}x${b.h} CSS pixels`);
        expect(b.left >= 0 && b.top >= 0 && b.right <= m.view_w && b.bottom <= m.view_h,
               `the ${name} button ${JSON.stringify(b)} is outside the ${m.view_w}x${m.view_h} window`);
        const c = m.canvas;
        expect(b.right <= c.left || b.left >= c.right || b.bottom <= c.top || b.top >= c.bottom,
               `the ${name} button overlaps the picture`);
    }
    expect(m.canvas.bottom <= m.view_h && m.canvas.right <= m.view_w, 'the picture overflows the window');
    expect(m.left.right <= m.right.left, 'left is not left of right');
    expect(m.right.right <= m.fire.left, 'fire is not on the right');
}

// What the line beside the picture says in each state of the game, with a keyboard and on a
// touch screen (which names the on-screen buttons instead of keys).
const help_texts = {
    keys: {
        attract: 'Return or Space starts a game · ← → turn the pages · Esc quits',
        game: '← → or the mouse move the cannon · Space, Return or a click fires · P pauses · ' +
              'Esc leaves the game',
        initials: '↑ or → next letter · ↓ or ← back · Return or Space confirms · Esc skips',
        ended: 'You left the game; the hall of fame is stored. Return, Space or a click on the ' +
               'picture plays again.',
    },
    touch: {
        attract: 'Tap the picture or FIRE to start · ◀ ▶ turn the pages · Esc quits',
        game: 'Hold ◀ or ▶ to move · tap FIRE to shoot · Esc leaves the game',
        initials: '▶ next letter · ◀ back · FIRE confirms · Esc skips',
        ended: 'You left the game; the hall of fame is stored. Tap the picture or FIRE to play again.',
    },
};

// The help line: its text, and whether it is in the window whole and under the picture; where
// the Esc button stands.
function help_line() {
    const s = document.getElementById('status').getBoundingClientRect();
    const c = document.getElementById('screen').getBoundingClientRect();
    const e = document.querySelector('[data-key=escape]').getBoundingClientRect();
    return {
        text: document.getElementById('status').textContent.trim().replace(/\s+/g, ' '),
        in_view: s.height > 0 && s.top >= 0 && s.left >= 0 && s.bottom <= innerHeight &&
                 s.right <= document.documentElement.clientWidth,
        under: s.top >= c.bottom,
        box: { top: s.top, bottom: s.bottom, left: s.left, right: s.right },
        esc: { x: e.left, y: e.top },
    };
}

// Waits for the page's state and checks the help line for it; saves a screenshot.
async function check_help(page, input, state, shot) {
    await page.waitForFunction((s) => document.body.getAttribute('data-state') === s, state, { timeout: 6000 });
    const h = await page.evaluate(help_line);
    if (shot)
        await page.screenshot({ path: path.join(out_dir, shot) });
    expect(h.text === help_texts[input][state], `in the ${state} state the line says: ${h.text}`);
    expect(h.in_view && h.under, `the help line is not whole in view under the picture: ${JSON.stringify(h.box)}`);
    return h;
}

// The game started again from Play again: the title page, staying there (a press that reached
// the game would start a game or turn the page), its help line, and no Play again.
async function started_again(page, input) {
    await check_help(page, input, 'attract');
    await wait_kind(page, 'title', 3000);
    const looks = await page.evaluate(() => window.__probe.record(600));
    const kinds = [...new Set(looks.map((l) => l.kind))];
    expect(kinds.length === 1 && kinds[0] === 'title', `pages shown: ${kinds.join(', ')}`);
    expect(await page.locator('#again').isHidden(), 'Play again is still shown');
}

// The cannon must be in view, not wrecked by a weight.
async function cannon_at(page) {
    const l = await wait_for(page, 'the cannon', (l) => l.kind === 'game' && l.cannon, 3000);
    return l.cannon.x;
}

// The phone and the build missing a picture, in contexts of their own: told beside the
// desktop stories, which keep the console.
async function phone_and_failed_start(browser, log) {
    // A phone held upright, then turned: touch input only, no keyboard. Its stored table's last
    // row is -1, so that any game left with Esc asks for initials.
    const phone = await browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await phone.route(base + 'seed.html', (route) =>
        route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>seed</title>' }));
    const seed = await phone.newPage();
    await seed.goto(base + 'seed.html');
    await seed.evaluate(write_stored_file, { db: home, path: rc_path,
                                             text: default_rc.replace('high5=37840', 'high5=-1') });
    await seed.close();
    const errors3 = [];
    const page3 = await open_game_page(phone, errors3);
    const cdp = await phone.newCDPSession(page3);
    const upright = { width: 390, height: 844 }, turned = { width: 844, height: 390 };
    let esc_upright = null; // where Esc stood on the title page, upright
    const esc_stays = (h) => expect(Math.abs(h.esc.x - esc_upright.x) < 0.5 && Math.abs(h.esc.y - esc_upright.y) < 0.5,
                                    `Esc moved from ${JSON.stringify(esc_upright)} to ${JSON.stringify(h.esc)}`);
    await story('touch screen', [
        ['upright, the three buttons stand under the picture, drawn 3 times 320x240', async () => {
            await start_page(page3);
            const m = await page3.evaluate(layout);
            esc_upright = (await check_help(page3, 'touch', 'attract', 'phone-portrait.png')).esc;
            const keys = await page3.evaluate(() => document.getElementById('keys').getBoundingClientRect().height);
            expect(keys === 0, 'the keyboard table is shown on a touch screen');
            // 390 CSS pixels at 3 device pixels each: 1098 across beside the margins, so 3 times.
            expect(m.w === 960 && m.h === 720, `the picture is ${m.w}x${m.h} device pixels`);
            check_buttons(m);
            for (const name of ['left', 'right', 'fire'])
                expect(m[name].top >= m.canvas.bottom, `the ${name} button is not under the picture`);
        }],
        ['a tap on the picture starts a game', async () => {
            const box = await page3.locator('#screen').boundingBox();
            await page3.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
            await wait_kind(page3, 'game', 2000);
            esc_stays(await check_help(page3, 'touch', 'game', 'phone-game.png'));
        }],
        ['a thumb held on the left button and a tap on FIRE with the other: it moves and fires', async () => {
            const centre = async (selector, id) => {
                const box = await page3.locator(selector).boundingBox();
                return { x: box.x + box.width / 2, y: box.y + box.height / 2, id };
            };
            const left = await centre('[data-key=left]', 1), fire = await centre('[data-key=fire]', 2);
            await wait_for(page3, 'no ball in flight', (l) => l.kind === 'game' && !l.ball, 3000);
            const x0 = await cannon_at(page3);
            const recording = page3.evaluate(() => window.__probe.record(700));
            const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
            await touch('touchStart', [left]);
            await sleep(100);
            await touch('touchStart', [left, fire]);
            await sleep(60);
            await touch('touchEnd', [fire]); // the tap's finger lifts, the thumb stays
            await sleep(250);
            await touch('touchEnd', []);
            const fired = launches(await recording);
            await sleep(300);
            const x1 = await cannon_at(page3);
            // A thumb lifted at the tap would take it less than 30 columns.
            expect(fired === 1 && x1 < x0 - 60, `${fired} balls launched, the cannon went from ${x0} to ${x1}`);
        }],
        ['a held right button moves the cannon right, a held left button left', async () => {
            const moved = {};
            for (const name of ['right', 'left'])
                moved[name] = await moved_by(page3, () => touch_hold(page3, cdp, `[data-key=${name}]`, 350));
            expect(JSON.stringify(moved) === '{"right":"right","left":"left"}',
                   `where each held button took the cannon: ${JSON.stringify(moved)}`);
        }],
        ['a tap on FIRE fires a ball, a held FIRE only one', async () => {
            const tap = await balls_after_tries(page3, () => touch_hold(page3, cdp, '[data-key=fire]', 60));
            const held = await balls_after_tries(page3, () => touch_hold(page3, cdp, '[data-key=fire]', 700), 900);
            expect(tap === 1 && held === 1, `a tap launched ${tap} balls, a held button ${held}`);
            await page3.screenshot({ path: path.join(out_dir, 'phone-shot.png') });
        }],
        ['turned, the buttons stand either side of the picture, drawn 4 times 320x240, and still fire', async () => {
            await page3.setViewportSize({ width: 844, height: 390 });
            await page3.waitForFunction(() => document.getElementById('stage').className.includes('beside'),
                                        null, { timeout: 2000 });
            await sleep(100);
            const m = await page3.evaluate(layout);
            await check_help(page3, 'touch', 'game', 'phone-landscape.png');
            // 390 CSS pixels high at 3 device pixels each: 5 times 240 would not fit.
            expect(m.w === 1280 && m.h === 960, `the picture is ${m.w}x${m.h} device pixels`);
            check_buttons(m);
            expect(m.right.right <= m.canvas.left && m.fire.left >= m.canvas.right,
                   'the buttons are not either side of the picture');
            // By now weights tilt the seesaw, and the cannon rolls downhill: a shot shows the
            // buttons still reach the game.
            const fired = await balls_after_tries(page3, () => touch_hold(page3, cdp, '[data-key=fire]', 60));
            expect(fired === 1, `a tap on FIRE launched ${fired} balls`);
        }],
        ['on a tablet-sized window the picture leaves the buttons room: 6 times, not 9', async () => {
            await page3.setViewportSize({ width: 1024, height: 768 });
            await page3.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width > 500,
                                        null, { timeout: 2000 });
            const m = await page3.evaluate(layout);
            // 7 times would be 747 CSS pixels across, too wide beside 164 + 104 of buttons.
            expect(m.w === 1920 && m.h === 1440, `the picture is ${m.w}x${m.h} device pixels`);
            check_buttons(m);
        }],
        ['upright again, Esc leaves the game for the initials page, which names the buttons', async () => {
            await page3.setViewportSize(upright);
            await page3.waitForFunction(() => document.getElementById('stage').className.includes('below'),
                                        null, { timeout: 2000 });
            // The board may be tipping over by now; its countdown runs to the end first.
            await touch_hold(page3, cdp, '[data-key=escape]', 60);
            await wait_kind(page3, 'initials', 6000);
            esc_stays(await check_help(page3, 'touch', 'initials', 'phone-initials.png'));
        }],
        ['FIRE three times stores the row and shows it on the hall of fame', async () => {
            for (let i = 0; i < 3; i++) {
                await touch_hold(page3, cdp, '[data-key=fire]', 60);
                await sleep(60);
            }
            await wait_kind(page3, 'hall', 3000);
            esc_stays(await check_help(page3, 'touch', 'attract'));
            let stored = null;
            for (let i = 0; i < 40 && !/name5=AAA/.test(stored || ''); i++) {
                await sleep(50);
                stored = await page3.evaluate(read_stored_file, { db: home, path: rc_path });
            }
            expect(/name5=AAA\nhigh5=\d+\n/.test(stored || ''), `stored: ${JSON.stringify(stored)}`);
        }],
        ['Esc on the attract pages quits: the line says so, and only FIRE stays lit', async () => {
            await touch_hold(page3, cdp, '[data-key=escape]', 60);
            esc_stays(await check_help(page3, 'touch', 'ended', 'phone-left.png'));
            const lit = await page3.evaluate(() => Object.fromEntries(['left', 'right', 'fire', 'escape'].map(
                (k) => [k, +getComputedStyle(document.querySelector(`[data-key=${k}]`)).opacity])));
            expect(lit.fire === 1 && lit.left < 0.5 && lit.right < 0.5 && lit.escape < 0.5,
                   `the buttons' opacity: ${JSON.stringify(lit)}`);
        }],
        ['a dimmed button does nothing; FIRE starts again at the title, and it stays there', async () => {
            await touch_hold(page3, cdp, '[data-key=right]', 60);
            await sleep(200);
            expect(await page3.evaluate(() => document.body.getAttribute('data-state')) === 'ended',
                   'the right button left the Play again page');
            await touch_hold(page3, cdp, '[data-key=fire]', 60);
            await started_again(page3, 'touch');
        }],
        ['turned, a tap on Play again starts afresh, and so does a tap on the picture beside it', async () => {
            await page3.setViewportSize(turned);
            await page3.waitForFunction(() => document.getElementById('stage').className.includes('beside'),
                                        null, { timeout: 2000 });
            const taps = [['#again', 0.5, 0.5], ['#screen', 0.1, 0.1]];
            for (const [selector, fx, fy] of taps) {
                await touch_hold(page3, cdp, '[data-key=escape]', 60);
                await check_help(page3, 'touch', 'ended', 'phone-left-landscape.png');
                const box = await page3.locator(selector).boundingBox();
                await page3.touchscreen.tap(box.x + box.width * fx, box.y + box.height * fy);
                await started_again(page3, 'touch');
            }
        }],
        ['no errors in the page', async () => {
            expect(errors3.length === 0, errors3.join('\n'));
        }],
    ], log);
    await phone.close();

    // The same build packaged without one of its pictures.
    const context4 = await browser.newContext({ viewport: { width: 1000, height: 800 } });
    const errors4 = [];
    await story('a failed start-up', [
        ['the page says the game could not start and names the picture, with no Play again', async () => {
            expect(script_without_picture, `no entry for ${missing_picture} in the loader's list of files`);
            const page4 = await open_game_page(context4, errors4);
            await page4.goto(base + missing_prefix.slice(1) + '/');
            await page4.waitForFunction(() => document.body.getAttribute('data-state') !== 'loading', null,
                                        { timeout: 30000 });
            const m = await page4.evaluate(() => ({
                state: document.body.getAttribute('data-state'),
                said: document.getElementById('status').textContent,
                again: !document.getElementById('again').hidden,
            }));
            await page4.screenshot({ path: path.join(out_dir, 'start-failed.png') });
            expect(m.state === 'failed', `the page's state is ${m.state}: ${m.said}`);
            expect(/could not start/.test(m.said) && m.said.includes(missing_picture) && !/stored/.test(m.said),
                   `the page says: ${m.said}`);
            expect(!m.again, 'Play again is offered');
            const stored = await page4.evaluate(read_stored_file, { db: home, path: rc_path });
            expect(stored === null, `a table was stored: ${JSON.stringify(stored)}`);
        }],
        ['no errors in the page', async () => {
            expect(errors4.length === 0, errors4.join('\n'));
        }],
    ], log);
    await context4.close();

    // The pictures' data over a slow line, at a desktop size.
    const context5 = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const errors5 = [];
    let page5 = null;
    await story('loading', [
        ['while the data comes, the line says how much of it has arrived, with a bar', async () => {
            page5 = await open_game_page(context5, errors5);
            await page5.goto(base + slow_prefix.slice(1) + '/');
            await page5.waitForFunction(() => /^Downloading [1-9]/.test(
                document.getElementById('status-text').textContent), null, { timeout: 10000 });
            await page5.screenshot({ path: path.join(out_dir, 'loading.png') });
            await wait_kind(page5, 'title', 30000);
            const statuses = await page5.evaluate(() => window.__probe.statuses);
            const counts = statuses.map((st) => [st, /^Downloading (\d+) of (\d+) KB$/.exec(st.text)])
                                   .filter(([, m]) => m);
            const size = (f) => fs.statSync(path.join(page_dir, f)).size;
            const code = size('fulcrumfrenzy.js') + size('fulcrumfrenzy.wasm');
            const total = Math.round((code + size('fulcrumfrenzy.data')) / 1024);
            expect(counts.length >= 2 && counts.every(([, m]) => +m[2] === Math.max(1, total)),
                   `the lines shown (the whole is ${total} KB): ${statuses.map((st) => st.text).join(' | ')}`);
            expect(counts.some(([st, m]) => +m[1] < +m[2] && st.bar && st.value > 0 && st.value < st.max),
                   `no part-way count with its bar: ${JSON.stringify(counts.map(([st]) => st))}`);
            // The line counts from the first bytes of the script on, not from the data's.
            expect(counts.some(([st, m]) => st.bar && +m[1] < code / 1024 / 2),
                   `no count below half the script and WebAssembly: ${counts.map(([, m]) => m[1]).join(' ')}`);
            const bare = statuses.filter((st) => /^Loading/.test(st.text) && st.bar);
            expect(bare.length === 0, 'a bar under a bare Loading line');
        }],
        ['the picture has its final size from the first frame the page shows', async () => {
            const m = await page5.evaluate(() => ({
                boxes: window.__probe.boxes,
                last: document.getElementById('screen').getBoundingClientRect(),
            }));
            const loading = m.boxes.filter((b) => b.loading), after = m.boxes.filter((b) => !b.loading);
            expect(loading.length > 10 && after.length > 0, `boxes seen: ${loading.length} loading, ${after.length} after`);
            const sizes = [...new Set(m.boxes.map((b) => `${b.w}x${b.h}`))];
            expect(sizes.length === 1 && sizes[0] === `${m.last.width}x${m.last.height}` && m.last.width === 960,
                   `sizes shown: ${sizes.join(', ')}; at the end ${m.last.width}x${m.last.height}`);
        }],
        ['no errors in the page', async () => {
            expect(errors5.length === 0, errors5.join('\n'));
        }],
    ], log);
    await context5.close();

    // The on-screen buttons while a touch screen's page loads over a slow line.
    const context6 = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                                isMobile: true, hasTouch: true });
    const errors6 = [];
    const page6 = await open_game_page(context6, errors6);
    const buttons = () => Object.fromEntries(['left', 'right', 'fire', 'escape'].map((k) => {
        const b = document.querySelector(`[data-key=${k}]`);
        return [k, { disabled: b.disabled, opacity: +getComputedStyle(b).opacity }];
    }));
    await story('loading on a touch screen', [
        ['until the game runs, FIRE, Esc and the arrows look inactive and a tap on them does nothing', async () => {
            await page6.goto(base + slow_prefix.slice(1) + '/');
            await page6.waitForFunction(() => /^Downloading [1-9]/.test(
                document.getElementById('status-text').textContent), null, { timeout: 10000 });
            const m = await page6.evaluate(buttons);
            for (const [k, b] of Object.entries(m))
                expect(b.disabled && b.opacity < 0.5, `the ${k} button while loading: ${JSON.stringify(b)}`);
            const args = await page6.evaluate(() => window.Module.arguments.join(' '));
            expect(/--pause --click-fires --buttons touch$/.test(args), `the game's options: ${args}`);
            await page6.screenshot({ path: path.join(out_dir, 'phone-loading.png') });
            for (const k of ['fire', 'escape'])
                await page6.locator(`[data-key=${k}]`).tap({ force: true }).catch(() => {});
            await wait_kind(page6, 'title', 30000);
            const state = await page6.evaluate(() => document.body.getAttribute('data-state'));
            expect(state === 'attract', `after the taps the page is ${state}`);
        }],
        ['once the game runs they are lit and FIRE starts a game', async () => {
            const m = await page6.evaluate(buttons);
            for (const [k, b] of Object.entries(m))
                expect(!b.disabled && b.opacity === 1, `the ${k} button once running: ${JSON.stringify(b)}`);
            await page6.evaluate(() => window.__probe.load_palette());
            await page6.locator('[data-key=fire]').tap();
            await wait_kind(page6, 'game', 3000);
        }],
        ['no errors in the page', async () => {
            expect(errors6.length === 0, errors6.join('\n'));
        }],
    ], log);
    await context6.close();
}

let browser = null;
const side_log = [];
let side = null;
try {
    browser = await chromium.launch({
        executablePath: chromium_path,
        headless: true,
        args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    fs.mkdirSync(out_dir, { recursive: true });
    side = phone_and_failed_start(browser, (line) => side_log.push(line)).catch((e) => {
        side_log.push(`not ok - the phone or the failed start-up stopped: ${String(e.message || e).split('\n')[0]}`);
        failed++;
    });

    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const errors = [];
    const requests = [];
    context.on('request', (r) => requests.push(r.url()));
    const page = await open_game_page(context, errors);
    let hall_of_fame_rows = null; // row hashes of the hall of fame drawn from the default table
    let cannon_start = 0;

    await story('page', [
        ['loads and shows the white title page', async () => {
            await start_page(page);
            await check_help(page, 'keys', 'attract', 'title.png');
            const sizes = await page.evaluate(() => window.__probe.palette &&
                Object.fromEntries(Object.entries(window.__probe.palette).map(([k, v]) => [k, v.size])));
            expect(sizes.cannon > 0 && sizes.ball > 0 && sizes.plain_text > 0 && sizes.yellow_text > 0,
                   `sprite colours of their own: ${JSON.stringify(sizes)}`);
        }],
        ['fetches nothing but its own folder', async () => {
            // blob: addresses of this origin are the pictures handed to the browser's decoder.
            const foreign = requests.filter((u) => !u.startsWith(base) && !u.startsWith('data:') &&
                                                   !u.startsWith('blob:' + base));
            expect(foreign.length === 0, `requests elsewhere: ${foreign.join(', ')}`);
            const wanted = ['/', '/fulcrumfrenzy.js', '/fulcrumfrenzy.wasm', '/fulcrumfrenzy.data'];
            for (const w of wanted)
                expect(served.includes(w), `${w} was not requested; served: ${served.join(', ')}`);
            const unknown = served.filter((u) => !fs.existsSync(path.join(page_dir, u === '/' ? 'index.html' : u)));
            expect(unknown.length === 0, `requests for missing files: ${unknown.join(', ')}`);
        }],
        ['scales the canvas by a whole multiple with sharp pixels, every key folded under it', async () => {
            const m = await page.evaluate(() => {
                const c = document.getElementById('screen').getBoundingClientRect();
                const t = document.getElementById('controls'), k = document.getElementById('keys');
                return {
                    w: c.width * devicePixelRatio, h: c.height * devicePixelRatio, bottom: c.bottom,
                    rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
                    keys_top: k.getBoundingClientRect().top, keys_shown: k.getBoundingClientRect().height > 0,
                    folded: !k.open && !t.checkVisibility(), controls: t.textContent,
                };
            });
            expect(m.w === 960 && m.h === 720, `a 1280x800 window fits 3 times 320x240, got ${m.w}x${m.h}`);
            expect(m.rendering === 'pixelated', `image-rendering is ${m.rendering}`);
            expect(m.keys_shown && m.folded && m.keys_top >= m.bottom, `the keys are not folded under the canvas: ${JSON.stringify(m)}`);
            for (const word of ['Tab', 'Backspace', 'Return', 'Space', 'Ctrl', 'Alt', 'Esc'])
                expect(m.controls.includes(word), `the controls name ${word}`);
            const pads = await page.evaluate(layout);
            expect(!pads.left.shown && !pads.right.shown && !pads.fire.shown && !pads.escape.shown,
                   'the touch buttons are shown on a screen without touch');
        }],
    ]);

    await story('attract pages', [
        ['a held Right steps to the next page once, though the browser repeats it', async () => {
            const before = await page.evaluate(() => window.__probe.repeats);
            const recording = page.evaluate(() => window.__probe.record(1700));
            await sleep(100);
            await hold(page, 'ArrowRight', 1200);
            const looks = await recording;
            const repeats = (await page.evaluate(() => window.__probe.repeats)) - before;
            expect(repeats >= 15, `the browser delivered ${repeats} repeated key-downs, wanted 15 or more`);
            const kinds = looks.map((l) => l.kind).filter((k, i, a) => i === 0 || k !== a[i - 1]);
            expect(JSON.stringify(kinds) === '["title","instructions"]',
                   `pages shown in turn: ${kinds.join(' → ')}`);
        }],
        ['a second press of Right steps once more, to the hall of fame', async () => {
            await page.keyboard.press('ArrowRight');
            await wait_kind(page, 'hall', 1000);
            await sleep(100);
            hall_of_fame_rows = await page.evaluate(() => window.__probe.hall_rows());
            await page.screenshot({ path: path.join(out_dir, 'hall-of-fame.png') });
        }],
    ]);

    await story('game', [
        ['Space starts a game: score line drawn, cannon in the middle', async () => {
            await page.keyboard.press('Space');
            await wait_kind(page, 'game', 2000);
            cannon_start = await cannon_at(page);
            expect(Math.abs(cannon_start - 160) < 6, `the cannon starts at column ${cannon_start}`);
            await check_help(page, 'keys', 'game', 'game.png');
        }],
        ['the pointer steers the cannon back to the middle', async () => {
            await hold(page, 'ArrowLeft', 350);
            await recentre(page, cannon_start);
        }],
        ['a page-hide while playing stores the table, and play goes on', async () => {
            // The listener saves while the game loop sleeps; it must not disturb the loop.
            expect(await page.evaluate(read_stored_file, { db: home, path: rc_path }) === null,
                   'the table was stored before any page-hide');
            await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
            let stored = null;
            for (let i = 0; i < 40 && stored === null; i++) {
                await sleep(50);
                stored = await page.evaluate(read_stored_file, { db: home, path: rc_path });
            }
            expect(stored === default_rc, `stored: ${JSON.stringify(stored)}`);
            await wait_kind(page, 'game', 500);
        }],
        ['Escape leaves the game for the title page', async () => {
            await page.keyboard.press('Escape');
            await wait_kind(page, 'title', 2000);
        }],
    ]);

    // A game of its own: the seesaw tips a few seconds into a game nobody plays, and the
    // cannon then rolls or is thrown back to the middle.
    await story('moving keys', [
        ['Space starts a game', async () => {
            await page.keyboard.press('Space');
            await wait_kind(page, 'game', 2000);
        }],
        ['held keys move the cannon, Left and Tab (the L button) left, Right and Backspace (the R ' +
         'button) right', async () => {
            // In turns, so that the cannon swings about the middle and never meets an edge.
            const moved = {};
            for (const key of ['ArrowLeft', 'ArrowRight', 'Tab', 'Backspace']) {
                moved[key] = await moved_by(page, () => hold(page, key, 350));
                if (key === 'ArrowLeft')
                    await page.screenshot({ path: path.join(out_dir, 'cannon-left.png') });
            }
            expect(JSON.stringify(moved) ===
                   '{"ArrowLeft":"left","ArrowRight":"right","Tab":"left","Backspace":"right"}',
                   `where each held key took the cannon: ${JSON.stringify(moved)}`);
        }],
        ['Escape leaves the game', async () => {
            await page.keyboard.press('Escape');
            await wait_kind(page, 'title', 2000);
        }],
    ]);

    await story('firing', [
        ['Return fires a ball that rises, a second press another', async () => {
            await page.keyboard.press('Space');
            await wait_kind(page, 'game', 2000);
            await cannon_at(page);
            const recording = page.evaluate(() => window.__probe.record(1300));
            await sleep(100);
            await page.keyboard.press('Enter');
            await sleep(550); // the ball is gone by then
            await page.keyboard.press('Enter');
            const looks = await recording;
            const balls = looks.filter((l) => l.ball);
            expect(balls.length > 3, `the ball was seen in ${balls.length} frames`);
            expect(balls.some((l, i) => i > 0 && l.ball.top < balls[i - 1].ball.top),
                   'the ball rises');
            expect(launches(looks) === 2, `two presses launched ${launches(looks)} balls`);
            await page.screenshot({ path: path.join(out_dir, 'shot.png') });
        }],
        ['a held Return fires once, though the browser repeats it', async () => {
            await cannon_at(page);
            const before = await page.evaluate(() => window.__probe.repeats);
            const recording = page.evaluate(() => window.__probe.record(1500));
            await sleep(100);
            await hold(page, 'Enter', 1200);
            const looks = await recording;
            const repeats = (await page.evaluate(() => window.__probe.repeats)) - before;
            expect(repeats >= 15, `the browser delivered ${repeats} repeated key-downs, wanted 15 or more`);
            expect(launches(looks) === 1, `a held fire key launched ${launches(looks)} balls`);
        }],
        ['left Ctrl, left Alt and Space fire (the handheld\'s buttons); right Ctrl does not', async () => {
            const fired = {};
            for (const key of ['Control', 'Alt', 'Space', 'ControlRight'])
                fired[key] = await balls_after_tries(page, () => page.keyboard.press(key));
            expect(JSON.stringify(fired) === '{"Control":1,"Alt":1,"Space":1,"ControlRight":0}',
                   `balls launched: ${JSON.stringify(fired)}`);
        }],
        ['a click on the picture fires', async () => {
            const args = await page.evaluate(() => window.Module.arguments.join(' '));
            expect(args === '--record-scores --sound --pause --click-fires --buttons keyboard',
                   `the game's options: ${args}`);
            const box = await page.locator('#screen').boundingBox();
            const click = () => page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
            const fired = await balls_after_tries(page, click);
            expect(fired === 1, `a click launched ${fired} balls`);
        }],
        ['P pauses: PAUSED shows and nothing moves; P again plays on', async () => {
            await page.keyboard.press('p');
            await sleep(300);
            const still = await page.evaluate(() => window.__probe.still_for(800));
            expect(still.same && still.paused, `while paused: ${JSON.stringify(still)}`);
            await page.screenshot({ path: path.join(out_dir, 'paused.png') });
            await page.keyboard.press('p');
            const moving = await page.evaluate(() => window.__probe.still_for(800));
            expect(!moving.same && !moving.paused, `after P again: ${JSON.stringify(moving)}`);
        }],
        ['a hidden tab pauses, and the tab shown again plays on', async () => {
            const visibility = (hidden) => page.evaluate((h) => {
                Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
                Object.defineProperty(document, 'visibilityState', { configurable: true,
                                                                     get: () => (h ? 'hidden' : 'visible') });
                document.dispatchEvent(new Event('visibilitychange'));
            }, hidden);
            await visibility(true);
            await sleep(300);
            const still = await page.evaluate(() => window.__probe.still_for(800));
            expect(still.same && still.paused, `while hidden: ${JSON.stringify(still)}`);
            await visibility(false);
            const moving = await page.evaluate(() => window.__probe.still_for(800));
            expect(!moving.same && !moving.paused, `shown again: ${JSON.stringify(moving)}`);
        }],
        ['Escape leaves the game', async () => {
            await page.keyboard.press('Escape');
            await wait_kind(page, 'title', 2000);
        }],
    ]);

    await story('quit', [
        ['the copy stored at the page-hide is removed', async () => {
            await page.evaluate(delete_stored_file, { db: home, path: rc_path });
            const stored = await page.evaluate(read_stored_file, { db: home, path: rc_path });
            expect(stored === null, `still stored: ${JSON.stringify(stored)}`);
        }],
        ['Escape twice ends the game and then the program, and the page says it was left and stored', async () => {
            await page.keyboard.press('Space');
            await wait_kind(page, 'game', 2000);
            await page.keyboard.press('Escape');
            await wait_kind(page, 'title', 2000);
            await check_help(page, 'keys', 'attract');
            await page.keyboard.press('Escape');
            await check_help(page, 'keys', 'ended', 'left.png');
        }],
        ['the hall-of-fame file reached IndexedDB', async () => {
            const stored = await page.evaluate(read_stored_file, { db: home, path: rc_path });
            expect(stored === default_rc, `stored: ${JSON.stringify(stored)}`);
        }],
        ['a click on the picture beside Play again starts again at the title, and stays there', async () => {
            const box = await page.locator('#screen').boundingBox();
            await page.mouse.click(box.x + 40, box.y + 40);
            await started_again(page, 'keys');
        }],
        ['no errors in the page', async () => {
            expect(errors.length === 0, errors.join('\n'));
        }],
    ]);
    await context.close();

    // A second visitor whose storage already holds a table of their own (and a line the game
    // does not write), closing the tab instead of quitting.
    const seeded_rc = 'name1=ABC\nhigh1=12345\nnote=kept by hand\n';
    const context2 = await browser.newContext({ viewport: { width: 1000, height: 800 } });
    await context2.route(base + 'seed.html', (route) =>
        route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>seed</title>' }));
    const errors2 = [];
    let page2 = null;
    let stored_rows = null; // the hall of fame drawn from the stored table
    await story('closing the tab', [
        ['a stored table is in IndexedDB before the page opens', async () => {
            const seed = await context2.newPage();
            await seed.goto(base + 'seed.html');
            await seed.evaluate(write_stored_file, { db: home, path: rc_path, text: seeded_rc });
            await seed.close();
        }],
        ['the hall of fame shows the stored row 1 and the default rows 2 to 5', async () => {
            expect(hall_of_fame_rows, 'no default hall of fame to compare with: the attract story failed');
            page2 = await open_game_page(context2, errors2);
            await start_page(page2);
            await page2.keyboard.press('ArrowLeft'); // one page back from the title
            await wait_kind(page2, 'hall', 1000);
            await sleep(100);
            stored_rows = await page2.evaluate(() => window.__probe.hall_rows());
            await page2.screenshot({ path: path.join(out_dir, 'hall-of-fame-stored.png') });
            expect(stored_rows[0] !== hall_of_fame_rows[0], 'row 1 is drawn as with the default table');
            expect(JSON.stringify(stored_rows.slice(1)) === JSON.stringify(hall_of_fame_rows.slice(1)),
                   'rows 2 to 5 differ from the default table');
        }],
        ['Escape on the hall of fame quits, and Play again stands over the picture', async () => {
            await page2.keyboard.press('Escape');
            await page2.waitForFunction(() => document.body.getAttribute('data-state') === 'ended',
                                        null, { timeout: 5000 });
            const m = await page2.evaluate(() => {
                const b = document.getElementById('again');
                const r = b.getBoundingClientRect(), c = document.getElementById('screen').getBoundingClientRect();
                return { shown: !b.hidden && r.width > 0, focused: document.activeElement === b, text: b.textContent,
                         inside: r.left >= c.left && r.right <= c.right && r.top >= c.top && r.bottom <= c.bottom };
            });
            expect(m.shown && m.inside && m.focused && m.text === 'Play again', `the button: ${JSON.stringify(m)}`);
            await page2.screenshot({ path: path.join(out_dir, 'play-again.png') });
        }],
        ['keys pressed while the page waits are dropped; Return on Play again starts at the title', async () => {
            // A stale Right would step to the instructions page; a Return reaching the game
            // would start a game at once.
            await page2.keyboard.press('ArrowRight');
            await sleep(100);
            await page2.keyboard.press('Enter');
            await started_again(page2, 'keys');
        }],
        ['the game played again shows the stored table and plays', async () => {
            await page2.keyboard.press('ArrowLeft');
            await wait_kind(page2, 'hall', 1000);
            await sleep(100);
            const rows = await page2.evaluate(() => window.__probe.hall_rows());
            expect(JSON.stringify(rows) === JSON.stringify(stored_rows),
                   'the hall of fame differs from the one drawn before quitting');
            await page2.keyboard.press('Space');
            await wait_kind(page2, 'game', 2000);
            const moved = await moved_by(page2, () => hold(page2, 'ArrowRight', 350));
            expect(moved === 'right', `a held Right left the cannon ${moved}`);
            await page2.keyboard.press('Escape');
            await wait_kind(page2, 'title', 2000);
        }],
        ['closing the tab writes the whole table to IndexedDB', async () => {
            // The quit stored it already; only the closing tab can put it back.
            await page2.evaluate(delete_stored_file, { db: home, path: rc_path });
            await page2.close({ runBeforeUnload: true });
            const reader = await context2.newPage();
            await reader.goto(base + 'seed.html');
            const stored = await reader.evaluate(read_stored_file, { db: home, path: rc_path });
            await reader.close();
            const want = default_rc.replace('name1=QZN\nhigh1=53940', 'name1=ABC\nhigh1=12345');
            expect(stored === want, `stored: ${JSON.stringify(stored)}`);
        }],
        ['no errors in the page', async () => {
            expect(errors2.length === 0, errors2.join('\n'));
        }],
    ]);
    await context2.close();

    // The page starts the program with --record-scores, as the launchers do: a row entered after
    // a game reaches IndexedDB at once: no page-hide, no quit.
    const low_rc = default_rc.replace('high5=37840', 'high5=-1');
    const context3 = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context3.route(base + 'seed.html', (route) =>
        route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>seed</title>' }));
    const errors3 = [];
    await story('initials', [
        ['a stored table whose last row is -1', async () => {
            const seed = await context3.newPage();
            await seed.goto(base + 'seed.html');
            await seed.evaluate(write_stored_file, { db: home, path: rc_path, text: low_rc });
            await seed.close();
        }],
        ['a game of 0 points left with Escape beats the row of -1: the entry page', async () => {
            const page3 = await open_game_page(context3, errors3);
            await start_page(page3);
            await page3.keyboard.press('Space');
            await wait_kind(page3, 'game', 2000);
            await page3.keyboard.press('Escape');
            await wait_kind(page3, 'initials', 2000);
            await check_help(page3, 'keys', 'initials', 'initials.png');
            await page3.keyboard.press('ArrowUp');
            for (let i = 0; i < 3; i++) {
                await sleep(50);
                await page3.keyboard.press('Enter');
            }
            await wait_kind(page3, 'hall', 2000); // the new row shown first
            await check_help(page3, 'keys', 'attract');
            let stored = null;
            const want = low_rc.replace('name5=GEH\nhigh5=-1', 'name5=BAA\nhigh5=0');
            for (let i = 0; i < 40 && stored !== want; i++) {
                stored = await page3.evaluate(read_stored_file, { db: home, path: rc_path });
                if (stored !== want)
                    await sleep(50);
            }
            expect(stored === want, `stored: ${JSON.stringify(stored)}`);
        }],
        ['no errors in the page', async () => {
            expect(errors3.length === 0, errors3.join('\n'));
        }],
    ]);
    await context3.close();

    // The page starts the program with --sound. Every node that reaches a speaker is also
    // tapped by an analyser, so that what the mixer sends out can be measured. (Headless
    // Chromium lets a page start audio before any gesture, so only the state after the first
    // key press is checked.)
    const context4 = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const errors4 = [];
    const page4 = await open_game_page(context4, errors4);
    await page4.addInitScript(sound_probe);
    await story('sound', [
        ['after the first key press the audio runs', async () => {
            await start_page(page4);
            await page4.keyboard.press('Space');
            await wait_kind(page4, 'game', 2000);
            await wait_for_sound(page4, 'the audio running', (s) => s.state === 'running', 2000);
        }],
        ['the attract pages and the new game are silent, a shot is heard', async () => {
            await page4.evaluate(() => window.__sound.reset());
            await sleep(300);
            const quiet = await page4.evaluate(() => window.__sound.loudest);
            expect(quiet === 0, `heard ${quiet} before the shot`);
            await page4.keyboard.press('Space');
            await wait_for_sound(page4, 'the shot', (s) => s.loudest > 0.02, 1000);
        }],
        ['while paused nothing is heard, a fire key neither; after P again a shot is', async () => {
            await sleep(400); // the shot's chirp is over
            await page4.keyboard.press('p');
            await sleep(200);
            await page4.evaluate(() => window.__sound.reset());
            await page4.keyboard.press('Space'); // dropped while paused
            await sleep(400);
            const paused = await page4.evaluate(() => window.__sound.loudest);
            expect(paused === 0, `heard ${paused} while paused`);
            await page4.keyboard.press('p');
            await sleep(200);
            await page4.keyboard.press('Space');
            await wait_for_sound(page4, 'a shot after the pause', (s) => s.loudest > 0.02, 1000);
        }],
        ['says nothing about the sound, and no errors in the page', async () => {
            const note = await page4.evaluate(() => document.getElementById('sound-note').hidden);
            expect(note, 'the page shows a note about the sound');
            expect(errors4.length === 0, errors4.join('\n'));
        }],
    ]);
    await context4.close();
} catch (e) {
    // The browser or a page went away under a step: that is a failure too.
    console.log(`not ok - the run stopped: ${String(e.message || e).split('\n')[0]}`);
    failed++;
} finally {
    await side;
    side_log.forEach((line) => console.log(line));
    if (browser)
        await browser.close().catch(() => {});
    server.close();
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
