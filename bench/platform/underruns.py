#!/usr/bin/python3
"""Dropouts in the game's sound on a busy machine, against a plain client at the same buffer.

usage: underruns.py GAME [--rounds N] [--seconds S] [--busy B] [--only NAME[,NAME...]]

GAME is a release build of the game (its asset pack beside it). For each setup below, N interleaved
rounds (6 unless told): the game at its main menu with the music on, in a window on a private
virtual screen, then each plain client playing a tone at the buffer the game has there, each
recorded for S seconds (40) from the monitor of the server's null sink while B processes (8) spin
on the processor. Each setup runs on a sound server of its own, in a runtime folder of its own:

  pulseaudio   PulseAudio, SDL's PulseAudio driver; pacat asking for the game's 60 ms
  pipewire     PipeWire through its PulseAudio front, SDL's PulseAudio driver; pacat asking for
               60 ms through the same front, and pw-cat at the node latency the game's stream got
  pw-native    PipeWire, SDL's own PipeWire driver; pw-cat at the game's node latency (1024/44100)
  alsa-pulse   PulseAudio, SDL's ALSA driver through ALSA's plugin for PulseAudio; pacat at 60 ms

A dropout is a run of exact silence of 1 ms or more on both sides that cuts the sound off (above
300 in the 2 ms before it, a span that a resampler's ringing after the cut stays within) and after
which sound comes back within 10 ms. The music's own rests fade out first (the menu music alone,
rendered without a device, has none in 40 s) and a tone never rests. Prints one line a
round and the medians; the exit status is 1 when the game had more dropouts than a plain client in
any round."""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import wave

import numpy as np

from sound_server import RATE, Game, SoundServer, until

SETUPS = {
    'pulseaudio': ('pulse', 'pulseaudio'),
    'pipewire': ('pipewire', 'pulseaudio'),
    'pw-native': ('pipewire', 'pipewire'),
    'alsa-pulse': ('pulse', 'alsa'),
}


def dropouts(path):
    x = np.fromfile(path, dtype='<i2').reshape(-1, 2)
    silent = np.all(x == 0, axis=1)
    loud = np.abs(x).max(axis=1) > 300
    cut, least, window = RATE // 500, RATE // 1000, RATE // 100
    count = 0
    edges = np.flatnonzero(np.diff(np.concatenate(([0], silent.view(np.int8), [0]))))
    for start, end in zip(edges[::2], edges[1::2]):
        if end - start >= least and loud[max(0, start - cut):start].any() and loud[end:end + window].any():
            count += 1
    return count


class Busy:
    def __init__(self, count):
        self.procs = [subprocess.Popen(['sh', '-c', 'while :; do :; done']) for _ in range(count)]

    def close(self):
        for proc in self.procs:
            proc.kill()
            proc.wait()


def record_busy(server, running, what, seconds, busy, path):
    """Once `what` is heard: records `seconds` of it with `busy` processes spinning."""
    until(lambda: server.sounding() or not running(), what + ' heard', 120)
    if not running():
        raise RuntimeError(what + ' ended')
    spinning = Busy(busy)
    try:
        server.record(path, seconds)
    finally:
        spinning.close()


def game_round(program, server, driver, seconds, busy, folder):
    game = Game(program, server, driver, tempfile.mkdtemp(dir=folder))
    path = os.path.join(folder, 'game.raw')
    try:
        record_busy(server, game.running, 'the game', seconds, busy, path)
        latency = None
        for line in server.pactl('list', 'sink-inputs').splitlines():
            if 'node.latency' in line:
                latency = line.split('"')[1]
    finally:
        game.end()
    return dropouts(path), latency


def plain_round(words, server, seconds, busy, folder):
    proc = subprocess.Popen(words, env=server.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = os.path.join(folder, 'plain.raw')
    try:
        record_busy(server, lambda: proc.poll() is None, words[0], seconds, busy, path)
    finally:
        proc.kill()
        proc.wait()
    return dropouts(path)


def write_tone(path, seconds):
    t = np.arange(int(RATE * seconds)) / RATE
    tone = (8000 * np.sin(2 * np.pi * 440 * t)).astype('<i2')
    with wave.open(path, 'wb') as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(np.repeat(tone, 2).tobytes())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('game')
    parser.add_argument('--rounds', type=int, default=6)
    parser.add_argument('--seconds', type=float, default=40)
    parser.add_argument('--busy', type=int, default=8)
    parser.add_argument('--only', default=','.join(SETUPS))
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    worse = False
    with tempfile.TemporaryDirectory(prefix='underruns-') as folder:
        tone = os.path.join(folder, 'tone.wav')
        write_tone(tone, args.seconds + 120)
        for name in args.only.split(','):
            kind, driver = SETUPS[name]
            runtime = tempfile.mkdtemp(dir=folder)
            server = SoundServer(kind, runtime)
            try:
                rows = []
                for round_ in range(1, args.rounds + 1):
                    load = os.getloadavg()[0]
                    game_count, latency = game_round(game, server, driver, args.seconds, args.busy, runtime)
                    plains = {}
                    if kind == 'pulse' or driver == 'pulseaudio':
                        plains['pacat 60 ms'] = ['pacat', '--latency-msec=60', '--file-format=wav', tone]
                    if kind == 'pipewire':
                        frames, rate = (latency or '1024/%d' % RATE).split('/')
                        node = '%d' % round(int(frames) * RATE / int(rate))
                        plains['pw-cat %s/%d' % (node, RATE)] = ['pw-cat', '--playback', '--latency=' + node,
                                                                 '--target=quiet', tone]
                    counts = {label: plain_round(words, server, args.seconds, args.busy, runtime)
                              for label, words in plains.items()}
                    rows.append((game_count, counts))
                    worse |= any(game_count > c for c in counts.values())
                    print('%-11s round %d (load %4.1f): game %3d%s   %s' % (
                        name, round_, load, game_count, ' at ' + latency if latency else '',
                        '   '.join('%s %3d' % item for item in counts.items())), flush=True)
                labels = rows[0][1].keys()
                print('%-11s median: game %.1f   %s' % (name, statistics.median(r[0] for r in rows), '   '.join(
                    '%s %.1f' % (label, statistics.median(r[1][label] for r in rows)) for label in labels)), flush=True)
            finally:
                server.close()
    return 1 if worse else 0


if __name__ == '__main__':
    sys.exit(main())
