"""Laying out an effect table: the header, boxes, spacing and next-column rows around the listed
items, so that each table has its documented row count and header width.

The page walks the rows with a column origin and a line counter (a box does not use a line, a
next-column row starts the next column at line 0). Boxes frame the rows from their line to the
next box of the column, or to line 11.

A column is a list of segments (runs of items); a segment that opens with a caption or label
starts where the caption stands. Between two segments of a column stands a separator: "SB" a
spacing row and a new box, "S" a spacing row inside the same box, "B" a new box without an empty
line, "" nothing. The row budget of a table decides the separators; the totals over all tables
decide how many separators are boxes rather than spacing.
"""
from dataclasses import dataclass, field

from .notation import PAN

PAGE_LINES = 11
GROUP_COST = 1  # lines a column may grow to keep a caption group whole


@dataclass
class Column:
    segments: list                       # lists of items
    seps: list = field(default_factory=list)  # len(segments) - 1 separator kinds
    lead_spacing: bool = False            # an empty line 0 (under the header of wide tables)
    trail_spacing: bool = False
    variant: int = 4                      # frame variant of its boxes
    label_variant: int = 2                # frame variant of the one-line box around a label

    def rows(self):
        n = int(self.lead_spacing) + int(self.trail_spacing) + 1  # the box of the first segment
        n += sum(len(s) for s in self.segments)
        n += sum({"SB": 2, "S": 1, "B": 1, "": 0}[k] for k in self.seps)
        return n

    def lines(self):
        """Lines the column uses on the page (boxes use none)."""
        n = int(self.lead_spacing) + int(self.trail_spacing) + sum(len(s) for s in self.segments)
        return n + sum(1 for k in self.seps if "S" in k)

    def boxes(self):
        return 1 + sum(1 for k in self.seps if "B" in k)


def is_heading(item):
    return item.kind in ("caption", "label")


def is_mix_start(items, k):
    """Wet/Dry, Source, Amount at ids n, n+1, n+2: a mix group that stays in one column."""
    if k + 2 >= len(items) or items[k].kind != "param":
        return False
    ids = [i.id for i in items[k:k + 3]]
    return items[k + 1].kind == "param" and items[k + 2].kind == "param" and ids == [ids[0], ids[0] + 1, ids[0] + 2] \
        and str(getattr(items[k].name, "name", items[k].name)) in ("FXNAME_WETDRY", "Wet/Dry")


def text_of(item):
    return getattr(item.name, "name", item.name)


def is_modulated_start(items, k):
    """A parameter followed by its modulation Source and Amount: a group of three."""
    return (k + 2 < len(items) and items[k].kind == "param" and
            text_of(items[k + 1]) in ("FXNAME_SOURCE", "Source") and text_of(items[k + 2]) in ("FXNAME_AMOUNT", "Amount"))


def cut_choices(items):
    """Where a run may be cut in two, best first as seen from its middle: never inside a group of
    three or right after a caption; cuts before a group or a caption come first."""
    inside = set()
    for k in range(len(items)):
        if is_mix_start(items, k) or is_modulated_start(items, k):
            inside.update((k + 1, k + 2))
        if is_heading(items[k]):
            inside.add(k + 1)
    starts = {k for k in range(len(items)) if is_heading(items[k]) or is_mix_start(items, k) or
              is_modulated_start(items, k)}
    middle = len(items) / 2
    return sorted((k for k in range(1, len(items)) if k not in inside),
                  key=lambda k: (k not in starts, abs(k - middle), k))


def natural_segments(items):
    """Segments cut before every caption or label and before a mix group; a label stands in a
    segment of its own (it gets a one-line box)."""
    segs = []
    for k, item in enumerate(items):
        if not segs or is_heading(item) or is_mix_start(items, k) or (segs[-1] and segs[-1][-1].kind == "label"):
            segs.append([])
        segs[-1].append(item)
    return segs


def split_columns(items, count):
    """Contiguous runs of items for `count` columns, as even in lines as possible, cutting before a
    caption or a mix group where that costs no more than GROUP_COST lines."""
    n = len(items)
    if count <= 1:
        return [items]
    forbidden = set()
    for k in range(n):
        if is_mix_start(items, k):
            forbidden.update((k + 1, k + 2))
        if is_heading(items[k]):
            forbidden.add(k + 1)  # keep a caption with its first row
    preferred = {k for k in range(n) if is_heading(items[k]) or is_mix_start(items, k)}
    best = None

    def cost(lo, hi):
        run = items[lo:hi]
        return len(run) + max(0, len(natural_segments(run)) - 1)

    # Exhaustive over cut positions is small: at most 3 cuts over about 40 items.
    def search(start, left, cuts):
        nonlocal best
        if left == 1:
            full = cuts + [n]
            heights, lo = [], 0
            for c in full:
                heights.append(cost(lo, c))
                lo = c
            # A cut inside a group costs as much as GROUP_COST more lines in the tallest column.
            split_groups = sum(1 for c in cuts if c not in preferred)
            score = (max(heights) + GROUP_COST * split_groups, split_groups, sum(heights[:-1]))
            if best is None or score < best[0]:
                best = (score, full)
            return
        for c in range(start + 1, n - left + 2):
            if c in forbidden:
                continue
            search(c, left - 1, cuts + [c])

    search(0, count, [])
    cols, lo = [], 0
    for c in best[1]:
        cols.append(items[lo:c])
        lo = c
    return cols


def plan(fx, extra_column):
    """The columns of one table with separators fitted to its row budget."""
    budget = fx.rows - 2  # header and title
    if fx.parallel:
        cut = next(k for k, i in enumerate(fx.items) if i.kind == "label" and i.name.startswith("R>["))
        halves = [fx.items[:cut], fx.items[cut:]]
        runs = []
        for half in halves:
            mix = next(k for k in range(len(half)) if is_mix_start(half, k))
            runs += [half[:mix], half[mix:]]
        if extra_column:
            # the longest run takes two columns
            k = max(range(len(runs)), key=lambda j: len(runs[j]))
            runs[k:k + 1] = split_columns(runs[k], 2)
        cols = [Column(natural_segments(r)) for r in runs]
        for c in cols:
            c.variant = 4
        # first columns of each half: boxes of variant 5; the R separator gets a box of variant 1
        cols[0].variant = 5
        r_col = next(k for k, c in enumerate(cols) if c.segments[0][0].kind == "label")
        cols[r_col].variant = 5
        cols[r_col].label_variant = 1
        # the trim/pan pair stands in a box of its own
        for c in (cols[0], cols[r_col]):
            segs = c.segments
            first = 1 if segs[0][0].kind == "label" else 0
            seg = segs[first]
            pan = next((k for k, i in enumerate(seg) if i.format == PAN), None)
            if pan is not None and pan + 1 < len(seg):
                segs[first:first + 1] = [seg[:pan + 1], seg[pan + 1:]]
        ncol = len(cols) - 1
    else:
        ncol = fx.cols - 1 + int(extra_column)
        cols = [Column(natural_segments(r)) for r in split_columns(fx.items, ncol + 1)]
        for k, c in enumerate(cols):
            c.lead_spacing = k > 0
            c.variant = 5 if (k == 0 and fx.cols >= 3 and c.segments[0][0].kind != "label") else 4
    budget -= ncol
    for c in cols:
        c.seps = [("B" if c.segments[k][-1].kind == "label" else "SB") for k in range(len(c.segments) - 1)]
    fit(cols, budget)
    return cols


def free_seps(cols):
    """Separators that may change kind (not the one after a label)."""
    return [(c, k) for c in cols for k in range(len(c.seps)) if c.segments[k][-1].kind != "label"]


def fit(cols, budget):
    def total():
        return sum(c.rows() for c in cols)

    # Too many rows: lighten separators (SB -> S), then drop them (S -> ""), tallest columns first.
    for target_from, target_to in (("SB", "S"), ("S", "")):
        seps = sorted(reversed(free_seps(cols)), key=lambda ck: -ck[0].lines())
        for c, k in seps:
            if total() <= budget:
                break
            if c.seps[k] == target_from:
                c.seps[k] = target_to
    # Too few: split the longest uncut run of a column with room left (spacing and a new box),
    # then a single spacing.
    guard = 0
    while total() < budget:
        guard += 1
        if guard > 200:
            raise ValueError("cannot lay out table")
        need = budget - total()
        best = None
        for c in cols:
            for s, seg in enumerate(c.segments):
                if seg[0].kind == "label" or not cut_choices(seg):
                    continue
                key = (c.lines() >= PAGE_LINES - 1, -len(seg), c.lines())
                if best is None or key < best[2]:
                    best = (c, s, key)
        if best is None:
            cols[-1].trail_spacing = True
            if total() < budget:
                raise ValueError("cannot lay out table")
            continue
        c, s, _ = best
        seg = c.segments[s]
        half = cut_choices(seg)[0]
        c.segments[s:s + 1] = [seg[:half], seg[half:]]
        c.seps.insert(s, "SB" if need >= 2 else "S")
    if total() != budget:
        raise ValueError("layout overshoots its row budget")
