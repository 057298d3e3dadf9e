#!/usr/bin/env python3
"""Reads the score document of a Guitar Pro 6 file (the XML text) with
ElementTree and prints the notes each voice of each track should sound, as
MIDI keys, one line per beat that has notes:

  N <track> <voice> <key> [<key> ...]    keys sorted

and one line per track whose notes have no fret or string to read a pitch
from:

  S <track> <count of such notes>

Pitches follow the tunings the import uses (argument 2: the six-string
tuning as MIDI keys, lowest string first, comma-separated; argument 3: the
four-string tuning): a track whose own tuning has at most four pitches uses
the four-string one. Only the first four voice slots of a bar are read, and
notes on strings the tuning lacks are left out, as the import documents.
"""
import sys
import xml.etree.ElementTree as ET

VOICE_SLOTS = 4


def ints(text):
    return [int(float(p)) for p in (text or "").split()]


def prop(node, name, child):
    props = node.find("Properties")
    if props is None:
        return None
    value = None
    for p in props.findall("Property"):
        if p.get("name") == name:
            c = p.find(child)
            value = c.text if c is not None else None
    return value


def main():
    root = ET.parse(sys.argv[1]).getroot()
    six = [int(k) for k in sys.argv[2].split(",")]
    four = [int(k) for k in sys.argv[3].split(",")]
    tracks = root.find("Tracks").findall("Track")
    bars = root.find("Bars").findall("Bar")
    voices = root.find("Voices").findall("Voice")
    beats = root.find("Beats").findall("Beat")
    notes = root.find("Notes").findall("Note")
    tunings = []
    for t in tracks:
        own = prop(t, "Tuning", "Pitches")
        tunings.append(four if own is not None and len(ints(own)) <= 4 else six)
    silent = [0] * len(tracks)
    for master in root.find("MasterBars").findall("MasterBar"):
        for t, bar_id in enumerate(ints(master.find("Bars").text)):
            if t >= len(tracks):
                continue
            voice_ids = ints(bars[bar_id].find("Voices").text)
            for v, voice_id in enumerate(voice_ids[:VOICE_SLOTS]):
                if voice_id < 0:
                    continue
                beat_list = voices[voice_id].find("Beats")
                for beat_id in ints(beat_list.text if beat_list is not None else ""):
                    note_list = beats[beat_id].find("Notes")
                    keys = []
                    for note_id in ints(note_list.text if note_list is not None else ""):
                        note = notes[note_id]
                        string, fret = prop(note, "String", "String"), prop(note, "Fret", "Fret")
                        if string is None or fret is None:
                            silent[t] += 1
                            continue
                        s, f = int(string), int(fret)
                        if 0 <= s < len(tunings[t]) and f >= 0:
                            keys.append(tunings[t][s] + f)
                    if keys:
                        print("N", t, v, *sorted(keys))
    for t, count in enumerate(silent):
        if count:
            print("S", t, count)


main()
