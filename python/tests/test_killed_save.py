"""A process killed during save(), before any of the write's steps, leaves the old image or the new one."""
import os
import subprocess
import sys

ROLLBACK = os.environ["TOLVANE_ROLLBACK"]
# Changes every room with data of Level 1 and the World Map: many stretches of the image in one write.
SAVE = """
import sys, tolvane
with tolvane.open(sys.argv[1], write=True) as image:
    for number in (0, 2):
        for room in image.level(number).rooms:
            if not room.empty:
                room.set(room.number % 16, 0, tile=0x44)
    image.save()
"""
STEPS = ("pwrite64", "fsync", "fdatasync", "rename", "unlink")


def save(path, kill=None):
    """Runs the save in a python3 of its own, under strace; kill=(call, n) kills it on entering that call."""
    trace = ["strace", "-f", "-qq", "-o", os.devnull, "-e", "trace=" + ",".join(STEPS)]
    if kill:
        trace += ["-e", f"inject={kill[0]}:signal=KILL:when={kill[1]}"]
    return subprocess.run(trace + [sys.executable, "-c", SAVE, str(path)], capture_output=True, text=True)


def count_calls(path):
    """How many times the save enters each of the calls that change files."""
    log = path.parent / "trace.log"
    subprocess.run(["strace", "-f", "-qq", "-o", str(log), "-e", "trace=" + ",".join(STEPS),
                    sys.executable, "-c", SAVE, str(path)], check=True, capture_output=True)
    calls = [line.split()[1].split("(")[0] for line in log.read_text().splitlines() if "(" in line]
    return {call: calls.count(call) for call in STEPS}


def test_a_save_killed_at_each_step_leaves_the_old_or_the_new_image(demo):
    old = demo.read_bytes()
    calls = count_calls(demo)
    new = demo.read_bytes()
    assert new != old and calls["pwrite64"] > 10
    outcomes = set()
    for call, count in calls.items():
        for n in range(1, count + 1):
            demo.write_bytes(old)
            for leftover in demo.parent.glob("demo.bin.*"):
                leftover.unlink()
            done = save(demo, (call, n))
            assert done.returncode in (-9, 137), f"{call} #{n}: {done.stderr}"
            rolled = subprocess.run([ROLLBACK, str(demo)], capture_output=True, text=True)
            assert rolled.returncode == 0, rolled.stdout + rolled.stderr
            now = demo.read_bytes()
            assert now in (old, new), f"killed at {call} #{n}: a mixed image ({rolled.stdout.strip()})"
            assert not (demo.parent / "demo.bin.journal").exists()
            outcomes.add(now == new)
    assert outcomes == {False, True}
