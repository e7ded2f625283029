#!/usr/bin/env python3
"""Savegames for the editor's GUI tests, each with the file expected after the
test's edits and save (only the fields the save writes differ).

  vsk_cases.py SOURCE_DIR CASE OUTDIR   writes OUTDIR/CASE.dat and OUTDIR/CASE.expected
                                         (and CASE.expected2 for a second save)
"""
import copy
import os
import sys


def case_models(savegame):
    S, G = savegame.SavePoint, savegame.Savegame

    def mac(weapon="w3_phr", invis=0, **kw):
        base = dict(ammoc7=200, ammoc=1000, ammoc2=2000, ammoc3=300, ammoc4=40, ammoc5=5000)
        base.update(kw)
        return S(False, weapon, invis, **base)

    def pc(weapon="w6_vdg", invis=0, **kw):
        base = dict(ammoc7=200, ammoc=20, ammoc2=30, ammoc3=400, ammoc4=60, ammoc5=1500)
        base.update(kw)
        return S(True, weapon, invis, **base)

    cases = {}

    # Open, choose level 2 save point 2 and save without a change: on a Mac
    # and a PC file (PC ammoc7 of 200 is the value a one-byte write broke),
    # with an odd invisibility word (1) and an unknown weapon code kept as read;
    # 255 is 00 FF in a Mac word and FF in a PC byte, 258 is 01 02.
    def unchanged(kind):
        pts = [[kind(), kind()], [kind(), kind(invis=1, weapon=b"zz9_abc\x05", ammoc=255, ammoc4=255,
                                               ammoc3=258)]]
        g = G(pts, cheat_pc=2, cheat_mac=2)
        return g, g
    cases["unchanged_mac"] = unchanged(mac)
    cases["unchanged_pc"] = unchanged(pc)

    # PC file, level 2 save point 1: ammoc typed as 300 is written as one byte 255;
    # ammoc3 typed as 65536 as 65535; "Nothing" chosen writes eight 0 bytes.
    g = G([[pc(), pc()], [pc(), pc()]])
    want = copy.deepcopy(g)
    want.levels[1][0].counters.update(ammoc=255, ammoc3=65535)
    want.levels[1][0].weapon = None
    cases["pc_edits"] = (g, want)

    # Mac file, cheat byte 2: cheats on writes 6 (w11_ba1 chosen fits in the
    # 8 bytes); cheats off again writes 2.
    g = G([[mac(), mac()]], cheat_mac=2)
    want = copy.deepcopy(g)
    want.cheat_mac = 6
    want.levels[0][0].weapon = "w11_ba1"
    off_again = copy.deepcopy(want)
    off_again.cheat_mac = 2
    cases["cheats_on"] = (g, want, off_again)

    # A file over 10 MB whose second level begins past position 10,000,000:
    # a change to its save point 2 lands exactly on its field.
    g = G([[mac(), mac()], [mac(), mac(ammoc5=7)]], gaps={2: 10_500_000})
    want = copy.deepcopy(g)
    want.levels[1][1].counters["ammoc5"] = 8
    cases["large"] = (g, want)

    # A file cut inside the fields of its last save point: the save is refused.
    g = G([[mac(), mac()]])
    cases["truncated"] = (g, g)

    # No "Save Point" text at all.
    g = G([], cheat_mac=3)
    cases["no_markers"] = (g, g)
    return cases


TRUNCATE = {"truncated": lambda size: size - 200}


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    sys.path.insert(0, os.path.join(argv[1], "app", "tools"))
    import savegame
    name, out = argv[2], argv[3]
    original, want, *later = case_models(savegame)[name]
    data = original.build()
    cut = TRUNCATE.get(name, lambda size: None)(len(data))
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, name + ".dat"), "wb") as f:
        f.write(data if cut is None else data[:cut])
    expected = want.build()
    with open(os.path.join(out, name + ".expected"), "wb") as f:
        f.write(expected if cut is None else expected[:cut])
    for n, model in enumerate(later, 2):
        with open(os.path.join(out, "%s.expected%d" % (name, n)), "wb") as f:
            f.write(model.build())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
