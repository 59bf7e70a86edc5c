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
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import wave

import numpy as np

RATE = 44100
SETUPS = {
    'pulseaudio': ('pulse', 'pulseaudio'),
    'pipewire': ('pipewire', 'pulseaudio'),
    'pw-native': ('pipewire', 'pipewire'),
    'alsa-pulse': ('pulse', 'alsa'),
}


class Server:
    """A sound server of its own with a null sink "quiet" at 44.1 kHz, killed with its helpers."""

    def __init__(self, kind, folder):
        self.kind, self.folder, self.procs = kind, folder, []
        self.env = dict(os.environ, XDG_RUNTIME_DIR=folder, HOME=folder,
                        DBUS_SESSION_BUS_ADDRESS='unix:path=%s/bus' % folder)
        for name in ('PULSE_SERVER', 'PULSE_COOKIE', 'PIPEWIRE_REMOTE', 'PIPEWIRE_RUNTIME_DIR', 'PULSE_LATENCY_MSEC',
                     'XDG_CONFIG_HOME', 'XDG_STATE_HOME', 'XDG_DATA_HOME'):
            self.env.pop(name, None)
        if kind == 'pulse':
            self.spawn(['pulseaudio', '--daemonize=no', '--exit-idle-time=-1', '-n', '--log-target=stderr',
                        '-L', 'module-null-sink sink_name=quiet rate=%d' % RATE, '-L', 'module-native-protocol-unix'])
        else:
            # Each program finds the one before it only once that one listens.
            self.spawn(['dbus-daemon', '--session', '--nofork', '--address=' + self.env['DBUS_SESSION_BUS_ADDRESS']])
            self.until(lambda: os.path.exists(os.path.join(folder, 'bus')), 'the message bus')
            self.spawn(['pipewire'])
            self.until(lambda: os.path.exists(os.path.join(folder, 'pipewire-0')), 'PipeWire')
            for program in ('wireplumber', 'pipewire-pulse'):
                self.spawn([program])
            self.until(lambda: 'Server Name' in self.pactl('info'), "PipeWire's PulseAudio server")
            self.until(lambda: self.pactl('load-module', 'module-null-sink', 'sink_name=quiet', 'rate=%d' % RATE),
                       'the null sink')
        self.until(lambda: self.pactl('set-default-sink', 'quiet') is not None and
                   'Default Sink: quiet' in self.pactl('info'), 'the default sink')

    @staticmethod
    def until(done, what):
        deadline = time.monotonic() + 60
        while not done():
            if time.monotonic() > deadline:
                raise RuntimeError('no ' + what)
            time.sleep(0.1)

    def spawn(self, words):
        log = open(os.path.join(self.folder, os.path.basename(words[0]) + '.log'), 'a')
        self.procs.append(subprocess.Popen(words, env=self.env, stdout=log, stderr=subprocess.STDOUT))

    def pactl(self, *words):
        try:
            return subprocess.run(['pactl', *words], env=self.env, capture_output=True, text=True, timeout=30).stdout
        except subprocess.TimeoutExpired:
            return ''

    def record(self, path, seconds):
        """Records the sink for `seconds`, s16 stereo at 44.1 kHz."""
        recorder = subprocess.Popen(['parec', '--raw', '--format=s16le', '--rate=%d' % RATE, '--channels=2',
                                     '--latency-msec=20', '-d', 'quiet.monitor', path], env=self.env)
        time.sleep(seconds)
        recorder.terminate()
        recorder.wait()

    def close(self):
        for proc in reversed(self.procs):
            proc.kill()
            proc.wait()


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


def sounding(server, seconds=0.6):
    path = os.path.join(server.folder, 'probe.raw')
    server.record(path, seconds)
    x = np.fromfile(path, dtype='<i2')
    return len(x) > 0 and np.abs(x).max() > 300


class Busy:
    def __init__(self, count):
        self.procs = [subprocess.Popen(['sh', '-c', 'while :; do :; done']) for _ in range(count)]

    def close(self):
        for proc in self.procs:
            proc.kill()
            proc.wait()


def record_busy(server, proc, what, seconds, busy, path):
    """Once `what`, played by `proc`, is heard: records `seconds` of it with `busy` processes spinning."""
    deadline = time.monotonic() + 120
    while not sounding(server):
        if time.monotonic() > deadline or proc.poll() is not None:
            raise RuntimeError('%s was never heard' % what)
    spinning = Busy(busy)
    try:
        server.record(path, seconds)
    finally:
        spinning.close()


def game_round(game, server, driver, seconds, busy, folder):
    home = tempfile.mkdtemp(dir=folder)
    env = dict(server.env, QUILLOMAR_HOME=home, SDL_AUDIODRIVER=driver)
    proc = subprocess.Popen(['xvfb-run', '-a', '-s', '-screen 0 1280x800x24', game], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    path = os.path.join(folder, 'game.raw')
    try:
        record_busy(server, proc, 'the game', seconds, busy, path)
        latency = None
        for line in server.pactl('list', 'sink-inputs').splitlines():
            if 'node.latency' in line:
                latency = line.split('"')[1]
    finally:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(20)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
    return dropouts(path), latency


def plain_round(words, server, seconds, busy, folder):
    proc = subprocess.Popen(words, env=server.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = os.path.join(folder, 'plain.raw')
    try:
        record_busy(server, proc, words[0], seconds, busy, path)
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
            server = Server(kind, runtime)
            try:
                rows = []
                for round_ in range(1, args.rounds + 1):
                    load = os.getloadavg()[0]
                    game_count, latency = game_round(game, server, driver, args.seconds, args.busy, runtime)
                    plains = {}
                    if kind == 'pulse':
                        plains['pacat 60 ms'] = ['pacat', '--latency-msec=60', '--file-format=wav', tone]
                    else:
                        if driver == 'pulseaudio':
                            plains['pacat 60 ms'] = ['pacat', '--latency-msec=60', '--file-format=wav', tone]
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
