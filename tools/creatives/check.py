#!/usr/bin/env python3
"""check.py SHOTS.json: every video a --creatives batch made from the file has its format's size, 60 frames a second,
the frame count of its shot's length and a stereo 48 kHz AAC track, as ffprobe reads them. A row a video; exit
status 1 when any is missing or wrong."""
import json
import pathlib
import subprocess
import sys

FORMATS = {"9:16": ("9x16", 1080, 1920), "1:1": ("1x1", 1080, 1080), "16:9": ("16x9", 1920, 1080), "4:5": ("4x5", 1080, 1350)}


def probe(video, stream, entries, count=False):
    command = ["ffprobe", "-v", "error", "-select_streams", stream, "-show_entries", "stream=" + entries, "-of", "csv=p=0"]
    if count:
        command.insert(3, "-count_frames")
    return subprocess.run(command + [str(video)], capture_output=True, text=True, check=False).stdout.strip()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check.py SHOTS.json")
    shots_file = pathlib.Path(sys.argv[1])
    document = json.loads(shots_file.read_text())
    folder = shots_file.parent / document.get("output", ".")
    scale = document.get("scale", 1)
    failed = 0
    for shot in document["shots"]:
        frames = shot.get("frames") or round(shot["length"] * 60)
        for name in shot.get("formats", list(FORMATS)):
            tag, width, height = FORMATS[name]
            # Half away from zero, as the program rounds (round() would go to even).
            width, height = (int(side * scale / 2 + 0.5) * 2 for side in (width, height))
            video = folder / f"{shot['name']}-{tag}.mp4"
            picture = probe(video, "v:0", "width,height,r_frame_rate,nb_read_frames", count=True)
            sound = probe(video, "a:0", "codec_name,sample_rate,channels")
            good = picture == f"{width},{height},60/1,{frames}" and sound == "aac,48000,2"
            failed += not good
            print(f"{'ok  ' if good else 'BAD '} {video.name}: {picture or 'no video'} | {sound or 'no sound'}"
                  + ("" if good else f" (want {width},{height},60/1,{frames} | aac,48000,2)"))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
