#!/usr/bin/env python3
"""check_release.py FOLDER: a folder made by tools/release.sh holds exactly this version's
files and SHA256SUMS, the sums verify with sha256sum -c, and every package says the version of
CMakeLists.txt inside: the .deb's control, metadata and manual page, the IPKs' control, the web
page's footer, the source tarball's CMakeLists.txt and changelog, and --version of every
program (the device programs under qemu-user). Archives carry the commit's time only."""
import calendar
import gzip
import hashlib
import io
import re
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
WEB_FILES = ["fulcrumfrenzy.data", "fulcrumfrenzy.js", "fulcrumfrenzy.wasm", "icon.png", "index.html"]
problems = []


def check(ok, what):
    if not ok:
        problems.append(what)
    return ok


def run(*cmd, **kw):
    return subprocess.run(cmd, capture_output=True, check=False, **kw)


def expected_files(version, arch):
    names = [f"fulcrumfrenzy-{version}-{kind}" for kind in
             ("opendingux.opk", "retrofw.ipk", "retrofw.zip", "ezx.mpkg", "miyoo.ipk",
              "miyoo.zip", "web.zip")]
    return names + [f"fulcrumfrenzy_{version}_{arch}.deb", f"fulcrumfrenzy-{version}.tar.gz"]


def check_sums(folder, names):
    lines = (folder / "SHA256SUMS").read_text().splitlines()
    listed = {}
    for line in lines:
        m = re.fullmatch(r"([0-9a-f]{64})  (\S+)", line)
        if check(m, f"SHA256SUMS: not a sha256sum line: {line!r}"):
            listed[m.group(2)] = m.group(1)
    check(sorted(listed) == sorted(names), f"SHA256SUMS lists {sorted(listed)}")
    for name, digest in listed.items():
        path = folder / name
        if path.exists():
            check(hashlib.sha256(path.read_bytes()).hexdigest() == digest, f"{name}: wrong sum")
    r = run("sha256sum", "--strict", "-c", "SHA256SUMS", cwd=folder)
    check(r.returncode == 0, f"sha256sum -c fails: {r.stdout.decode()}{r.stderr.decode()}")


def program_version(argv, name, version, where):
    r = run(*argv, "--version")
    out = r.stdout.decode()
    check(r.returncode == 0 and out == f"{name} {version}\n",
          f"{where}: --version gives {out!r} {r.stderr.decode()!r}, status {r.returncode}")


def check_deb(deb, version, work):
    r = run("dpkg-deb", "-f", str(deb), "Version")
    check(r.stdout.decode().strip() == version, f"{deb.name}: Version {r.stdout.decode().strip()}")
    tree = work / "deb"
    subprocess.run(["dpkg-deb", "-x", str(deb), str(tree)], check=True)
    meta = (tree / "usr/share/metainfo/io.github.fulcrumfrenzy.fulcrumfrenzy.metainfo.xml").read_text()
    m = re.search(r'<release version="([^"]+)"', meta)
    check(m and m.group(1) == version, f"{deb.name}: the metadata's newest release is {m and m.group(1)}")
    page = gzip.decompress((tree / "usr/share/man/man6/fulcrumfrenzy.6.gz").read_bytes()).decode()
    m = re.search(r'^\.TH \S+ 6 \S+ "Fulcrum Frenzy ([^"]+)"', page, re.M)
    check(m and m.group(1) == version, f"{deb.name}: the manual page says {m and m.group(1)}")
    program = tree / "usr/libexec/fulcrumfrenzy/fulcrumfrenzy-handheld"
    program_version([str(program)], "fulcrumfrenzy-handheld", version, deb.name)


def check_zip_times(path, epoch):
    want = tuple(time.gmtime(epoch)[:6])
    with zipfile.ZipFile(path) as z:
        infos = z.infolist()
    # DOS times count in two-second steps: an odd second is rounded to the next.
    late = [i for i in infos if abs(calendar.timegm(i.date_time + (0, 0, 0)) - epoch) > 1]
    check(not late, f"{path.name}: {len(late)} entries not of the commit's time {want}, "
                    f"{late[0].filename if late else ''} {late[0].date_time if late else ''}")
    extra = [i.filename for i in infos if i.extra]
    check(not extra, f"{path.name}: extra fields on {extra}")


def check_web(path, version, epoch):
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        check(names == WEB_FILES, f"{path.name} holds {names}, not {WEB_FILES}")
        page = z.read("index.html").decode() if "index.html" in names else ""
    m = re.search(r'<footer[^>]*id="version"[^>]*>([^<]*)</footer>', page)
    check(m and m.group(1).strip() == f"Fulcrum Frenzy {version}",
          f"{path.name}: the page's footer says {m and m.group(1)!r}")
    check_zip_times(path, epoch)


def check_source(path, version, epoch):
    with tarfile.open(path) as t:
        members = t.getmembers()
        top = {m.name.split("/")[0] for m in members}
        check(top == {f"fulcrumfrenzy-{version}"}, f"{path.name}: top folders {sorted(top)}")
        check(all(m.uid == 0 and m.gid == 0 and m.mtime == epoch for m in members),
              f"{path.name}: entries not all root's and of the commit's time")
        root = f"fulcrumfrenzy-{version}/"
        held = {m.name for m in members}
        cmake, changes = (t.extractfile(root + f).read().decode() if root + f in held else ""
                          for f in ("CMakeLists.txt", "CHANGELOG.md"))
    m = re.search(r"^project\(FulcrumFrenzy VERSION ([0-9.]+)", cmake, re.M)
    check(m and m.group(1) == version, f"{path.name}: its CMakeLists.txt says {m and m.group(1)}")
    check(re.search(rf"^## {re.escape(version)}( |$)", changes, re.M),
          f"{path.name}: its CHANGELOG.md has no entry for {version}")


def check_devices(folder, version, epoch, work):
    """Each package's program, run under qemu-user as the device would (they are static), and
    each archive's times the commit's: a package left from another commit fails here."""
    opk, ipk, dge_zip, mpkg = (folder / f"fulcrumfrenzy-{version}-{kind}"
                               for kind in ("opendingux.opk", "retrofw.ipk", "retrofw.zip", "ezx.mpkg"))
    # The squashfs superblock: magic, inode count, then the time the image was made.
    made = struct.unpack_from("<I", opk.read_bytes(), 8)[0]
    check(made == epoch, f"{opk.name}: made at {made}, the commit {epoch}")
    opk_tree = work / "opk"
    subprocess.run(["unsquashfs", "-no-xattrs", "-q", "-d", str(opk_tree), str(opk)], check=True,
                   stdout=subprocess.DEVNULL)
    exec_line = re.search(r"^Exec=(\S+)", (opk_tree / "default.gcw0.desktop").read_text(), re.M)
    programs = [("qemu-mipsel", opk_tree / exec_line.group(1), opk.name)]
    with zipfile.ZipFile(dge_zip) as z:
        dge = next(n for n in z.namelist() if n.endswith(".dge"))
        z.extract(dge, work / "dge")
    programs.append(("qemu-mipsel", work / "dge" / dge, dge_zip.name))
    # The IPK: an ar archive of the control and the data, each a tar.gz.
    parts = {}
    for part in ("control.tar.gz", "data.tar.gz"):
        parts[part] = tarfile.open(fileobj=io.BytesIO(subprocess.run(
            ["ar", "p", str(ipk), part], capture_output=True, check=True).stdout))
    control = parts["control.tar.gz"].extractfile("./control").read().decode()
    m = re.search(r"^Version: (\S+)$", control, re.M)
    check(m and m.group(1) == version, f"{ipk.name}: its control says Version {m and m.group(1)}")
    data = parts["data.tar.gz"]
    for part, t in parts.items():
        check(all(m.mtime == epoch for m in t.getmembers()), f"{ipk.name}: {part} not of the commit's time")
    dge = next(m for m in data.getmembers() if m.name.endswith(".dge"))
    data.extract(dge, work / "ipk")
    programs.append(("qemu-mipsel", work / "ipk" / dge.name, ipk.name))
    check_zip_times(dge_zip, epoch)
    with tarfile.open(mpkg) as t:
        check(all(m.mtime == epoch for m in t.getmembers()), f"{mpkg.name}: not of the commit's time")
        ezx = next(m for m in t.getmembers() if m.name.endswith("/fulcrumfrenzy-ezx"))
        t.extract(ezx, work / "mpkg")
    programs.append(("qemu-arm", work / "mpkg" / ezx.name, mpkg.name))
    check_miyoo(folder, version, epoch, work, programs)
    for qemu, program, where in programs:
        program.chmod(0o755)
        program_version([qemu, str(program)], program.name, version, where)


def check_miyoo(folder, version, epoch, work, programs):
    """MiyooCFW's IPK and zip: the IPK's control says the version, both carry the commit's
    times, and each one's program is added to PROGRAMS, to be run under qemu-arm."""
    ipk, card_zip = (folder / f"fulcrumfrenzy-{version}-miyoo.{kind}" for kind in ("ipk", "zip"))
    if not check(ipk.exists() and card_zip.exists(), "MiyooCFW's IPK or zip is missing"):
        return
    parts = {}
    for part in ("control.tar.gz", "data.tar.gz"):
        parts[part] = tarfile.open(fileobj=io.BytesIO(subprocess.run(
            ["ar", "p", str(ipk), part], capture_output=True, check=True).stdout))
    control = parts["control.tar.gz"].extractfile("./control").read().decode()
    m = re.search(r"^Version: (\S+)$", control, re.M)
    check(m and m.group(1) == version, f"{ipk.name}: its control says Version {m and m.group(1)}")
    for part, t in parts.items():
        check(all(m.mtime == epoch for m in t.getmembers()),
              f"{ipk.name}: {part} not of the commit's time")
    data = parts["data.tar.gz"]
    program = next(m for m in data.getmembers() if m.name.endswith("/fulcrumfrenzy-handheld"))
    data.extract(program, work / "miyoo-ipk")
    programs.append(("qemu-arm", work / "miyoo-ipk" / program.name, ipk.name))
    check_zip_times(card_zip, epoch)
    with zipfile.ZipFile(card_zip) as z:
        name = next(n for n in z.namelist() if n.endswith("/fulcrumfrenzy-handheld"))
        z.extract(name, work / "miyoo-zip")
    programs.append(("qemu-arm", work / "miyoo-zip" / name, card_zip.name))


def main():
    if len(sys.argv) != 2:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    folder = Path(sys.argv[1])
    version = subprocess.run([str(REPO / "tools/version.sh")], capture_output=True, text=True,
                             check=True).stdout.strip()
    arch = run("dpkg", "--print-architecture").stdout.decode().strip()
    epoch = int(run("git", "-C", str(REPO), "log", "-1", "--format=%ct").stdout)
    names = expected_files(version, arch)
    present = sorted(p.name for p in folder.iterdir())
    check(present == sorted(names + ["SHA256SUMS"]), f"{folder} holds {present}")
    if (folder / "SHA256SUMS").exists():
        check_sums(folder, names)
    work = Path(tempfile.mkdtemp(prefix="ff-release-check-"))
    try:
        steps = [
            (f"fulcrumfrenzy_{version}_{arch}.deb", lambda p: check_deb(p, version, work)),
            (f"fulcrumfrenzy-{version}-web.zip", lambda p: check_web(p, version, epoch)),
            (f"fulcrumfrenzy-{version}.tar.gz", lambda p: check_source(p, version, epoch)),
            (f"fulcrumfrenzy-{version}-opendingux.opk", lambda p: check_devices(folder, version, epoch, work)),
        ]
        for name, step in steps:
            if check((folder / name).exists(), f"{name} is missing"):
                step(folder / name)
    finally:
        shutil.rmtree(work)
    for p in problems:
        print("FAIL:", p)
    print(f"release check: {folder}, version {version}: "
          + ("all agree" if not problems else f"{len(problems)} problems"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
