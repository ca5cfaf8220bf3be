"""TABLE_PROGPLAY and TABLE_PROGEDIT: one program record of 4,208 bytes."""
from tablelib.rows import Row, Table, byte_row

from . import blocks as b
from .blocks import F, FLOAT0, FLOAT030, OFFON, PROG, cont, enum, pinned, switch

DATA_SIZE = 4208
OSC_PART = 3256
UNIT = "ProgramTables.cpp"
TONE_ADJUST = 3284


def common():
    rows = [cont(0x00, 3266, 0, 17, FLOAT0, last=4), cont(0x01, 3266, 0, 7, FLOAT0, first=5),
            pinned(0x02, 3256, 0, first=5, last=5),
            enum(0x03, 3263, F("EFFECTBUSSEL_WITHIFX"), last=4),
            enum(0x04, 3263, F("FXCTRLBUS"), first=5, last=6),
            switch(0x05, 3263, 7),
            enum(0x06, 3264, b.AUX_LIST),
            enum(0x07, 3270, F("SWASSIGNTYPE_SW1"), last=4), enum(0x08, 3271, F("SWASSIGNTYPE_SW2"), last=4),
            switch(0x09, 3270, 7), switch(0x0A, 3271, 7),
            enum(0x0B, 3270, F("SWMODE"), first=6, last=6), enum(0x0C, 3271, F("SWMODE"), first=6, last=6)]
    rows += [cont(0x0D + k, 3272 + k, 0, 142, F("KNOBASSIGNTYPE")) for k in range(4)]
    rows += [enum(0x11, 640, F("PROGCTRLASGN"), last=2, max=5),
             enum(0x12, 641, "0\tOSC1\n1\tOSC2"),
             # Continuous over a text without raw values: stays at the first input.
             pinned(0x13, 642, 0, fmt=F("AUDIOINPUT")),
             byte_row(0x14, 8, 643, OFFON, max=1)]
    rows += [cont(0x15, 3352, 0, 127, FLOAT030, last=6), cont(0x16, 3353, 0, 127, FLOAT030, last=6),
             switch(0x17, 3352, 7), switch(0x18, 3353, 7)]
    return rows


def tone_adjust():
    return b.place(b.tone_adjust_block(
        lambda id, o: enum(id, o, F("TONEADJUST_ASSIGNLIST_PCM"), atype=8),
        b.ta_value,
        lambda id, o: enum(id, o, OFFON)), 0x100, TONE_ADJUST)


def eq():
    return [cont(0, 3276, 0, 99, F("FLOAT020"), last=6), switch(1, 3276, 7),
            cont(2, 3278, 0, 165, F("EQMIDFREQ"))] + [
        cont(3 + k, 3279 + k, -36, 36, F("EQGAIN_05"), atype=5) for k in range(3)]


def drum_track_sound():
    rows = [Row(id=0, ptype=5, atype=25, offset=3250, first=0, last=15, format=F("BNKPGM")),
            cont(1, 3252, 0, 127), switch(2, 3249, 1),
            b.word(3, 3240, -1200, 1200, b.SIGNED4, atype=20), switch(4, 3249, 0),
            cont(5, 3232, 0, 1, OFFON, first=7, last=7), cont(6, 3232, 0, 99, F("FLOAT020"), last=6),
            cont(7, 3235, -36, 36, F("EQGAIN_05"), atype=5), cont(8, 3234, 0, 165, F("EQMIDFREQ")),
            cont(9, 3236, -36, 36, F("EQGAIN_05"), atype=5), cont(10, 3237, -36, 36, F("EQGAIN_05"), atype=5),
            enum(11, 3247, F("EFFECTBUSSEL_WITHIFXDKIT"), last=5),
            enum(12, 3247, F("FXCTRLBUS"), first=6, last=7),
            cont(13, 3248, 0, 6, F("AUXBUSSEL")), cont(14, 3253, 0, 127), cont(15, 3254, 0, 127)]
    rows += [enum(16 + k, 3242 + k, F("EFFECTBUSSEL_WITHIFX"), default=1 + k) for k in range(5)]
    return rows


def play_rows():
    rows = [b.name_row()] + common() + tone_adjust()
    for n in range(6):
        rows += b.place_audio_input(PROG, n, 0x200 + 0x100 * n)
    rows.append(b.pad_mode(0x800))
    for p in range(8):
        rows += b.place(b.pad(PROG, p), 0x900 + 0x100 * p, 0)
    rows += b.place(b.plexa_common(PROG), 0x1100, 0)
    rows += b.place(b.plexa_note_map(), 0x1200, 2312)
    rows += b.place(b.plexa_scenes(), 0x1300, 2216)
    rows += b.place(b.plexa_module(PROG), 0x1400, 2440)
    rows += b.place(b.generated_effects(), 0x1500, 2472)
    rows.append(b.random_seed(-65534, 0))
    rows += b.place(eq(), 0x1600, 0)
    rows += b.place(b.fx_lfo(PROG), 0x1700, 616) + b.place(b.fx_lfo(PROG), 0x1800, 624)
    rows += b.place(b.drum_track(PROG), 0x1900, 692)
    rows += b.place(drum_track_sound(), 0x1A00, 0)
    vector = b.vector_rows()
    rows += b.place([vector[k] for k in range(13)], 0x1B00, 0)
    rows += b.place(b.routing(PROG), 0x1C00, 0)
    rows.append(b.separator())
    rows += b.place(b.master_effects(PROG), 0x2200, 0)
    rows += b.place(b.total_effect(PROG), 0x2500, 0)
    rows += [switch(id, 0, bit, flags=b.SOLO_FLAG) for id, bit in ((0x19, 0), (0x1A, 1), (0x1A15, 2))]
    rows += [switch(-65533 + k, 0, k) for k in range(5)]
    return rows


def tables():
    return [Table("PROGPLAY", play_rows(), 1132, DATA_SIZE, UNIT),
            Table("PROGEDIT", [b.name_row()], 1, OSC_PART, UNIT)]
