#!/usr/bin/env python3
"""Writes the generated sources of model/tables/: the shared format texts, the description tables,
the init images, their headers and the table catalogue.

Usage: python3 tools/tables/generate.py [output folder]   (default: model/tables)

Each family module returns a tablelib.rows.Family; add a module to FAMILIES to add its tables.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tablelib import cemit  # noqa: E402
from tablelib.rows import FormatRegistry  # noqa: E402
import effects  # noqa: E402
import global_side  # noqa: E402
import sound_modes  # noqa: E402

FAMILIES = [global_side, sound_modes, effects]


def by_unit(items):
    units = {}
    for item in items:
        units.setdefault(item.unit, []).append(item)
    return units


def build(families):
    """The file name and contents of every generated source."""
    built = [m.family() for m in families]
    registry = FormatRegistry(built)
    formats = [f for b in built for f in b.formats]
    tables = [t for b in built for t in b.tables]
    # Images may be built from rows (defaults encoded through their field), so they come last.
    images = [i(registry) if callable(i) else i for b in built for i in b.images]
    for b in built:
        for t in b.tables:
            t.check()
            for r in t.rows:
                registry.text(r.format)  # every shared name resolves
    shared = cemit.shared_texts(tables)
    files = {"FormatTexts.h": cemit.formats_header(formats), "Tables.h": cemit.tables_header(tables),
             "InitImages.h": cemit.images_header(images), "TableCatalogue.cpp": cemit.catalogue_unit(tables),
             "RowTexts.h": cemit.row_texts_header(shared, list(by_unit(tables))),
             "RowTexts.cpp": cemit.row_texts_unit(shared)}
    for unit, items in by_unit(formats).items():
        files[unit] = cemit.formats_unit(items)
    for unit, items in by_unit(tables).items():
        files[unit] = cemit.table_unit(items)
    for unit, items in by_unit(images).items():
        files[unit] = cemit.image_unit(items)
    for b in built:
        files.update(b.files)
    return files


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = argv[1] if len(argv) > 1 else os.path.join(root, "model", "tables")
    os.makedirs(out, exist_ok=True)
    for name, text in sorted(build(FAMILIES).items()):
        with open(os.path.join(out, name), "w", newline="\n") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
