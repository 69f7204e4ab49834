#!/usr/bin/env python3
"""Generates src/graphics/FontData.cpp, the built-in font's glyph table, from the pixel art below.

Each glyph is drawn as rows of characters: '#' full coverage (3), '+' two thirds (2), '.' one third (1),
' ' empty. Glyphs are 12 rows high; text drawn at y puts row 0 at y - 2, capitals occupy rows 2 to 8 and
descenders reach row 10. Text glyphs get a light anti-aliasing pass: an empty pixel that sits in the inner
corner of a diagonal step (full neighbours to one side and above or below, the pixel between them empty)
gets coverage 1. Run from the repository root: python3 tools/make_font.py
"""

import sys

ROWS = 12
DATA_SIZE = 5501
PRIVATE_TOTAL_WIDTH = 1064
LEVELS = {' ': 0, '.': 1, '+': 2, '#': 3}


class Glyph:
    def __init__(self, width, top, art, antialias):
        self.width = width
        self.cells = [[0] * width for _ in range(ROWS)]
        for r, line in enumerate(art):
            for c, ch in enumerate(line):
                if ch not in LEVELS:
                    raise ValueError('bad art character %r' % ch)
                if LEVELS[ch] and (c >= width or top + r >= ROWS):
                    raise ValueError('art outside the %d-wide cell' % width)
                if LEVELS[ch]:
                    self.cells[top + r][c] = LEVELS[ch]
        if antialias:
            self.antialias()

    def full(self, r, c):
        return 0 <= r < ROWS and 0 <= c < self.width and self.cells[r][c] == 3

    def antialias(self):
        added = []
        for r in range(ROWS):
            for c in range(self.width - 1):
                if self.cells[r][c]:
                    continue
                for dc in (-1, 1):
                    for dr in (-1, 1):
                        if self.full(r, c + dc) and self.full(r + dr, c) and not self.full(r + dr, c + dc):
                            added.append((r, c))
        for r, c in added:
            self.cells[r][c] = 1

    def encode(self):
        values = [v for row in self.cells for v in row]
        data = [self.width]
        for i in range(0, len(values), 4):
            byte = 0
            for k, v in enumerate(values[i:i + 4]):
                byte |= v << (2 * k)
            data.append(byte)
        return data


def art(text):
    lines = text.split('\n')
    if lines and lines[0] == '':
        lines = lines[1:]
    if lines and lines[-1].strip() == '':
        lines = lines[:-1]
    return lines


def interior(lines, from_row=0):
    """The empty pixels that the outline encloses (not reachable from outside through empty pixels)."""
    height = len(lines) + 2
    width = max(len(l) for l in lines) + 2
    grid = [[False] * width for _ in range(height)]
    for r, line in enumerate(lines):
        for c, ch in enumerate(line):
            grid[r + 1][c + 1] = ch != ' '
    outside = [[False] * width for _ in range(height)]
    stack = [(0, 0)]
    while stack:
        r, c = stack.pop()
        if not (0 <= r < height and 0 <= c < width) or outside[r][c] or grid[r][c]:
            continue
        outside[r][c] = True
        stack.extend([(r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)])
    result = []
    for r in range(1, height - 1):
        row = ''
        for c in range(1, width - 1):
            inside = not grid[r][c] and not outside[r][c] and r - 1 >= from_row
            row += '#' if inside else ' '
        result.append(row.rstrip())
    return result


glyphs = {}


def text_glyph(code, width, top, picture, antialias=True):
    glyphs[code] = Glyph(width, top, art(picture) if isinstance(picture, str) else picture, antialias)


def icon(code, width, top, picture, antialias=False):
    text_glyph(code, width, top, picture, antialias)


# --- Control characters, space and DEL -------------------------------------------------------------------------
for code in range(0x20):
    text_glyph(code, 5, 0, [])
text_glyph(0x20, 5, 0, [])
text_glyph(0x7F, 4, 2, ['####'], antialias=False)

# --- Printable ASCII -------------------------------------------------------------------------------------------
ASCII = {
    '!': (3, 2, "#\n#\n#\n#\n#\n\n#"),
    '"': (5, 2, "# #\n# #"),
    '#': (6, 2, " # #\n # #\n#####\n # #\n#####\n # #\n # #"),
    '$': (6, 1, "  #\n ####\n# #\n ###\n  # #\n  # #\n####\n  #"),
    '%': (7, 3, "##   #\n##  #\n   #\n  #\n #  ##\n#   ##"),
    '&': (6, 2, " ##\n#  #\n# #\n #\n# # #\n#  #\n ## #"),
    "'": (3, 2, "#\n#"),
    '(': (4, 2, "  #\n #\n#\n#\n#\n#\n #\n  #"),
    ')': (4, 2, "#\n #\n  #\n  #\n  #\n  #\n #\n#"),
    '*': (6, 3, "  #\n# # #\n ###\n# # #\n  #"),
    '+': (6, 3, "  #\n  #\n#####\n  #\n  #"),
    ',': (4, 8, " #\n#"),
    '-': (5, 5, "###"),
    '.': (3, 8, "#"),
    '/': (6, 2, "    #\n   #\n   #\n  #\n #\n #\n#"),
    '0': (6, 2, " ###\n#   #\n#  ##\n# # #\n##  #\n#   #\n ###"),
    '1': (5, 2, " #\n##\n #\n #\n #\n #\n###"),
    '2': (6, 2, " ###\n#   #\n    #\n   #\n  #\n #\n#####"),
    '3': (6, 2, " ###\n#   #\n    #\n  ##\n    #\n#   #\n ###"),
    '4': (6, 2, "   #\n  ##\n # #\n#  #\n#####\n   #\n   #"),
    '5': (6, 2, "#####\n#\n####\n    #\n    #\n#   #\n ###"),
    '6': (6, 2, " ###\n#\n#\n####\n#   #\n#   #\n ###"),
    '7': (6, 2, "#####\n    #\n   #\n  #\n  #\n  #\n  #"),
    '8': (6, 2, " ###\n#   #\n#   #\n ###\n#   #\n#   #\n ###"),
    '9': (6, 2, " ###\n#   #\n#   #\n ####\n    #\n    #\n ###"),
    ':': (3, 4, "#\n\n\n\n#"),
    ';': (4, 4, " #\n\n\n\n #\n#"),
    '<': (6, 2, "    #\n   #\n  #\n #\n  #\n   #\n    #"),
    '=': (6, 4, "#####\n\n#####"),
    '>': (6, 2, "#\n #\n  #\n   #\n  #\n #\n#"),
    '?': (6, 2, " ###\n#   #\n    #\n   #\n  #\n\n  #"),
    '@': (8, 2, " #####\n#     #\n#  ## #\n# # # #\n#  ####\n#\n #####"),
    'A': (6, 2, "  #\n # #\n#   #\n#   #\n#####\n#   #\n#   #"),
    'B': (6, 2, "####\n#   #\n#   #\n####\n#   #\n#   #\n####"),
    'C': (6, 2, " ###\n#   #\n#\n#\n#\n#   #\n ###"),
    'D': (6, 2, "###\n#  #\n#   #\n#   #\n#   #\n#  #\n###"),
    'E': (6, 2, "#####\n#\n#\n####\n#\n#\n#####"),
    'F': (6, 2, "#####\n#\n#\n####\n#\n#\n#"),
    'G': (6, 2, " ###\n#   #\n#\n# ###\n#   #\n#   #\n ###"),
    'H': (6, 2, "#   #\n#   #\n#   #\n#####\n#   #\n#   #\n#   #"),
    'I': (4, 2, "###\n #\n #\n #\n #\n #\n###"),
    'J': (6, 2, "    #\n    #\n    #\n    #\n    #\n#   #\n ###"),
    'K': (7, 2, "#    #\n#   #\n#  #\n###\n#  #\n#   #\n#    #"),
    'L': (6, 2, "#\n#\n#\n#\n#\n#\n#####"),
    'M': (8, 2, "#     #\n##   ##\n# # # #\n#  #  #\n#     #\n#     #\n#     #"),
    'N': (7, 2, "#    #\n##   #\n# #  #\n#  # #\n#   ##\n#    #\n#    #"),
    'O': (7, 2, " ####\n#    #\n#    #\n#    #\n#    #\n#    #\n ####"),
    'P': (6, 2, "####\n#   #\n#   #\n####\n#\n#\n#"),
    'Q': (7, 2, " ####\n#    #\n#    #\n#    #\n#  # #\n#   #\n ### #"),
    'R': (6, 2, "####\n#   #\n#   #\n####\n# #\n#  #\n#   #"),
    'S': (6, 2, " ###\n#   #\n#\n ###\n    #\n#   #\n ###"),
    'T': (6, 2, "#####\n  #\n  #\n  #\n  #\n  #\n  #"),
    'U': (7, 2, "#    #\n#    #\n#    #\n#    #\n#    #\n#    #\n ####"),
    'V': (6, 2, "#   #\n#   #\n#   #\n#   #\n # #\n # #\n  #"),
    'W': (8, 2, "#     #\n#     #\n#     #\n#  #  #\n# # # #\n##   ##\n#     #"),
    'X': (7, 2, "#    #\n#    #\n #  #\n  ##\n #  #\n#    #\n#    #"),
    'Y': (6, 2, "#   #\n#   #\n # #\n  #\n  #\n  #\n  #"),
    'Z': (7, 2, "######\n     #\n    #\n   #\n  #\n #\n######"),
    '[': (4, 2, "##\n#\n#\n#\n#\n#\n#\n##"),
    '\\': (5, 2, "#\n#\n #\n #\n  #\n  #\n   #"),
    ']': (4, 2, "##\n #\n #\n #\n #\n #\n #\n##"),
    '^': (4, 2, " #\n# #"),
    '_': (6, 10, "#####"),
    '`': (3, 2, "#\n #"),
    'a': (5, 4, " ##\n   #\n ###\n#  #\n ###"),
    'b': (5, 2, "#\n#\n###\n#  #\n#  #\n#  #\n###"),
    'c': (5, 4, " ###\n#\n#\n#\n ###"),
    'd': (5, 2, "   #\n   #\n ###\n#  #\n#  #\n#  #\n ###"),
    'e': (5, 4, " ##\n#  #\n####\n#\n ###"),
    'f': (4, 2, " ##\n#\n###\n#\n#\n#\n#"),
    'g': (5, 4, " ###\n#  #\n#  #\n#  #\n ###\n   #\n###"),
    'h': (5, 2, "#\n#\n###\n#  #\n#  #\n#  #\n#  #"),
    'i': (4, 2, " #\n\n##\n #\n #\n #\n ##"),
    'j': (4, 2, "  #\n\n ##\n  #\n  #\n  #\n  #\n  #\n##"),
    'k': (5, 2, "#\n#\n#  #\n# #\n##\n# #\n#  #"),
    'l': (4, 2, "##\n #\n #\n #\n #\n #\n  #"),
    'm': (6, 4, "####\n# # #\n# # #\n# # #\n# # #"),
    'n': (5, 4, "###\n#  #\n#  #\n#  #\n#  #"),
    'o': (5, 4, " ##\n#  #\n#  #\n#  #\n ##"),
    'p': (5, 4, "###\n#  #\n#  #\n#  #\n###\n#\n#"),
    'q': (5, 4, " ###\n#  #\n#  #\n#  #\n ###\n   #\n   #"),
    'r': (4, 4, " ##\n#\n#\n#\n#"),
    's': (5, 4, " ###\n#\n ##\n   #\n###"),
    't': (4, 3, " #\n###\n #\n #\n #\n  #"),
    'u': (5, 4, "#  #\n#  #\n#  #\n#  #\n ###"),
    'v': (5, 4, "#  #\n#  #\n#  #\n # #\n  #"),
    'w': (6, 4, "#   #\n#   #\n# # #\n# # #\n # #"),
    'x': (5, 4, "#  #\n#  #\n ##\n#  #\n#  #"),
    'y': (5, 4, "#  #\n#  #\n#  #\n#  #\n ###\n   #\n ##"),
    'z': (5, 4, "####\n  #\n #\n#\n####"),
    '{': (4, 2, " ##\n #\n #\n#\n #\n #\n #\n ##"),
    '|': (2, 1, "#\n#\n#\n#\n#\n#\n#\n#\n#\n#"),
    '}': (4, 2, "##\n #\n #\n  #\n #\n #\n #\n##"),
    '~': (6, 4, " #\n# # #\n   #"),
}
for character, (width, top, picture) in ASCII.items():
    text_glyph(ord(character), width, top, picture)

# U+FFFD: a diamond holding a question mark.
text_glyph(0xFFFD, 10, 1, """
    #
   ###
  #   #
 ## # ##
#### ####
 #######
  ## ##
   ###
    #
""", antialias=False)

# --- Private-use glyphs: icons and symbols ---------------------------------------------------------------------
FOLDER = """
 ###
#   #####
#       #
#       #
#       #
#       #
#########
"""
icon(0xE000, 10, 2, FOLDER)
icon(0xE001, 12, 1, """
 ###
#   ####
#       #
#   #######
#  #      #
# #      #
##      #
########
""")
icon(0xE002, 10, 0, """
    #
    #
### # ###
#  ###  #
#   #   #
#       #
# ##### #
# #   # #
# #   # #
#########
""")
icon(0xE003, 11, 2, """
######
#     #
# ##   #
# ##    #
#      #
#     #
######
""")
KEY = """
 ###
#   ######
# #      #
#   ### ##
 ###  # #
"""
icon(0xE004, 11, 3, KEY)
RING = """
  #####
 #     #
#       #
#       #
#       #
#       #
#       #
 #     #
  #####
"""
icon(0xE005, 11, 1, """
  #####
 #     #
#       #
#       #
# ##### #
#       #
#       #
 #     #
  #####
""")
icon(0xE006, 11, 1, interior(art(RING)))
icon(0xE007, 9, 3, """
       #
      ##
#    ##
##  ##
 ####
  ##
""")
icon(0xE008, 8, 3, """
#     #
 #   #
  # #
   #
  # #
 #   #
#     #
""", antialias=True)
icon(0xE009, 11, 1, """
  #####
 #     #
#   #   #
#   #   #
# ##### #
#   #   #
#   #   #
 #     #
  #####
""")
FIGURE = """
   ###
  #   #
  #   #
  #   #
   ###
  #   #
 #     #
#       #
#       #
#########
"""
icon(0xE00A, 11, 0, FIGURE)
icon(0xE00B, 11, 0, interior(art(FIGURE)))
icon(0xE00C, 11, 3, interior(art(KEY)))
icon(0xE00D, 6, 4, """
.###.
#####
#####
#####
.###.
""")
LENS = """
  ###
 #   #
#     #
#     #
#     #
 #   #
  ####
     ###
      ###
       ###
"""
icon(0xE00E, 8, 0, interior(art(LENS)))
icon(0xE00F, 11, 0, LENS)
icon(0xE010, 9, 1, """
### ###
### ###
### ###
### ###
### ###
### ###
### ###
### ###
### ###
""")
icon(0xE011, 11, 0, """
   ####
  #    #  #
 #      ##
 #     ###
 #
         #
###      #
##      #
# #    #
   ####
""")
icon(0xE012, 9, 0, """
#####
#   ##
#   # #
#   ####
#      #
#      #
#      #
#      #
#      #
#      #
########
""")
BUST = """
   ###
  #   #
  #   #
  #   #
   # #
 ##   ##
#       #
#       #
#########
"""
icon(0xE013, 11, 1, BUST)
icon(0xE014, 11, 1, interior(art(BUST)))
icon(0xE015, 6, 2, "#\n##\n###\n####\n###\n##\n#")
icon(0xE016, 6, 2, "   #\n  ##\n ###\n####\n ###\n  ##\n   #")
icon(0xE017, 8, 3, "   #\n  ###\n #####\n#######")
icon(0xE018, 12, 1, """
      ###
         #
######## #
        #
  ########
#######
       #
#####   #
       #
""")
icon(0xE019, 12, 0, """
   #####
 ##     ##
 #       #
#      #  #
#     #   #
#    #    #
#   ##    #
 #       #
  #######
""")
icon(0xE01A, 12, 2, """
         ##
  ..  ++ ###
 ... +++ ###
  ..  ++ ###
         ##
""")
icon(0xE01B, 10, 0, """
    #
    ##
   ###
  ####  #
  ##### #
 ########
#########
#########
#########
 #######
  #####
""")
icon(0xE01C, 10, 5, """
    #
   ###
  ####
  #####
   ###
""")
icon(0xE01D, 5, 3, "####\n#  #\n#  #\n####")
icon(0xE01E, 5, 3, "####\n####\n####\n####")
icon(0xE01F, 5, 4, " ##\n####\n####\n ##")
SIGN = """
##########
#        #
#        #
#        #
#        #
#        #
####  ####
   #  #
    ##
"""
icon(0xE020, 11, 1, SIGN)
icon(0xE021, 11, 1, interior(art(SIGN)))
icon(0xE022, 4, 4, "###\n###\n###")
icon(0xE023, 4, 4, "###\n# #\n###")
icon(0xE024, 4, 3, " #\n###\n #")
icon(0xE025, 4, 5, "###")
icon(0xE026, 10, 2, """
  #   #
#########
#########
#       #
# # # # #
#       #
# # # # #
#       #
#########
""")
icon(0xE027, 12, 0, """
###########
#         #
#         #
#         #
#         #
#         #
#         #
#         #
#         #
#         #
###########
""")
icon(0xE028, 12, 2, "  ###\n  ###\n  ###\n  ###\n  ###\n  ###\n  ###\n  ###")
icon(0xE029, 12, 6, "      ###\n      ###\n      ###\n      ###")
icon(0xE02A, 10, 1, """
  #####
 #######
## ### ##
### # ###
#### ####
### # ###
## ### ##
 #######
  #####
""")
# The score badge: filled pieces U+E039 to U+E03C and their outlines, each 14 code points below.
icon(0xE039, 4, 1, ["####"] * 9)
icon(0xE03A, 3, 1, ["##"] + ["###"] * 7 + ["##"])
icon(0xE03B, 3, 1, [" ##"] + ["###"] * 7 + [" ##"])
icon(0xE03C, 4, 1, ["####"] * 9)
icon(0xE02B, 4, 1, ["####"] + [""] * 7 + ["####"])
icon(0xE02C, 3, 1, ["##"] + ["  #"] * 7 + ["##"])
icon(0xE02D, 3, 1, [" ##"] + ["#"] * 7 + [" ##"])
icon(0xE02E, 4, 1, ["####"] + [""] * 7 + ["####"])
SCORE_DIGITS = [
    "###\n# #\n# #\n# #\n###", " #\n##\n #\n #\n###", "###\n  #\n###\n#\n###", "###\n  #\n###\n  #\n###",
    "# #\n# #\n###\n  #\n  #", "###\n#\n###\n  #\n###", "###\n#\n###\n# #\n###", "###\n  #\n  #\n  #\n  #",
    "###\n# #\n###\n# #\n###", "###\n# #\n###\n  #\n###",
]
for digit, picture in enumerate(SCORE_DIGITS):
    icon(0xE02F + digit, 4, 3, picture)
THERMOMETER = """
 ###
 # #
 # #
 # #
 # #
 # #
## ##
#   #
#   #
 ###
"""
icon(0xE03D, 6, 0, THERMOMETER)
icon(0xE03E, 6, 0, interior(art(THERMOMETER), from_row=3))
icon(0xE03F, 10, 1, """
   ###
 #######
########
#########
 ########
  #######
 #######
  ## ##
""", antialias=True)
icon(0xE040, 5, 3, "  #\n ###\n#####\n ###\n  #")
icon(0xE041, 12, 1, """
###########
  #    #
###########
     #    #
###########
  #    #
###########
     #    #
###########
""")
icon(0xE042, 12, 0, """
     ####
    ####
   ####
  #######
    ####
   ####
  ###
 ##
#
""")
icon(0xE043, 12, 0, """
       # #
      # #
     #
   ###
  #####
 #######
 #######
 #######
  #####
   ###
""")
icon(0xE044, 9, 0, """
   #
   #
  ###
  ###
 #####
#######
#######
#######
 #####
  ###
""", antialias=True)
icon(0xE045, 12, 2, """
   ###
  #   ###
 #       #
##        #
#         #
 #########
""")
icon(0xE046, 12, 0, """
 ##     ##
###     ###
####   ####
#### # ####
    ###
     #
   #####
  #######
  #######
   #####
""")
icon(0xE047, 5, 3, "####\n   #\n  #\n #\n####")
icon(0xE048, 10, 1, """
#########
#  ###  #
# #   # #
#     # #
#    #  #
#   #   #
#       #
#   #   #
#########
""")
icon(0xE049, 5, 4, "####\n\n####")
icon(0xE04A, 11, 3, """
##     ##
 ##   ##
  ## ##
   ###
    #
""")
icon(0xE04B, 11, 2, """
    #
   ###
  ## ##
 ##   ##
##     ##
""")
icon(0xE04C, 12, 0, """
     #
    ###
    ###
###########
 #########
  #######
  #######
 ###   ###
 ##     ##
#         #
""", antialias=True)
PADLOCK = """
  ###
 #   #
 #   #
 #   #
#######
#     #
#     #
#     #
#######
"""
icon(0xE04D, 9, 2, PADLOCK)
icon(0xE04E, 9, 2, interior(art(PADLOCK), from_row=5))
icon(0xE04F, 12, 0, """
    ###
  # ### #
 #########
  ##   ##
###     ###
###     ###
###     ###
  ##   ##
 #########
  # ### #
    ###
""")
icon(0xE050, 12, 4, """
     #
   # # #
  # # # #
 # # # # #
# # # # # #
###########
""")
icon(0xE051, 12, 1, """
   ########
  #      ##
 #      # #
########  #
#      #  #
#      #  #
#      # #
#      ##
########
""")
icon(0xE052, 12, 0, """
    ###
    ###
    ###

        ###
        ###
        ###

### ### ###
### ### ###
### ### ###
""")
icon(0xE053, 12, 0, [''.join('#' if (c + r) % 4 == 0 else ' ' for c in range(11)) for r in range(11)])
icon(0xE054, 12, 0, """
     #
    ###
     #
     #
 #   #   #
###########
 #   #   #
     #
     #
    ###
     #
""")
icon(0xE055, 12, 2, """
   #####
  #     #
  #     #
  #     #
  #     #
  #     #
   #####
""")
icon(0xE056, 10, 0, """
  #   #
  #   #
#########
#########
 #######
  #####
   ###
    #
    #
    #
""")
icon(0xE057, 10, 1, """
 ######
########
 ######
   ##
   ##
   ##
   ##
   ##
   ##
""")
# The three bars of the render settings icon are added one after another at the same place. Each glyph's cell
# also adds nothing (coverage 0) over what lies under it, which darkens by one step; so each bar lies right of
# the cells drawn after it, and only the overlaps mix.
icon(0xE058, 12, 1, ["        ####"] * 9)
icon(0xE059, 10, 1, ["    #####"] * 9)
icon(0xE05A, 6, 1, ["#####"] * 9)
icon(0xE05B, 9, 2, ["#######"] * 7)
icon(0xE05C, 5, 3, "#  #\n #\n#  #\n #")
icon(0xE05D, 5, 4, "#\n ##\n   #")
icon(0xE05E, 12, 1, """
###     ###
   #   #
    ###

###########

    ###
   #   #
###     ###
""")
icon(0xE05F, 10, 1, """
   ...
  .+++.
 .+###+.
 .+###+.
 .+###+.
  .+++.
   ...
""")
icon(0xE060, 12, 4, "### ### ###\n### ### ###\n### ### ###")
icon(0xE061, 10, 0, """
    #
    #
    #
   ###
#########
   ###
    #
    #
    #
""", antialias=True)
icon(0xE062, 12, 0, """
     #
    ###
     #

 #       #
##   #   ##
 #       #

     #
    ###
     #
""")
icon(0xE063, 12, 0, """
     #
    ###
    ###
   ## ##
   ## ##
  ### ###
  ### ###
 #########
 #### ####
###########
""")
icon(0xE064, 12, 0, """
         ##
        ###
       ###
      ###
     ###
    ###
  ###
 ####
 ###
##
""")
icon(0xE065, 10, 1, """
  ###
 #   #
#     #
#     #
#     #
 #   #
  #####
      ##
       ##
""")
icon(0xE066, 12, 0, """
        ###
        ###
       ####
      ###
     ###
    ###
    ##
   ##
  ##
  #
""")
icon(0xE067, 12, 1, """
 ###   ###
##### #####
###########
###########
 #########
  #######
   #####
    ###
     #
""")
icon(0xE068, 6, 2, "  #\n#####\n ###\n # #")
# The remaining private-use glyphs show small generic marks: arrows, dots, boxes and bars.
FILLERS = [
    "   #\n  ###\n #####", "#####\n ###\n  #", "#\n##\n###\n##\n#", "  #\n ##\n###\n ##\n  #",
    " ##\n####\n####\n ##", "####\n#  #\n#  #\n####", "#\n#\n#\n#\n#", "##\n##", "# #\n # \n# #",
    "###\n\n###\n\n###", " #\n###\n #", "#\n #\n  #\n   #", "   #\n  #\n #\n#", "###\n# #\n###",
    "####\n####", "#  #\n#  #\n####", "####\n#  #\n#  #", "#\n##\n# #\n#  #", " # \n# #\n # ",
    "##\n #\n ##", "# # #", "#\n\n#\n\n#", "###",
]
for index, code in enumerate(range(0xE069, 0xE080)):
    icon(code, max(len(line) for line in art(FILLERS[index])) + 1, 4, FILLERS[index])


def balance_fillers():
    """Widens the generic marks so that the private-use glyphs take exactly their share of the data."""
    private = [glyphs[code] for code in range(0xE000, 0xE080)]
    missing = PRIVATE_TOTAL_WIDTH - sum(g.width for g in private)
    fillers = list(range(0xE069, 0xE080))
    if missing < 0 or missing > sum(12 - glyphs[code].width for code in fillers):
        sys.exit('private-use widths cannot be balanced: %d pixels missing' % missing)
    for i, code in enumerate(fillers):
        extra = missing // len(fillers) + (1 if i < missing % len(fillers) else 0)
        glyph = glyphs[code]
        widened = Glyph(glyph.width + extra, 0, [], False)
        shift = extra // 2
        for r in range(ROWS):
            for c in range(glyph.width - 1):
                widened.cells[r][c + shift] = glyph.cells[r][c]
        glyphs[code] = widened


def check_widths():
    expected = {2: "|", 3: "!'.:`", 4: "(),;I[]^fijlrt{}",
                5: ' "-1\\abcdeghknopqsuvxyz', 6: "#$&*+/023456789<=>?ABCDEFGHJLPRSTVY_mw~",
                7: "%KNOQUXZ", 8: "@MW"}
    for width, characters in expected.items():
        for character in characters:
            if glyphs[ord(character)].width != width:
                sys.exit('%r should be %d wide, is %d' % (character, width, glyphs[ord(character)].width))
    for code in range(0xE000, 0xE080):
        if not 3 <= glyphs[code].width <= 12:
            sys.exit('U+%04X is %d wide' % (code, glyphs[code].width))


def main():
    balance_fillers()
    check_widths()
    order = list(range(0x80)) + list(range(0xE000, 0xE080)) + [0xFFFD]
    data, offsets = [], []
    for code in order:
        offsets.append(len(data))
        data.extend(glyphs[code].encode())
    if len(data) != DATA_SIZE:
        sys.exit('glyph data is %d bytes, not %d' % (len(data), DATA_SIZE))
    sample = bytes(glyphs[ord('A')].encode())
    if sample != bytes.fromhex('06 00 00 00 74 D0 1D 47 33 30 FF 33 30 03 03 00 00 00 00'):
        sys.exit("'A' does not match its documented bytes: " + sample.hex())
    lines = [
        '// The built-in font\'s glyph table: code point ranges, glyph offsets and 2-bit coverage data.',
        '// Generated by tools/make_font.py; edit the pixel art there and run it again.',
        '#include "graphics/Font.h"',
        '',
        'const uint32_t fontRanges[][2] = { { 0x0000, 0x007F }, { 0xE000, 0xE07F }, { 0xFFFD, 0xFFFD }, { 0, 0 } };',
        '',
        'const uint16_t fontOffsets[FONT_GLYPH_COUNT] = {',
    ]
    for i in range(0, len(offsets), 12):
        lines.append('\t' + ', '.join('%d' % o for o in offsets[i:i + 12]) + ',')
    lines += ['};', '', 'const uint8_t fontData[FONT_DATA_SIZE] = {']
    for code, offset in zip(order, offsets):
        glyph_bytes = data[offset:offset + 1 + 3 * glyphs[code].width]
        lines.append('\t// U+%04X' % code)
        for i in range(0, len(glyph_bytes), 16):
            lines.append('\t' + ', '.join('0x%02X' % b for b in glyph_bytes[i:i + 16]) + ',')
    lines += ['};', '']
    with open('src/graphics/FontData.cpp', 'w') as output:
        output.write('\n'.join(lines))


if __name__ == '__main__':
    main()
