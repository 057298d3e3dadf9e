#!/usr/bin/env python3
"""Prints the notes a partwise score XML file sounds, one line each:
onset and length in ticks of 480 a quarter, and the MIDI key at concert
pitch (the written pitch moved by the part's transpose element). Tied notes
sound as one. Written apart from the program, with the standard library."""
import sys
import xml.etree.ElementTree as ET

TICKS = 480
STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def number(element, path, default=0):
    found = element.find(path)
    return int(found.text) if found is not None and found.text else default


def part_notes(part):
    notes = []
    open_ties = {}  # key -> index of the sounding note a tie continues
    divisions = 1
    shift = 0
    start = 0
    for measure in part.findall("measure"):
        attributes = measure.find("attributes")
        if attributes is not None:
            divisions = number(attributes, "divisions", divisions)
            transpose = attributes.find("transpose")
            if transpose is not None:
                shift = number(transpose, "chromatic") + 12 * number(transpose, "octave-change")
        at = 0
        longest = 0
        last_onset = 0
        for child in measure:
            duration = number(child, "duration") * TICKS // divisions
            if child.tag == "backup":
                at -= duration
            elif child.tag == "forward":
                at += duration
            if child.tag != "note":
                continue
            chord = child.find("chord") is not None
            onset = last_onset if chord else at
            if not chord:
                at += duration
            longest = max(longest, at)
            last_onset = onset
            pitch = child.find("pitch")
            if pitch is None:
                continue
            key = (12 * (number(pitch, "octave") + 1) + STEPS[pitch.find("step").text.strip()]
                   + number(pitch, "alter") + shift)
            ties = {tie.get("type") for tie in child.findall("tie")}
            if "stop" in ties and key in open_ties:
                notes[open_ties[key]][1] += duration
                if "start" not in ties:
                    del open_ties[key]
                continue
            notes.append([start + onset, duration, key])
            if "start" in ties:
                open_ties[key] = len(notes) - 1
        start += longest
    return notes


def main():
    root = ET.parse(sys.argv[1]).getroot()
    for part in root.findall("part"):
        for onset, length, key in part_notes(part):
            print(onset, length, key)


if __name__ == "__main__":
    main()
