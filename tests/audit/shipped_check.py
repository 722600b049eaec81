#!/usr/bin/env python3
"""Static check of the shipped programs: what Windows reads from a program file before and
while it runs, and what Wine does not look at.

    shipped_check.py [--installer-version X.Y.Z] FOLDER...

Every .exe below each FOLDER, and every .exe inside every .zip there, is checked against what
its file name must carry (PROGRAMS below); an .exe the table does not know is an error, so a
new shipped program cannot slip past. For each program:
  - no debug sections and no symbol table (shipped stripped; the build keeps them beside);
  - the embedded manifest: execution level, the supported systems Vista to 11, the common
    controls 6 dependency and DPI awareness where the table asks for them, and not otherwise;
  - the version resource: a valid fixed record and the texts product, version, company,
    description and copyright; its version is the program-list entry's (for the game:
    ProductVersion of the Setup.ini beside the archive that holds it), or the installer's;
  - the program icon with 16, 24, 32, 48 and 256 px images in 32 bits.

Each finding is printed as `program: what is wrong`; exit 0 when there is none, 1 otherwise,
2 when a file cannot be read.
"""

import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from import_audit import AuditError, Image  # noqa: E402

RESOURCE_DIRECTORY = 2
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
WINDOWS_SETTINGS = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
COMMON_CONTROLS = "Microsoft.Windows.Common-Controls"

# Vista, 7, 8, 8.1 and 10/11.
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}
ICON_SIZES = {16, 24, 32, 48, 256}
VERSION_TEXTS = ("CompanyName", "FileDescription", "FileVersion", "LegalCopyright",
                 "ProductName", "ProductVersion")

# What each shipped program must carry. level None: only the stripping is checked (the kit's
# sample program stands for a packager's own program). version: "installer" or "product" (the
# Setup.ini beside the archive). The game stays DPI-unaware on purpose.
PROGRAMS = {
    "setup.exe": dict(level="requireAdministrator", controls=True, dpi=True, icon=True,
                      version="installer"),
    "uninstall.exe": dict(level="requireAdministrator", controls=True, dpi=True, icon=True,
                          version="installer"),
    "pebrix.exe": dict(level="asInvoker", controls=False, dpi=False, icon=True,
                       version="product"),
    "setupkit.exe": dict(level="asInvoker", controls=False, dpi=False, icon=False,
                         version="installer"),
    "hello.exe": dict(level=None),
    # The kit sample's single-file download: the program it starts with is the kit's.
    "hellosamplesetup.exe": dict(level="requireAdministrator", controls=False, dpi=False,
                                 icon=True, version="installer"),
}


class Program(Image):
    """A PE image with its section names, symbol table and resources."""

    def __init__(self, name, data):
        super().__init__(name, data)
        pe = self.u32(0x3C)
        self.symbol_table, self.symbol_count = struct.unpack_from("<II", data, pe + 12)
        optional_size = self.u16(pe + 20)
        table = pe + 24 + optional_size
        count = self.u16(pe + 6)
        self.section_names = [self.section_name(data[table + 40 * i:table + 40 * i + 8])
                              for i in range(count)]
        self.resources = self.read_resources()

    def section_name(self, raw):
        """A name longer than 8 bytes is "/offset" into the string table after the symbols."""
        name = raw.rstrip(b"\0").decode("latin-1")
        if name.startswith("/") and name[1:].isdigit() and self.symbol_table:
            start = self.symbol_table + 18 * self.symbol_count + int(name[1:])
            end = self.data.find(b"\0", start)
            if end > start:
                name = self.data[start:end].decode("latin-1")
        return name

    def read_resources(self):
        """{(type, id): bytes} of the first language of every resource with a numeric id."""
        rva, size = self.directory(RESOURCE_DIRECTORY)
        if not rva or not size:
            return {}
        base = self.offset(rva)

        def entries(offset):
            named, numbered = struct.unpack_from("<HH", self.data, offset + 12)
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, offset + 16 + 8 * i)
                yield name, target

        found = {}
        for kind, kind_target in entries(base):
            if kind & 0x80000000 or not kind_target & 0x80000000:
                continue
            for ident, ident_target in entries(base + (kind_target & 0x7FFFFFFF)):
                if ident & 0x80000000 or not ident_target & 0x80000000:
                    continue
                for _, leaf in entries(base + (ident_target & 0x7FFFFFFF)):
                    data_rva, data_size = struct.unpack_from("<II", self.data, base + leaf)
                    start = self.offset(data_rva)
                    found[(kind, ident)] = self.data[start:start + data_size]
                    break
        return found


def version_resource(blob):
    """(fixed record fields or None, {name: text}) of a VS_VERSIONINFO block."""
    texts = {}

    def align(n):
        return (n + 3) & ~3

    def node(offset):
        length, value_length, kind = struct.unpack_from("<HHH", blob, offset)
        end = blob.find(b"\0\0", offset + 6)
        while (end - offset) % 2:
            end = blob.find(b"\0\0", end + 1)
        key = blob[offset + 6:end].decode("utf-16-le")
        value_at = align(end + 2)
        return length, value_length, kind, key, value_at

    length, value_length, _, key, value_at = node(0)
    if key != "VS_VERSION_INFO":
        return None, texts
    fixed = None
    if value_length >= 52:
        fixed = struct.unpack_from("<13I", blob, value_at)
    child = align(value_at + value_length)
    while child < length:
        child_length, _, _, child_key, child_value = node(child)
        if child_key == "StringFileInfo":
            table = child_value
            while table < child + child_length:
                table_length, _, _, _, string_at = node(table)
                while string_at < table + table_length:
                    string_length, chars, _, name, text_at = node(string_at)
                    text = blob[text_at:text_at + 2 * chars].decode("utf-16-le").rstrip("\0")
                    texts[name] = text
                    string_at = align(string_at + string_length)
                table = align(table + table_length)
        child = align(child + child_length)
    return fixed, texts


def version_text(fixed):
    ms, ls = fixed[2], fixed[3]
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"


def four_part(text):
    parts = (text.split(".") + ["0"] * 4)[:4]
    return ".".join(str(int(p)) for p in parts)


def check_manifest(program, want):
    blob = program.resources.get((RT_MANIFEST, 1))
    if blob is None:
        return ["no embedded manifest (resource 1 of type 24)"]
    try:
        root = ElementTree.fromstring(blob)
    except ElementTree.ParseError as e:
        return [f"the manifest is not well-formed XML: {e}"]
    findings = []
    levels = [e.get("level") for e in root.iter(f"{{{ASM_V3}}}requestedExecutionLevel")]
    if levels != [want["level"]]:
        findings.append(f"execution level {levels or 'missing'}, expected {want['level']}")
    systems = {e.get("Id", "").lower() for e in root.iter(f"{{{COMPATIBILITY}}}supportedOS")}
    if not SUPPORTED_OS <= systems:
        findings.append(f"supportedOS lacks {sorted(SUPPORTED_OS - systems)}")
    controls = [e for e in root.iter(f"{{{ASM_V1}}}assemblyIdentity")
                if e.get("name") == COMMON_CONTROLS]
    has_controls = any(e.get("version", "").startswith("6.") for e in controls)
    if has_controls != want["controls"]:
        findings.append("the common controls 6 dependency is " +
                        ("missing" if want["controls"] else "there, but not wanted"))
    dpi = [e.text.strip().lower() for e in root.iter(f"{{{WINDOWS_SETTINGS}}}dpiAware") if e.text]
    aware = any(v in ("true", "true/pm", "per monitor") for v in dpi)
    if aware != want["dpi"]:
        findings.append("the manifest " + ("does not declare DPI awareness" if want["dpi"]
                                           else "declares DPI awareness, which this program must not"))
    return findings


def check_version(program, expected):
    blob = program.resources.get((RT_VERSION, 1))
    if blob is None:
        return ["no version resource"]
    fixed, texts = version_resource(blob)
    findings = []
    if fixed is None or fixed[0] != 0xFEEF04BD:
        return ["the version resource has no valid fixed record"]
    for name in VERSION_TEXTS:
        if not texts.get(name, "").strip():
            findings.append(f"the version resource has no {name}")
    if expected is not None:
        if version_text(fixed) != four_part(expected):
            findings.append(f"file version {version_text(fixed)}, expected {four_part(expected)}")
        for name in ("FileVersion", "ProductVersion"):
            if name in texts and texts[name] != expected:
                findings.append(f"{name} \"{texts[name]}\", expected \"{expected}\"")
    return findings


def check_icon(program):
    groups = sorted(k for k in program.resources if k[0] == RT_GROUP_ICON)
    if not groups:
        return ["no program icon"]
    # The program's icon is the group with the lowest id, which Explorer shows.
    group = program.resources[groups[0]]
    _, _, count = struct.unpack_from("<HHH", group, 0)
    sizes, findings = set(), []
    for i in range(count):
        width, height, _, _, _, bits, _, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        width, height = width or 256, height or 256
        image = program.resources.get((RT_ICON, ident))
        if image is None:
            findings.append(f"icon image {ident} ({width} px) is missing")
            continue
        if image[:8] == b"\x89PNG\r\n\x1a\n":
            image_width, image_height = struct.unpack_from(">II", image, 16)
        else:
            image_width, image_height = struct.unpack_from("<ii", image, 4)
            image_height //= 2
        if (image_width, image_height) != (width, height):
            findings.append(f"icon image {ident} is {image_width} x {image_height}, "
                            f"its entry says {width} x {height}")
        if width == height and bits == 32:
            sizes.add(width)
    if not ICON_SIZES <= sizes:
        findings.append(f"the icon lacks 32-bit images of {sorted(ICON_SIZES - sizes)} px")
    return findings


def check(name, data, want, expected_version):
    try:
        program = Program(name, data)
    except struct.error:
        raise AuditError(f"{name}: truncated or damaged program file")
    findings = []
    debug = [s for s in program.section_names if s.startswith((".debug", ".zdebug"))]
    if debug:
        findings.append(f"debug sections {', '.join(debug)}")
    if program.symbol_count:
        findings.append(f"a symbol table of {program.symbol_count} entries")
    if want["level"] is not None:
        findings += check_manifest(program, want)
        findings += check_version(program, expected_version)
        if want["icon"]:
            findings += check_icon(program)
    return findings


def ini_value(text, key):
    match = re.search(rf"^{key}=(.*?)\r?$", text, re.MULTILINE)
    return match.group(1) if match else None


def shipped_programs(folder):
    """Yields (shown name, bytes, Setup.ini text beside it or None) for every program."""
    for top, dirs, files in os.walk(folder):
        dirs.sort()
        ini_path = os.path.join(top, "Setup.ini")
        ini = None
        if os.path.exists(ini_path):
            with open(ini_path, encoding="cp1252", errors="replace") as f:
                ini = f.read()
        for file in sorted(files):
            path = os.path.join(top, file)
            shown = os.path.relpath(path, os.path.dirname(folder.rstrip("/")))
            if file.lower().endswith(".exe"):
                with open(path, "rb") as f:
                    yield shown, f.read(), ini
            elif file.lower().endswith(".zip"):
                try:
                    with zipfile.ZipFile(path) as z:
                        for member in sorted(z.namelist()):
                            if member.lower().endswith(".exe"):
                                yield f"{shown}:{member}", z.read(member), ini
                except (OSError, zipfile.BadZipFile) as e:
                    raise AuditError(f"{shown}: cannot read: {e}")


def main(argv):
    args = argv[1:]
    installer_version = None
    if len(args) >= 2 and args[0] == "--installer-version":
        installer_version, args = args[1], args[2:]
    if not args:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    found = checked = 0
    try:
        for folder in args:
            if not os.path.isdir(folder):
                raise AuditError(f"{folder}: no such folder")
            for shown, data, ini in shipped_programs(folder):
                checked += 1
                base = os.path.basename(shown.split(":")[-1]).lower()
                want = PROGRAMS.get(base)
                if want is None:
                    print(f"{shown}: a shipped program this check does not know")
                    found += 1
                    continue
                expected = None
                if want.get("version") == "installer":
                    expected = installer_version
                elif want.get("version") == "product":
                    expected = ini_value(ini, "ProductVersion") if ini else None
                    if expected is None:
                        print(f"{shown}: no Setup.ini with a ProductVersion beside it")
                        found += 1
                for finding in check(shown, data, want, expected):
                    print(f"{shown}: {finding}")
                    found += 1
    except AuditError as e:
        print(f"error: {e}", file=sys.stderr)
        return 2
    if checked == 0:
        print("error: no program found", file=sys.stderr)
        return 2
    print(f"{checked} programs checked, {found} findings")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
