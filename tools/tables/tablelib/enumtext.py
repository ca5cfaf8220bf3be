"""Reading format texts the way the converters and accessors of the model do."""


def strtol0(text):
    """The integer strtol(text, 0) reads: optional sign, "0x" hex, leading 0 octal, else decimal;
    reading stops at the first character that does not fit, without error."""
    i, sign = 0, 1
    while i < len(text) and text[i] in " \t\n\r\f\v":
        i += 1
    if i < len(text) and text[i] in "+-":
        sign = -1 if text[i] == "-" else 1
        i += 1
    base = 10
    if text[i:i + 2].lower() == "0x" and i + 2 < len(text) and text[i + 2] in "0123456789abcdefABCDEF":
        base, i = 16, i + 2
    elif text[i:i + 1] == "0":
        base = 8
    digits = "0123456789abcdef"[:base]
    value = 0
    while i < len(text) and text[i].lower() in digits:
        value = value * base + digits.index(text[i].lower())
        i += 1
    return sign * value


def lines(text):
    """The lines of a format text; a final line feed adds no line."""
    if text == "":
        return []
    parts = text.split("\n")
    if parts[-1] == "":
        parts.pop()
    return parts


def enum_values(text):
    """The raw value of every enumeration line, as breakenumstring numbers them."""
    values, running = [], 0
    for line in lines(text):
        tab = line.find("\t")
        if tab >= 0:
            running = strtol0(line[:tab])
        values.append(running)
        running += 1
    return values
