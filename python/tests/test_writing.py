"""Writing through the module: what tolvane-cli's replace writes, with the backup, the claim and the journal."""
import os
import shutil

import pytest

import tolvane
from conftest import cli_refusal, room_json, run_cli


def replace_in_python(path, layer, old, new, level):
    with tolvane.open(path, write=True) as image:
        for room in image.level(level).rooms:
            if room.empty:
                continue
            codes = getattr(room, layer)
            if old in codes:
                setattr(room, layer, bytes(new if code == old else code for code in codes))
        image.save()


@pytest.mark.parametrize("layer,old,new,level", [("tiles", 0x10, 0x11, "level1"), ("objects1", 0xFF, 0x05, "caves"),
                                                 ("objects2", 0xFF, 0x02, "world")])
def test_writing_matches_replace(demo, tmp_path, layer, old, new, level):
    original = demo.read_bytes()
    by_cli = tmp_path / "cli" / "demo.bin"
    by_cli.parent.mkdir()
    shutil.copyfile(demo, by_cli)
    run_cli("replace", by_cli, layer, f"{old:02X}", f"{new:02X}", level)
    replace_in_python(demo, layer, old, new, level)
    assert demo.read_bytes() == by_cli.read_bytes() != original
    assert (tmp_path / "demo.bin.bak").read_bytes() == original
    assert not (tmp_path / "demo.bin.journal").exists()


def test_set_and_whole_layers_reach_the_image_only_through_save(demo):
    with tolvane.open(demo, write=True) as image:
        room = image.level(2).room(0x73)
        room.set(3, 4, tile=0x21, object1=0x05, object2="0x02")
        room.objects2 = [0xFF] * 256
        assert image.changed
        assert room_json(demo, 2, 0x73)["tiles"][4 * 16 + 3] != 0x21
        image.save()
        assert not image.changed
    cli = room_json(demo, 2, 0x73)
    assert (cli["tiles"][4 * 16 + 3], cli["objects1"][4 * 16 + 3], cli["objects2"]) == (0x21, 0x05, [0xFF] * 256)


@pytest.mark.parametrize("change,error", [
    (lambda room: setattr(room, "tiles", bytes(255)), ValueError),
    (lambda room: setattr(room, "tiles", [0] * 255 + [0x100]), ValueError),
    (lambda room: setattr(room, "objects1", "x" * 256), TypeError),
    (lambda room: room.set(16, 0, tile=1), ValueError),
    (lambda room: room.set(0, 0, tile=-1), ValueError),
    (lambda room: room.set(0, 0, object2="G0"), ValueError),
])
def test_bad_changes_are_refused_at_once(demo, change, error):
    with tolvane.open(demo, write=True) as image:
        room = image.level(2).room(0x73)
        before = room.tiles, room.objects1, room.objects2
        with pytest.raises(error):
            change(room)
        assert (room.tiles, room.objects1, room.objects2) == before and not image.changed
        empty = next(r for r in image.level(2).rooms if r.empty)
        with pytest.raises(ValueError, match="has no data"):
            empty.set(0, 0, tile=1)


def test_the_claim_keeps_out_other_writers(demo):
    with tolvane.open(demo, write=True) as image:
        with pytest.raises(tolvane.ImageHeldError, match=f"an editor \\(process {os.getpid()}\\) has it open") as held:
            tolvane.open(demo, write=True)
        assert held.value.process == os.getpid() and isinstance(held.value, tolvane.Error)
        assert f"an editor (process {os.getpid()}) has it open" in cli_refusal("replace", demo, "tiles", "10", "11")
        with tolvane.open(demo) as reader:  # readers are welcome
            assert reader.level(2).room(0x73).tiles == image.level(2).room(0x73).tiles
    tolvane.open(demo, write=True).close()  # given up when the with block ends


def test_a_waiting_journal_refuses_writing(demo):
    with tolvane.open(demo, write=True) as image:
        image.level(2).room(0x73).set(0, 0, tile=0x33)
        journal = demo.parent / "demo.bin.journal"
        journal.write_bytes(b"a change that did not finish")
        with pytest.raises(tolvane.JournalPendingError, match="did not finish"):
            image.save()
    original = demo.read_bytes()
    with pytest.raises(tolvane.JournalPendingError):
        tolvane.open(demo, write=True)
    with pytest.warns(UserWarning, match="holds a change of this image that did not finish"):
        tolvane.open(demo).close()
    assert demo.read_bytes() == original and not (demo.parent / "demo.bin.bak").exists()


def test_read_only_images_and_unreadable_files(demo, tmp_path):
    original = demo.read_bytes()
    with tolvane.open(demo) as image:
        image.level(2).room(0x73).set(0, 0, tile=0x33)
        with pytest.raises(tolvane.ReadOnlyError, match="opened without write=True"):
            image.save()
    assert demo.read_bytes() == original
    short = tmp_path / "short.bin"
    short.write_bytes(bytes(1000))
    for path, words in [(tmp_path / "missing.bin", "cannot open image"), (tmp_path, "is not a regular file"),
                        (short, "too short to hold the level directory")]:
        with pytest.raises(tolvane.ImageError, match=words):
            tolvane.open(path)
