#!/bin/sh
# Installs what is missing, builds everything and runs every test: the normal build, the
# sanitizer build, the high-score fuzzer, the browser build in Chromium, and both programs
# built for their processors with their tests under emulation, the static device builds with
# their packages, and the handheld's packages played on emulated MIPS and ARM926 machines, the
# MIPS one's power then cut while it writes its hall of fame; last, a whole release made twice
# from those builds and checked.
set -e
cd "$(dirname "$0")"
jobs=$(nproc)
tools/install-deps.sh test

start=$(date +%s)
step() { printf '\n=== %s (at %ss)\n' "$*" "$(($(date +%s) - start))"; }

step "normal build and tests"
# The phone build's install too, so that the install test checks both launchers; the
# benchmark too, whose test runs one short scenario (label bench).
cmake -S . -B build -DFF_TESTS=ON -DFF_BENCH=ON -DFF_INSTALL_EZX=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

step "AddressSanitizer and UndefinedBehaviorSanitizer build and tests"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize --output-on-failure -j"$jobs"

step "fuzzing the high-score reader"
tests/robust/fuzz/run_fuzz.sh build-fuzz 200000

step "the browser build in headless Chromium"
tests/web/run.sh

step "the Debian package: built, lintian, unpacked with dpkg -x and started from elsewhere"
dist/debian/build-deb.sh build-deb
rm -rf build-deb/unpacked
mkdir build-deb/unpacked
dpkg -x build-deb/fulcrumfrenzy_*.deb build-deb/unpacked
sh tests/install/check_install.sh build-deb/unpacked/usr games package

# The long soak runs natively above; under emulation it would take minutes more.
step "cross builds for the handheld (mipsel) and the phone (armel), tests under qemu"
tools/cross/build-all.sh --jobs "$jobs" --exclude Soak

# The two processors side by side: most of the time goes into the libraries' configure
# scripts. Each build is a process group of its own, stopped whole on an interrupt.
step "static device builds for mipsel and armel, their packages and the package tests"
pids=""
trap 'for pid in $pids; do kill -TERM -"$pid" 2>/dev/null; done; exit 130' INT TERM
for arch in mipsel armel; do
    mkdir -p "build-device-$arch"
    setsid sh -c 'tools/device/build.sh "$1" --jobs "$2" &&
        cmake --build "build-device-$1" --target device-packages &&
        ctest --test-dir "build-device-$1" --output-on-failure -j3' sh "$arch" "$jobs" \
        >"build-device-$arch/ci.log" 2>&1 &
    pids="$pids $!"
done
# Beside them, the ARM926 boot's kernel, built once into build-boot-arm/kernel/ (about a minute
# and a half on all cores).
mkdir -p build-boot-arm
setsid sh -c 'tests/device/boot-arm/fetch.sh build-boot-arm/cache &&
    tests/device/boot-arm/build-kernel.sh build-boot-arm/cache build-boot-arm/kernel --jobs "$1"' \
    sh "$jobs" >build-boot-arm/ci.log 2>&1 &
pids="$pids $!"
failed=0
for pid in $pids; do wait "$pid" || failed=1; done
pids=""
trap - INT TERM
cat build-device-mipsel/ci.log build-device-armel/ci.log
cat build-boot-arm/ci.log
[ "$failed" = 0 ]

step "the benchmark on the device programs' code under qemu: counts repeatable, Debian's SDL's results"
tools/qemu-count/device-figures.sh --check --jobs "$jobs"

step "the OPK on emulated MIPS handhelds (24Kf, FPU-less 4KEc; sound through ALSA and OSS; 640x480): boot, title page, a game, quit"
tests/device/boot/run.sh

step "MiyooCFW's IPK on an emulated ARM926 handheld without VFP: boot, title page, a game, quit"
tests/device/boot-arm/run.sh --jobs "$jobs"

# A few of the cuts (tests/device/powerloss/run.sh --cuts 32 makes more by hand).
step "the power cut while the hall of fame is written to an ext4 and a FAT card, read back after"
tests/device/powerloss/run.sh --cuts 8

step "the release: made twice alike, its files checked, the source tarball built, the web zip played"
tests/release/run.sh --jobs "$jobs"

printf '\nAll builds and tests passed in %ss.\n' "$(($(date +%s) - start))"
