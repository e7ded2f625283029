#!/usr/bin/env python3
"""Builds Vsk savegame files with known values, laid out as the editor reads them.

A savegame is a header (the cheat flag at offset 68 for PC files and 71 for
Mac files) followed by save points. Each save point starts with the marker
text "Save Point N"; P is the marker's 1-based position, L the number of
levels that begin at or before it (a save point numbered 1 begins a level),
and every field lies at a fixed distance from P - L:

  field     Mac             PC              width
  type      P+60-L          P+60-L          1 (1 = PC)
  ammoc7    P+66-L          P+63-L          2, high byte first
  ammoc     P+90-L          P+88-L          Mac 2, PC 1
  ammoc2    P+94-L          P+92-L          Mac 2, PC 1
  ammoc3    P+98-L          P+95-L          2
  invis     P+102-L         P+99-L          2
  ammoc4    P+106-L         P+104-L         Mac 2, PC 1
  weapon    B               B               8 (code, then 0 bytes)
  ammoc5    B+130           B+127           2

with B = P+248-L for save point 1 and P+380-L for the others.

Usable as a module (tests build a model, change it and build the expected
file) or from the command line:

  savegame.py sample OUT            the bundled sample (app/samples/persist.dat)
  savegame.py json MODEL.json OUT   a model written as JSON (see Savegame.from_dict)
  savegame.py bench COUNT OUT       COUNT markers in short records (benchmark)
"""
import json
import sys

COUNTERS = ("ammoc7", "ammoc", "ammoc2", "ammoc3", "ammoc4", "ammoc5")
WEAPON_CODES = ("w1_tap", "w2_sap", "w3_phr", "w4_psm", "w5_sbg", "w6_vdg", "w7_scc", "w8_mbo",
                "w9_scr", "w11_ba1")
HEADER_SIZE = 128
RECORD_SIZE = 520          # the furthest field of a save point ends 512 bytes after its marker

# (offset from P - L for Mac, for PC, width for Mac, width for PC)
FIELDS = {
    "type": (60, 60, 1, 1),
    "ammoc7": (66, 63, 2, 2),
    "ammoc": (90, 88, 2, 1),
    "ammoc2": (94, 92, 2, 1),
    "ammoc3": (98, 95, 2, 2),
    "invis": (102, 99, 2, 2),
    "ammoc4": (106, 104, 2, 1),
}


def filler(i):
    """Deterministic bytes between fields: never ASCII, so never part of a marker."""
    return 0x80 | ((i * 37 + 11) & 0x7F)


def weapon_bytes(code):
    """The 8 bytes of the weapon field: the code and 0 bytes, or eight 0 bytes for none."""
    if code is None or code.lower() == "none":
        return bytes(8)
    raw = code.encode("latin-1")[:8]
    return raw + bytes(8 - len(raw))


class SavePoint:
    def __init__(self, pc=False, weapon="w5_sbg", invis=0, number=None, **counters):
        self.pc = pc
        self.weapon = weapon          # a code, None for "Nothing", or 8 raw bytes
        self.invis = invis            # raw 16-bit value
        self.number = number          # the number after "Save Point" (default: its place in the level)
        self.counters = {name: 0 for name in COUNTERS}
        self.counters.update(counters)
        self.marker = None            # 0-based offset of the marker, set by build()
        self.level = None

    def fields(self, number):
        """(offset, bytes) of every field of this save point, offsets 0-based."""
        P, L = self.marker + 1, self.level + 1
        col = 1 if self.pc else 0
        out = [(P + FIELDS["type"][col] - L, bytes([1 if self.pc else 2]))]
        for name in ("ammoc7", "ammoc", "ammoc2", "ammoc3", "ammoc4"):
            width = FIELDS[name][2 + col]
            v = self.counters[name]
            out.append((P + FIELDS[name][col] - L, v.to_bytes(width, "big")))
        out.append((P + FIELDS["invis"][col] - L, self.invis.to_bytes(2, "big")))
        B = P + (248 if number == 1 else 380) - L
        raw = self.weapon if isinstance(self.weapon, bytes) else weapon_bytes(self.weapon)
        out.append((B, raw))
        out.append((B + (127 if self.pc else 130), self.counters["ammoc5"].to_bytes(2, "big")))
        return out


class Savegame:
    def __init__(self, levels, cheat_pc=0, cheat_mac=0, gaps=None, tail=64, record_size=RECORD_SIZE):
        self.levels = levels          # list of lists of SavePoint
        self.cheat_pc = cheat_pc      # byte at offset 68
        self.cheat_mac = cheat_mac    # byte at offset 71
        self.gaps = gaps or {}        # extra filler bytes before the k-th save point (0-based, file order)
        self.tail = tail
        self.record_size = record_size

    def points(self):
        for k, level in enumerate(self.levels):
            for i, sp in enumerate(level):
                yield k, i, sp

    def build(self, truncate=None):
        """The file's bytes; truncate cuts it to that many bytes."""
        pos = HEADER_SIZE
        placed = []
        for n, (k, i, sp) in enumerate(self.points()):
            pos += self.gaps.get(n, 0)
            sp.marker, sp.level = pos, k
            number = sp.number if sp.number is not None else i + 1
            placed.append((sp, number))
            pos += self.record_size
        size = pos + self.tail
        buf = bytearray(filler(i) for i in range(size))
        buf[0:8] = b"VSKSAVE\0"
        buf[68] = self.cheat_pc
        buf[71] = self.cheat_mac
        for sp, number in placed:
            marker = b"Save Point %d" % number
            buf[sp.marker:sp.marker + len(marker) + 1] = marker + b"\0"
            for off, raw in sp.fields(number):
                buf[off:off + len(raw)] = raw
        return bytes(buf if truncate is None else buf[:truncate])

    @staticmethod
    def from_dict(d):
        """{"cheat_pc": 0, "cheat_mac": 2, "levels": [[{"pc": false, "weapon": "w3_phr",
        "ammoc": 5, ...}, ...], ...], "gaps": {"3": 1000000}}"""
        levels = [[SavePoint(**sp) for sp in level] for level in d["levels"]]
        gaps = {int(k): v for k, v in d.get("gaps", {}).items()}
        return Savegame(levels, d.get("cheat_pc", 0), d.get("cheat_mac", 0), gaps)


def sample():
    """The bundled sample: three levels, Mac and PC save points, every field set."""
    def mac(i, weapon):
        return SavePoint(False, weapon, 0xFFFF if i % 2 else 0, ammoc7=200 + i, ammoc=1000 + 7 * i,
                         ammoc2=300 + i, ammoc3=40 + i, ammoc4=5 + i, ammoc5=2500 + 11 * i)

    def pc(i, weapon):
        return SavePoint(True, weapon, 0xFFFF if i % 3 == 0 else 0, ammoc7=150 + i, ammoc=20 + i,
                         ammoc2=30 + i, ammoc3=400 + i, ammoc4=60 + i, ammoc5=1200 + i)

    level1 = [mac(i, WEAPON_CODES[i]) for i in range(4)]
    level2 = [pc(i, WEAPON_CODES[i % 10] if i != 4 else None) for i in range(11)]
    level3 = [mac(i + 10, WEAPON_CODES[9 - i]) for i in range(3)]
    return Savegame([level1, level2, level3], cheat_pc=2, cheat_mac=0)


def bench(count):
    """count markers 320 bytes apart (about 20 MB for 65,535): only the first is complete."""
    levels = [[SavePoint() for _ in range(count)]]
    return Savegame(levels, record_size=320, tail=600)


def main(argv):
    if len(argv) == 3 and argv[1] == "sample":
        data = sample().build()
    elif len(argv) == 4 and argv[1] == "json":
        with open(argv[2]) as f:
            data = Savegame.from_dict(json.load(f)).build()
    elif len(argv) == 4 and argv[1] == "bench":
        data = bench(int(argv[2])).build()
    else:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[-1], "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
