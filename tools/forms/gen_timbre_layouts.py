#!/usr/bin/env python3
"""Writes the layouts of the combination and multi timbre (track) parameter pages' form sub-pages.

Both pages are twins: each of the four forms (MIDI and oscillator, pitch and other, MIDI filter,
RTC sliders) is described once here as a list of sections of rows, one column per timbre or track,
and written for the combination (mode "combi") and the multi setup (mode "multi") as
tools/forms/layouts/<NAME>.txt, which gen_page_forms.py then compiles in.

Every form has a title bar with the column head and the numbers 1 to 16 over the columns. Each
section has a panel behind its row labels and one cell per column behind that column's controls; a
section with a heading also has a heading bar with the heading on the heading's row. Rows and
headings lie on one grid of 18 pixels from y 28.

Usage: tools/forms/gen_timbre_layouts.py [NAME OUTPUT]
  without arguments every layout is written into tools/forms/layouts/;
  with a form name and a path only that layout is written there (the generated-file check).
"""
from form_layout import bar, control, label, main, panel, title, track_base

TRACKS = 16
ROW_Y, ROW_STEP = 28, 18
LABEL_X, LABEL_PANEL_W = 16, 86
COLUMN_X, COLUMN_STEP, COLUMN_W = 100, 43, 40
CHECK_X, CHECK_SIZE = 112, 13
PANEL = "Container_Base"

# A control: (form class, width, offset from the track's base).
def popup(k):
    return ("popupmenu", COLUMN_W, k)


def entry(k):
    return ("edittext", COLUMN_W, k)


def check(k):
    return ("checkbox", CHECK_SIZE, k)


# A form: sections of (heading or None, grid row of the heading or first row, rows of (label, control)).
MIDI_OSC = [
    ("MIDI", 0, [("Status", popup(3)), ("MIDI Ch", popup(4)), ("Bank MSB", entry(5)), ("Bank LSB", entry(6))]),
    ("OSC", 8, [("Force OSC Mode", popup(7)), ("OSC Select", popup(8)), ("Portamento", entry(0x0A))]),
]
PITCH_OTHER = [
    ("Pitch", 0, [("Transpose", entry(0x0B)), ("Detune", entry(0x0C)), ("Bend Range", entry(0x0D))]),
    ("Delay", 5, [("Delay [ms]", entry(0x0E)), ("Tempo Sync", check(0x10)), ("Base Note", popup(0x0F)),
                  ("Note Times", entry(0x11))]),
    ("Other", 11, [("PLEXA Off", popup(9)), ("Use Prog Scale", check(0x12))]),
]
MIDI_FILTER = [
    (None, 0, [(text, check(k)) for text, k in [
        ("Program Change", 0x13), ("After Touch", 0x14), ("Damper", 0x15), ("Porta SW", 0x16),
        ("JS X as AMS", 0x17), ("JS +Y", 0x18), ("JS -Y", 0x19), ("Ribbon", 0x1A), ("SW1", 0x23),
        ("SW2", 0x24), ("Foot SW", 0x25), ("Foot Pedal", 0x26), ("Other CC", 0x27), ("PLEXA SysEx", 0x28)]]),
]
RTC_SLIDERS = [
    (None, 0, [("RTC Slider %d" % (s + 1), check(0x1B + s)) for s in range(8)]),
]


def grid_y(row):
    return ROW_Y + ROW_STEP * row


def column_x(t):
    return COLUMN_X + COLUMN_STEP * t


def build(sections, mode):
    head = "Timbre" if mode == "combi" else "Track"
    items = [bar(), title(head, 15, 8, 80)]
    items += [label(str(t + 1), column_x(t), 8, COLUMN_W) for t in range(TRACKS)]
    for index, (heading, row, rows) in enumerate(sections):
        first = row + 1 if heading else row
        # The panels reach down to one free row above the next section's heading, so that no wider gap of
        # bare background opens between two sections than the one row that parts them.
        last = first + len(rows) - 1
        if index + 1 < len(sections):
            last = max(last, sections[index + 1][1] - 2)
        top, bottom = grid_y(first) - 2, grid_y(last) + 13
        if heading:
            items += [bar(10, grid_y(row) - 2), title(heading, LABEL_X, grid_y(row), 80)]
        items.append(panel(10, top, LABEL_PANEL_W, bottom - top, PANEL))
        items += [panel(column_x(t) - 2, top, COLUMN_W + 2, bottom - top, PANEL) for t in range(TRACKS)]
        for r, (text, _) in enumerate(rows):
            items.append(label(text, LABEL_X, grid_y(first + r), 80))
        for r, (_, (cls, width, offset)) in enumerate(rows):
            for t in range(TRACKS):
                x = CHECK_X + COLUMN_STEP * t if cls == "checkbox" else column_x(t)
                items.append(control(cls, track_base(mode, t) + offset, x, grid_y(first + r), width))
    return items


LAYOUTS = {
    "ID_COMBI_TIMBPARAM_MIDIOSC": (build, MIDI_OSC, "combi"),
    "ID_COMBI_TIMBPARAM_PITCHOTHER": (build, PITCH_OTHER, "combi"),
    "ID_COMBI_TIMBPARAM_FILTER1": (build, MIDI_FILTER, "combi"),
    "ID_COMBI_TIMBPARAM_FILTER2": (build, RTC_SLIDERS, "combi"),
    "ID_MULTI_TIMBPARAM_MIDIOSC": (build, MIDI_OSC, "multi"),
    "ID_MULTI_TIMBPARAM_PITCHOTHER": (build, PITCH_OTHER, "multi"),
    "ID_MULTI_TIMBPARAM_FILTER1": (build, MIDI_FILTER, "multi"),
    "ID_MULTI_TIMBPARAM_FILTER2": (build, RTC_SLIDERS, "multi"),
}


if __name__ == "__main__":
    main(__file__, LAYOUTS)
