"""The multi tables: the current song's timbre set, laid out like a combination, and its tracks."""
from tablelib.rows import Table, text_row

from . import blocks as b
from . import combination
from .blocks import F, FLOAT0, MULTI, OFFON, cont, enum

UNIT = "MultiTables.cpp"
TEXT_ROWS = 960
TEMPO_ID = 0x5901


def tone_adjust_copy(t):
    """Track t's tone-adjust block in the multi's own table, as plain numbers."""
    rows = b.tone_adjust_block(lambda id, o: cont(id, o, 0, 99, FLOAT0), b.ta_value,
                               lambda id, o: enum(id, o, OFFON))
    return b.place(rows, 0x4300 + 0x100 * t, combination.TIMBRES + combination.TIMBRE_BYTES * t + 48)


def rows():
    out = [b.name_row()] + b.place(b.routing(MULTI), 0x8300, 0) + [b.separator()]
    out += b.place(b.master_effects(MULTI), 0x8900, 0) + b.place(b.total_effect(MULTI), 0x8C00, 0)
    out += b.place(b.fx_lfo(MULTI), 0x0A00, 616) + b.place(b.fx_lfo(MULTI), 0x0B00, 624)
    for t in range(16):
        out += tone_adjust_copy(t)
    for n in range(6):
        out += b.place_audio_input(MULTI, n, 0x5300 + 0x100 * n)
    out += combination.common(MULTI)
    out.append(b.pad_mode(0x0100))
    for p in range(8):
        out += b.place(b.pad(MULTI, p), 0x0200 + 0x100 * p, 0)
    out += b.place(b.plexa_common(MULTI), 0x0C00, 0)
    out += b.place(b.plexa_note_map(), 0x0D00, 2312) + b.place(b.plexa_scenes(), 0x0E00, 2216)
    out += combination.module_blocks(MULTI, 0x1200, 0x0F00, 0x1100, 0x1000)
    out += [b.random_seed(-65513 + m, 4 * m) for m in range(4)]
    out += b.place(b.drum_track(MULTI), 0x1F00, 692)
    out += b.place_vocoder(MULTI, (0x2000, 0x2100, 0x2200), combination.VOCODER)
    out.append(b.separator())
    # Editor-local texts of 24 characters at a 16-byte stride: neighbours overlap by 8 bytes.
    out += [text_row(-65531 + t, TEXT_ROWS + 16 * t) for t in range(16)]
    out.append(cont(0x5900, 0, 0, 15, b.CHANNEL_1_16, flags=0x80))
    out.append(b.word(TEMPO_ID, 1728, 4000, 30000, F("TEMPO"), default=12000))
    return out


def track_rows():
    rows = combination.timbre_rows()
    del rows[0x2A]
    rows[0x03] = enum(0x03, 2, F("SEQ_MIDISTS"), first=5, last=7)
    rows[0x04] = cont(0x04, 2, 0, 15, b.CHANNEL_1_16, last=4)
    rows[0x28] = rows[0x28].at(max=0)
    rows[0x33] = rows[0x33].at(max=99)
    for id in (0x35, 0x36, 0x37):
        rows[id] = rows[id].at(max=1)
    return [b.separator()] + [rows[id] for id in sorted(rows)]


def tables():
    return [Table("MULTI", rows(), 3748, combination.DATA_SIZE, UNIT),
            Table("MULTITRK", track_rows(), 74, combination.TIMBRE_BYTES, UNIT)]
