#!/usr/bin/env python3
"""Import audit: every DLL a program imports must be a Windows XP system DLL that Windows always
loads from its own folder (a known DLL), and every function it imports (by name or by ordinal)
must be exported by that DLL on XP.

Windows refuses to start a program whose import table names a missing DLL or function, before
any of the program's code runs; Wine has far more exports than XP, so only this audit shows it.
A DLL that is not a known DLL is looked for beside the program first, before any of its code
runs: one planted in a download folder would run inside setup. Such a library must be loaded by
its full path in the system folder at run time instead (common/SystemLibrary.h).

    import_audit.py [--lists DIR] PROGRAM...

PROGRAM is a path to a .exe/.dll, or ARCHIVE.zip:MEMBER for a program inside a zip archive (the
shipped uninstaller and game reach the user only that way). DIR holds the per-DLL export lists
(<dll>.txt, <dll>.stubs.txt, <dll>.ordinals.txt; see its README.md); default: winapi/ beside
this script.

Each offender is printed as `program: DLL!function` (`DLL!#N` for an import by ordinal), and a
DLL that is not a known one as `program: DLL (not a known DLL)` before its functions; a program
without one gets a line starting `clean: `.
Exit status: 0 when every program is clean, 1 when any offender was found, 2 when a program
could not be read.
"""

import os
import struct
import sys
import zipfile

IMAGE_FILE_MACHINE_I386 = 0x14C
PE32_MAGIC = 0x10B
IMPORT_DIRECTORY = 1
DELAY_IMPORT_DIRECTORY = 13
ORDINAL_FLAG = 0x80000000


# The DLLs Windows loads from its own folder whatever lies beside a program, on XP and on the
# systems after it alike: the known DLLs of both, and msvcrt, which every one of them loads.
KNOWN_DLLS = {
    "advapi32", "comdlg32", "gdi32", "imagehlp", "kernel32", "msvcrt", "ntdll", "ole32",
    "oleaut32", "rpcrt4", "shell32", "user32", "wldap32",
}


def is_known_dll(dll):
    key = dll.lower()
    return (key[:-4] if key.endswith(".dll") else key) in KNOWN_DLLS


class AuditError(Exception):
    pass


class Image:
    """A 32-bit PE image held in memory, read through relative virtual addresses."""

    def __init__(self, name, data):
        self.name = name
        self.data = data
        if data[:2] != b"MZ" or len(data) < 0x40:
            raise AuditError(f"{name}: not a Windows program (no MZ header)")
        pe = self.u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise AuditError(f"{name}: not a Windows program (no PE header)")
        machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        if machine != IMAGE_FILE_MACHINE_I386:
            raise AuditError(f"{name}: not a 32-bit x86 program (machine 0x{machine:x})")
        optional = pe + 24
        if self.u16(optional) != PE32_MAGIC:
            raise AuditError(f"{name}: not a PE32 image")
        self.image_base = self.u32(optional + 28)
        directory_count = self.u32(optional + 92)
        self.directories = [struct.unpack_from("<II", data, optional + 96 + 8 * i)
                            for i in range(min(directory_count, 16))]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            vsize, vaddr, raw_size, raw_ptr = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            self.sections.append((vaddr, max(vsize, raw_size), raw_ptr, raw_size))

    def u16(self, offset):
        return struct.unpack_from("<H", self.data, offset)[0]

    def u32(self, offset):
        return struct.unpack_from("<I", self.data, offset)[0]

    def offset(self, rva):
        for vaddr, size, raw_ptr, raw_size in self.sections:
            if vaddr <= rva < vaddr + size:
                if rva - vaddr >= raw_size:
                    raise AuditError(f"{self.name}: address 0x{rva:x} lies outside the file")
                return raw_ptr + rva - vaddr
        raise AuditError(f"{self.name}: address 0x{rva:x} is in no section")

    def string(self, rva):
        start = self.offset(rva)
        end = self.data.find(b"\0", start)
        if end < 0:
            raise AuditError(f"{self.name}: unterminated name at 0x{rva:x}")
        return self.data[start:end].decode("latin-1")

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def thunks(self, rva, to_rva):
        """Yields a function name or an ordinal (int) for each entry of a thunk table."""
        while True:
            value = self.u32(self.offset(rva))
            if value == 0:
                return
            if value & ORDINAL_FLAG:
                yield value & 0xFFFF
            else:
                yield self.string(to_rva(value) + 2)  # skip the hint
            rva += 4

    def imports(self):
        """Returns [(dll name, [name or ordinal, ...])] from the import and delay-import tables."""
        result = []
        rva, size = self.directory(IMPORT_DIRECTORY)
        if rva and size:
            while True:
                lookup, _, _, name, address = struct.unpack_from("<IIIII", self.data, self.offset(rva))
                if name == 0 and address == 0:
                    break
                result.append((self.string(name), list(self.thunks(lookup or address, lambda v: v))))
                rva += 20
        # Delay-loaded DLLs are loaded on first call, but a missing export still breaks the
        # program on XP, so they are audited alike.
        rva, size = self.directory(DELAY_IMPORT_DIRECTORY)
        if rva and size:
            while True:
                fields = struct.unpack_from("<8I", self.data, self.offset(rva))
                attributes, name, names = fields[0], fields[1], fields[4]
                if name == 0:
                    break
                # Attribute bit 0 clear: the old form, which holds addresses instead of RVAs.
                to_rva = (lambda v: v) if attributes & 1 else (lambda v: v - self.image_base)
                result.append((self.string(to_rva(name)), list(self.thunks(to_rva(names), to_rva))))
                rva += 32
        return result


class ExportLists:
    """What each known system DLL exports on XP, read lazily from the list folder."""

    def __init__(self, folder):
        self.folder = folder
        self.cache = {}

    def lines(self, filename):
        path = os.path.join(self.folder, filename)
        if not os.path.exists(path):
            return []
        with open(path, encoding="ascii") as f:
            return [line.strip() for line in f if line.strip()]

    def exports(self, dll):
        """Returns (names, ordinals, headers_say_vista) for a DLL, or None if it is not known."""
        key = dll.lower()
        if key.endswith(".dll"):
            key = key[:-4]
        if key not in self.cache:
            if not os.path.exists(os.path.join(self.folder, key + ".txt")):
                self.cache[key] = None
            else:
                # A stub is exported on XP (it only does nothing in the implementation the lists
                # come from), so the loader resolves it: it counts as exported.
                names = set(self.lines(key + ".txt")) | set(self.lines(key + ".stubs.txt"))
                ordinals = {int(n[1:]) for n in names if n.startswith("#")}
                for line in self.lines(key + ".ordinals.txt"):
                    ordinals.add(int(line.split()[0]))
                vista = set(self.lines(key + ".vista-per-headers.txt"))
                self.cache[key] = (names, ordinals, vista)
        return self.cache[key]


def read_program(spec):
    """Returns (display name, bytes) for `path` or `archive.zip:member`."""
    archive, sep, member = spec.partition(".zip:")
    if sep:
        archive += ".zip"
        try:
            with zipfile.ZipFile(archive) as z:
                return os.path.basename(member), z.read(member)
        except (OSError, KeyError, zipfile.BadZipFile) as e:
            raise AuditError(f"{spec}: cannot read: {e}")
    try:
        with open(spec, "rb") as f:
            return os.path.basename(spec), f.read()
    except OSError as e:
        raise AuditError(f"{spec}: cannot read: {e}")


def audit(spec, lists):
    """Returns (offender lines, warning lines, number of imports) for one program."""
    name, data = read_program(spec)
    try:
        imports = Image(name, data).imports()
    except struct.error:
        raise AuditError(f"{name}: truncated or damaged program file")
    offenders, warnings = [], []
    count = sum(len(functions) for _, functions in imports)
    for dll, functions in imports:
        if not is_known_dll(dll):
            offenders.append(f"{name}: {dll} (not a known DLL)")
        known = lists.exports(dll)
        for function in functions:
            shown = f"#{function}" if isinstance(function, int) else function
            if known is None:
                offenders.append(f"{name}: {dll}!{shown}")
                continue
            names, ordinals, vista = known
            exported = function in ordinals if isinstance(function, int) else function in names
            if not exported:
                offenders.append(f"{name}: {dll}!{shown}")
            elif shown in vista:
                warnings.append(f"{name}: {dll}!{shown} (the SDK headers declare it only for Vista)")
    return offenders, warnings, count


def main(argv):
    lists_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "winapi")
    args = argv[1:]
    if len(args) >= 2 and args[0] == "--lists":
        lists_dir, args = args[1], args[2:]
    if not args or any(a.startswith("-") for a in args):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    lists = ExportLists(lists_dir)
    status = 0
    for spec in args:
        try:
            offenders, warnings, count = audit(spec, lists)
        except AuditError as e:
            print(f"import audit: {e}", file=sys.stderr)
            status = 2
            continue
        for line in warnings:
            print(f"warning: {line}")
        for line in offenders:
            print(line)
        if not offenders:
            print(f"clean: {spec} ({count} imports, all exported by Windows XP)")
        if offenders and status == 0:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
