#!/usr/bin/python3
"""What the game shows on an X display, read back from the server, or on a wlroots compositor,
read back through grim when the display is given as "grim".

  window_picture.py menu <display> <screen.png> <seconds> <game's process id>
      Waits until the screen shows the main menu and writes that picture: the first painted
      scene over much of the screen that stands still while the game runs on (the splash is a
      plain ground with a few pictures on it). The seconds are of the game's processor time,
      which a loaded machine stretches as it stretches the way to the menu.
  window_picture.py cut <screen.png> <x> <y> <width> <height> <out.png>
      Writes that part of a picture.
  window_picture.py full-screen <display> <window.png> <seconds>
      Waits until the screen is the window's picture scaled to the screen's height and centred
      between black bars.
  window_picture.py window <display> <window.png> <x> <y> <seconds>
      Waits until the screen shows the window's picture, as it stands, at that point.
  window_picture.py fitted <display> <picture.png> <x> <y> <width> <height> <seconds>
      Waits until that place of the screen shows the picture scaled to the largest centred part
      of it of the picture's shape, between black bars.
  window_picture.py same <display> <picture> <x> <y> <seconds>
      Waits until the screen shows exactly that picture (any format Pillow reads) at that point,
      each channel of each pixel within 2 of it.
  window_picture.py changed <display> <before.png> <x> <y> <seconds> <after.png>
      Waits until the screen at that point shows another picture than before, one that stands
      still, and writes it.
  window_picture.py box <display> <screen.png> <seconds>
      Waits until the screen is a box covering it, and writes that picture: a light picture
      centred on the box's own dark ground, which fills the rest of the screen.

Exits 1 with the reason on stderr when the picture never comes.
"""
import io
import os
import subprocess
import sys
import time

from PIL import Image, ImageChops, ImageDraw, ImageGrab, ImageStat

# Mean absolute differences per channel, of 255.
STILL = 1.0          # two grabs this close: the picture stands still
SAME_PICTURE = 6.0   # a scaled copy this close: the same picture (filters differ at edges)
BLACK = 8            # no channel above this: a black bar
BOX_GROUND = (0x20, 0x20, 0x20)  # what a box covering the screen shows around its picture
LIGHT = 128          # the mean of a light picture is above this
STANDS = 2.5         # seconds a picture stands still before it counts as a screen,
WAKES = 60           # and times the game's main thread has waited meanwhile, a frame's worth
                     # each (a second's frames): a game held up by the load may leave a fade's
                     # step standing for longer than STANDS, but runs no frames meanwhile


def difference(a, b):
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


def fail(reason):
    print(f"FAIL: {reason}", file=sys.stderr)
    sys.exit(1)


def is_scene(picture):
    """Whether the lit part of a picture is a painted scene over a quarter of it at least, which
    the main menu is: no single colour covers half of it, as the splash's plain ground does. (A
    black screen with the full-screen corner's mark alone is no scene.)"""
    box = picture.getbbox()
    if box is None:
        return False
    lit = picture.crop(box)
    count = lit.width * lit.height
    return count * 4 >= picture.width * picture.height and max(lit.getcolors(count))[0] < count // 2


def grab(display):
    if display != "grim":
        return ImageGrab.grab(xdisplay=display)
    shot = subprocess.run(["grim", "-"], capture_output=True, timeout=60)
    if shot.returncode != 0:
        raise OSError(shot.stderr.decode(errors="replace").strip())
    return Image.open(io.BytesIO(shot.stdout)).convert("RGB")


def processor_time(pid):
    """Seconds of processor time the process has used."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except OSError:
        fail("the game ended")
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def waits(pid):
    """How many times the process's main thread has waited of itself."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("voluntary_ctxt_switches:"):
                    return int(line.split()[1])
    except OSError:
        pass
    fail("the game ended")


def wait_for_menu(display, seconds, pid):
    start = time.monotonic()
    started = processor_time(pid)
    previous = None
    still_since = None
    trail = []
    while (ran := processor_time(pid)) - started < seconds:
        try:
            picture = grab(display)
        except OSError as error:
            fail(f"cannot read the display: {error}")
        now = time.monotonic()
        change = difference(picture, previous) if previous else 255.0
        trail.append(f"{now - start:.1f} s, the game's {ran - started:.1f} s: change {change:.1f}")
        if change >= STILL:
            still_since = None
        elif still_since is None:
            still_since = (now, waits(pid))
        # A fade's step stands only while the game is held up; the menu stands while it runs.
        if (still_since is not None and now - still_since[0] >= STANDS and waits(pid) - still_since[1] >= WAKES
                and is_scene(picture)):
            return picture
        previous = picture
        time.sleep(0.3)
    print("\n".join(trail), file=sys.stderr)
    fail("the main menu never came")


def full_screen_fault(screen, window):
    """Why the screen is not the window's picture scaled to the screen's height between black
    bars, or None when it is."""
    width, height = screen.size
    shown = round(height * window.width / window.height)
    left = (width - shown) // 2
    for bar in ((0, 0, left - 1, height), (left + shown + 1, 0, width, height)):
        brightest = max(high for _, high in screen.crop(bar).getextrema())
        if brightest > BLACK:
            return f"the bar {bar} is not black (brightest {brightest})"
    scaled = window.resize((shown, height), Image.BILINEAR)
    middle = screen.crop((left, 0, left + shown, height))
    # Full screen marks its top right corner (16 frame pixels square) for leaving it; the window
    # shows no mark there. A margin covers the filter's spread.
    corner = (shown * (784 - 8) // 800, 0, shown, height * (16 + 8) // 600)
    for picture in (scaled, middle):
        ImageDraw.Draw(picture).rectangle(corner, fill=(0, 0, 0))
    apart = difference(scaled, middle)
    if apart > SAME_PICTURE:
        return f"the screen is not the window's picture scaled to {shown}x{height} at x={left} (differs by {apart:.1f})"
    print(f"full screen: the picture scaled to {shown}x{height} at x={left}, {apart:.1f} from the window's")
    return None


def wait_for_screen(display, seconds, fault_of):
    """Reads the display until fault_of finds nothing wrong with it (None) and returns that screen;
    fails with the last fault found when the seconds run out first."""
    start = time.monotonic()
    fault = "nothing was read"
    while time.monotonic() - start < seconds:
        try:
            screen = grab(display)
        except OSError as error:
            fail(f"cannot read the display: {error}")
        fault = fault_of(screen)
        if fault is None:
            return screen
        time.sleep(0.3)
    fail(fault)


def wait_for_full_screen(display, window, seconds):
    wait_for_screen(display, seconds, lambda screen: full_screen_fault(screen, window))


def window_fault(shown, window, x, y):
    apart = difference(shown, window)
    if apart > SAME_PICTURE:
        return f"the screen does not show the window's picture at {x},{y} (differs by {apart:.1f})"
    return None


def wait_for_window(display, window, x, y, seconds):
    wait_for_screen(display, seconds,
                    lambda screen: window_fault(screen.crop((x, y, x + window.width, y + window.height)), window, x, y))


def fitted_fault(place, picture):
    """Why the place is not the picture scaled to fit it between black bars, or None when it is;
    the picture's place in it rounded as the game rounds it."""
    width, height = place.size
    shown_width, shown_height = (height * picture.width + picture.height // 2) // picture.height, height
    if shown_width > width:
        shown_width, shown_height = width, (width * picture.height + picture.width // 2) // picture.width
    left, top = (width - shown_width) // 2, (height - shown_height) // 2
    # The bars, less a pixel along the picture's edge, which the filter may tint.
    bars = [(0, 0, width, top - 1), (0, top + shown_height + 1, width, height),
            (0, 0, left - 1, height), (left + shown_width + 1, 0, width, height)]
    for bar in bars:
        if bar[2] <= bar[0] or bar[3] <= bar[1]:
            continue
        brightest = max(high for _, high in place.crop(bar).getextrema())
        if brightest > BLACK:
            return f"the bar {bar} is not black (brightest {brightest})"
    scaled = picture.resize((shown_width, shown_height), Image.BILINEAR)
    apart = difference(scaled, place.crop((left, top, left + shown_width, top + shown_height)))
    if apart > SAME_PICTURE:
        return f"the place does not show the picture scaled to {shown_width}x{shown_height} at {left},{top} " \
               f"(differs by {apart:.1f})"
    print(f"fitted: the picture scaled to {shown_width}x{shown_height} at {left},{top}, {apart:.1f} from it")
    return None


def wait_for_fitted(display, picture, x, y, width, height, seconds):
    wait_for_screen(display, seconds, lambda screen: fitted_fault(screen.crop((x, y, x + width, y + height)), picture))


def same_fault(shown, picture, x, y):
    """Where the shown picture differs from the picture by more than 2 in a channel, or None."""
    off = ImageChops.difference(shown, picture).point(lambda v: 255 if v > 2 else 0).getbbox()
    if off is None:
        return None
    count = sum(1 for pixel in ImageChops.difference(shown, picture).crop(off).getdata() if max(pixel) > 2)
    return f"the screen does not show the picture at {x},{y}: {count} pixels differ, within {off}"


def wait_for_same(display, picture, x, y, seconds):
    wait_for_screen(display, seconds,
                    lambda screen: same_fault(screen.crop((x, y, x + picture.width, y + picture.height)), picture, x, y))
    print(f"same: the picture at {x},{y}")


def wait_for_change(display, before, x, y, seconds):
    start = time.monotonic()
    previous = None
    still_since = None
    apart = 0.0
    while time.monotonic() - start < seconds:
        try:
            shown = grab(display).crop((x, y, x + before.width, y + before.height))
        except OSError as error:
            fail(f"cannot read the display: {error}")
        now = time.monotonic()
        apart = difference(shown, before)
        if apart <= SAME_PICTURE or previous is None or difference(shown, previous) >= STILL:
            still_since = None
        elif still_since is None:
            still_since = now
        if still_since is not None and now - still_since >= STANDS:
            print(f"changed: another picture at {x},{y}, {apart:.1f} from the one before")
            return shown
        previous = shown
        time.sleep(0.3)
    fail(f"the picture at {x},{y} did not change and stand still (the last {apart:.1f} from the one before)")


def box_fault(screen):
    """Why the screen is not a light picture centred on the box's ground, or None when it is."""
    box = ImageChops.difference(screen, Image.new("RGB", screen.size, BOX_GROUND)).getbbox()
    if box is None:
        return "the screen is the box's ground alone"
    left, top, right, bottom = box
    if box == (0, 0) + screen.size:
        return "the box's ground does not surround a picture"
    if abs(left - (screen.width - right)) > 1 or abs(top - (screen.height - bottom)) > 1:
        return f"the picture at {box} is not in the middle"
    mean = sum(ImageStat.Stat(screen.crop(box)).mean) / 3
    if mean <= LIGHT:
        return f"the picture at {box} is not light (mean {mean:.1f})"
    print(f"box: the picture at {box} on the box's ground")
    return None


def wait_for_box(display, seconds):
    return wait_for_screen(display, seconds, box_fault)


def main(argv):
    if len(argv) == 6 and argv[1] == "menu":
        wait_for_menu(argv[2], float(argv[4]), int(argv[5])).save(argv[3])
    elif len(argv) == 8 and argv[1] == "cut":
        x, y, w, h = (int(v) for v in argv[3:7])
        Image.open(argv[2]).convert("RGB").crop((x, y, x + w, y + h)).save(argv[7])
    elif len(argv) == 5 and argv[1] == "full-screen":
        wait_for_full_screen(argv[2], Image.open(argv[3]).convert("RGB"), float(argv[4]))
    elif len(argv) == 7 and argv[1] == "window":
        wait_for_window(argv[2], Image.open(argv[3]).convert("RGB"), int(argv[4]), int(argv[5]), float(argv[6]))
    elif len(argv) == 9 and argv[1] == "fitted":
        x, y, w, h = (int(v) for v in argv[4:8])
        wait_for_fitted(argv[2], Image.open(argv[3]).convert("RGB"), x, y, w, h, float(argv[8]))
    elif len(argv) == 7 and argv[1] == "same":
        wait_for_same(argv[2], Image.open(argv[3]).convert("RGB"), int(argv[4]), int(argv[5]), float(argv[6]))
    elif len(argv) == 8 and argv[1] == "changed":
        before = Image.open(argv[3]).convert("RGB")
        wait_for_change(argv[2], before, int(argv[4]), int(argv[5]), float(argv[6])).save(argv[7])
    elif len(argv) == 5 and argv[1] == "box":
        wait_for_box(argv[2], float(argv[4])).save(argv[3])
    else:
        fail(__doc__)


if __name__ == "__main__":
    main(sys.argv)
