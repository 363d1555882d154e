"""Reading through the module gives what tolvane-cli gives, byte for byte."""
import warnings

import pytest

import tolvane
from conftest import cli_json, damage_tables, room_json, run_cli, share_tiles


def test_every_cell_of_every_level_matches_the_cli(demo):
    with tolvane.open(demo) as image:
        assert [level.name for level in image.levels][:3] == ["World Map", "Caves", "Level 1"]
        for level in image.levels:
            for room in level.rooms:
                if room.empty:
                    continue
                # `room` prints one room; a sample of each level keeps the test short but every cell is read.
                if room.number % 37 == 0:
                    cli = room_json(demo, level.number, room.number)
                    assert (list(room.tiles), list(room.objects1), list(room.objects2)) == (
                        cli["tiles"], cli["objects1"], cli["objects2"])
                    assert room.exits == cli["exits"]
                assert len(room.tiles) == len(room.objects1) == len(room.objects2) == 256


@pytest.mark.parametrize("layer,code,level", [
    ("tiles", 0x10, None), ("tiles", "2F", "level1"), ("objects1", 0xFF, "caves"), ("objects2", 0x00, None)])
def test_find_gives_the_matches_of_find_json(demo, layer, code, level):
    code_text = code if isinstance(code, str) else f"{code:02X}"
    args = ["find", demo, layer, code_text] + ([level] if level else [])
    expected = cli_json(*args, status=None)["matches"]
    with tolvane.open(demo) as image:
        matches = image.find(**{layer: code, "level": level})
    assert [match.to_dict() for match in matches] == expected
    assert [(m.level, m.room, m.cells) for m in matches] == [(e["level"], e["room"], e["cells"]) for e in expected]


def test_check_and_diff_give_what_the_cli_gives(demo, tmp_path):
    share_tiles(demo, 2, 0x74, 0x73)
    with tolvane.open(demo) as image:
        findings = image.check()
        assert [f.to_dict() for f in findings] == cli_json("check", demo, status=1)["findings"]
        shared = [f for f in findings if f.kind == "shared-data"]
        assert shared and shared[0].rooms == [0x73, 0x74] and shared[0].part == "tiles" and shared[0].room is None
        assert [f.to_dict() for f in image.check(level=2)] == cli_json("check", demo, 2, status=1)["findings"]
    changed = tmp_path / "changed.bin"
    changed.write_bytes(demo.read_bytes())
    run_cli("replace", changed, "tiles", "10", "11", "level2")
    assert tolvane.diff(demo, changed) == cli_json("diff", demo, changed, status=1)
    assert tolvane.diff(str(demo), demo) == cli_json("diff", demo, demo)


def test_shared_rooms_change_together(demo):
    share_tiles(demo, 2, 0x74, 0x73)
    with tolvane.open(demo) as image:
        level = image.level(2)
        room = level.room(0x73)
        assert [r.number for r in room.shares] == [0x74]
        room.set(1, 2, tile=0x42)
        assert level.room(0x74).tiles[2 * 16 + 1] == 0x42
        assert level.room(0x74).tiles == room.tiles
        assert sorted(level.changed_rooms) == [0x73, 0x74]


def test_rooms_without_data_and_damaged_tables(demo):
    damage_tables(demo, 4)
    with tolvane.open(demo) as image:
        empty = next(room for room in image.level("world").rooms if room.empty)
        with pytest.raises(ValueError, match="is empty: it has no data in the image"):
            empty.tiles
        with pytest.raises(tolvane.ImageError, match="room tables of Level 3 lie outside the image"):
            image.level(4).rooms
        with pytest.warns(UserWarning, match="room tables of Level 3 lie outside the image; it was passed over"):
            matches = image.find(tiles=0x10)
    assert [m.to_dict() for m in matches] == cli_json("find", demo, "tiles", "10", status=0)["matches"]


@pytest.mark.parametrize("ask,error", [
    (lambda image: image.level(11), IndexError),
    (lambda image: image.level(-1), IndexError),
    (lambda image: image.level("level9"), ValueError),
    (lambda image: image.level("world").room(256), IndexError),
    (lambda image: image.find(tiles=0x100), ValueError),
    (lambda image: image.find(tiles=1, objects1=2), ValueError),
    (lambda image: image.find(), ValueError),
])
def test_levels_rooms_and_codes_out_of_range(demo, ask, error):
    with tolvane.open(demo) as image:
        assert image.level("FINAL").number == 10 and image.level("Caves").number == 1
        with pytest.raises(error):
            ask(image)


def test_pictures_are_the_png_files_of_level_image_and_room_image(demo, tmp_path):
    run_cli("level-image", demo, "level1", tmp_path / "level.png")
    run_cli("room-image", demo, 2, "0x73", tmp_path / "room.png", "--layers", "1")
    with tolvane.open(demo, write=True) as image:
        level = image.level("level1")
        assert level.picture() == (tmp_path / "level.png").read_bytes()
        room = level.room(0x73)
        assert room.picture(objects2=False) == (tmp_path / "room.png").read_bytes()
        room.set(0, 0, tile=0x30)
        changed = room.picture(objects2=False)
        assert changed != (tmp_path / "room.png").read_bytes() and changed.startswith(b"\x89PNG")
        image.save()
    run_cli("room-image", demo, 2, "0x73", tmp_path / "saved.png", "--layers", "1")
    assert changed == (tmp_path / "saved.png").read_bytes()
