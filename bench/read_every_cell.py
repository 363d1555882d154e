"""Reads every cell of every level of an image through the tolvane module: the Python side of the comparison
with `tolvane-cli find IMAGE tiles CODE` over all levels (docs/performance.md).
    PYTHONPATH=build/python python3 bench/read_every_cell.py IMAGE"""
import sys

import tolvane

with tolvane.open(sys.argv[1]) as image:
    cells = 0
    for level in image.levels:
        for room in level.rooms:
            if not room.empty:
                cells += len(room.tiles) + len(room.objects1) + len(room.objects2)
print(cells)
