"""Tolvane cartridge images: levels, rooms and their cells, the level-wide queries of tolvane-cli (find, check,
diff), pictures as PNG bytes, and saving through the journal with a backup."""
from os import PathLike
from types import TracebackType
from typing import Any, Optional, Sequence, Tuple, Union

_Path = Union[str, "PathLike[str]"]
_Code = Union[int, str]
_LevelName = Union[int, str]
_Codes = Union[bytes, bytearray, Sequence[int]]

class Error(Exception):
    """Every failure of the module: the image cannot be read or written as asked."""

class ImageHeldError(Error):
    """An editor has the image open; close it first."""
    process: int
    """The editor's process id, 0 when not known."""

class JournalPendingError(Error):
    """A journal of a change that did not finish lies beside the image; opening it in the editor puts it back."""

class ImageError(Error):
    """The image is missing, not a regular file, not an image, or its tables are damaged."""

class ReadOnlyError(Error):
    """save() on an image opened without write=True."""

class WriteError(Error):
    """The image refused the write (no backup, no room for the journal, a refused stretch); it keeps its old bytes."""

class Room:
    """A room of a level: 16 x 16 cells, each a tile and two objects (0xFF: none)."""
    @property
    def number(self) -> int: """The room, 0 to 255 (row number >> 4, column number & 15)."""
    @property
    def level(self) -> int: """The room's level, 0 to 10."""
    @property
    def empty(self) -> bool:
        """Whether the room has no data, as Room Selection draws it: on the Caves by its object pointer, on every
        other level by its tile pointer."""
    @property
    def exits(self) -> int: """The exit byte: bit 3 top, bit 2 bottom, bit 1 left, bit 0 right."""
    @property
    def exit_top(self) -> bool: ...
    @property
    def exit_bottom(self) -> bool: ...
    @property
    def exit_left(self) -> bool: ...
    @property
    def exit_right(self) -> bool: ...
    tiles: bytes
    """The 256 tile codes, row by row (cell y * 16 + x); assign exactly 256 codes to change them all."""
    objects1: bytes
    """The 256 codes of object set 1, row by row; assignable as tiles is."""
    objects2: bytes
    """The 256 codes of object set 2, row by row; assignable as tiles is."""
    def set(self, x: int, y: int, *, tile: Optional[_Code] = None, object1: Optional[_Code] = None,
            object2: Optional[_Code] = None) -> None:
        """Sets the codes given of cell (x, y), x and y 0 to 15; rooms that share the data change with it."""
    @property
    def shares(self) -> Tuple["Room", ...]:
        """The other rooms whose tile or object data is this room's own: their cells change with it."""
    def picture(self, objects1: bool = True, objects2: bool = True) -> bytes:
        """The room as `tolvane-cli room-image` draws it (256 x 176), as PNG bytes."""

class Level:
    """One of the image's 11 levels: 256 rooms on a 16 x 16 grid."""
    @property
    def number(self) -> int: """The level, 0 to 10."""
    @property
    def name(self) -> str: """As the Level menu shows it: World Map, Caves, Level 1 .. Level 8, Final."""
    @property
    def rooms(self) -> Tuple[Room, ...]: """The 256 rooms, in order."""
    def room(self, number: int) -> Room: """Room 0 to 255; IndexError outside them."""
    @property
    def changed_rooms(self) -> list[int]: """The rooms whose cells were changed and not saved yet."""
    def picture(self, objects1: bool = True, objects2: bool = True) -> bytes:
        """The whole level as `tolvane-cli level-image` draws it (4096 x 2816), as PNG bytes."""

class Match:
    """A room whose cells hold the code looked for (find)."""
    level: int
    room: int
    cells: list[int]
    def to_dict(self) -> dict[str, Any]: """As `tolvane-cli find --json` prints it."""

class Finding:
    """Something in a level's room tables that does not fit together (check)."""
    @property
    def level(self) -> int: ...
    @property
    def kind(self) -> str:
        """exit-off-grid, exit-into-empty-room, one-way-exit, unreachable, start-room-empty or shared-data."""
    @property
    def room(self) -> Optional[int]: ...
    @property
    def side(self) -> Optional[str]: """top, bottom, left or right for the exit kinds."""
    @property
    def part(self) -> Optional[str]: """tiles or objects, for shared data."""
    @property
    def rooms(self) -> Optional[list[int]]: """The rooms that share their data, for shared data."""
    @property
    def text(self) -> str: """The finding in words, as `tolvane-cli check` prints it."""
    def to_dict(self) -> dict[str, Any]: """As `tolvane-cli check --json` prints it."""

class Image:
    """A cartridge image opened with tolvane.open()."""
    @property
    def path(self) -> str: ...
    @property
    def writable(self) -> bool: """Opened with write=True and not closed: save() writes."""
    @property
    def changed(self) -> bool: """Rooms were changed since it was opened or last saved."""
    @property
    def levels(self) -> Tuple[Level, ...]: """The 11 levels."""
    def level(self, level: _LevelName) -> Level:
        """Level 0 to 10 or a name tolvane-cli takes: world, caves, level1 .. level8, final."""
    def find(self, *, tiles: Optional[_Code] = None, objects1: Optional[_Code] = None,
             objects2: Optional[_Code] = None, level: Optional[_LevelName] = None) -> list[Match]:
        """The rooms whose cells hold a code (exactly one of tiles, objects1, objects2), as find --json."""
    def check(self, *, level: Optional[_LevelName] = None) -> list[Finding]:
        """Whether the rooms of each level fit together, as check --json."""
    def save(self) -> None:
        """Writes every change in one journaled write after the backup, as tolvane-cli's writers do."""
    def close(self) -> None: """Gives up the claim; what was not saved is not written."""
    def __enter__(self) -> "Image": ...
    def __exit__(self, kind: Optional[type], value: Optional[BaseException],
                 traceback: Optional[TracebackType]) -> bool: ...

class Editor:
    """tolvane.editor in a script run from the editor's Scripts menu (None elsewhere)."""
    @property
    def level(self) -> Level:
        """The current level as it is in memory, unsaved changes included: a copy the script may change; what it
        changes is applied as one undo step when the script returns."""
    @property
    def room(self) -> Room: """The current room of .level."""
    @property
    def selection(self) -> Optional[list[Tuple[Room, int, int]]]:
        """None, or the selected cells as (room, x, y): Map Data's selection, or the Level Canvas's across rooms."""
    def status(self, text: str) -> None: """Shows text in the editor's status bar."""

editor: Optional[Editor]
"""The editor a script runs in, when it runs from the Scripts menu; None otherwise."""

def open(path: _Path, write: bool = False) -> Image:
    """Opens the image; with write=True it is claimed as an editor claims it, and save() writes."""

def diff(a: Union[_Path, Image], b: Union[_Path, Image]) -> dict[str, Any]:
    """What differs between two images, as `tolvane-cli diff --json` prints it."""
