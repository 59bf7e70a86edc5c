"""A sound server of the measurement's own and the game playing through it, for the scripts beside.

The server has one null sink, "quiet", at 44.1 kHz as its default output, and runs in a runtime
folder of its own that is its home too (WirePlumber keeps the default output and the streams'
volumes there): PulseAudio, or PipeWire with WirePlumber, its PulseAudio front and a message bus
of its own. Its sink is recorded and its streams listed with PulseAudio's tools."""
import os
import signal
import subprocess
import time

import numpy as np

RATE = 44100


def until(done, what, seconds=60):
    """Polls `done` until it holds; an error naming `what` after `seconds`."""
    deadline = time.monotonic() + seconds
    while not done():
        if time.monotonic() > deadline:
            raise RuntimeError('no ' + what)
        time.sleep(0.1)


class SoundServer:
    def __init__(self, kind, folder):
        """kind: 'pulse' or 'pipewire'. Started at once."""
        self.kind, self.folder, self.procs, self.bus = kind, folder, [], None
        self.env = dict(os.environ, XDG_RUNTIME_DIR=folder, HOME=folder,
                        DBUS_SESSION_BUS_ADDRESS='unix:path=%s/bus' % folder)
        for name in ('PULSE_SERVER', 'PULSE_COOKIE', 'PIPEWIRE_REMOTE', 'PIPEWIRE_RUNTIME_DIR', 'PULSE_LATENCY_MSEC',
                     'XDG_CONFIG_HOME', 'XDG_STATE_HOME', 'XDG_DATA_HOME', 'SDL_AUDIODRIVER'):
            self.env.pop(name, None)
        self.start()

    def start(self):
        """Starts the server, or starts it again after `kill`; returns once its sink is the default."""
        if self.kind == 'pulse':
            self.procs.append(self.spawn(['pulseaudio', '--daemonize=no', '--exit-idle-time=-1', '-n',
                                          '--log-target=stderr', '-L', 'module-null-sink sink_name=quiet rate=%d' % RATE,
                                          '-L', 'module-native-protocol-unix']))
        else:
            # Each program finds the one before it only once that one listens.
            if self.bus is None:
                self.bus = self.spawn(['dbus-daemon', '--session', '--nofork',
                                       '--address=' + self.env['DBUS_SESSION_BUS_ADDRESS']])
                until(lambda: os.path.exists(os.path.join(self.folder, 'bus')), 'message bus')
            self.procs.append(self.spawn(['pipewire']))
            until(lambda: os.path.exists(os.path.join(self.folder, 'pipewire-0')), 'PipeWire')
            self.procs += [self.spawn([program]) for program in ('wireplumber', 'pipewire-pulse')]
            until(lambda: 'Server Name' in self.pactl('info'), "PulseAudio server on PipeWire")
            until(lambda: self.pactl('load-module', 'module-null-sink', 'sink_name=quiet', 'rate=%d' % RATE),
                  'null sink')
        until(lambda: self.pactl('set-default-sink', 'quiet') is not None and
              'Default Sink: quiet' in self.pactl('info'), 'default sink')

    def spawn(self, words):
        log = open(os.path.join(self.folder, os.path.basename(words[0]) + '.log'), 'a')
        return subprocess.Popen(words, env=self.env, stdout=log, stderr=subprocess.STDOUT)

    def pactl(self, *words):
        try:
            return subprocess.run(['pactl', *words], env=self.env, capture_output=True, text=True, timeout=30).stdout
        except subprocess.TimeoutExpired:
            return ''

    def kill(self):
        """Kills the server and its helpers (not the message bus), as a crash or a kill -9 does."""
        for proc in reversed(self.procs):
            proc.kill()
            proc.wait()
        self.procs = []
        # What a killed server leaves of its socket would let the next start go on before it listens.
        for name in ('pipewire-0', 'pipewire-0-manager'):
            if os.path.lexists(os.path.join(self.folder, name)):
                os.remove(os.path.join(self.folder, name))

    def hold(self, held):
        """Stops the server's process, as a debugger or a suspended session does, or lets it go on."""
        self.procs[0].send_signal(signal.SIGSTOP if held else signal.SIGCONT)

    def close(self):
        self.kill()
        if self.bus is not None:
            self.bus.kill()
            self.bus.wait()

    def record(self, path, seconds):
        """Records the sink for `seconds`, s16 stereo at 44.1 kHz."""
        recorder = subprocess.Popen(['parec', '--raw', '--format=s16le', '--rate=%d' % RATE, '--channels=2',
                                     '--latency-msec=20', '-d', 'quiet.monitor', path], env=self.env)
        time.sleep(seconds)
        recorder.terminate()
        recorder.wait()

    def sounding(self):
        """Whether the sink plays something above 300 over 0.6 s."""
        path = os.path.join(self.folder, 'probe.raw')
        self.record(path, 0.6)
        x = np.fromfile(path, dtype='<i2')
        return len(x) > 0 and np.abs(x).max() > 300


class Game:
    """The game at its main menu with the music on, in a window on a private virtual screen, with a
    home of its own in `folder`, playing through `server` by SDL's driver `driver`."""

    def __init__(self, program, server, driver, folder, environment=None):
        env = dict(server.env, QUILLOMAR_HOME=folder, SDL_AUDIODRIVER=driver, **(environment or {}))
        self.proc = subprocess.Popen(['xvfb-run', '-a', '-s', '-screen 0 1280x800x24', program], env=env,
                                     stdout=open(os.path.join(folder, 'game.out'), 'w'), stderr=subprocess.STDOUT,
                                     start_new_session=True)
        self.name = os.path.basename(program)[:15]

    def pid(self):
        """The game's own process (under xvfb-run's), or None."""
        found = subprocess.run(['pgrep', '-s', str(self.proc.pid), '-x', self.name], capture_output=True, text=True)
        return int(found.stdout.split()[0]) if found.stdout.split() else None

    def running(self):
        return self.proc.poll() is None

    def end(self):
        os.killpg(self.proc.pid, signal.SIGTERM)
        try:
            self.proc.wait(20)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
