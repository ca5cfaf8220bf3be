"""The global-side init images. Every byte starts from the row defaults, encoded into their fields
as the accessors write them; then the values the images are known to hold are applied."""
from tablelib import enumtext, fields
from tablelib.rows import Image

from . import drumkit_table, global_table, small_tables

UNIT = "GlobalInitImages.cpp"
EXT_SETS = 128
EXT_SET_START = 12
NAME = 24
# Rows that read state outside the item (0x40) or the section's own selection (0x20) have no bytes here.
NOT_IN_ITEM = 0x40 | 0x20


def raw_default(row, registry):
    if row.ptype in (6, 7, 8):
        return enumtext.enum_values(registry.text(row.format))[row.default]
    return row.default


def put_defaults(image, rows, registry, base=0):
    for row in rows:
        if 5 <= row.ptype <= 10 and not row.flags & NOT_IN_ITEM:
            fields.encode(image, base + row.offset, row.atype, row.first, row.last, raw_default(row, registry))


def global_image(registry):
    image = bytearray(global_table.DATA_SIZE)
    put_defaults(image, global_table.table().rows, registry)
    ext_rows = small_tables.extcontrol().rows
    for i in range(EXT_SETS):
        set_start = EXT_SET_START + small_tables.EXT_SET_BYTES * i
        put_defaults(image, ext_rows, registry, set_start)
        fields.put_text(image, set_start, "External Set %03d" % i, NAME)
        for s in range(16):  # sliders and switches: global channel, CC Off
            image[set_start + 24 + 4 * s:set_start + 26 + 4 * s] = bytes([16, 255])
        for p in range(8):  # pads: global channel, velocity 127, note/CC Off
            image[set_start + 88 + 4 * p:set_start + 92 + 4 * p] = bytes([16, 127, 255, 255])
    image[0:10] = bytes([0, 0, 3, 2, 152, 0, 0, 0, 0, 30])
    image[global_table.EXT_SET_SELECT] = 0
    image[global_table.CONTROLLERS:15408] = bytes([255] * (15408 - global_table.CONTROLLERS))
    image[15408:15410] = bytes([118, 119])  # X-Y mode on CC#118 and CC#119
    image[global_table.OCTAVE_SCALES:global_table.CATEGORY_NAMES] = bytes(global_table.CATEGORY_NAMES
                                                                          - global_table.OCTAVE_SCALES)
    for t, (mains, subs) in enumerate(category_names()):
        base = global_table.CATEGORY_NAMES + global_table.CATEGORY_TYPE_BYTES * t
        for m, name in enumerate(mains):
            fields.put_text(image, base + NAME * m, name, NAME)
        for k, name in enumerate(subs):
            fields.put_text(image, base + NAME * (global_table.MAIN_CATEGORIES + k), name, NAME)
    image[27394:27402] = bytes([0, 0, 209, 63, 0, 1, 0, 0])
    for n in range(6):
        pan = 0 if n % 2 == 0 else 127
        start = global_table.AUDIO_INPUTS + 8 * n
        image[start:start + 8] = bytes([127, pan, 0, 0, 12, 0, 0, 0])
    return Image("INITCHUNK_GLOBAL", bytes(image), UNIT)


PROGRAM_CATEGORIES = [
    ("Keyboard", ["A.Piano", "Synth E.Piano", "Real E.Piano", "Clav/Harpsi"]),
    ("Organ", ["E.Organ", "Pipe Organ", "Drawbar Control"]),
    ("Bell/Mallet", ["Bell", "Mallet"]),
    ("Strings", ["Ensemble", "Solo"]),
    ("Vocal/Airy", ["Vocal", "Airy"]),
    ("Brass", ["Ensemble", "Solo"]),
    ("Woodwind/Reed", ["Woodwind", "Reed"]),
    ("Guitar/Plucked", ["A.Guitar", "E.Guitar", "Plucked"]),
    ("Bass/Synth Bass", ["Synth Bass", "A.Bass", "E.Bass"]),
    ("SlowSynth", ["Bright", "Dark", "Sweep"]),
    ("FastSynth", ["Short Release", "Long Release"]),
    ("LeadSynth", ["Hard", "Soft"]),
    ("MotionSynth", ["Motion", "Rhythmic"]),
    ("SFX", ["Natural", "Synthetic"]),
    ("Short Decay/Hit", ["Short Decay", "Hit"]),
    ("Drums", ["Natural Drums", "Dance Drums", "Perc"]),
    ("User 1", []),
    ("User 2", []),
]
COMBINATION_CATEGORIES = [
    ("Keyboard", ["A.Piano", "Synth E.Piano", "Real E.Piano", "Clav/Harpsi"]),
    ("Organ", ["E.Organ", "Pipe Organ", "Organ Split"]),
    ("Bell/Mallet/Perc", ["Bell", "Mallet"]),
    ("Strings", ["Small", "Medium", "Large"]),
    ("Brass/Reed", ["Brass", "Reed", "Mix"]),
    ("Orchestral", ["Small", "Medium", "Large"]),
    ("World", ["World"]),
    ("Guitar/Plucked", ["A.Guitar", "E.Guitar", "Plucked"]),
    ("Pads/Vocal", ["Bright", "Dark", "Sweep", "Vocal"]),
    ("Motion Synth", ["Motion"]),
    ("Synth", ["Bright", "Dark"]),
    ("LeadSplits", ["Synth Lead", "Natural Lead"]),
    ("BassSplits", ["Keyboard Type", "Others"]),
    ("Complex&SFX", ["Complex", "SFX"]),
    ("BPM Sync", ["BPM Sync"]),
    ("Ds/Hits", ["Natural", "Dance"]),
    ("User 1", []),
    ("User 2", []),
]


def category_names():
    """Per type: the 18 main names and the 144 sub names (main-major); unnamed subs are "User s"."""
    def expand(listing):
        mains = [m for m, _ in listing]
        subs = [named[s] if s < len(named) else "User %d" % s for _, named in listing for s in range(8)]
        return mains, subs
    plexa = [("PLEXACategory%02d" % m, ["PLEXA%02dSubCategory%d" % (m, s) for s in range(8)]) for m in range(18)]
    return [expand(PROGRAM_CATEGORIES), expand(COMBINATION_CATEGORIES), expand(plexa)]


def drumkit_bytes(name):
    kit = bytearray(drumkit_table.DATA_SIZE)
    fields.put_text(kit, 0, name, NAME)
    for k in range(drumkit_table.KEYS):
        key = drumkit_table.FIRST_KEY + drumkit_table.KEY_BYTES * k
        for split in (80, 84, 88):  # bottom velocity of layers 0 to 2
            kit[key + split] = 1
    return bytes(kit)


def drumkit_image(registry):
    # Every byte of a kit is known, so the row defaults (pan 64 among them) leave no trace.
    return Image("INITCHUNK_DRUMKIT", drumkit_bytes("Drumkit00"), UNIT)


def fmotion_image(registry):
    motion = bytearray(small_tables.FMOTION_BYTES)
    fields.put_text(motion, 0, "Formant Motion 00", NAME)
    return Image("INITCHUNK_FMOTION", bytes(motion), UNIT)


AUTO_LOAD_PLACEHOLDER = '(no file. Do "Select Auto Load File" menu)'


def setup_image(registry):
    setup = bytearray(small_tables.SETUP_BYTES)
    for number in (4, 8, 10, 12, 14):
        setup[number] = 255  # all items
    setup[16] = 1  # AutoLocalCtrl on
    fields.put_text(setup, 18, AUTO_LOAD_PLACEHOLDER, 256)
    fields.put_text(setup, 274, "", 96)
    fields.put_text(setup, 370, "", 32)
    setup[402:404] = bytes([0, 6])  # Latency 6: 40.0 ms
    setup[405] = ord(" ")
    return Image("INITCHUNK_SETUP", bytes(setup), UNIT)


def rtctl_image(registry):
    return Image("INITCHUNK_RTCTL", bytes([1] + [64] * 8 + [0] * 8), UNIT)


PRESET_KITS = ["STANDARD", "ROOM", "POWER", "ELECTRONIC", "ANALOG", "JAZZ", "BRUSH", "ORCHESTRA", "SFX"]


def preset_kits_image(registry):
    """PLACEHOLDER contents: the nine preset kits are the init kit under their own names."""
    return Image("VINITCHUNK_DRUMKIT_Z6200", b"".join(drumkit_bytes(n) for n in PRESET_KITS), "PresetDrumKits.cpp")


IMAGES = [global_image, drumkit_image, fmotion_image, setup_image, rtctl_image, preset_kits_image]
