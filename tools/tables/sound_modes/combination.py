"""The combination tables (a combination record of 7,492 bytes with sixteen 112-byte timbre records
from 5,700) and the timbre tables the multi shares with them."""
from tablelib.rows import Row, Table, byte_row

from . import blocks as b
from .blocks import COMBI, F, FLOAT0, FLOAT020, MIDINOTE, OFFON, SIGNED2, cont, enum, switch

DATA_SIZE = 7492
TIMBRE_BYTES = 112
TIMBRES = 5700
TONE_ADJUST_BYTES = 64
UNIT = "CombinationTables.cpp"
VOCODER = 5620
MODULE_BASE, MODULE_BYTES = 2440, 792
DISENA = F("DISENA")


def common(kind):
    """The combination's common block (id base 0x0100) or, without category and its switch, the
    multi's (id base 0x0000, locals renumbered from 0)."""
    rows = [] if kind != COMBI else [cont(0, 5608, 0, 17, FLOAT0, last=4), cont(1, 5608, 0, 7, FLOAT0, first=5),
                                    switch(2, 5609, 0)]
    rows += [enum(3, 5610, F("AUDIOINPUT2"), first=1, last=2), enum(4, 5610, "Off\nAUX 1/2\nAUX 3/4", first=3, last=4),
             enum(5, 5611, F("SCALETYPE")), enum(6, 5612, F("TONE12")), cont(7, 5613, 0, 7, FLOAT0),
             enum(8, 5614, F("SWASSIGNTYPE_SW1"), last=4), enum(9, 5615, F("SWASSIGNTYPE_SW2"), last=4),
             switch(10, 5614, 7), switch(11, 5615, 7),
             enum(12, 5614, F("SWMODE"), first=6, last=6), enum(13, 5615, F("SWMODE"), first=6, last=6)]
    rows += [cont(14 + k, 5616 + k, 0, 142, F("KNOBASSIGNTYPE")) for k in range(4)]
    rows += [enum(18 + k, 632 + k, F("XYASSIGN")) for k in range(4)]
    rows += [enum(22, 636, F("XYMODE"), last=1), enum(23, 636, F("XYMODE"), first=2, last=3)]
    rows += [switch(24 + k, 637, bit) for k, bit in enumerate((1, 2, 3, 6, 7))]
    rows += [enum(29, 640, F("TIMBCTRLASGN"), last=2, max=6), cont(30, 641, 0, 15, b.CHANNEL_1_16),
             enum(31, 642, F("AUDIOINPUT"), max=5), byte_row(32, 8, 643, OFFON, max=1), switch(33, 5610, 0)]
    if kind != COMBI:
        rows = [r.at(id=r.id - 3) for r in rows]
    return rows


def module_blocks(kind, scene_base, module_base, second_base, first_base):
    """Scenes, modules and both generated-effect sets of the four modules, in table order."""
    def at(m, shift):
        return MODULE_BASE + MODULE_BYTES * m + shift
    rows = []
    for m in range(4):
        rows += b.place(b.plexa_scenes(), scene_base + 0x400 * m, at(m, 336))
    for m in range(4):
        rows += b.place(b.plexa_module(kind), module_base + 0x400 * m, at(m, 0))
    for m in range(4):
        rows += b.place(b.generated_effects(), second_base + 0x400 * m, at(m, 436))
    for m in range(4):
        rows += b.place(b.generated_effects(), first_base + 0x400 * m, at(m, 32))
    return rows


def play_rows():
    rows = [b.name_row()] + b.place(b.routing(COMBI), 0x4A00, 0) + [b.separator()]
    rows += b.place(b.master_effects(COMBI), 0x5000, 0) + b.place(b.total_effect(COMBI), 0x5300, 0)
    rows += b.place(b.fx_lfo(COMBI), 0x0B00, 616) + b.place(b.fx_lfo(COMBI), 0x0C00, 624)
    rows += b.place(common(COMBI), 0x0100, 0)
    rows.append(b.pad_mode(0x0200))
    for p in range(8):
        rows += b.place(b.pad(COMBI, p), 0x0300 + 0x100 * p, 0)
    rows += b.place(b.plexa_common(COMBI), 0x0D00, 0)
    rows += b.place(b.plexa_note_map(), 0x0E00, 2312) + b.place(b.plexa_scenes(), 0x0F00, 2216)
    rows += module_blocks(COMBI, 0x1300, 0x1000, 0x1200, 0x1100)
    rows += [b.random_seed(-65534 + m, 4 * m) for m in range(4)]
    rows += b.place(b.drum_track(COMBI), 0x2000, 692)
    rows += b.place_vocoder(COMBI, (0x2100, 0x2200, 0x2300), VOCODER)
    for n in range(6):
        rows += b.place_audio_input(COMBI, n, 0x4400 + 0x100 * n)
    return rows


def timbre_rows():
    """The timbre table of play mode, by id; the multi's track table and the edit table are built
    from it."""
    rows = {
        0x00: Row(id=0x00, ptype=5, atype=25, offset=0, first=0, last=15, format=F("BNKPGM")),
        0x01: cont(0x01, 14, 0, 127, F("PAN_WITH_RND"), default=64),
        0x02: cont(0x02, 5, 0, 127),
        0x03: enum(0x03, 2, F("COMBI_MIDISTS"), first=5, last=7, atype=4),
        0x04: enum(0x04, 2, F("COMBI_MIDICH"), last=4),
        0x05: cont(0x05, 3, 0, 127), 0x06: cont(0x06, 4, 0, 127),
        0x07: enum(0x07, 28, "Program\nPoly\nMono\nMono Legato", last=1),
        0x08: enum(0x08, 28, "Both\nOSC1\nOSC2", first=2, last=3),
        0x09: enum(0x09, 28, F("OFFON_BYPLEXA"), first=5, last=6),
        0x0A: cont(0x0A, 29, -1, 127, "-1\tPRG\n0\tOff\n1~127\t%03.0f,v", atype=5, default=-1),
        0x0B: cont(0x0B, 7, -60, 60, SIGNED2, atype=5),
        0x0C: b.word(0x0C, 8, -1200, 1200, b.SIGNED4, atype=20),
        # The row's max column stops at -24; the converter's range reaches 24 through the format.
        0x0D: cont(0x0D, 6, -25, -24, "-25\tPRG\n-24~24\t%+03.0f,v", atype=5, default=-25),
        0x0E: cont(0x0E, 10, 0, 97, F("DELAYSTART")),
        0x0F: enum(0x0F, 12, F("BASENOTE_FOR_TIMBRE"), last=6),
        0x10: switch(0x10, 12, 7),
        0x11: cont(0x11, 13, 1, 32, FLOAT020),
        0x12: switch(0x12, 27, 5),
        0x28: switch(0x28, 28, 7, DISENA), 0x29: switch(0x29, 27, 7), 0x2C: switch(0x2C, 27, 6),
        0x2A: switch(0x2A, 0, 0, flags=b.SOLO_FLAG),
        0x2B: switch(0x2B, 45, 7, DISENA),
        0x2D: cont(0x2D, 36, 0, 99, FLOAT020, last=6), 0x2E: switch(0x2E, 36, 7),
        0x2F: cont(0x2F, 38, 0, 165, F("EQMIDFREQ")),
        0x33: enum(0x33, 44, F("XYTIMBREASSIGN"), last=2),
        0x34: cont(0x34, 44, 0, 4, F("XYCENTERVOL"), first=3, last=5),
        0x38: enum(0x38, 30, MIDINOTE, max=127, flags=b.KEY_FLAG),
        0x3B: enum(0x3B, 31, MIDINOTE, max=127, flags=b.KEY_FLAG),
        0x39: enum(0x39, 32, F("KEYZSLOPE"), last=3), 0x3A: enum(0x3A, 32, F("KEYZSLOPE"), first=4),
        0x3C: cont(0x3C, 33, 1, 127), 0x3F: cont(0x3F, 34, 1, 127),
        0x3D: enum(0x3D, 35, F("VELZSLOPE"), last=3), 0x3E: enum(0x3E, 35, F("VELZSLOPE"), first=4),
        0x40: enum(0x40, 22, F("EFFECTBUSSEL_WITHIFXDKIT"), last=4),
        0x41: enum(0x41, 22, F("FXCTRLBUS"), first=5, last=6),
        0x42: cont(0x42, 23, 0, 6, F("AUXBUSSEL")),
        0x43: cont(0x43, 15, 0, 127), 0x44: cont(0x44, 16, 0, 127),
    }
    # MIDI filters: bytes 25 and 26 whole, then bits 0-4 of 27.
    for k in range(21):
        id, offset, bit = 0x13 + k, 25 + k // 8, k % 8
        rows[id] = (cont(id, offset, 0, 1, DISENA, first=bit, last=bit) if 0x1F <= id <= 0x22
                    else switch(id, offset, bit, DISENA))
    for k in range(3):
        rows[0x30 + k] = cont(0x30 + k, 39 + k, -36, 36, F("EQGAIN_05"), atype=5)
        rows[0x35 + k] = switch(0x35 + k, 45, k, DISENA)
    for k in range(5):
        rows[0x45 + k] = enum(0x45 + k, 17 + k, F("EFFECTBUSSEL_IFXPATCH"))
    return rows


def play_timbre():
    rows = timbre_rows()
    return [b.separator()] + [rows[id] for id in sorted(rows)]


def edit_timbre():
    """The edit-mode timbre: no EQ or zone rows, and the vector and enable bits shown as numbers.
    Their max columns are held to what each bit field can store."""
    rows = timbre_rows()
    for id in list(range(0x2F, 0x33)) + list(range(0x38, 0x40)):
        del rows[id]
    rows[0x33] = cont(0x33, 44, 0, 7, FLOAT020, last=2)
    rows[0x34] = cont(0x34, 44, 0, 3, FLOAT020, first=3, last=4)
    for k in range(3):
        rows[0x35 + k] = cont(0x35 + k, 45, 0, 1, FLOAT020, first=k, last=k)
    return [b.separator()] + [rows[id] for id in sorted(rows)]


def tone_adjust_rows():
    return b.tone_adjust_block(
        lambda id, o: enum(id, o, F("TONEADJUST_ASSIGNLIST_PCM"), atype=8, max=99),
        b.ta_value,
        lambda id, o: byte_row(id, 8, o, OFFON, max=1))


def tables():
    return [Table("COMBIPLAY", play_rows(), 3098, DATA_SIZE, UNIT),
            Table("COMBIPLAYTRK", play_timbre(), 75, TIMBRE_BYTES, UNIT),
            Table("COMBITRKTADJ", tone_adjust_rows(), 40, TONE_ADJUST_BYTES, UNIT),
            Table("COMBIEDIT", [b.name_row()], 1, DATA_SIZE, UNIT),
            Table("COMBIEDITTRK", edit_timbre(), 63, TIMBRE_BYTES, UNIT)]
