#!/usr/bin/python3
"""Fetches and unpacks source packages of another Debian release through this machine's apt.

Usage: fetch_debian_sources.py [--time-limit SECONDS] <folder> <release> <source package>...

The archive, its mirror and its proxy are the machine's own: deb-src entries for the release are
made from the URIs and keyrings of the machine's Debian entries (its codename's suite and its
-updates and -security suites, with component main), and apt reads them with its own settings
and a private state in <folder>/apt. apt checks the release's index against its signature and
every file against the index; dpkg-source unpacks each package into <folder>/<package> with
Debian's patches applied. A package once unpacked is kept: then nothing is fetched. The fetch
ends within the time limit (300 s unless told), however the peer behaves. Prints each package's
version; on a failure, says why on stderr and exits 1.
"""

import glob
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import time

SUITE_KINDS = ("", "-updates", "-security")


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def apt_settings():
    """The sources.list file, the sources.list.d folder and the proxies of the machine's apt."""
    out = subprocess.run(["apt-config", "shell", "LIST", "Dir::Etc::sourcelist/f",
                          "PARTS", "Dir::Etc::sourceparts/d", "HTTP", "Acquire::http::Proxy",
                          "HTTPS", "Acquire::https::Proxy"],
                         capture_output=True, text=True, check=True).stdout
    values = dict(re.findall(r"^(\w+)='(.*)'$", out, re.M))
    proxies = [values[key] for key in ("HTTP", "HTTPS") if values.get(key)]
    return values.get("LIST", ""), values.get("PARTS", ""), proxies


def one_line_entries(path):
    """The entries of a sources.list file: (types, uris, suites, components, Signed-By lines)."""
    entries = []
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            line = line.split("#", 1)[0].strip()
            match = re.match(r"(deb|deb-src)\s+(?:\[([^\]]*)\]\s*)?(\S+)\s+(\S+)\s*(.*)$", line)
            if not match:
                continue
            kind, options, uri, suite, components = match.groups()
            signed_by = []
            for option in (options or "").split():
                name, _, value = option.partition("=")
                if name.lower() == "signed-by":
                    signed_by = [value.replace(",", " ")]
            entries.append(([kind], [uri], [suite], components.split(), signed_by))
    return entries


def deb822_entries(path):
    """The entries of a .sources file, with Signed-By's lines as written (a key may be inline)."""
    entries = []
    with open(path, encoding="utf-8", errors="replace") as text:
        stanzas = re.split(r"\n\s*\n", text.read())
    for stanza in stanzas:
        fields = {}
        name = None
        for line in stanza.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and name:
                fields[name].append(line)
            elif ":" in line:
                name, _, value = line.partition(":")
                name = name.strip().lower()
                fields[name] = [value.strip()]
        if not fields or fields.get("enabled", ["yes"])[0].lower() == "no":
            continue
        words = {key: " ".join(fields.get(key, [""])).split()
                 for key in ("types", "uris", "suites", "components")}
        entries.append((words["types"], words["uris"], words["suites"], words["components"],
                        fields.get("signed-by", [])))
    return entries


def machine_entries(source_list, source_parts):
    files = [source_list] if os.path.isfile(source_list) else []
    if os.path.isdir(source_parts):
        files += sorted(glob.glob(os.path.join(source_parts, "*.list")) +
                        glob.glob(os.path.join(source_parts, "*.sources")))
    entries = []
    for path in files:
        entries += deb822_entries(path) if path.endswith(".sources") else one_line_entries(path)
    return files, entries


def release_sources(entries, codename, release):
    """deb-src stanzas for the release from the machine's Debian entries, one a URI and keyring."""
    stanzas = {}
    for types, uris, suites, components, signed_by in entries:
        if not codename or "main" not in components or not set(types) & {"deb", "deb-src"}:
            continue
        mapped = [release + kind for kind in SUITE_KINDS if codename + kind in suites]
        for uri in uris:
            for suite in mapped:
                listed = stanzas.setdefault((uri.rstrip("/"), tuple(signed_by)), [])
                if suite not in listed:
                    listed.append(suite)
    text = []
    for (uri, signed_by), suites in stanzas.items():
        text += ["Types: deb-src", f"URIs: {uri}", f"Suites: {' '.join(suites)}", "Components: main"]
        if signed_by:
            text += [f"Signed-By: {signed_by[0]}".rstrip(), *signed_by[1:]]
        text.append("")
    return "\n".join(text)


class Deadline:
    def __init__(self, seconds):
        self.end = time.monotonic() + seconds

    def run(self, command, log, **options):
        """Runs a command as a process group of its own, all of which is killed at the deadline.
        Returns its status (None when it was killed) and what it wrote, which goes to log too."""
        with open(log, "w+", encoding="utf-8") as out:
            process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT, start_new_session=True, **options)
            try:
                status = process.wait(timeout=max(0.0, self.end - time.monotonic()))
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
                status = None
            out.seek(0)
            return status, out.read()


def apt_says(output):
    """apt's errors and warnings, or the end of what it wrote when it gave none."""
    said = [line for line in output.splitlines() if re.match(r"[EW]: ", line)]
    return "\n".join(said or output.strip().splitlines()[-5:])


def version_of(unpacked):
    with open(os.path.join(unpacked, "debian", "changelog"), encoding="utf-8") as changelog:
        return re.match(r"\S+ \(([^)]+)\)", changelog.readline()).group(1)


def machine_codename():
    with open("/etc/os-release", encoding="utf-8") as os_release:
        for line in os_release:
            if line.startswith("VERSION_CODENAME="):
                return line.split("=", 1)[1].strip().strip('"')
    return ""


def prepare_apt(apt, release, sources):
    """The private configuration, read after the machine's own: its proxy, mirror and time-out
    settings stay; the entries and the state are ours, and so is an update's end (the machine's
    hooks refresh its own catalogues, which can take minutes)."""
    for path in (f"{apt}/sources.list.d", f"{apt}/lists/partial", f"{apt}/cache/archives/partial"):
        os.makedirs(path, exist_ok=True)
    with open(f"{apt}/sources.list.d/{release}.sources", "w", encoding="utf-8") as out:
        out.write(sources)
    with open(f"{apt}/apt.conf", "w", encoding="utf-8") as out:
        out.write(f'Dir::Etc::SourceList "{apt}/sources.list";\n'
                  f'Dir::Etc::SourceParts "{apt}/sources.list.d";\n'
                  f'Dir::State::Lists "{apt}/lists";\n'
                  f'Dir::Cache "{apt}/cache";\n'
                  '#clear APT::Update::Pre-Invoke;\n'
                  '#clear APT::Update::Post-Invoke;\n'
                  '#clear APT::Update::Post-Invoke-Success;\n')
    return f"{apt}/apt.conf"


def fetch(folder, release, packages, limit):
    """Fetches the packages' sources within the time limit and unpacks them; fails saying why."""
    if not shutil.which("dpkg-source"):
        fail("dpkg-source is not installed (package dpkg-dev): Debian's sources cannot be unpacked")
    codename = machine_codename()
    source_list, source_parts, proxies = apt_settings()
    files, entries = machine_entries(source_list, source_parts)
    sources = release_sources(entries, codename, release)
    if not sources:
        fail(f"apt has no Debian entry for {codename or 'this release'} with component main "
             f"(in {', '.join(files) or 'no sources file'}) to take {release}'s sources from")
    config = prepare_apt(os.path.join(folder, "apt"), release, sources)
    downloads = os.path.join(folder, "downloads")
    shutil.rmtree(downloads, ignore_errors=True)
    os.makedirs(downloads)
    if os.geteuid() == 0:
        # apt downloads as its own user, as into its own cache, where that user can write.
        try:
            os.chown(downloads, pwd.getpwnam("_apt").pw_uid, -1)
        except KeyError:
            pass

    deadline = Deadline(limit)
    where = f"Could not fetch {release}'s sources through apt (entries from {', '.join(files)}" \
            f"{''.join(f'; proxy {proxy}' for proxy in proxies)})"
    for step, command, cwd in (
            ("index", ["update", "--error-on=any"], None),
            ("packages", ["source", "--download-only", "--only-source", *packages], downloads)):
        status, output = deadline.run(["apt-get", "-c", config, "-q", *command],
                                      f"{folder}/apt/{command[0]}.log", cwd=cwd)
        if status is None:
            fail(f"{where}: the {step} did not come within {limit:g} s\n{apt_says(output)}")
        if status != 0:
            fail(f"{where}:\n{apt_says(output)}")

    for package in packages:
        path = os.path.join(folder, package)
        described = glob.glob(os.path.join(downloads, f"{package}_*.dsc"))
        if len(described) != 1:
            fail(f"apt fetched {len(described)} descriptions of {package} into {downloads}")
        shutil.rmtree(path + ".new", ignore_errors=True)
        unpack = subprocess.run(["dpkg-source", "--no-copy", "-x", described[0], path + ".new"],
                                capture_output=True, text=True)
        if unpack.returncode != 0:
            fail(f"dpkg-source could not unpack {described[0]}:\n{unpack.stdout}{unpack.stderr}")
        os.rename(path + ".new", path)


def main(arguments):
    limit = 300.0
    if arguments[:1] == ["--time-limit"]:
        limit = float(arguments[1])
        arguments = arguments[2:]
    if len(arguments) < 3:
        fail(__doc__.split("\n\n")[1])
    folder, release, packages = os.path.abspath(arguments[0]), arguments[1], arguments[2:]
    missing = [package for package in packages if not os.path.isdir(os.path.join(folder, package))]
    if missing:
        fetch(folder, release, missing, limit)
    for package in packages:
        print(package, version_of(os.path.join(folder, package)))


if __name__ == "__main__":
    main(sys.argv[1:])
