#!/usr/bin/env python3
"""Boots the emulated ARM926 handheld and plays MiyooCFW's package on its framebuffer.

    boot_test.py --kernel ZIMAGE --dtb DTB --initrd INITRAMFS --title TITLE.png
                 --newgame NEWGAME.png --work DIR

QEMU's Versatile PB board with an ARM926 runs the kernel build-kernel.sh makes, without VFP
support, on a 320x240 panel; the program draws through SDL's framebuffer console driver on the
board's CLCD in its 16-bit mode. As on the MIPS boot (tests/device/boot/boot_test.py, whose
machine and pictures this reuses), the test reads the screen with the monitor's screendump,
presses keys with its sendkey and reads what the init script prints on the serial console:
the framebuffer's mode, the processor's features without VFP, a VFP instruction killed by
SIGILL, the title page and a new game pixel for pixel, Escape twice to quit with status 0, and
the hall of fame in HOME (/mnt). It fails (exit status 1) on the first step that does not
happen.
"""

import argparse
import os
import shutil
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "boot"))
import boot_test as mips  # noqa: E402
from boot_test import Failure, Reference, read_png  # noqa: E402

SIGILL_STATUS = 128 + signal.SIGILL


class Machine(mips.Machine):
    """The MIPS boot's machine, with the Versatile PB's command line."""

    def __init__(self, args):
        super().__init__(argparse.Namespace(work=args.work, qemu=args.qemu, cpu="arm926",
                                            kernel=args.kernel, initrd=args.initrd,
                                            screen="320x240", sound=None))
        self.command = [
            args.qemu, "-M", "versatilepb", "-cpu", "arm926", "-m", "64",
            "-kernel", args.kernel, "-dtb", args.dtb, "-initrd", args.initrd,
            # A handheld shows no console: its text cursor would blink on the screen until
            # the game's first picture covers it.
            "-append", "console=ttyAMA0 quiet vt.global_cursor_default=0",
            # The board's sound codec plays nowhere; the kernel has no driver for it.
            "-audiodev", "none,id=silent", "-global", "pl041.audiodev=silent",
            "-display", "none", "-nic", "none", "-no-reboot",
            "-serial", "file:" + self.serial_path,
            "-monitor", "unix:%s,server,nowait" % self.monitor_path,
        ]
        # QEMU's notes on registers of the board it does not model go to a log of their own.
        log = os.path.join(self.work, "qemu.log")
        self.command = ["sh", "-c", 'exec "$@" >"$0" 2>&1', log] + self.command


def reported(console, marker):
    """What the init script printed after marker, e.g. "ff-boot: framebuffer"."""
    for line in mips.console_lines(console):
        if line.startswith(marker + " "):
            return line[len(marker) + 1:]
    raise Failure("no '%s' line on the serial console" % marker)


def play(machine, title, newgame):
    figures = []
    machine.power_on()
    machine.wait_for_serial("ff-boot: start", 30)
    console = machine.serial()
    # The panel's own mode: 320x240 at 16 bits, no other.
    screen = reported(console, "ff-boot: framebuffer")
    if screen.split()[1:] != ["320,240", "16"]:
        raise Failure("the framebuffer is %s, not 320,240 at 16 bits" % screen)
    figures.append(("framebuffer", screen))
    features = reported(console, "ff-boot: cpu").split()
    if "vfp" in features or "thumb" not in features:
        raise Failure("processor features %s: no vfp wanted, thumb wanted" % features)
    figures.append(("processor features", " ".join(features)))
    status = int(reported(console, "ff-boot: vfp probe status"))
    if status != SIGILL_STATUS:
        raise Failure("the VFP probe ended with status %d, not %d (SIGILL)" %
                      (status, SIGILL_STATUS))
    figures.append(("a VFP instruction", "SIGILL"))

    _, screen = machine.wait_for_screen(title, 30, first=True)
    at_title = machine.elapsed()
    # Kept, to look at.
    shutil.copy(machine.dump_path, os.path.join(machine.work, "title-screen.ppm"))
    started = machine.seen.get("ff-boot: start", at_title)
    figures.append(("power-on to title page", at_title))
    figures.append(("power-on to program start", started))
    figures.append(("program start (guest clock)",
                    mips.guest_clock(machine.serial(), "ff-boot: start")))
    figures.append(("program start to title page", at_title - started))
    figures.append(("24-bit colours of the title page equal too",
                    "yes" if title.shown_by(screen, True) else "no"))

    machine.key("ret")
    # Nothing is released before the 20th frame: the first third of a second matches the scene
    # exactly. Dumps follow each other without a pause so as not to miss it.
    took, _ = machine.wait_for_screen(newgame, 10, interval=0)
    figures.append(("Return to playfield", took))
    took, _ = machine.wait_for_screen(newgame, 10, shown=False)
    figures.append(("first weight moving after", took))

    machine.key("esc")
    took, _ = machine.wait_for_screen(title, 10)
    figures.append(("Escape to title page", took))

    machine.key("esc")
    machine.wait_for_serial("ff-boot: end", 20)
    machine.power_off_wait(10)
    console = machine.serial()
    if "ff-boot: exit 0 " not in console:
        raise Failure("the program did not exit with status 0:\n" + console)
    written = mips.hall_of_fame(console)
    if written != mips.DEFAULT_HALL_OF_FAME:
        raise Failure("hall of fame in /mnt: %r, expected %r" %
                      (written, mips.DEFAULT_HALL_OF_FAME))
    figures.append(("power-on to power-off", machine.elapsed()))
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kernel", required=True)
    parser.add_argument("--dtb", required=True)
    parser.add_argument("--initrd", required=True)
    parser.add_argument("--title", required=True, help="the snapshot tool's title page")
    parser.add_argument("--newgame", required=True, help="the snapshot tool's new game")
    parser.add_argument("--work", required=True, help="folder for the console log and dumps")
    parser.add_argument("--qemu", default="qemu-system-arm")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)

    machine = Machine(args)
    # Stopped from outside (run.sh on an interrupt), the emulator goes too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        title = Reference("title page", read_png(args.title))
        newgame = Reference("new game", read_png(args.newgame))
        figures = play(machine, title, newgame)
    except Failure as e:
        print("boot test (arm926): FAILED: %s" % e)
        print("serial console (%s):\n%s" % (machine.serial_path, machine.serial()))
        return 1
    finally:
        machine.kill()
    for name, value in figures:
        if isinstance(value, float):
            value = "%.2f s" % value
        print("boot test (arm926): %s: %s" % (name, value))
    print("boot test (arm926): passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
