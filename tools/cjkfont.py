#!/usr/bin/env python3
"""Cuts the Chinese font the game draws with down to the characters its texts use.

Reads the CN column of assets/refdata/language.txt and writes assets/fonts/cjk.ttf, a subset
of WenQuanYi Micro Hei (Debian package fonts-wqy-microhei; needs python3-fonttools). Run it
again after adding Chinese texts, and commit the result: the build does not need either
package.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
SOURCE = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc'
TABLE = os.path.join(ROOT, 'assets', 'refdata', 'language.txt')
OUT = os.path.join(ROOT, 'assets', 'fonts', 'cjk.ttf')


def table_characters():
    chars = set()
    with open(TABLE, encoding='utf-8') as f:
        lines = f.read().splitlines()
    header = lines[1].split('\t')
    cn = header.index('CN')
    for line in lines[2:]:
        cells = line.split('\t')
        if len(cells) > cn:
            chars.update(c for c in cells[cn] if ord(c) > 0x2FFF)
    return chars


def main():
    chars = table_characters()
    font = TTCollection(SOURCE).fonts[0]
    options = subset.Options()
    options.name_IDs = ['*']
    options.notdef_outline = True
    options.layout_features = []
    options.hinting = False
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    font.save(OUT)
    print('%d characters, %d bytes -> %s' % (len(chars), os.path.getsize(OUT), OUT))


if __name__ == '__main__':
    sys.exit(main())
