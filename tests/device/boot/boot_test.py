#!/usr/bin/env python3
"""Boots the emulated handheld and plays the OPK's program on its framebuffer.

    boot_test.py --kernel VMLINUX --initrd INITRAMFS --title TITLE.png --newgame NEWGAME.png
                 --work DIR [--cpu 24Kf|4KEc] [--sound alsa|oss|silent --wav-check PROGRAM]
                 [--screen 640x480]

QEMU's Malta board with a 24Kf processor (or a 4KEc, which has no FPU: there the kernel
emulates every floating-point instruction, as a JZ4740's does) runs Debian's Malta kernel; the
program draws on the emulated Cirrus card through SDL's framebuffer console driver. The test
reads the screen with the monitor's screendump, presses keys with its sendkey, and reads what
the init script prints on the serial console, where the kernel's boot log must show an FPU on
the 24Kf and none on the 4KEc. It fails (exit status 1) on the first step that does not happen.

Without --sound the machine has no sound card and the program must warn once and play on. With
it, QEMU's ES1370 card plays into a WAV file: alsa loads only its ALSA driver, oss the OSS
emulation as well with ALSA's devices and configuration removed, silent the ALSA driver with
--sound left out of the Exec line. A shot is fired in the game; the recording (PROGRAM,
tests/sound/wav_check.cpp) must then hold the fire effect, or, silent, nothing. With --screen
640x480 the framebuffer's only mode is 640x480, and every page must be the reference doubled,
filling the screen.
"""

import argparse
import os
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

WIDTH, HEIGHT = 320, 240

# The hall of fame a first start writes: the built-in table, since the home folder starts empty
# and the test scores nothing.
DEFAULT_HALL_OF_FAME = [
    "name1=QZN", "high1=53940", "name2=BRF", "high2=49720", "name3=OTX", "high3=47340",
    "name4=JUW", "high4=44130", "name5=GEH", "high5=37840",
]


class Failure(Exception):
    pass


# --- pictures -------------------------------------------------------------------------------

class Picture:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb


def read_ppm(path):
    """A binary PPM (P6, maxval 255), as QEMU's screendump writes it."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure("%s: not an 8-bit binary PPM" % path)
    width, height = int(fields[1]), int(fields[2])
    rgb = data[pos:pos + 3 * width * height]
    if len(rgb) != 3 * width * height:
        raise Failure("%s: short PPM" % path)
    return Picture(width, height, rgb)


def read_png(path):
    """An 8-bit RGB PNG with unfiltered rows, as the snapshot tool writes it."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("%s: not a PNG" % path)
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 2 or interlace != 0:
        raise Failure("%s: not an 8-bit RGB PNG" % path)
    raw = zlib.decompress(idat)
    stride = 3 * width + 1
    if len(raw) != stride * height or any(raw[y * stride] for y in range(height)):
        raise Failure("%s: not unfiltered rows" % path)
    return Picture(width, height, b"".join(raw[y * stride + 1:(y + 1) * stride]
                                           for y in range(height)))


def screen_mask(channels, pixels):
    """A mask over an RGB picture of so many pixels keeping the given bits of each channel. The
    whole screen counts: the package starts the game with --hide-cursor, so SDL's framebuffer
    driver draws no arrow over it."""
    return int.from_bytes(bytes(channels) * pixels, "big")


def doubled(picture, n):
    """The picture n times as large, each pixel an n x n block."""
    if n == 1:
        return picture
    rows = []
    for y in range(picture.height):
        row = picture.rgb[3 * picture.width * y:3 * picture.width * (y + 1)]
        wide = b"".join(row[i:i + 3] * n for i in range(0, len(row), 3))
        rows.append(wide * n)
    return Picture(picture.width * n, picture.height * n, b"".join(rows))


# The game draws 16-bit pixels; the snapshot tool and QEMU's screendump both widen them to 8
# bits a channel. SDL (the snapshot tool) repeats a channel's top bits in the bits it adds, so
# that 31 becomes 255 and white stays white. QEMU does the same when it shows a 16-bit screen
# straight from the card's memory, as it does here, but its other path (a screen it has to
# convert line by line) shifts the channels and fills the new bits with 0: 31 becomes 248. The
# framebuffer holds only the 5-6-5 bits, so only those are compared: the test checks what the
# game drew, not how the emulator widens it. Whether all 24 bits agree is reported as well.
RGB_565 = (0xF8, 0xFC, 0xF8)
RGB_888 = (0xFF, 0xFF, 0xFF)


class Reference:
    """A picture the screen is compared with: the game's 320x240 screen, scale times as large."""

    def __init__(self, name, picture, scale=1):
        if (picture.width, picture.height) != (WIDTH, HEIGHT):
            raise Failure("%s: %dx%d, not %dx%d" % (name, picture.width, picture.height,
                                                    WIDTH, HEIGHT))
        self.name, self.picture = name, doubled(picture, scale)
        self.size = (self.picture.width, self.picture.height)
        self.pixels = self.size[0] * self.size[1]
        self.value = int.from_bytes(self.picture.rgb, "big")
        self.mask_565 = screen_mask(RGB_565, self.pixels)
        self.mask_888 = screen_mask(RGB_888, self.pixels)

    def shown_by(self, screen, all_bits=False):
        mask = self.mask_888 if all_bits else self.mask_565
        return ((screen.width, screen.height) == self.size and
                int.from_bytes(screen.rgb, "big") & mask == self.value & mask)

    def on_the_way(self, screen):
        """Whether the screen could be on its way to this picture: the console before the mode
        is set, or a screen of its size each of whose pixels is black (the cleared
        framebuffer), white (the title page's ground) or already the picture's own."""
        if (screen.width, screen.height) != self.size:
            return True
        mask = self.mask_565
        have = (int.from_bytes(screen.rgb, "big") & mask).to_bytes(3 * self.pixels, "big")
        want = (self.value & mask).to_bytes(3 * self.pixels, "big")
        black, white = bytes(3), bytes((0xF8, 0xFC, 0xF8))
        for i in range(0, len(have), 3):
            pixel = have[i:i + 3]
            if pixel != want[i:i + 3] and pixel != black and pixel != white:
                return False
        return True

    def differences(self, screen):
        """How many pixels differ in their 5-6-5 bits."""
        if (screen.width, screen.height) != self.size:
            return self.pixels
        keep = self.mask_565.to_bytes(3 * self.pixels, "big")
        n = 0
        for i in range(0, len(keep), 3):
            if any((screen.rgb[i + k] ^ self.picture.rgb[i + k]) & keep[i + k] for k in range(3)):
                n += 1
        return n


# --- the machine ----------------------------------------------------------------------------

class Machine:
    def __init__(self, args):
        self.work = args.work
        self.serial_path = os.path.join(self.work, "serial.log")
        # A socket's path may be no longer than 107 bytes: a folder of its own under /tmp.
        self.socket_dir = tempfile.mkdtemp(prefix="ff-boot-")
        self.monitor_path = os.path.join(self.socket_dir, "monitor.sock")
        self.dump_path = os.path.join(self.work, "screen.ppm")
        for p in (self.serial_path, self.dump_path):
            if os.path.exists(p):
                os.unlink(p)
        # A handheld shows no console: its text cursor would blink on the screen until the
        # game's first picture covers it. The framebuffer starts in the screen's own size (timings
        # worked out by the kernel, single-scanned), the only size a handheld's has.
        append = ["console=ttyS0", "quiet", "vt.global_cursor_default=0",
                  "video=cirrusfb:%sM-16@60" % args.screen]
        if args.screen != "320x240":
            append.append("ff.modes=" + args.screen)
        self.command = [
            args.qemu, "-M", "malta", "-cpu", args.cpu, "-m", "128",
            "-kernel", args.kernel, "-initrd", args.initrd,
            "-display", "none", "-nic", "none", "-no-reboot",
            "-serial", "file:" + self.serial_path,
            "-monitor", "unix:%s,server,nowait" % self.monitor_path,
        ]
        self.wav_path = None
        if args.sound:
            self.wav_path = os.path.join(self.work, "card.wav")
            if os.path.exists(self.wav_path):
                os.unlink(self.wav_path)
            self.command += ["-device", "ES1370,audiodev=card",
                             "-audiodev", "wav,id=card,path=" + self.wav_path]
            append.append("ff.sound=" + ("oss" if args.sound == "oss" else "alsa"))
            if args.sound == "silent":
                append.append("ff.silent")
        self.command += ["-append", " ".join(append)]
        self.process = None
        self.monitor = None
        self.start = None
        # When each of these was first seen on the serial console.
        self.seen = {}
        self.watched = ("Linux version", "ff-boot: start")

    def power_on(self):
        self.start = time.monotonic()
        self.process = subprocess.Popen(self.command, stdin=subprocess.DEVNULL)
        deadline = self.start + 10
        while True:
            try:
                self.monitor = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self.monitor.connect(self.monitor_path)
                break
            except OSError:
                self.monitor.close()
                self.check_running()
                if time.monotonic() > deadline:
                    raise Failure("no monitor socket from QEMU")
                time.sleep(0.02)
        self.monitor.settimeout(10)
        self.read_prompt()

    def elapsed(self):
        return time.monotonic() - self.start

    def check_running(self):
        if self.process.poll() is not None:
            raise Failure("QEMU stopped (status %d)" % self.process.returncode)

    def read_prompt(self):
        data = b""
        while not data.endswith(b"(qemu) "):
            chunk = self.monitor.recv(4096)
            if not chunk:
                raise Failure("the monitor closed")
            data += chunk
        return data

    def monitor_command(self, line):
        try:
            self.monitor.sendall(line.encode() + b"\n")
            return self.read_prompt()
        except OSError as e:
            time.sleep(0.2)
            self.check_running()
            raise Failure("monitor command '%s': %s" % (line, e))

    def screen(self):
        if os.path.exists(self.dump_path):
            os.unlink(self.dump_path)
        self.monitor_command("screendump " + self.dump_path)
        return read_ppm(self.dump_path)

    def key(self, name):
        self.monitor_command("sendkey " + name)

    def serial(self):
        try:
            with open(self.serial_path, "rb") as f:
                console = f.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return ""
        for text in self.watched:
            if text not in self.seen and text in console:
                self.seen[text] = self.elapsed()
        return console

    def wait_for_screen(self, reference, timeout, shown=True, first=False, interval=0.03):
        """Dumps the screen every interval seconds until it shows the reference (or, with
        shown=False, until it no longer does); returns the time it took and the screen. With
        first=True, no other picture may come before it (see Reference.on_the_way)."""
        began = time.monotonic()
        while True:
            self.check_running()
            screen = self.screen()
            if reference.shown_by(screen) == shown:
                return time.monotonic() - began, screen
            if first and not reference.on_the_way(screen):
                path = os.path.join(self.work, "before-%s.ppm" % reference.name)
                os.replace(self.dump_path, path)
                raise Failure("another picture came before the %s (in %s)" %
                              (reference.name, path))
            if time.monotonic() - began > timeout:
                path = os.path.join(self.work, "failed-%s.ppm" % reference.name)
                os.replace(self.dump_path, path)
                if (screen.width, screen.height) != reference.size:
                    what = "a %dx%d screen" % (screen.width, screen.height)
                else:
                    what = "%d pixels differ" % reference.differences(screen)
                raise Failure("the screen %s the %s after %g s (%s; last screen in %s)" %
                              ("never showed" if shown else "still shows", reference.name,
                               timeout, what, path))
            time.sleep(interval)

    def wait_for_serial(self, text, timeout):
        deadline = time.monotonic() + timeout
        while text not in self.serial():
            self.check_running()
            if time.monotonic() > deadline:
                raise Failure("no '%s' on the serial console after %g s" % (text, timeout))
            time.sleep(0.01)

    def power_off_wait(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("QEMU still running %g s after the program quit" % timeout)

    def kill(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.monitor is not None:
            self.monitor.close()
        if os.path.exists(self.monitor_path):
            os.unlink(self.monitor_path)
        os.rmdir(self.socket_dir)


# Whether each processor has an FPU; the kernel's boot log names its revision when there is one.
HAS_FPU = {"24Kf": True, "4KEc": False}
FPU_LINE = "FPU revision is:"

# Start-up's two warnings when there is no sound: SDL's audio or the mixer's device fails.
AUDIO_WARNINGS = ("Warning: Couldn't initialize audio:",
                  "Warning: Could not set up 44100 Hz audio:")


def audio_warnings(console):
    """The start-up's audio warnings, and whatever else the program printed on its way (any
    line between the start and the exit that is not the init script's nor the kernel's)."""
    lines = console_lines(console)
    try:
        first = next(i for i, line in enumerate(lines) if line.startswith("ff-boot: start "))
        last = next(i for i, line in enumerate(lines) if line.startswith("ff-boot: exit "))
    except StopIteration:
        raise Failure("no start and exit lines on the serial console")
    printed = [line for line in lines[first + 1:last]
               if line and not line.startswith("[") and not line.startswith("ff-boot:")]
    warnings = [line for line in printed if line.startswith(AUDIO_WARNINGS)]
    return warnings, printed


def console_lines(text):
    return [line.rstrip("\r") for line in text.split("\n")]


def hall_of_fame(console):
    """The lines the init script prints between its two markers after the program quit."""
    lines = console_lines(console)
    try:
        first = lines.index("ff-boot: hall of fame") + 1
        last = lines.index("ff-boot: end", first)
    except ValueError:
        raise Failure("the hall of fame was not printed")
    return lines[first:last]


def guest_clock(console, marker):
    """The guest's uptime the init script printed after marker, e.g. "ff-boot: start 2.61"."""
    for line in console_lines(console):
        if line.startswith(marker + " "):
            return float(line.split()[2])
    raise Failure("no '%s' line on the serial console" % marker)


def fpu(console, cpu):
    """The kernel's FPU line, or none, as the processor should have it."""
    lines = [line.split("] ")[-1] for line in console_lines(console) if FPU_LINE in line]
    found = lines[0] if lines else "none (the kernel emulates floating point)"
    if lines and not HAS_FPU[cpu]:
        raise Failure("an FPU on the %s, which has none: %s" % (cpu, found))
    if not lines and HAS_FPU[cpu]:
        raise Failure("no FPU on the %s: no '%s' line from the kernel" % (cpu, FPU_LINE))
    return found


def play(machine, title, newgame, cpu, sound):
    figures = []
    machine.power_on()
    # A screen dump holds the emulator up a little: none until the program starts.
    machine.wait_for_serial("ff-boot: start", 30)
    figures.append(("FPU", fpu(machine.serial(), cpu)))
    # Keys sent before the program has set its mode are lost: the title comes first.
    _, screen = machine.wait_for_screen(title, 30, first=True)
    at_title = machine.elapsed()
    os.replace(machine.dump_path, os.path.join(machine.work, "title-page.ppm"))
    console = machine.serial()
    started = machine.seen.get("ff-boot: start", at_title)
    figures.append(("power-on to title page", at_title))
    figures.append(("power-on to the kernel's first line", machine.seen.get("Linux version")))
    figures.append(("power-on to program start", started))
    figures.append(("program start (guest clock)", guest_clock(console, "ff-boot: start")))
    figures.append(("program start to title page", at_title - started))
    figures.append(("24-bit colours of the title page equal too",
                    "yes" if title.shown_by(screen, all_bits=True) else "no"))
    if sound:
        devices = [line.split(":", 2)[2].strip() for line in console_lines(console)
                   if line.startswith("ff-boot: sound ")]
        figures.append(("sound devices", devices[0] if devices else "none"))

    machine.key("ret")
    # Nothing is released before the 20th frame: the first third of a second matches the scene
    # exactly. Dumps follow each other without a pause so as not to miss it.
    took, _ = machine.wait_for_screen(newgame, 10, interval=0)
    figures.append(("Return to playfield", took))
    if sound:
        # A shot: the ball leaves the cannon at once.
        machine.key("spc")
    # Then the weights start to drop (or the ball flies): the game plays on.
    took, _ = machine.wait_for_screen(newgame, 10, shown=False)
    figures.append(("first weight moving after", took))
    if sound:
        time.sleep(0.5)

    machine.key("esc")
    took, _ = machine.wait_for_screen(title, 10)
    figures.append(("Escape to title page", took))

    machine.key("esc")
    machine.wait_for_serial("ff-boot: end", 20)
    machine.power_off_wait(10)
    console = machine.serial()
    if "ff-boot: exit 0 " not in console:
        raise Failure("the program did not exit with status 0:\n" + console)
    warnings, printed = audio_warnings(console)
    if sound:
        if printed:
            raise Failure("the program printed %r with a sound card" % printed)
    elif len(warnings) != 1 or len(printed) != 2:
        # The warning and SDL's reason, nothing else.
        raise Failure("not one audio warning and its reason without a sound card: %r" % printed)
    else:
        figures.append(("without a sound card", " / ".join(printed)))
    written = hall_of_fame(console)
    if written != DEFAULT_HALL_OF_FAME:
        raise Failure("hall of fame written: %r, expected %r" % (written, DEFAULT_HALL_OF_FAME))
    figures.append(("power-on to power-off", machine.elapsed()))
    return figures


def check_recording(machine, sound, wav_check, repo):
    """The card's recording, read by the desktop recordings' comparison."""
    expect = ["silent"] if sound == "silent" else ["fire"]
    done = subprocess.run([wav_check, machine.wav_path] + expect, cwd=repo,
                          capture_output=True, text=True)
    lines = (done.stdout + done.stderr).strip().splitlines()
    if done.returncode != 0:
        raise Failure("the recording %s: %s" % (machine.wav_path, "; ".join(lines)))
    return [("recording", "; ".join(lines))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kernel", required=True)
    parser.add_argument("--initrd", required=True)
    parser.add_argument("--title", required=True, help="the snapshot tool's title page")
    parser.add_argument("--newgame", required=True, help="the snapshot tool's new game")
    parser.add_argument("--work", required=True, help="folder for the console log and dumps")
    parser.add_argument("--qemu", default="qemu-system-mipsel")
    parser.add_argument("--cpu", default="24Kf", choices=sorted(HAS_FPU),
                        help="24Kf, or 4KEc: no FPU, the kernel emulates floating point")
    parser.add_argument("--sound", choices=("alsa", "oss", "silent"),
                        help="an ES1370 sound card recorded into a WAV file (see above)")
    parser.add_argument("--wav-check", help="the recordings' checker (sound_wav_check)")
    parser.add_argument("--screen", default="320x240", choices=("320x240", "640x480"),
                        help="the framebuffer's size")
    parser.add_argument("--name", help="the run's name in the report (default: the CPU)")
    args = parser.parse_args()
    if args.sound and not args.wav_check:
        parser.error("--sound needs --wav-check")
    name = args.name or args.cpu
    scale = int(args.screen.split("x")[0]) // WIDTH
    repo = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
    os.makedirs(args.work, exist_ok=True)

    machine = Machine(args)
    # Stopped from outside (run.sh on an interrupt), the emulator goes too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        title = Reference("title page", read_png(args.title), scale)
        newgame = Reference("new game", read_png(args.newgame), scale)
        figures = play(machine, title, newgame, args.cpu, args.sound)
        if args.sound:
            figures += check_recording(machine, args.sound, args.wav_check, repo)
    except Failure as e:
        print("boot test (%s): FAILED: %s" % (name, e))
        print("serial console (%s):\n%s" % (machine.serial_path, machine.serial()))
        return 1
    finally:
        machine.kill()
    for what, value in figures:
        if isinstance(value, float):
            value = "%.2f s" % value
        print("boot test (%s): %s: %s" % (name, what, value))
    print("boot test (%s): passed" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
