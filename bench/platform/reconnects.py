#!/usr/bin/python3
"""What the game keeps of its sound streams while its sound server comes and goes.

usage: reconnects.py GAME pulse|pipewire [--driver DRIVER] [--cycles N]

GAME is a release build of the game (its asset pack beside it), run at its main menu with the music
on, in a window on a private virtual screen, through a sound server of its own (PulseAudio, or
PipeWire with WirePlumber and its PulseAudio front) by SDL's driver DRIVER (SDL's own choice unless
told). N cycles (10 unless told) alternate a kill -9 of the server and a start of a new one with a
stop of 5 s (SIGSTOP, then SIGCONT). After each: the seconds until the music is heard again, the
streams the server lists for the game, and the game's threads and file descriptors against their
count before the first cycle. The exit status is 1 when the music took more than 6 s to come back,
the game had other than one stream, or more than 2 threads or descriptors more or fewer."""
import argparse
import os
import sys
import tempfile
import time

from sound_server import Game, SoundServer, until


def count(pid, what):
    return len(os.listdir('/proc/%d/%s' % (pid, what)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('game')
    parser.add_argument('server', choices=('pulse', 'pipewire'))
    parser.add_argument('--driver', default='')
    parser.add_argument('--cycles', type=int, default=10)
    args = parser.parse_args()
    good = True
    with tempfile.TemporaryDirectory(prefix='reconnects-') as folder:
        runtime, home = os.path.join(folder, 'runtime'), os.path.join(folder, 'home')
        os.makedirs(runtime)
        os.makedirs(home)
        server = SoundServer(args.server, runtime)
        game = Game(os.path.abspath(args.game), server, args.driver, home)
        try:
            until(lambda: game.pid() is not None and server.sounding(), 'music from the game', 120)
            time.sleep(3)
            pid = game.pid()
            threads, files = count(pid, 'task'), count(pid, 'fd')
            print('before: %d threads, %d file descriptors' % (threads, files))
            for cycle in range(1, args.cycles + 1):
                if cycle % 2:
                    what = 'killed, new'
                    server.kill()
                    server.start()
                else:
                    what = 'stopped 5 s'
                    server.hold(True)
                    time.sleep(5)
                    server.hold(False)
                begun = time.monotonic()
                try:
                    until(server.sounding, 'music', 20)
                    back = time.monotonic() - begun
                except RuntimeError:
                    back = None
                time.sleep(2)
                streams = server.pactl('list', 'sink-inputs').count('application.name = "Quillomar"')
                now_threads, now_files = count(pid, 'task'), count(pid, 'fd')
                ok = (back is not None and back <= 6 and streams == 1 and abs(now_threads - threads) <= 2 and
                      abs(now_files - files) <= 2)
                good &= ok
                print('%2d %s: music back %s, %d stream(s), %d threads (%+d), %d file descriptors (%+d)%s' % (
                    cycle, what, 'never' if back is None else 'after %.1f s' % back, streams, now_threads,
                    now_threads - threads, now_files, now_files - files, '' if ok else '  <- not so'), flush=True)
        finally:
            game.end()
            server.close()
    return 0 if good else 1


if __name__ == '__main__':
    sys.exit(main())
