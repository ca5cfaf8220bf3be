"""The global side: the shared format texts, the global, drum-kit and small tables, and their
init images."""
from tablelib.rows import Family, FormatText

from . import drumkit_table, formats_rules, formats_short, formats_vocab, global_table, init_images, small_tables


def family():
    formats = [FormatText(n, s, t, "FormatTexts.cpp") for n, s, t in formats_short.TEXTS]
    formats += [FormatText(n, s, t, "FormatTextsLong.cpp") for n, s, t in formats_rules.texts() + formats_vocab.TEXTS]
    tables = [global_table.table(), drumkit_table.table()] + small_tables.tables()
    return Family(formats, tables, list(init_images.IMAGES))
