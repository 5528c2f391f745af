#!/usr/bin/env python3
"""Power cuts while the game writes its hall of fame, on an emulated handheld (run.sh prepares
the kernel, the modules and the machine's file system and calls this).

    run.py --kernel VMLINUX --initrd INITRAMFS --work DIR [--cuts N] [--jobs N] [--fs FS]
    run.py --print-old-table

The card is the Malta's first IDE disk, an image file formatted ext4 (on the host) or FAT32 (by
the machine itself), holding an old table whose last row has a score of -1, so that a game left
at once with 0 points earns that row. A play boots the machine, waits for the title page,
starts a game with Return, leaves it with Escape, confirms A, A, A with Return (the first
write: the game stores the row at once) and quits with Escape (the second: the table written
at shutdown). The writes reach the card slowly (QEMU lets 5 writes a second through), and
QEMU's trace of the block layer names each write as it is issued, so the power can be cut
(QEMU killed) before any chosen write of either save reaches the image: those are the boundary
cuts. The other cuts fall at moments spread over the two saves' spans in time. After each cut
the machine boots again and prints the card's files: the hall of fame must hold the old table
or the new one, byte for byte (for the shutdown's save, whose old table is the new one, and once
the initials' save has returned, which the test sees as the game's next page: the new one).

A first play without a cut counts the writes and times the spans.
"""

import argparse
import base64
import concurrent.futures
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

OLD_TABLE = ("name1=OLA\nhigh1=50\nname2=OLB\nhigh2=40\nname3=OLC\nhigh3=30\n"
             "name4=OLD\nhigh4=20\nname5=OLE\nhigh5=-1\n")
# A game of 0 points takes the last row, as AAA.
NEW_TABLE = OLD_TABLE.replace("name5=OLE\nhigh5=-1\n", "name5=AAA\nhigh5=0\n")
RC = ".fulcrumfrenzyrc"
IMAGE_MB = 64
WRITES_PER_SECOND = 5


class Failure(Exception):
    pass


class Machine:
    """One run of QEMU's Malta with the card image; the block layer's writes traced."""

    def __init__(self, args, image, mode, fs, name, throttled):
        self.dir = tempfile.mkdtemp(prefix="ff-pl-")
        self.serial_path = os.path.join(args.work, "serial-%s.log" % name)
        self.monitor_path = os.path.join(self.dir, "monitor.sock")
        self.dump_path = os.path.join(self.dir, "screen.ppm")
        drive = "file=%s,format=raw,if=ide,cache=writeback" % image
        if throttled:
            drive += ",throttling.iops-write=%d" % WRITES_PER_SECOND
        self.command = [
            args.qemu, "-M", "malta", "-cpu", "24Kf", "-m", "128",
            "-kernel", args.kernel, "-initrd", args.initrd,
            "-append", "console=ttyS0 quiet vt.global_cursor_default=0 ff_fs=%s ff_mode=%s" %
            (fs, mode),
            "-drive", drive,
            "-display", "none", "-nic", "none", "-no-reboot",
            "-serial", "file:" + self.serial_path,
            "-monitor", "unix:%s,server,nowait" % self.monitor_path,
            "-trace", "blk_co_pwritev",
        ]
        self.writes = []  # when each write was issued (time.monotonic)
        self.lock = threading.Lock()
        self.new_write = threading.Condition(self.lock)
        self.process = None
        self.monitor = None

    def power_on(self):
        self.start = time.monotonic()
        self.process = subprocess.Popen(self.command, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        threading.Thread(target=self._read_trace, daemon=True).start()
        deadline = self.start + 20
        while True:
            try:
                self.monitor = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self.monitor.connect(self.monitor_path)
                break
            except OSError:
                self.monitor.close()
                self.monitor = None
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise Failure("no monitor from QEMU")
                time.sleep(0.05)
        self.monitor.settimeout(20)
        self._prompt()

    def _read_trace(self):
        for line in self.process.stderr:
            if b"blk_co_pwritev" in line:
                with self.lock:
                    self.writes.append(time.monotonic())
                    self.new_write.notify_all()

    def _prompt(self):
        data = b""
        while not data.endswith(b"(qemu) "):
            chunk = self.monitor.recv(4096)
            if not chunk:
                raise Failure("the monitor closed")
            data += chunk

    def command_line(self, line):
        try:
            self.monitor.sendall(line.encode() + b"\n")
            self._prompt()
        except OSError as e:
            raise Failure("monitor command %r: %s" % (line, e))

    def key(self, name):
        self.command_line("sendkey " + name)

    def screen_lit(self):
        """Whether the screen shows the game's 320x240 picture with a light ground (the title
        page), not the console or the black of a mode just set."""
        if os.path.exists(self.dump_path):
            os.unlink(self.dump_path)
        self.command_line("screendump " + self.dump_path)
        with open(self.dump_path, "rb") as f:
            data = f.read()
        if not data.startswith(b"P6\n320 240\n255\n"):
            return False
        pixels = data[len(b"P6\n320 240\n255\n"):]
        return sum(1 for b in pixels[::97] if b > 0x80) > len(pixels[::97]) // 3

    def screen_bytes(self):
        if os.path.exists(self.dump_path):
            os.unlink(self.dump_path)
        self.command_line("screendump " + self.dump_path)
        with open(self.dump_path, "rb") as f:
            return f.read()

    def cut_when_shown(self, since, timeout):
        """Kills QEMU as soon as the screen changes once the save begun at `since` has issued
        its first write: the game, which waits in the save, has gone on to the next page, so
        the save has returned and the row counts as stored."""
        deadline = time.monotonic() + timeout
        while not self.writes_since(since):
            if time.monotonic() > deadline:
                return False
            time.sleep(0.005)
        shown = self.screen_bytes()
        while self.screen_bytes() == shown:
            if time.monotonic() > deadline or self.process.poll() is not None:
                return False
        self.process.kill()
        return True

    def serial(self):
        try:
            with open(self.serial_path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return ""

    def wait_serial(self, text, timeout):
        deadline = time.monotonic() + timeout
        while text not in self.serial():
            if self.process.poll() is not None:
                raise Failure("the machine stopped before '%s'" % text)
            if time.monotonic() > deadline:
                raise Failure("no '%s' on the serial console after %g s" % (text, timeout))
            time.sleep(0.02)

    def wait_title(self, timeout):
        deadline = time.monotonic() + timeout
        while not self.screen_lit():
            if self.process.poll() is not None:
                raise Failure("the machine stopped before the title page")
            if time.monotonic() > deadline:
                raise Failure("no title page after %g s" % timeout)
            time.sleep(0.1)

    def writes_since(self, t):
        with self.lock:
            return [w - t for w in self.writes if w >= t]

    def cut_at_write(self, since, k, timeout):
        """Kills QEMU as the k-th write after `since` is issued (throttled, it is still held).
        A play may make fewer writes than the one that was counted (a write of the kernel's
        own that came at another time): then the cut falls at the timeout, or the machine has
        powered off by itself, which is what a cut after every write finds."""
        deadline = time.monotonic() + timeout
        with self.lock:
            while sum(1 for w in self.writes if w >= since) < k:
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    break
                self.new_write.wait(min(left, 0.05))
            if self.process.poll() is None:
                self.process.kill()

    def cut(self):
        self.process.kill()

    def wait_off(self, timeout):
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the machine did not power off")

    def close(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
        if self.process is not None:
            self.process.wait()
        if self.monitor is not None:
            self.monitor.close()
        shutil.rmtree(self.dir, ignore_errors=True)


def run_to_end(m):
    """Runs the machine until its script has printed its end and it has powered off."""
    try:
        m.power_on()
        m.wait_serial("ff-pl: end", 90)
        m.wait_off(20)
    finally:
        m.close()


def boot_and_print(args, image, fs, name):
    """Boots the machine on the card and returns the files of the home folder it prints."""
    m = Machine(args, image, "read", fs, name, throttled=False)
    run_to_end(m)
    lines = [l.rstrip("\r") for l in m.serial().split("\n")]
    files, current = {}, None
    for line in lines[lines.index("ff-pl: files") + 1:lines.index("ff-pl: end")]:
        if line.startswith("ff-pl: file "):
            current = line.split()[2]
            files[current] = b""
        elif current is not None:
            files[current] += base64.b64decode(line)
    listing = lines[lines.index("ff-pl: files") + 1:lines.index("ff-pl: contents")]
    return files, listing


def make_base(args, fs):
    """The card as it is before a play: formatted, with the old table in the home folder."""
    image = os.path.join(args.work, "base-%s.img" % fs)
    if os.path.exists(image):
        os.unlink(image)
    with open(image, "wb") as f:
        f.truncate(IMAGE_MB << 20)
    if fs == "ext4":
        with tempfile.TemporaryDirectory() as home:
            with open(os.path.join(home, RC), "w") as f:
                f.write(OLD_TABLE)
            subprocess.run(["mkfs.ext4", "-q", "-F", "-d", home, image], check=True)
    else:
        run_to_end(Machine(args, image, "prepare", fs, "prepare-" + fs, throttled=False))
    files, _ = boot_and_print(args, image, fs, "base-" + fs)
    if files.get(RC) != OLD_TABLE.encode():
        raise Failure("the prepared %s card holds %r" % (fs, files))
    return image


def play(args, image, fs, name, cut=None):
    """Plays on the card; cut is None, ("write", save, k) or ("time", save, seconds), save 0 for
    the initials' write and 1 for the shutdown's. Returns when each save was set off and the
    writes after each (seconds from it)."""
    m = Machine(args, image, "play", fs, name, throttled=True)
    triggers = []

    def trigger(key, save):
        triggers.append(time.monotonic())
        m.key(key)
        if cut is None or cut[1] != save:
            return False
        if cut[0] == "write":
            m.cut_at_write(triggers[-1], cut[2], 2.0)
        elif cut[0] == "settled":
            if not m.cut_when_shown(triggers[-1], 10):
                raise Failure("the game did not go on after save %d" % save)
        else:  # a moment, in the save or after it
            time.sleep(max(0.0, triggers[-1] + cut[2] - time.monotonic()))
            m.cut()
        return True

    try:
        m.power_on()
        m.wait_serial("ff-pl: start", 90)
        m.wait_title(60)
        m.key("ret")       # a game
        time.sleep(1.5)
        m.key("esc")       # left with 0 points: the initials page
        time.sleep(1.0)
        m.key("ret")
        time.sleep(0.4)
        m.key("ret")
        time.sleep(0.4)
        if trigger("ret", 0):
            return None
        time.sleep(2.5)    # the save, and back to the pages
        if trigger("esc", 1):
            return None
        m.wait_serial("ff-pl: exit", 30)
        exited = time.monotonic()
        m.wait_serial("ff-pl: end", 30)
        m.wait_off(20)
        if "ff-pl: exit 0" not in m.serial():
            raise Failure("the game did not exit with status 0")
        return [[w for w in m.writes_since(triggers[0]) if w < triggers[1] - triggers[0]],
                [w for w in m.writes_since(triggers[1]) if w < exited - triggers[1]]]
    finally:
        m.close()


def plan_cuts(spans, n):
    """Boundary cuts before every write of both saves and one cut once the initials' save is
    over, then moments spread over the saves' spans, up to n in all (fewer boundaries, evenly
    chosen, when n is smaller; n 0 takes the boundaries as they are)."""
    boundaries = [("write", save, k + 1) for save in (0, 1) for k in range(len(spans[save]))]
    # Once the initials' save has returned the new row must be there to stay: a cut as soon as
    # the game shows its next page.
    settled = ("settled", 0, None)
    if n and n <= len(boundaries):
        step = len(boundaries) / max(1, n - 1)
        return [boundaries[int(i * step)] for i in range(n - 1)] + [settled]
    cuts = boundaries + [settled]
    extra = max(0, n - len(cuts))
    lengths = [(spans[s][-1] if spans[s] else 0.2) + 0.1 for s in (0, 1)]
    counts = [round(extra * lengths[0] / sum(lengths))]
    counts.append(extra - counts[0])
    for s in (0, 1):
        for i in range(counts[s]):
            cuts.append(("time", s, lengths[s] * (i + 0.5) / counts[s]))
    return cuts


def describe(cut):
    save = ("initials", "shutdown")[cut[1]]
    if cut[0] == "write":
        return "%s save, before write %d" % (save, cut[2])
    if cut[0] == "settled":
        return "%s save returned, as the game goes on to the next page" % save
    return "%s save, %.0f ms in" % (save, cut[2] * 1000)


def verdict(files, cut):
    """The table found, and whether it may be there: the initials' save goes from the old table
    to the new one, the shutdown's from the new one to the new one again, and once the
    initials' save has returned only the new one may be found."""
    table = files.get(RC)
    if table == OLD_TABLE.encode():
        return "old", cut[1] == 0 and cut[0] != "settled"
    if table == NEW_TABLE.encode():
        return "new", True
    if table is None:
        return "MISSING", False
    if not table:
        return "EMPTY", False
    return "TORN %r" % table, False


def run_fs(args, fs):
    base = make_base(args, fs)
    calibration = os.path.join(args.work, "calibrate-%s.img" % fs)
    shutil.copy(base, calibration)
    spans = play(args, calibration, fs, "calibrate-" + fs)
    files, _ = boot_and_print(args, calibration, fs, "calibrated-" + fs)
    if files.get(RC) != NEW_TABLE.encode():
        raise Failure("%s: after a play without a cut the card holds %r" % (fs, files))
    print("powerloss (%s): uncut play: %d writes over %.2f s in the initials' save, %d over "
          "%.2f s at shutdown; the new table read back" %
          (fs, len(spans[0]), spans[0][-1] if spans[0] else 0, len(spans[1]),
           spans[1][-1] if spans[1] else 0), flush=True)
    cuts = plan_cuts(spans, args.cuts)

    def one(i, cut):
        name = "%s-%02d" % (fs, i)
        image = os.path.join(args.work, "cut-%s.img" % name)
        shutil.copy(base, image)
        try:
            play(args, image, fs, "play-" + name, cut)
            files, listing = boot_and_print(args, image, fs, "read-" + name)
            found, ok = verdict(files, cut)
        except Failure as e:
            found, ok, listing = "RUN FAILED: %s" % e, False, []
        if ok:
            os.unlink(image)
        return i, cut, found, ok, listing

    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for i, cut, found, ok, listing in pool.map(lambda a: one(*a), enumerate(cuts)):
            others = [f for f in listing if f not in (".", "..", RC, "lost+found")]
            print("powerloss (%s): cut %2d, %s: %s table%s" %
                  (fs, i, describe(cut), found,
                   "; beside it: " + " ".join(others) if others else ""), flush=True)
            results.append(ok)
    os.unlink(base)
    os.unlink(calibration)
    return all(results), len(cuts), sum(1 for r in results if r)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--print-old-table", action="store_true")
    parser.add_argument("--kernel")
    parser.add_argument("--initrd")
    parser.add_argument("--work")
    parser.add_argument("--qemu", default="qemu-system-mipsel")
    parser.add_argument("--cuts", type=int, default=12)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--fs", choices=("ext4", "vfat"))
    args = parser.parse_args()
    if args.print_old_table:
        sys.stdout.write(OLD_TABLE)
        return 0
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    filesystems = [args.fs] if args.fs else ["ext4", "vfat"]
    # The filesystems side by side, the machines shared out between them.
    args.jobs = max(1, args.jobs // len(filesystems))

    def one_fs(fs):
        try:
            ok, n, good = run_fs(args, fs)
        except Failure as e:
            print("powerloss (%s): FAILED: %s" % (fs, e), flush=True)
            return False
        print("powerloss (%s): %d of %d cuts left the old table or the new one" % (fs, good, n),
              flush=True)
        return ok

    with concurrent.futures.ThreadPoolExecutor(len(filesystems)) as pool:
        passed = all(list(pool.map(one_fs, filesystems)))
    print("powerloss: %s" % ("passed" if passed else "FAILED"))
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
