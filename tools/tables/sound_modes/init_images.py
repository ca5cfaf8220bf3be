"""The sound-mode init images: a fresh program, its two oscillator parts, a fresh combination and
song timbre set, the song-transfer blocks and the General MIDI program sets. Every field starts
from its row's default, encoded as the accessors write it; then the values a fresh record is
known to hold are applied."""
from global_side.init_images import put_defaults
from tablelib import enumtext, fields
from tablelib.rows import Image

from . import combination, multi, pcm_osc, program, tessel_osc

UNIT = "SoundModeInitImages.cpp"
GM_UNIT = "GMPrograms.cpp"
NAME = 24
OSC = program.OSC_PART
PROGRAM_NAME = "InitProgramUA000"
COMBINATION_NAME = "InitCombi  UA000"
MINIMUM_SEQEVENT = bytes([0x01, 0x00, 0x00, 0x13, 0x00, 0x02, 0x00, 0x00, 0x0B, 0x6B, 0x80, 0x00,
                          0x2E, 0xE0, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00])
# Rows outside the record: section state (0x10-0x80 marks) and editor-local rows (negative ids).
SECTION_STATE = 0xF0


# One-byte kinds whose stored code is not the raw value: the code their accessor writes.
CODED_KINDS = {
    3: lambda raw: (raw - 1) * 4,
    4: lambda raw: raw + 1 if raw > 1 else raw,
    6: lambda raw: raw + 64,
    7: lambda raw: raw + 2,
    10: lambda raw: 8 if raw == 7 else raw,
    12: lambda raw: 2 - raw if raw < 0 else raw,
}


def coded(row):
    """A row of a coded kind as the plain byte field its code occupies, its default coded."""
    if row.atype not in CODED_KINDS:
        return row
    return row.at(atype=2, default=CODED_KINDS[row.atype](row.default))


def in_record(rows, registry):
    """The rows whose default can be written into the record: fields of the record whose code is
    known, and enumerations whose default names one of their lines."""
    out = []
    for r in rows:
        if r.id < 0 or r.flags & SECTION_STATE:
            continue
        if r.atype in CODED_KINDS and r.ptype == 5:
            r = coded(r)
        if r.atype not in fields.INTEGER_KINDS:
            continue
        if r.ptype in (6, 7, 8):
            values = enumtext.enum_values(registry.text(r.format))
            if not 0 <= r.default < len(values):
                if r.default not in values:
                    continue
                # Pad notes give their "Off" (-1) as a raw value: the line that holds it.
                r = r.at(default=values.index(r.default))
        out.append(r)
    return out


def defaults(size, rows, registry, base=0, image=None):
    image = image if image is not None else bytearray(size)
    put_defaults(image, in_record(rows, registry), registry, base)
    return image


def program_bytes(registry):
    prog = defaults(program.DATA_SIZE, program.play_rows(), registry)
    defaults(0, pcm_osc.rows(), registry, OSC, prog)
    fields.put_text(prog, 0, PROGRAM_NAME, NAME)
    put = fields.encode
    put(prog, 3266, 2, 0, 4, 16)  # category
    put(prog, 3270, 2, 0, 4, 1)  # SW1 and SW2 assignments
    put(prog, 3271, 2, 0, 4, 1)
    for k in range(4):
        prog[3272 + k] = 1 + k  # sliders 5-8
    for osc in (3352, 3353):
        put(prog, osc, 2, 0, 6, 127)  # oscillator levels
    prog[616] = 25  # common FX LFO 1 frequency
    put(prog, OSC + 1, 2, 2, 3, 2)  # mono priority "Last"
    put(prog, OSC + 2, 2, 0, 4, 2)  # two unison voices
    prog[OSC + 3] = 5  # unison detune
    prog[OSC + 172] = 127  # oscillator 1, high zone level
    prog[OSC + 440] = 127  # amp level
    return prog


def tessel_bytes(registry):
    """The analog-modelling part keeps the program-wide bytes that lie beyond byte 3,256 (category,
    switches, tone adjust, oscillator levels) as the PCM part has them."""
    osc = bytearray(program_bytes(registry)[OSC:OSC + tessel_osc.DATA_SIZE])
    defaults(0, tessel_osc.rows(), registry, 0, osc)
    fields.encode(osc, 0, 2, 0, 2, 3)
    return osc


def combination_bytes(registry, rows, name):
    combi = defaults(combination.DATA_SIZE, rows, registry)
    fields.put_text(combi, 0, name, NAME)
    return combi


def combi_image(registry):
    combi = combination_bytes(registry, combination.play_rows(), COMBINATION_NAME)
    fields.encode(combi, 5608, 2, 0, 4, 16)  # category
    timbre_rows = combination.play_timbre()
    for i in range(16):
        t = combination.TIMBRES + combination.TIMBRE_BYTES * i
        defaults(0, timbre_rows, registry, t, combi)
        fields.encode(combi, t + 2, 2, 5, 7, 1)  # MIDI status "INT" (its code is 1)
        fields.encode(combi, t + 2, 2, 0, 4, i)  # MIDI channel i + 1
        combi[t + 5] = 127  # volume
        combi[t + 30:t + 35] = bytes([127, 0, 0, 127, 1])  # key zone 127..0, velocity zone 127..1
    return combi


def seq_timbre_bytes(registry):
    """The song's set starts as the combination image. A multi has no category or name, sets its
    tracks to receive on both ports, labels its sixteen text rows, plays its drum track on the track
    channel, follows the global audio inputs and loads each track's tone adjust from its program."""
    seq = bytearray(combi_image(registry))
    fields.put_text(seq, 0, "", NAME)
    seq[5608] = 0
    for t in range(16):
        start = combination.TIMBRES + combination.TIMBRE_BYTES * t
        fields.encode(seq, start + 2, 2, 5, 7, 2)  # "BTH"
        fields.put_text(seq, multi.TEXT_ROWS + 16 * t, "Track%02d" % (t + 1), 7)
    seq[643] = 1
    seq[692 + 9:692 + 11] = bytes([16, 16])  # the drum track plays on the track channel
    fields.encode(seq, 5610, 2, 0, 0, 1)
    return seq


def seq_ctrl_bytes():
    ctrl = bytearray(5840)
    for t in range(16):
        fields.put_text(ctrl, 12 + 36 * t, "MIDI TRACK %02d" % (t + 1), NAME)
    return ctrl


GM_NAMES = [
    "Acoustic Piano", "Bright Piano", "Electric Grand", "Honky-tonk Piano", "Electric Piano 1", "Electric Piano 2",
    "Harpsichord", "Clavi", "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone",
    "Tubular Bells", "Dulcimer", "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ",
    "Accordion", "Harmonica", "Tango Accordion", "Nylon Guitar", "Steel Guitar", "Jazz Guitar", "Clean Guitar",
    "Muted Guitar", "Overdrive Guitar", "Distortion Guitar", "Guitar Harmonics", "Acoustic Bass",
    "Finger Bass", "Pick Bass", "Fretless Bass", "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp",
    "Timpani", "String Ensemble 1", "String Ensemble 2", "Synth Strings 1", "Synth Strings 2", "Choir Aahs",
    "Voice Oohs", "Synth Voice", "Orchestra Hit", "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn",
    "Brass Section", "Synth Brass 1", "Synth Brass 2", "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet", "Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle",
    "Shakuhachi", "Whistle", "Ocarina", "Square Lead", "Saw Lead", "Calliope Lead", "Chiff Lead",
    "Charang Lead", "Voice Lead", "Fifths Lead", "Bass & Lead", "New Age Pad", "Warm Pad", "Polysynth Pad",
    "Choir Pad", "Bowed Pad", "Metallic Pad", "Halo Pad", "Sweep Pad", "Rain", "Soundtrack", "Crystal",
    "Atmosphere", "Brightness", "Goblins", "Echoes", "Sci-fi", "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba",
    "Bagpipe", "Fiddle", "Shanai", "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum",
    "Melodic Tom", "Synth Drum", "Reverse Cymbal", "Guitar Fret Noise", "Breath Noise", "Seashore",
    "Bird Tweet", "Telephone Ring", "Helicopter", "Applause", "Gun Shot",
]
GM_KITS = ["STANDARD Kit", "ROOM Kit", "POWER Kit", "ELECTRONIC Kit", "ANALOG Kit", "JAZZ Kit", "BRUSH Kit",
           "ORCHESTRA Kit", "SFX Kit"]
VARIATIONS_PER_BANK = [64, 31, 18, 7, 4, 1, 1, 1, 1]


def gm_drum_index(p):
    """Which drum program serves General MIDI program number p."""
    if p >= 64:
        return 0
    if p == 24:
        return 3
    return {0: 0, 1: 1, 2: 2, 3: 4}[p // 8] if p < 32 else p // 8 + 1


def variation_slots():
    """PLACEHOLDER layout: per variation bank, the program numbers that have a variation, spread
    evenly over the bank, and the running variation index of each."""
    slots, index = [], 0
    for count in VARIATIONS_PER_BANK:
        row = [-1] * 128
        for j in range(count):
            row[j * 128 // count] = index
            index += 1
        slots.append(row)
    return slots


def fields_name(base, name):
    prog = bytearray(base)
    fields.put_text(prog, 0, name, NAME)
    return bytes(prog)


def variation_names():
    """PLACEHOLDER names: the capital sound's name with the variation bank's mark."""
    names = [None] * 128
    for v, row in enumerate(variation_slots()):
        for p, i in enumerate(row):
            if i >= 0:
                names[i] = (GM_NAMES[p][:22] + " " + "wxyzabcde"[v]).strip()
    names[-1] = "Explosion"
    return names


def images(registry):
    prog = program_bytes(registry)
    drums = bytearray(prog)
    fields.encode(drums, OSC, 2, 0, 2, 2)  # oscillator mode "Drums"
    return [
        Image("INITCHUNK_PROG", bytes(prog), UNIT),
        Image("INITCHUNK_PCMOSC", bytes(prog[OSC:]), UNIT),
        Image("INITCHUNK_TESSELOSC", bytes(tessel_bytes(registry)), UNIT),
        Image("INITCHUNK_COMBI", bytes(combi_image(registry)), UNIT),
        Image("INITCHUNK_SEQTIMBRE", bytes(seq_timbre_bytes(registry)), UNIT),
        Image("INITCHUNK_SEQCTRL", bytes(seq_ctrl_bytes()), UNIT),
        Image("MINIMUM_SEQEVENT", MINIMUM_SEQEVENT, UNIT),
        # PLACEHOLDER contents: the General MIDI sets are the init program under their own names.
        Image("VINITCHUNK_PROG_GM_CAPITAL", b"".join(fields_name(prog, n) for n in GM_NAMES), GM_UNIT),
        Image("VINITINDICES_PROG_GMD", bytes(gm_drum_index(p) for p in range(128)), GM_UNIT),
        Image("VINITCHUNK_PROG_GMD", b"".join(fields_name(drums, n) for n in GM_KITS), GM_UNIT),
        Image("VINITINDICES_PROG_GM_VARIATION", bytes(i & 0xFF for row in variation_slots() for i in row), GM_UNIT),
        Image("VINITCHUNK_PROG_GM_VARIATION", b"".join(fields_name(prog, n) for n in variation_names()), GM_UNIT),
    ]
