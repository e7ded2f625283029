#!/usr/bin/env python3
"""Reads the raster pages of a PDF that the runtime's print jobs write.

usage: pdf_pages.py FILE                 prints "pages N", then per page
                                         "WxH pixels on WPTxHPT points"
       pdf_pages.py FILE PAGE X Y        prints the pixel's colour as RRGGBB
       pdf_pages.py FILE PAGE X Y W H    prints how many pixels of the area
                                         are not white
"""
import re
import sys
import zlib


def pages(data):
    images = re.finditer(rb"<< /Type /XObject /Subtype /Image /Width (\d+) /Height (\d+) .*?/Length (\d+) >>\nstream\n",
                         data)
    boxes = re.findall(rb"/MediaBox \[0 0 (\d+) (\d+)\]", data)
    out = []
    for m, box in zip(images, boxes):
        w, h, n = int(m.group(1)), int(m.group(2)), int(m.group(3))
        pixels = zlib.decompress(data[m.end():m.end() + n])
        if len(pixels) != w * h * 3:
            sys.exit("page %d: %d bytes of pixels, not %d" % (len(out) + 1, len(pixels), w * h * 3))
        out.append((w, h, int(box[0]), int(box[1]), pixels))
    return out


def main():
    data = open(sys.argv[1], "rb").read()
    if not data.startswith(b"%PDF-") or not data.rstrip().endswith(b"%%EOF"):
        sys.exit("not a complete PDF file")
    doc = pages(data)
    count = re.search(rb"/Type /Pages /Kids \[[^\]]*\] /Count (\d+)", data)
    if not count or int(count.group(1)) != len(doc):
        sys.exit("the page tree does not count the pages")
    if len(sys.argv) == 2:
        print("pages %d" % len(doc))
        for w, h, wpt, hpt, _ in doc:
            print("%dx%d pixels on %dx%d points" % (w, h, wpt, hpt))
        return
    w, h, _, _, pixels = doc[int(sys.argv[2]) - 1]
    x, y = int(sys.argv[3]), int(sys.argv[4])
    if len(sys.argv) == 5:
        print(pixels[(y * w + x) * 3:(y * w + x) * 3 + 3].hex().upper())
        return
    aw, ah = int(sys.argv[5]), int(sys.argv[6])
    print(sum(1 for j in range(y, y + ah) for i in range(x, x + aw)
              if pixels[(j * w + i) * 3:(j * w + i) * 3 + 3] != b"\xff\xff\xff"))


main()
