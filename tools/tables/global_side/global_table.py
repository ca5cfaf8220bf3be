"""TABLE_GLOBAL: system, MIDI and controller settings, user scales, category names and the six
audio inputs of the global data (27,452 bytes)."""
from tablelib.rows import Fmt, Row, Table, bit_row, byte_row, label, text_row

DATA_SIZE = 27452
CENT = "Cent"
OFFON = Fmt("FMTSTR_OFFON")
SIGNED2 = Fmt("FMTSTR_FLOAT020_SIGNED")
FLOAT030 = Fmt("FMTSTR_FLOAT030")
CCASSIGN = Fmt("FMTSTR_GLOBAL_CCASSIGN")
MIDICH = "0~15\t1~16\t%.0f,v"

EXT_SET_SELECT = 15372
CONTROLLERS = 15373
OCTAVE_SCALES = 15410
ALL_NOTES_SCALE = 15602
CATEGORY_NAMES = 15730
AUDIO_INPUTS = 27404

CATEGORY_TYPE_BYTES = 3888
MAIN_CATEGORIES = 18
SUBS_PER_MAIN = 8


def system_rows():
    pol = Fmt("FMTSTR_GLOBAL_PORARITY")
    return [
        label(),
        byte_row(0x80000100, 5, 0, SIGNED2, atype=5, min=-50, max=50, unit=CENT),
        byte_row(0x80000101, 5, 1, SIGNED2, atype=5, min=-12, max=12),
        byte_row(0x80000102, 5, 2, "0~8\t1~9\t%.0f,v", max=8),
        byte_row(0x80000103, 5, 3, "0~7\t1~8\t%.0f,v", max=7),
        bit_row(0x80000104, 6, 4, 0, pol),
        bit_row(0x80000105, 6, 4, 1, pol),
        bit_row(0x80000106, 6, 4, 2, "0\tPreMIDI\n1\tPostMIDI"),
        bit_row(0x80000107, 6, 4, 3, OFFON),
        bit_row(0x80000108, 6, 4, 4, OFFON),
        bit_row(0x80000109, 6, 4, 5, OFFON),
        byte_row(0x8000010B, 6, 5, Fmt("FMTSTR_FOOTSWASSIGN")),
        byte_row(0x8000010C, 6, 6, Fmt("FMTSTR_FOOTPEDALASSIGN")),
        bit_row(0x80000200, 6, 27396, 4, "0\tVELD\n1\tGM(2)"),
        byte_row(0x80000201, 6, 7, "0\tInternal\n1\tS/P DIF", first=0, last=1, max=1),
        bit_row(0x80000202, 6, 27396, 5, "0\tReset\n1\tMemorize"),
        bit_row(0x80000203, 6, 27396, 6, OFFON),
        bit_row(0x80000204, 6, 27396, 7, OFFON),
    ] + [bit_row(0x80000205 + i, 6, 27400, bit, OFFON) for i, bit in enumerate((0, 1, 3, 5, 2))]


def controller_rows():
    """Plexa controllers, pads and X-Y axes: each a controller number -1 (Off) to 119 in a signed
    byte; the pads a note or controller number in a signed 16-bit field."""
    def cc(id, offset):
        return byte_row(id, 5, offset, CCASSIGN, atype=5, default=-1, min=-1, max=119)
    # Byte order OnOff, Scene, Latch; ids run OnOff, Latch, Scene.
    rows = [cc(0x80000500, 15373), cc(0x80000502, 15374), cc(0x80000501, 15375)]
    rows += [cc(0x8000050B + i, 15376 + i) for i in range(8)]  # sliders
    rows += [cc(0x80000503 + i, 15384 + i) for i in range(8)]  # switches
    rows += [Row(id=0x80000513 + i, ptype=5, atype=20, offset=15392 + 2 * i, first=0, last=15, default=-1, min=-1,
                 max=247, format=Fmt("FMTSTR_GLOBAL_PADCCNOTE")) for i in range(8)]
    rows += [cc(0x8000051B, 15408), cc(0x8000051C, 15409)]
    return rows


def midi_rows():
    return [
        byte_row(0x80000400, 5, 27394, MIDICH, max=15),
        byte_row(0x80000401, 6, 27398, "0\tAll\n1\tEven\n2\tOdd"),
        bit_row(0x80000402, 8, 27396, 0, OFFON, value=1),
        byte_row(0x80000403, 6, 27396, "Internal\nExternal MIDI\nExternal USB\nExternal FireWire\nAuto\n",
                 first=1, last=3, max=4),
        bit_row(0x80000404, 6, 27396, 7, OFFON),
        bit_row(0x80000405, 6, 9, 5, "0\tfor Master\n1\tfor External Sequencer"),
        bit_row(0x80000406, 6, 9, 4, "0\tControl Change\n1\tSysEx-Param Change"),
        byte_row(0x80000407, 5, 27399, MIDICH, first=0, last=3, max=15),
        bit_row(0x80000408, 6, 27399, 4, OFFON),
        byte_row(0x80001601, 5, EXT_SET_SELECT, FLOAT030, max=127),
        byte_row(0x80001600, 6, 27401, "0\tOff\n1\t1/2\n2\t3/4", max=2),
    ]


def audio_input_rows():
    """Six inputs (Analog 1, 2, S/P DIF L, R, FireWire L, R) of nine rows each, in the page's order."""
    block = [
        # Play/Mute is one bit: its range is 0 to 1 so that the field holds what was put.
        (7, byte_row(0, 5, 5, FLOAT030, first=7, last=7, max=1)),
        (8, bit_row(0, 8, 6, 0, OFFON, max=1, flags=0x10)),
        (1, byte_row(0, 5, 1, Fmt("FMTSTR_PAN"), default=64, max=127)),
        (0, byte_row(0, 5, 0, FLOAT030, max=127)),
        (4, byte_row(0, 6, 4, Fmt("FMTSTR_EFFECTBUSSEL_WITHIFX"))),
        (5, byte_row(0, 6, 5, Fmt("FMTSTR_FXCTRLBUS"), first=0, last=1)),
        (6, byte_row(0, 6, 5, "0\tOff\n1\t1\n2\t2\n3\t3\n4\t4\n5\t1/2\n6\t3/4", first=2, last=4)),
        (2, byte_row(0, 5, 2, FLOAT030, max=127)),
        (3, byte_row(0, 5, 3, FLOAT030, max=127)),
    ]
    return [row.at(id=0x400 + 256 * n + k, offset=AUDIO_INPUTS + 8 * n + row.offset)
            for n in range(6) for k, row in block]


def scale_rows():
    def step(id, offset):
        return byte_row(id, 5, offset, SIGNED2, atype=5, min=-99, max=99, unit=CENT)
    rows = []
    for o in range(16):
        rows += [step(0x81000000 + 12 * o + k, OCTAVE_SCALES + 12 * o + k) for k in range(12)]
        if o < 15:
            rows.append(label())
    # 132 notes: the last four share their bytes with the first category name (the section hides them).
    rows += [step(0x81000100 + n, ALL_NOTES_SCALE + n) for n in range(132)]
    return rows


def category_rows():
    rows = [byte_row(0x88000000, 6, 0, "0\tProgram\n1\tCombination\n2\tPLEXA", flags=0x40)]
    for t in range(3):
        base = CATEGORY_NAMES + CATEGORY_TYPE_BYTES * t
        rows += [text_row(0x90000000 + 256 * t + m, base + 24 * m) for m in range(MAIN_CATEGORIES)]
        subs = base + 24 * MAIN_CATEGORIES
        rows += [text_row(0x90000020 + 256 * t + 8 * m + s, subs + 24 * (8 * m + s))
                 for m in range(MAIN_CATEGORIES) for s in range(SUBS_PER_MAIN)]
    return rows


def table():
    rows = (system_rows() + controller_rows() + midi_rows() + audio_input_rows() + [label(), label()]
            + scale_rows() + category_rows())
    return Table("GLOBAL", rows, 945, DATA_SIZE, "GlobalTable.cpp")
