"""TABLE_DRUMKIT: one drum kit of 12,824 bytes, its name and a block of 89 rows for each of its
128 keys."""
from tablelib.rows import Fmt, Row, Table, bit_row, byte_row, text_row

DATA_SIZE = 12824
KEYS = 128
KEY_BYTES = 100
FIRST_KEY = 24
BLOCK_ROWS = 89
SELECTION = 0x20  # rows that read the section's own kit and key selection

SIGNED2 = Fmt("FMTSTR_FLOAT020_SIGNED")
FLOAT030 = Fmt("FMTSTR_FLOAT030")
OFFON = Fmt("FMTSTR_OFFON")
DISENA = Fmt("FMTSTR_DISENA")
WITHOFF = Fmt("FMTSTR_FLOAT030_WITHOFF")
EQGAIN = Fmt("FMTSTR_EQGAIN_05_2")


def key_settings():
    """Rows j = 1 to 12; offsets are relative to the key's first byte."""
    return [
        byte_row(1, 5, 0, max=143, flags=SELECTION),
        byte_row(2, 6, 0, Fmt("FMTSTR_MIDINOTE"), max=127, flags=SELECTION),
        bit_row(3, 8, 97, 0, OFFON, max=1),
        bit_row(4, 8, 97, 1, OFFON, max=1),
        bit_row(5, 8, 97, 2, DISENA, max=1),
        bit_row(6, 8, 97, 3, DISENA, max=1),
        byte_row(7, 5, 96, WITHOFF, max=127),
        byte_row(8, 5, 94, FLOAT030, max=127),
        byte_row(9, 5, 95, FLOAT030, max=127),
        byte_row(10, 5, 92, Fmt("FMTSTR_PAN_WITH_RND"), default=64, max=127, value=64),
        byte_row(11, 6, 93, Fmt("FMTSTR_EFFECTBUSSEL_WITHIFX"), first=0, last=4),
        byte_row(12, 6, 93, Fmt("FMTSTR_FXCTRLBUS"), first=5, last=7),
    ]


def layer_rows(layer):
    """Sample layer 0 to 3 (High, Mid-High, Mid-Low, Low): 20 rows, 17 for the last layer, which
    has no velocity split and crossfade."""
    b = 20 * layer
    j = 13 + 20 * layer

    def signed(d, byte, lo, hi, fmt=SIGNED2):
        return byte_row(j + d, 5, b + byte, fmt, atype=5, min=lo, max=hi)

    rows = [
        bit_row(j, 6, b, 0, OFFON),
        byte_row(j + 1, 5, b + 1, Fmt("FMTSTR_PCMBANK"), atype=14, max=3),
        Row(id=j + 2, ptype=5, atype=17, offset=b + 2, first=0, last=15, max=3999, format=Fmt("FMTSTR_SAMPLENO")),
        byte_row(j + 3, 6, b + 5, Fmt("FMTSTR_STARTOFFSET"), first=0, last=3, max=8),
        bit_row(j + 4, 8, b + 5, 7, OFFON, max=1),
        signed(5, 4, -99, 99), signed(6, 6, -64, 63), signed(7, 7, -99, 99),
        signed(8, 10, -64, 63), signed(9, 11, -64, 63), signed(10, 8, -64, 63), signed(11, 9, -64, 63),
        signed(12, 15, -99, 99), signed(13, 16, -99, 99),
        signed(14, 12, -72, 72, EQGAIN), signed(15, 13, -72, 72, EQGAIN), signed(16, 14, -72, 72, EQGAIN),
    ]
    if layer < 3:
        split = 80 + 4 * layer
        rows += [
            # Layer 0 stores its bottom velocity unsigned, layers 1 and 2 signed; all hold 1 to 127.
            byte_row(j + 17, 5, split, FLOAT030, atype=2 if layer == 0 else 5, min=1, max=127),
            byte_row(j + 18, 6, split + 2, Fmt("FMTSTR_XFADECURVE"), first=0, last=1),
            byte_row(j + 19, 5, split + 1, WITHOFF, max=127),
        ]
    return rows


def key_block():
    rows = key_settings()
    for layer in range(4):
        rows += layer_rows(layer)
    assert len(rows) == BLOCK_ROWS
    return rows


def table():
    block = key_block()
    rows = [text_row(0xFFFF0000, 0)]
    for k in range(KEYS):
        base = FIRST_KEY + KEY_BYTES * k
        # The selection rows address no kit bytes: their offset stays 0 in every block.
        rows += [r.at(id=256 * k + r.id, offset=0 if r.flags & SELECTION else base + r.offset) for r in block]
    return Table("DRUMKIT", rows, 1 + KEYS * BLOCK_ROWS, DATA_SIZE, "DrumKitTable.cpp")
