"""Fixtures of the module's tests: the built tolvane-cli, fresh demo images, and images made from them."""
import json
import os
import shutil
import subprocess
from pathlib import Path

import pytest

import tolvane

CLI = os.environ["TOLVANE_CLI"]
LEVEL_DIRECTORY = 0x42400


def run_cli(*args, status=0):
    """Runs tolvane-cli and gives its stdout; the exit status must be `status` (None: any)."""
    done = subprocess.run([CLI, *map(str, args)], capture_output=True, text=True)
    assert status is None or done.returncode == status, done.stderr
    return done.stdout


def cli_refusal(*args):
    """Runs tolvane-cli where it must fail (status 1) and gives what it said on stderr."""
    done = subprocess.run([CLI, *map(str, args)], capture_output=True, text=True)
    assert done.returncode == 1, done.stdout
    return done.stderr


def cli_json(*args, status=0):
    return json.loads(run_cli(*args, "--json", status=status))


@pytest.fixture(scope="session")
def demo_master(tmp_path_factory):
    path = tmp_path_factory.mktemp("master") / "demo.bin"
    run_cli("make-demo", path)
    return path


@pytest.fixture
def demo(demo_master, tmp_path):
    """A fresh copy of the demo image, alone in a folder of its own."""
    path = tmp_path / "demo.bin"
    shutil.copyfile(demo_master, path)
    return path


def pointer_offset(stored):
    return int.from_bytes(stored, "little") - 0xBFFE00


def stored_pointer(offset):
    return (offset + 0xBFFE00).to_bytes(3, "little")


def table_offset(image_bytes, level, slot):
    """The file offset that slot of the level's directory record points at."""
    at = LEVEL_DIRECTORY + level * 0x200 + slot * 3
    return pointer_offset(image_bytes[at:at + 3])


def share_tiles(path, level, room, with_room):
    """Makes the room's tile pointer that of with_room: the two rooms then share their tiles."""
    data = bytearray(Path(path).read_bytes())
    tables = table_offset(data, level, 11)
    source = tables + 256 + with_room * 3
    data[tables + 256 + room * 3:tables + 256 + room * 3 + 3] = data[source:source + 3]
    Path(path).write_bytes(bytes(data))


def damage_tables(path, level):
    """Points the level's room tables past the end of the image."""
    data = bytearray(Path(path).read_bytes())
    at = LEVEL_DIRECTORY + level * 0x200 + 11 * 3
    data[at:at + 3] = stored_pointer(len(data) + 0x1000)
    Path(path).write_bytes(bytes(data))


def room_json(path, level, room):
    return json.loads(run_cli("room", path, level, room))
