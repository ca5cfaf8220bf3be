#!/usr/bin/env python3
"""Writes the layouts of the Plexa pages' form sub-pages.

The combination and multi Plexa pages are twins: each of their sixteen forms is described once here
and written for the combination (mode "combi") and for the multi setup (mode "multi"), whose Plexa
blocks lie 0x100 lower and whose random-seed fields have their own local ids. The program Plexa
page's six forms share the GE real-time, performance real-time, dynamic MIDI and names descriptions
with one module. Each layout goes to tools/forms/layouts/<NAME>.txt, which gen_page_forms.py then
compiles in.

Usage: tools/forms/gen_plexa_layouts.py [NAME OUTPUT]
  without arguments every layout is written into tools/forms/layouts/;
  with a form name and a path only that layout is written there (the generated-file check).
"""
from form_layout import CONTROL_KINDS, bar, head, label, main, panel, title
from form_layout import control as form_control  # control() here builds the Control form

LETTERS = "ABCD"


class Mode:
    """Where a sound mode keeps its Plexa blocks."""

    def __init__(self, name, common, modules, seed):
        self.name = name
        self.common = common    # common block: time signature, scenes, names, RTP tables, note map
        self.modules = modules  # number of modules
        self.seed = seed        # local id of module 0's start seed; one id per module

    def module(self, m):
        return {"combi": 0x1000, "multi": 0x0F00, "prog": 0x1400}[self.name] + 0x400 * m

    def ge_master(self, m):
        return self.module(m) + 0x100

    def ge_module(self, m):
        return self.module(m) + 0x200

    def note_map(self):
        return self.common + 0x100


COMBI = Mode("combi", 0x0D00, 4, -65534)   # seeds 0xFFFF0002-0xFFFF0005
MULTI = Mode("multi", 0x0C00, 4, -65513)   # seeds 0xFFFF0017-0xFFFF001A
PROG = Mode("prog", 0x1100, 1, -65534)


WIDTHS = {"paramselSS": 40, "checkbox": 13, "paramsel": 96, "paramselS": 65, "paramselL": 129, "rtcsel": 154}


# The MIDI filter's switches of a module: (label, offset from the module's block).
MIDI_RECEIVE = [("After Touch", 0x0A), ("Pitch Bend", 0x09), ("Damper (CC#64)", 0x0B), ("JS+Y (CC#01)", 0x0C),
                ("JS-Y (CC#02)", 0x0D), ("Ribbon (CC#16)", 0x0E), ("Other CC#", 0x0F)]
MIDI_TRANSMIT = [("Pitch Bend", 0x10), ("CC-A", 0x11), ("CC-B", 0x12), ("Envelope1", 0x13), ("Envelope2", 0x14),
                 ("Envelope3", 0x15), ("GE Notes", 0x16), ("Wave Sequence", 0x17)]


def ctl(cls, param, x, y, w=None):
    """A control of the class's usual width unless told otherwise."""
    return form_control(cls, param, x, y, w or WIDTHS[cls])


# --- Combination and multi: module panels ------------------------------------------------------

def wide_x(m):
    """Left edge of module m's panel on the forms whose panels carry their own labels."""
    return 10 + 196 * m


def narrow_x(m):
    """Left edge of module m's panel on the forms with one column of row labels at x 10."""
    return 128 + 166 * m


def row_labels(rows, y0, step):
    """The label column of a narrow-panel form, one label per row; None leaves a row unnamed."""
    return [label(text, 14, y0 + step * i, 110) for i, text in enumerate(rows) if text]


def ge_setup(mode):
    items = [bar(), title("Key Zone")]
    for m in range(mode.modules):
        x, b = wide_x(m), mode.module(m)
        items += [panel(x, 22, 194, 154), head("Module " + LETTERS[m], x + 5, 25)]
        rows = [("Bottom", ctl("edittext", b + 0x08, x + 100, 0, 40)), ("Top", ctl("edittext", b + 0x07, x + 100, 0, 40)),
                ("In Zone", None), ("Thru", ctl("checkbox", b + 0x1D, x + 100, 0)),
                ("Transpose", ctl("valuebar", b + 0x43, x + 96, 0, 96)), ("Out Zone", None),
                ("Thru", ctl("checkbox", b + 0x1E, x + 100, 0)), ("Transpose", ctl("valuebar", b + 0x44, x + 96, 0, 96))]
        for i, (text, control) in enumerate(rows):
            y = 42 + 17 * i
            if control is None:
                items.append(head(text, x + 5, y, 90))
            else:
                items += [label(text, x + 12, y, 84), control[:6] + (y,) + control[7:]]
    items += [bar(10, 180), title("MIDI I/O", 15, 184)]
    for m in range(mode.modules):
        x, b = wide_x(m), mode.module(m)
        items += [label("Module " + LETTERS[m], x + 100, 184, 80), panel(x, 198, 194, 74)]
        rows = [("Input Channel", ctl("popupmenu", b + 0x04, x + 100, 0, 65)), ("Gch Also", ctl("checkbox", b + 0x05, x + 100, 0)),
                ("Output Channel", ctl("popupmenu", b + 0x06, x + 100, 0, 65)),
                ("Timbre Thru", ctl("checkbox", b + 0x21, x + 100, 0))]
        for i, (text, control) in enumerate(rows):
            y = 202 + 17 * i
            items += [label(text, x + 5, y, 92), control[:6] + (y,) + control[7:]]
    c = mode.common
    items += [bar(10, 276), title("Common", 15, 280), panel(10, 294, 781, 30),
              label("Time Signature", 20, 302, 90), ctl("paramselS", c + 0x01, 112, 302),
              label("Scene Quantize", 220, 302, 90), ctl("popupmenu", c + 0xDB, 312, 302, 65)]
    return items


def scene_matrix(mode):
    c = mode.common
    items = [bar(), title("CC Offset"), title("Scene Matrix", 400, 8), panel(10, 22, 781, 136),
             label("CC# / Value", 20, 27, 100)]
    names = ["Master"] + ["Module " + LETTERS[m] for m in range(mode.modules)]
    for k, text in enumerate(names):
        items.append(label(text, 400, 45 + 18 * k, 62))
    for s in range(8):  # the page puts the scene lamps (22 pixels apart) beside the row names
        items.append(label(str(s + 1), 471 + 22 * s, 30, 14))
    # Head x, head width and check box x of the three module switches.
    heads = [("Link Scenes", "To Master", 0x6C, 645, 60, 668), ("Enable", "RTC", 0x6D, 707, 32, 713),
             ("Link To", "Drum Track", 0x03, 740, 53, 755)]
    for first, second, _, hx, hw, _ in heads:
        items += [label(first, hx, 22, hw), label(second, hx, 32, hw)]
    for m in range(mode.modules):
        y, b = 63 + 18 * m, mode.module(m)
        for _, _, row, _, _, cx in heads:
            items.append(ctl("checkbox", b + row, cx, y))
        for slot in range(4):
            x = 20 + 92 * slot
            items += [ctl("paramselSS", b + 0x24 + slot, x, y), ctl("edittext", b + 0x28 + slot, x + 44, y, 40)]
    items.append(label("Drum Track Run", 380, 135, 82))
    for s in range(8):
        items.append(ctl("checkbox", c + 0xCE + s, 470 + 22 * s, 135))
    items += [bar(10, 162), title("MIDI Filter", 15, 166)]
    for m in range(mode.modules):
        x, b = wide_x(m), mode.module(m)
        items += [panel(x, 180, 194, 146), head(LETTERS[m] + ": Receive", x + 5, 183, 90),
                  head("Transmit", x + 100, 183, 90)]
        for column, rows in enumerate((MIDI_RECEIVE, MIDI_TRANSMIT)):
            for i, (text, row) in enumerate(rows):
                cx, y = x + 5 + 95 * column, 199 + 15 * i
                items += [ctl("checkbox", b + row, cx, y), label(text, cx + 15, y, 78)]
    return items


def random_seeds(mode):
    items = [bar(), title("Random Seeds"), panel(10, 22, 114, 238), head("Seeds", 14, 26), head("Start/Loop", 14, 188)]
    seeds = [("Rhythm", 0x45), ("Duration", 0x46), ("Index", 0x47), ("Cluster", 0x48), ("Velocity", 0x49),
             ("CC-A/B/Pitch", 0x4A), ("Drum", 0x4B), ("Wave Sequence", 0x4C)]
    items += row_labels([text for text, _ in seeds], 44, 17)
    items += row_labels(["Start Seed", "Freeze Loop Length", "Retrigger Each Time"], 206, 17)
    for m in range(mode.modules):
        x, b = narrow_x(m), mode.module(m)
        items += [panel(x, 22, 164, 158), head("Module " + LETTERS[m], x + 5, 26)]
        items += [ctl("popupmenu", b + row, x + 5, 44 + 17 * i, 96) for i, (_, row) in enumerate(seeds)]
        items += [panel(x, 184, 164, 76), head("Module " + LETTERS[m], x + 5, 188),
                  ctl("edittext", mode.seed + m, x + 5, 206, 70), label("0: Random", x + 80, 206, 80),
                  ctl("edittext", b + 0x51, x + 5, 223, 40), ctl("checkbox", b + 0x52, x + 5, 240)]
    return items


def control(mode):
    groups = [
        ("Control", [("Transpose", [("valuebar", 0x18, 0, 96)]),
                     ("Force Range", [("popupmenu", 0x19, 0, 65), ("Wrap", 70, 30), ("popupmenu", 0x1A, 99, 65)]),
                     ("Timbre Zone Bypass", [("checkbox", 0x22, 0, None)]),
                     ("Root Position", [("checkbox", 0x23, 0, None)])]),
        ("Clock", [("Clock Advance Mode", [("popupmenu", 0x39, 0, 96)]), ("Clock Advance Size", [("popupmenu", 0x3A, 0, 96)]),
                   ("Chord Trigger Mode", [("popupmenu", 0x3B, 0, 96)]),
                   ("Vel.Sense Bottom", [("valuebar", 0x3C, 0, 96)])]),
        ("Note Map", [("Note Map Mode", [("popupmenu", 0x2C, 0, 96)]), ("Note Map Table", [("paramselL", 0x2D, 0, None)]),
                      ("Note Map Transpose", [("valuebar", 0x2E, 0, 96)]), ("Chord Track", [("checkbox", 0x2F, 0, None)]),
                      ("Keyboard Track", [("checkbox", 0x30, 0, None)])]),
    ]
    items, y = [], 4
    for name, rows in groups:
        height = 17 * len(rows) + 6
        items += [bar(10, y), title(name, 15, y + 4, 110), panel(10, y + 18, 114, height)]
        items += [label("Module " + LETTERS[m], narrow_x(m) + 5, y + 4, 80) for m in range(mode.modules)]
        items += row_labels([text for text, _ in rows], y + 21, 17)
        if name == "Note Map":
            items.append(label("(C2 Ref)", 86, y + 21 + 17 * 4, 38))
        for m in range(mode.modules):
            x, b = narrow_x(m), mode.module(m)
            items.append(panel(x, y + 18, 164, height))
            for i, (_, cells) in enumerate(rows):
                ry = y + 21 + 17 * i
                for cell in cells:
                    if isinstance(cell[1], int) and isinstance(cell[0], str) and cell[0] in CONTROL_KINDS:
                        cls, row, dx, w = cell
                        items.append(ctl(cls, b + row, x + 5 + dx, ry, w))
                    else:
                        items.append(label(cell[0], x + 5 + cell[1], ry, cell[2]))
        y += 18 + height + 4
    return items


def trigger(mode):
    groups = [
        ("Trigger", ["Quantize Window", "Quantize Trigger", "Update On Release", "Delay Start", "Delay Start Fixed"]),
        ("Trigger / Latch", [None, "Note", "Envelope1", "Envelope2", "Envelope3"]),
        ("Module", ["Trigger By Module", "GE Phrase Length", "Module Cutoff"]),
    ]
    items, y = [], 4
    for g, (name, rows) in enumerate(groups):
        height = 17 * len(rows) + 6
        top = y + 21
        items += [bar(10, y), title(name, 15, y + 4, 110), panel(10, y + 18, 114, height)]
        if g == 1:  # the columns line up with the modules named on the bars above and below
            items.append(label("Trigger and latch sources of each module", 133, y + 4, 300))
        else:
            items += [label("Module " + LETTERS[m], narrow_x(m) + 5, y + 4, 80) for m in range(mode.modules)]
        items += row_labels(rows, top, 17)
        if g == 1:
            items.append(head("Source", 14, top, 110))
        for m in range(mode.modules):
            x, b = narrow_x(m), mode.module(m)
            items.append(panel(x, y + 18, 164, height))
            if g == 0:
                items += [ctl("popupmenu", b + 0x6E, x + 5, top, 96), ctl("checkbox", b + 0x1F, x + 5, top + 17),
                          ctl("checkbox", b + 0x20, x + 5, top + 34), ctl("paramsel", b + 0x1C, x + 5, top + 51),
                          ctl("valuebar", b + 0x1B, x + 5, top + 68, 96)]
            elif g == 1:
                items += [head("Trigger", x + 5, top, 65), head("Latch", x + 85, top, 65)]
                for i in range(4):
                    items += [ctl("popupmenu", b + 0x31 + i, x + 5, top + 17 * (i + 1), 65),
                              ctl("popupmenu", b + 0x35 + i, x + 85, top + 17 * (i + 1), 65)]
            else:
                items += [ctl("popupmenu", b + 0x3D, x + 5, top, 96), ctl("valuebar", b + 0x3E, x + 5, top + 17, 96)]
                for k in range(4):
                    items += [ctl("checkbox", b + 0x3F + k, x + 5 + 38 * k, top + 34),
                              label(LETTERS[k], x + 20 + 38 * k, top + 34, 16)]
        y += 18 + height + 4
    return items


def ge_rtp(mode, block):
    """32 GE real-time rows over a GE block: value, minimum, maximum, assign and polarity. The page puts
    the GE's parameter names into the gap left of each row (x 28 + 391 column, 151 wide)."""
    items = [bar(), title("GE RTP")]
    for c in range(2):
        items.append(panel(10 + 391 * c, 22, 389, 290))
    for c in range(2):
        x = 391 * c
        items += [label(text, x + dx, 25, w) for text, dx, w in
                  (("Min", 181, 37), ("Max", 221, 37), ("Value", 261, 37), ("Assign", 301, 65), ("Polarity", 366, 31))]
    for k in range(32):
        x, y = 391 * (k // 16), 40 + 17 * (k % 16)
        items += [label(str(k + 1), x + 12, y, 16), ctl("edittext", block + 0x20 + k, x + 181, y, 37),
                  ctl("edittext", block + 0x40 + k, x + 221, y, 37), ctl("edittext", block + k, x + 261, y, 37),
                  ctl("paramselS", block + 0x60 + k, x + 301, y), ctl("popupmenu", block + 0x80 + k, x + 368, y, 31)]
    return items


def perf_rtp(mode):
    c = mode.common
    modules = [LETTERS[m] for m in range(mode.modules)] if mode.modules > 1 else ["Module"]
    columns = [("Group", 30, 65), ("Parameter", 98, 128), ("Min", 229, 40), ("Max", 272, 40), ("Value", 315, 40)]
    columns += [(text, 360 + 24 * i, 22 if mode.modules > 1 else 40) for i, text in enumerate(modules)]
    after = 360 + 24 * len(modules) + (0 if mode.modules > 1 else 20)
    columns += [("Assign", after, 96), ("Polarity", after + 100, 40)]
    items = [bar(), title("Perf RTP"), panel(10, 22, 781, 170)]
    items += [label(text, x, 26, w) for text, x, w in columns]
    for g in range(8):
        y = 44 + 17 * g
        items += [label(str(g + 1), 16, y, 12), ctl("popupmenu", c + 0x76 + g, 30, y, 65),
                  ctl("popupmenu", c + 0x7E + g, 98, y, 128), ctl("edittext", c + 0xAE + g, 229, y, 40),
                  ctl("edittext", c + 0xB6 + g, 272, y, 40), ctl("edittext", c + 0xBE + g, 315, y, 40)]
        items += [ctl("checkbox", c + 0x86 + 8 * m + g, 362 + 24 * m, y) for m in range(mode.modules)]
        items += [ctl("paramsel", c + 0xA6 + g, after, y), ctl("popupmenu", c + 0xC6 + g, after + 100, y, 40)]
    return items


def dynamic_midi(mode):
    """Eight rows of note and controller triggers. A program's single module has neither an input
    choice nor module and latch switches beyond its own."""
    c = mode.common
    multi = mode.modules > 1
    columns = []
    if multi:
        columns.append(("Input", "popupmenu", 0x16, 65))
    columns += [("Source", "paramsel", 0x26, None), ("Bottom", "edittext", 0x6E, 40), ("Top", "edittext", 0x66, 40),
                ("Action", "popupmenu", 0x5E, 96), ("Destination", "popupmenu", 0x2E, 96)]
    switches = [(LETTERS[m], 0x36 + 8 * m) for m in range(mode.modules)] if multi else [("Module", 0x36)]
    if multi:
        switches.append(("L", 0x56))
    items = [bar(), title("Dynamic MIDI"), panel(10, 22, 781, 170)]
    x, placed = 30, []
    for text, cls, row, w in columns:
        w = w or WIDTHS[cls]
        placed.append((text, cls, row, x, w))
        x += w + 4
    for text, row in switches:
        w = 22 if multi else 40
        placed.append((text, "checkbox", row, x, w))
        x += w + 2
    placed.append(("Polarity", "popupmenu", 0x1E, x + 4, 40))
    items += [label(text, px, 26, max(w, 20)) for text, _, _, px, w in placed]
    for k in range(8):
        y = 44 + 17 * k
        items.append(label(str(k + 1), 16, y, 12))
        items += [ctl(cls, c + row + k, px, y, None if cls in ("checkbox", "paramsel") else w)
                  for _, cls, row, px, w in placed]
    return items


def names(mode):
    c = mode.common
    items = [bar(10, 4, "Container_Horizontal_Sub2"), bar(401, 4, "Container_Horizontal_Sub2"), title("Names"),
             title("Note Map", 406, 8), panel(10, 22, 389, 170), panel(401, 22, 390, 290),
             head("Switch", 30, 26), head("Slider", 200, 26), head("Octave", 440, 26)]
    items += [label(str(r + 1), 14, 44 + 17 * r, 14) for r in range(8)]
    # The master set and every module's set lie on the same places; the parameters' own properties
    # decide which one shows.
    sets = [c + 0x06] + [mode.module(m) + 0x53 for m in range(mode.modules)] if mode.modules > 1 else [c + 0x06]
    for first in sets:
        for r in range(8):
            items += [ctl("rtcsel", first + r, 30, 44 + 17 * r), ctl("rtcsel", first + 8 + r, 200, 44 + 17 * r)]
    notes = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    step = 20
    items += [label(text, 406, 62 + step * n, 22) for n, text in enumerate(notes)]
    items += [label(str(o - 1), 430 + 32 * o, 44, 23) for o in range(11)]
    for n in range(128):
        items.append(ctl("edittext", mode.note_map() + n, 430 + 32 * (n // 12), 62 + step * (n % 12), 23))
    return items


# --- Program: one module -----------------------------------------------------------------------

def column_group(x, y, name, rows, width=193):
    """A titled group of one column: bar, title, panel and the row labels; the rows' controls
    follow at x + 110."""
    height = 17 * len(rows) + 6
    items = [bar(x, y, "Container_Horizontal_Sub1"), title(name, x + 5, y + 4, 150), panel(x, y + 18, width, height)]
    for i, (text, controls) in enumerate(rows):
        # A label ends short of its row's first control.
        width = min([104] + [item[5] - 7 for item in controls if item[0] != "text"])
        if text.startswith("*"):
            items.append(head(text[1:], x + 5, y + 21 + 17 * i, 100))
        elif text:
            items.append(label(text, x + 5, y + 21 + 17 * i, width))
    for i, (_, control) in enumerate(rows):
        for item in control:
            items.append(item[:5] + (x + item[5], y + 21 + 17 * i) + item[7:])
    return items, y + 18 + height + 4


def prog_key_zone(mode):
    b, c = mode.module(0), mode.common
    items = []
    key_zone = [("Bottom", [ctl("edittext", b + 0x08, 110, 0, 40)]), ("Top", [ctl("edittext", b + 0x07, 110, 0, 40)]),
                ("*In Zone", []), ("Thru", [ctl("checkbox", b + 0x1D, 110, 0)]),
                ("Transpose", [ctl("valuebar", b + 0x43, 93, 0, 96)]),
                ("*Out Zone", []), ("Thru", [ctl("checkbox", b + 0x1E, 110, 0)]),
                ("Transpose", [ctl("valuebar", b + 0x44, 93, 0, 96)])]
    group, y = column_group(10, 4, "Key Zone", key_zone)
    items += group
    cc = [("*Slot", [head("CC#", 60, 0, 40), head("Value", 110, 0, 40)])] + [("Slot %d" % (s + 1), [ctl("paramselSS", b + 0x24 + s, 60, 0),
                                                                 ctl("edittext", b + 0x28 + s, 110, 0, 40)])
                                         for s in range(4)]
    group, _ = column_group(10, y, "CC Offset", cc)
    items += group
    rows = [("*Receive", [])] + [(t, [ctl("checkbox", b + r, 160, 0)]) for t, r in MIDI_RECEIVE]
    group, _ = column_group(206, 4, "MIDI Filter", rows)
    items += group
    scenes = [("Scene%d" % (s + 1), [ctl("checkbox", c + 0xCE + s, 110, 0)]) for s in range(8)]
    group, y = column_group(402, 4, "Scene/Drum Track", [("*Drum Track Run", [head("Run", 104, 0, 40)])] + scenes)
    items += group
    group, _ = column_group(402, y, "Scene Change", [("Scene Quantize", [ctl("popupmenu", c + 0xDB, 110, 0, 65)])])
    items += group
    group, y = column_group(598, 4, "Random Seeds", [("Start Seed", [ctl("edittext", mode.seed, 110, 0, 70)]),
                                                       ("", [label("0: Random", 110, 0, 70)])])
    items += group
    group, y = column_group(598, y, "Start/Loop", [("Freeze Loop Length", [ctl("edittext", b + 0x51, 110, 0, 40)]),
                                                    ("Retrigger Each Time", [ctl("checkbox", b + 0x52, 110, 0)])])
    items += group
    rows = [("*Transmit", [])] + [(t, [ctl("checkbox", b + r, 160, 0)]) for t, r in MIDI_TRANSMIT]
    group, _ = column_group(598, y, "MIDI Filter", rows)
    items += group
    return items


def prog_control(mode):
    b = mode.module(0)
    control_rows = [("Transpose", [ctl("valuebar", b + 0x18, 93, 0, 96)]),
                    ("Force Range", [ctl("popupmenu", b + 0x19, 110, 0, 65)]),
                    ("Force Range Wrap", [ctl("popupmenu", b + 0x1A, 110, 0, 65)]),
                    ("Root Position", [ctl("checkbox", b + 0x23, 110, 0)])]
    clock_rows = [("Advance Mode", [ctl("popupmenu", b + 0x39, 110, 0, 65)]),
                    ("Advance Size", [ctl("popupmenu", b + 0x3A, 110, 0, 65)]),
                    ("Chord Trigger Mode", [ctl("popupmenu", b + 0x3B, 110, 0, 65)]),
                    ("Vel.Sense Bottom", [ctl("valuebar", b + 0x3C, 93, 0, 96)])]
    note_rows = [("Note Map Mode", [ctl("popupmenu", b + 0x2C, 110, 0, 65)]),
                 ("Table", [ctl("paramselL", b + 0x2D, 60, 0)]),
                 ("Transpose", [ctl("valuebar", b + 0x2E, 93, 0, 96)]),
                 ("Chord Track", [ctl("checkbox", b + 0x2F, 110, 0)]),
                 ("Keyboard Track", [ctl("checkbox", b + 0x30, 110, 0), label("(C2 Ref)", 70, 0, 38)])]
    trigger_rows = [("Quantize Window", [ctl("popupmenu", b + 0x6E, 110, 0, 65)]),
                    ("Quantize Trigger", [ctl("checkbox", b + 0x1F, 110, 0)]),
                    ("Update On Release", [ctl("checkbox", b + 0x20, 110, 0)])]
    delay_rows = [("Delay Start", [ctl("paramselS", b + 0x1C, 110, 0)]),
                    ("Delay Start Fixed", [ctl("valuebar", b + 0x1B, 93, 0, 96)])]
    latch_rows = [("*Source", [head("Trigger", 60, 0, 65), head("Latch", 128, 0, 65)])]
    for i, text in enumerate(["Note", "Envelope1", "Envelope2", "Envelope3"]):
        latch_rows.append((text, [ctl("popupmenu", b + 0x31 + i, 60, 0, 65), ctl("popupmenu", b + 0x35 + i, 128, 0, 65)]))
    items = []
    for x, groups in ((10, (("Control", control_rows), ("Clock", clock_rows))), (206, (("Note Map", note_rows),)),
                      (402, (("Trigger", trigger_rows), ("Delay", delay_rows))), (598, (("Trigger / Latch", latch_rows),))):
        y = 4
        for name, rows in groups:
            group, y = column_group(x, y, name, rows)
            items += group
    return items


# Form name -> (builder, its arguments).
LAYOUTS = {}
for prefix, mode in (("ID_COMBI_PLEXA_", COMBI), ("ID_MULTI_PLEXA_", MULTI)):
    LAYOUTS.update({
        prefix + "GESETUP": (ge_setup, mode),
        prefix + "MIDIFILTER": (scene_matrix, mode),
        prefix + "RANDOMSEEDS": (random_seeds, mode),
        prefix + "CONTROL": (control, mode),
        prefix + "TRIGGER": (trigger, mode),
    })
    for m in range(4):
        LAYOUTS["%sGERTP_MASTER_%s" % (prefix, LETTERS[m])] = (ge_rtp, mode, mode.ge_master(m))
    for m in range(4):
        LAYOUTS["%sGERTP_MODULE_%s" % (prefix, LETTERS[m])] = (ge_rtp, mode, mode.ge_module(m))
    LAYOUTS.update({
        prefix + "PERFRTP": (perf_rtp, mode),
        prefix + "DYNAMICMIDI": (dynamic_midi, mode),
        prefix + "NAMES": (names, mode),
    })
LAYOUTS.update({
    "ID_PROG_PLEXA_KEYZONE": (prog_key_zone, PROG),
    "ID_PROG_PLEXA_CONTROL": (prog_control, PROG),
    "ID_PROG_PLEXA_GERTP": (ge_rtp, PROG, PROG.ge_master(0)),
    "ID_PROG_PLEXA_PERFRTP": (perf_rtp, PROG),
    "ID_PROG_PLEXA_DYNAMICMIDI": (dynamic_midi, PROG),
    "ID_PROG_PLEXA_NAMES": (names, PROG),
})


if __name__ == "__main__":
    main(__file__, LAYOUTS)
