#!/usr/bin/python3
"""vrk740ctl.exe under Wine against the simulated printer, beside the Linux build's vrk740ctl for the same case.

wine_ctl.py CASE LINUX_CTL SIM WINDOWS_FOLDER WINEPREFIX SCRATCH

Each case runs the same command on Linux (the printer on a pseudo-terminal given as --device, or over TCP) and
on Windows (the printer's pseudo-terminal bound as COM1 in the Wine prefix, the tool's default port, or over TCP).
The case passes when both end with the same exit status, that status is the one expected, and the simulated
printers' transcripts are the same: the Windows build sent the printer exactly what the Linux build sent.
"""
import fcntl
import os
import pathlib
import shutil
import signal
import struct
import subprocess
import sys
import tempfile

# name: (simulator's options, printer over TCP, command line after -w, expected exit status)
CASES = {
    "register-id": ([], False, ["register", "--check-id"], 0),
    "register-wrong-id": (["--id", "58"], False, ["register", "--check-id"], 1),
    "register-file": ([], False, ["register", "CmdData/Set.K74"], 0),
    "receive": (["--items", "items.txt"], False, ["receive", "-o", "CmdData/Got.K74"], 0),
    "diff": (["--items", "items.txt"], False, ["diff", "CmdData/Set.K74"], 3),
    "apply": (["--items", "items.txt"], False, ["apply", "CmdData/Set.K74"], 0),
    "test-print": ([], False, ["test-print", "self"], 0),
    "nvb-register": ([], False, ["nvb", "register", "Logo1", "Logo2", "Logo3"], 0),
    "vanish": (["--vanish-after", "40"], False, ["register"], 1),
    "late-reply": (["--late", "16:1500"], False, ["receive", "--reply-timeout", "300"], 1),
    "tcp-register": ([], True, ["register", "--check-id"], 0),
    "tcp-receive": (["--items", "items.txt"], True, ["receive"], 0),
}

DATA_FILE = "VRK740TL  18.Dec.2026  12:00:00\r\nCommandType=1\r\nCodePage=3\r\nBuzzer=0\r\nCutAdjust=120\r\n"
ITEMS = "5=2\n16=4\n18=1\n"


def bmp(width, height, seed):
    """A 24-bit BMP with a pattern of its own, so that each image differs."""
    row = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(height):
        line = bytearray()
        for x in range(width):
            dark = ((x // (4 + seed)) + (y // 6)) % 2 == 0
            line += b"\x00\x00\x00" if dark else b"\xff\xff\xff"
        pixels += line + b"\x00" * (row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


def work_folder(root, linux_ctl, env):
    """The working folder both runs start from: its data folders, a data file, three NV bit images."""
    root.mkdir(parents=True)
    for folder in ("NVBI", "CmdData"):
        (root / folder).mkdir()
        (root / folder / "Dummy").write_bytes(b"")
    (root / "CmdData" / "Set.K74").write_bytes(DATA_FILE.encode())
    (root / "items.txt").write_text(ITEMS)
    for i in range(1, 4):
        picture = root / f"logo{i}.bmp"
        picture.write_bytes(bmp(40 + 16 * i, 24 + 8 * i, i))
        subprocess.run([linux_ctl, "-w", str(root), "nvb", "convert", str(picture), f"Logo{i}"], env=env,
                       check=True, stdout=subprocess.DEVNULL)


def com1_link(prefix):
    """Where the simulated printer's pseudo-terminal is linked for COM1 of the prefix."""
    return prefix.parent / "com1"


def ensure_prefix(prefix, env):
    """The Wine prefix of this build folder, made once (wineboot takes a while) and then reused. Wine binds the
    system's serial ports itself (/dev/ttyS0 to COM1, the system console here): COM1 is bound in its registry to
    the simulated printer's link instead, and checked before every run; what Wine moves aside is never opened."""
    prefix.parent.mkdir(parents=True, exist_ok=True)
    with open(str(prefix) + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        ports = prefix.parent / "ports.reg"
        if not (prefix / "system.reg").exists() or not ports.exists():
            subprocess.run(["wine", "wineboot", "-i"], env=env, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=900)
            ports.write_text("REGEDIT4\r\n\r\n[-HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n"
                             f"\"COM1\"=\"{com1_link(prefix)}\"\r\n")
            subprocess.run(["wine", "regedit", "/S", "Z:" + str(ports).replace("/", "\\")], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
            subprocess.run(["wineserver", "-k"], env=env, check=False, timeout=300)
            subprocess.run(["wineserver", "-w"], env=env, check=False, timeout=300)
            for link in (prefix / "dosdevices").glob("com*"):
                link.unlink()


class Printer:
    def __init__(self, sim, options, transcript, tcp, link=None, cwd=None):
        args = [sim, "--transcript", str(transcript)] + options
        args += ["--tcp", "127.0.0.1:0"] if tcp else (["--link", str(link)] if link else [])
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, text=True, cwd=cwd)
        self.where = self.process.stdout.readline().strip()
        if not self.where:
            raise RuntimeError("the simulated printer did not start: " + " ".join(args))

    def settle_and_stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGUSR2)
            for line in self.process.stdout:
                if line.strip() == "settled":
                    break
            self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=30)


def run_case(name, linux_ctl, sim, windows, prefix, scratch):
    options, tcp, command, expected = CASES[name]
    state = scratch / "state"
    env = dict(os.environ, XDG_STATE_HOME=str(state), LANG="C.UTF-8", LC_ALL="C.UTF-8")
    wine_env = dict(env, WINEPREFIX=str(prefix), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    wine_env.pop("DISPLAY", None)
    ensure_prefix(prefix, wine_env)
    outcomes = {}
    for side in ("linux", "windows"):
        work = scratch / side
        work_folder(work, linux_ctl, env)
        transcript = scratch / f"{side}.transcript"
        if side == "linux":
            printer = Printer(sim, options, transcript, tcp, cwd=work)
            port = (["--interface", "lan", "--host", "127.0.0.1", "--port", printer.where.split(":")[1]] if tcp
                    else ["--device", printer.where])
            args = [linux_ctl, "-w", str(work)] + port + command
            run_env = env
        else:
            printer = Printer(sim, options, transcript, tcp, link=None if tcp else com1_link(prefix), cwd=work)
            # COM1 is the tool's port unless told otherwise: no --device.
            port = ["--interface", "lan", "--host", "127.0.0.1", "--port", printer.where.split(":")[1]] if tcp else []
            args = ["wine", str(windows / "vrk740ctl.exe"), "-w", "Z:" + str(work).replace("/", "\\")] + port + command
            run_env = wine_env
        try:
            if side == "windows" and not tcp:
                # Wine makes its device links when it starts: COM1 must be the printer's, never a real port.
                subprocess.run(["wine", "cmd", "/c", "exit", "0"], env=wine_env, check=True, timeout=300,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                bound = os.readlink(prefix / "dosdevices" / "com1")
                if bound != str(com1_link(prefix)):
                    raise RuntimeError(f"COM1 of the Wine prefix is {bound}, not the simulated printer")
            run = subprocess.run(args, cwd=work, env=run_env, capture_output=True, text=True, timeout=300)
        finally:
            printer.settle_and_stop()
        outcomes[side] = (run.returncode, transcript.read_text(), run.stdout + run.stderr)
        print(f"--- {side}: exit {run.returncode}\n{run.stdout}{run.stderr}--- transcript\n{outcomes[side][1]}")
    failures = []
    if outcomes["linux"][0] != expected:
        failures.append(f"Linux exit status {outcomes['linux'][0]}, expected {expected}")
    if outcomes["windows"][0] != outcomes["linux"][0]:
        failures.append(f"Windows exit status {outcomes['windows'][0]}, Linux {outcomes['linux'][0]}")
    if outcomes["windows"][1] != outcomes["linux"][1]:
        failures.append("the transcripts differ")
    if not outcomes["linux"][1].strip():
        failures.append("the printer received nothing")
    return failures


def main():
    name, linux_ctl, sim, windows, prefix = sys.argv[1:6]
    scratch = pathlib.Path(tempfile.mkdtemp(prefix=f"wine-{name}-", dir=sys.argv[6]))
    try:
        failures = run_case(name, linux_ctl, sim, pathlib.Path(windows), pathlib.Path(prefix), scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
