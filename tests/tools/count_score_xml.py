#!/usr/bin/env python3
"""Counts what a part-wise score XML file holds, read on its own terms.

Prints "bars N" (the measures of the longest part), then for every staff
that holds a note, in part order and then staff order, a line
"staff PART STAFF" and three lines of counts per measure: "notes" (pitched
and unpitched notes and chord notes, neither grace notes nor tie
continuations), "graces" and "ties" (notes continuing a tie).
"""
import sys
import xml.etree.ElementTree as ElementTree

KINDS = ("notes", "graces", "ties")


def kind_of(note):
    if note.find("grace") is not None:
        return "graces"
    if any(tie.get("type") == "stop" for tie in note.findall("tie")):
        return "ties"
    return "notes"


def main(path):
    root = ElementTree.parse(path).getroot()
    parts = root.findall("part")
    print("bars", max((len(part.findall("measure")) for part in parts), default=0))
    for part in parts:
        measures = part.findall("measure")
        staves = {}
        for index, measure in enumerate(measures):
            for note in measure.findall("note"):
                if note.find("pitch") is None and note.find("unpitched") is None:
                    continue
                staff = int(note.findtext("staff", "1"))
                counts = staves.setdefault(staff, {kind: [0] * len(measures) for kind in KINDS})
                counts[kind_of(note)][index] += 1
        for staff in sorted(staves):
            print("staff", part.get("id"), staff)
            for kind in KINDS:
                print(kind, *staves[staff][kind])


if __name__ == "__main__":
    main(sys.argv[1])
