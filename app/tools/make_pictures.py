#!/usr/bin/env python3
"""Draws the editor's 16 pictures with ImageMagick into app/pictures/.

  1-10  the ten weapons (228 x 80), in the weapon table's order
  11    "Nothing" (228 x 80)
  12    the main window's backdrop (640 x 400): field labels and credits panel
  13    the "max everything" button (106 x 50)
  14    the "Cheats" label (100 x 24)
  15    the "Invisible" label (100 x 24)
  16    the web page link (104 x 60)
and the editor's menu icon (64 x 64) into app/desktop/ beside the pictures.

usage: make_pictures.py [OUTDIR]   (default: the pictures folder beside this script)
The label positions on the backdrop follow the control layout of Window1.qx.
"""
import os
import subprocess
import sys

FONT = "DejaVu-Sans"
BOLD = "DejaVu-Sans-Bold"
INK = "#e8eef5"
PANEL = "#1d2b3a"

WEAPONS = [
    ("01-tap-pistol.png", "TAP PISTOL", "pistol", "#7fb3ff"),
    ("02-sap-rifle.png", "SAP RIFLE", "rifle", "#9de07a"),
    ("03-phaser.png", "PHASER", "phaser", "#ff9d5c"),
    ("04-plasma-mortar.png", "PLASMA MORTAR", "mortar", "#d78cff"),
    ("05-shotgun.png", "SHOTGUN", "shotgun", "#ffd85c"),
    ("06-void-gun.png", "VOID GUN", "void", "#5ce0d8"),
    ("07-scatter-cannon.png", "SCATTER CANNON", "cannon", "#ff7a7a"),
    ("08-mag-bolter.png", "MAG BOLTER", "bolter", "#b8c4d0"),
    ("09-screamer.png", "SCREAMER", "screamer", "#f0a0c8"),
    ("10-battle-axe.png", "BATTLE AXE", "axe", "#e0c090"),
]

# Body shapes of the weapons, drawn in a 228 x 80 frame (MVG primitives).
SHAPES = {
    "pistol": ["rectangle 60,22 150,36", "polygon 66,36 84,36 78,64 60,64", "rectangle 150,26 166,32"],
    "rifle": ["rectangle 20,26 190,34", "polygon 20,26 52,26 44,52 14,52", "rectangle 96,34 108,54",
              "rectangle 120,18 150,26", "rectangle 190,28 214,32"],
    "phaser": ["roundrectangle 50,20 160,42 10,10", "polygon 70,42 92,42 86,66 66,66",
               "circle 170,31 178,31", "line 178,31 212,31"],
    "mortar": ["rectangle 30,36 170,52", "circle 60,58 70,58", "circle 140,58 150,58",
               "polygon 110,36 200,12 206,22 120,44"],
    "shotgun": ["rectangle 30,24 200,30", "rectangle 30,32 170,36", "polygon 30,24 60,24 48,54 18,54",
                "rectangle 120,36 150,42"],
    "void": ["ellipse 110,32 60,16 0,360", "rectangle 40,28 60,36", "polygon 96,44 116,44 110,68 90,68",
             "circle 190,32 196,32"],
    "cannon": ["rectangle 30,20 170,46", "polygon 170,16 210,8 210,58 170,50", "rectangle 60,46 80,66",
               "rectangle 110,46 130,66"],
    "bolter": ["rectangle 34,22 176,40", "rectangle 176,27 214,35", "polygon 60,40 86,40 80,68 56,68",
               "rectangle 100,14 140,22", "rectangle 120,40 136,56"],
    "screamer": ["polygon 40,24 150,18 150,46 40,40", "polygon 150,18 206,6 206,58 150,46",
                 "polygon 70,40 92,40 86,66 64,66"],
    "axe": ["rectangle 30,30 180,36", "polygon 150,8 200,12 206,33 200,54 150,58 164,33"],
}


def magick(args, out):
    subprocess.run(["convert"] + args + ["-strip", "PNG24:" + out], check=True)


def label(x, y, text, size=12, font=FONT, colour=INK):
    return ["-font", font, "-pointsize", str(size), "-fill", colour, "-annotate", "+%d+%d" % (x, y), text]


def weapon(out, name, shape, colour):
    draw = ["-fill", colour, "-stroke", "#0b1118", "-strokewidth", "2"]
    for prim in SHAPES[shape]:
        draw += ["-draw", prim]
    magick(["-size", "228x80", "gradient:#3a4a5c-#16202a"] + draw + ["-stroke", "none"] +
           label(8, 74, name, 12, BOLD), out)


def nothing(out):
    magick(["-size", "228x80", "gradient:#3a4a5c-#16202a",
            "-fill", "none", "-stroke", "#c0c8d0", "-strokewidth", "4",
            "-draw", "circle 114,34 114,10", "-draw", "line 98,18 130,50", "-stroke", "none"] +
           label(8, 74, "NOTHING", 12, BOLD), out)


def backdrop(out):
    args = ["-size", "640x400", "gradient:#2c3e50-#0f1720",
            "-fill", PANEL, "-draw", "rectangle 518,0 639,399",
            "-fill", "#3b5570", "-draw", "rectangle 518,0 519,399"]
    for x, y, text in [(12, 86, "Levels"), (142, 86, "Save points"), (276, 86, "Weapon"),
                       (12, 297, "Ammo 1"), (180, 297, "Ammo 2"), (348, 297, "Ammo 3"),
                       (12, 331, "Ammo 4"), (180, 331, "Ammo 5"), (348, 331, "Ammo 6"),
                       (36, 381, "Credits")]:
        args += label(x, y, text)
    args += label(528, 30, "Credits", 14, BOLD)
    args += label(528, 232, "Vsk Saved Game", 10) + label(528, 246, "Editor", 10)
    magick(args, out)


def button(out, size, text, colour, x, y, pointsize):
    w, h = size
    magick(["-size", "%dx%d" % (w, h), "gradient:%s-#16202a" % colour,
            "-fill", "none", "-stroke", "#e8eef5", "-draw", "rectangle 0,0 %d,%d" % (w - 1, h - 1),
            "-stroke", "none"] + label(x, y, text, pointsize, BOLD), out)


def icon(out):
    """A saved-game disk with the game's name, for the desktop menu."""
    magick(["-size", "64x64", "xc:none",
            "-fill", PANEL, "-stroke", "#7fb3ff", "-strokewidth", "2",
            "-draw", "roundrectangle 4,4 59,59 8,8",
            "-fill", "#b8c4d0", "-stroke", "none", "-draw", "rectangle 18,6 46,22",
            "-fill", PANEL, "-draw", "rectangle 38,9 43,19",
            "-fill", INK, "-draw", "rectangle 12,32 51,54"] +
           label(15, 50, "VSK", 16, BOLD, "#7a2a2a"), out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "pictures")
    os.makedirs(outdir, exist_ok=True)
    at = lambda name: os.path.join(outdir, name)
    for name, title, shape, colour in WEAPONS:
        weapon(at(name), title, shape, colour)
    nothing(at("11-nothing.png"))
    backdrop(at("12-backdrop.png"))
    button(at("13-max-all.png"), (106, 50), "MAX ALL", "#7a2a2a", 16, 31, 15)
    magick(["-size", "100x24", "xc:#1a2633"] + label(4, 17, "Cheats", 13, BOLD, "#ffd85c"), at("14-cheats.png"))
    magick(["-size", "100x24", "xc:#1a2633"] + label(4, 17, "Invisible", 13, BOLD, "#9de07a"), at("15-invisible.png"))
    button(at("16-web-page.png"), (104, 60), "Web page", "#2a4a7a", 14, 36, 13)
    desktop = os.path.join(outdir, "..", "desktop")
    os.makedirs(desktop, exist_ok=True)
    icon(os.path.join(desktop, "vsk-editor.png"))


if __name__ == "__main__":
    main()
