#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every translation in the given gettext catalogs keeps what the
program relies on in its message id: the "{}" placeholders, the line breaks,
the spaces at either end (the code joins messages to other text), the markup
tags and the mnemonic underscore. In French catalogs (header "Language: fr...")
it also checks the typographic space before every ":", ";", "?" and "!",
which must be the narrow no-break space U+202F so that the sign never starts
a line.

Prints one line per fault as file:line: message and exits with status 1 when
there is any. Only the catalogs' own entries are read; obsolete ones (#~) are
skipped.
"""

import re
import sys

NARROW_NBSP = "\u202f"
TAG = re.compile(r"</?[A-Za-z][^<>]*>")
# An underscore that marks a mnemonic: before a letter or digit, not doubled.
MNEMONIC = re.compile(r"(?<!_)_(?=\w)")


def unquote(text):
    """The value of one quoted PO string, its escapes resolved."""
    body = text.strip()
    if len(body) < 2 or body[0] != '"' or body[-1] != '"':
        raise ValueError("not a quoted string: " + text)
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}
    out, i, body = [], 0, body[1:-1]
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            out.append(escapes.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def entries(path):
    """Yields (line of msgid, msgid, msgstr) of each entry with one msgstr."""
    entry, field, line_of_msgid = {}, None, 0
    with open(path, encoding="utf-8") as po:
        lines = po.read().split("\n")
    for number, line in enumerate(lines + [""], start=1):
        if line.startswith("#") or not line.strip():
            if "msgid" in entry and "msgstr" in entry:
                yield line_of_msgid, entry["msgid"], entry["msgstr"]
            entry, field = {}, None
            continue
        keyword = line.split(" ", 1)[0]
        if keyword in ("msgctxt", "msgid", "msgid_plural", "msgstr") or keyword.startswith("msgstr["):
            field = "msgstr" if keyword == "msgstr[0]" else keyword
            if field == "msgid":
                line_of_msgid = number
            entry[field] = unquote(line[len(keyword):])
        elif line.startswith('"') and field:
            entry[field] += unquote(line)


def language(path):
    for _, msgid, msgstr in entries(path):
        if msgid == "":
            match = re.search(r"^Language:\s*(\S*)", msgstr, re.M)
            return match.group(1) if match else ""
    return ""


def edge_space(text):
    return (re.match(r"[ \t]*", text).group(0), re.search(r"[ \t]*$", text).group(0))


def french_typography_faults(msgstr):
    """Every ":", ";", "?" and "!" of the text (outside markup tags) stands
    after the narrow no-break space, whatever precedes it: a word, a "{}"
    placeholder, a closing quote or bracket. Left alone are the colon of an
    address ("https://") and of a time or ratio ("10:30"), and a sign that
    follows another ("?!")."""
    faults = []
    text = TAG.sub(lambda tag: " " * len(tag.group(0)), msgstr)
    for match in re.finditer(r"[:;?!]", text):
        sign, at = match.group(0), match.start()
        before = text[at - 1] if at > 0 else ""
        after = text[at + 1:at + 3]
        if before == NARROW_NBSP or before in ":;?!":
            continue
        if sign == ":" and (after.startswith("//") or (before.isdigit() and after[:1].isdigit())):
            continue
        if before in (" ", "\u00a0"):
            faults.append('ordinary space before "%s": use the narrow no-break space U+202F'
                          % sign)
        elif before in ("", "\n", "\t"):
            continue  # a sign that starts a line quotes something; nothing stands before it
        else:
            faults.append('no space before "%s": put the narrow no-break space U+202F before it'
                          % sign)
    return faults


def faults_of(msgid, msgstr, french):
    faults = []
    if msgid.count("{}") != msgstr.count("{}"):
        faults.append('the translation has %d "{}" placeholders, the message id %d'
                      % (msgstr.count("{}"), msgid.count("{}")))
    if msgid.count("\n") != msgstr.count("\n"):
        faults.append("the translation has %d line breaks, the message id %d"
                      % (msgstr.count("\n"), msgid.count("\n")))
    if edge_space(msgid) != edge_space(msgstr):
        faults.append("the spaces at the start or end differ from the message id's")
    if TAG.findall(msgid) != TAG.findall(msgstr):
        faults.append("the markup tags %s differ from the message id's %s"
                      % (TAG.findall(msgstr), TAG.findall(msgid)))
    if len(MNEMONIC.findall(msgid)) != len(MNEMONIC.findall(msgstr)):
        faults.append("the message id has %d mnemonic underscores, the translation %d"
                      % (len(MNEMONIC.findall(msgid)), len(MNEMONIC.findall(msgstr))))
    if french:
        faults.extend(french_typography_faults(msgstr))
    return faults


def main(paths):
    count = 0
    for path in paths:
        french = language(path).startswith("fr")
        for line, msgid, msgstr in entries(path):
            if msgid == "" or msgstr == "":
                continue
            for fault in faults_of(msgid, msgstr, french):
                print("%s:%d: %s" % (path, line, fault))
                count += 1
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
