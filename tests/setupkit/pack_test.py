#!/usr/bin/env python3
"""setupkit pack, run for real on small staging folders; Python's zipfile reads what it wrote.
Also what check and explain print of a setup folder's Windows-1252 texts on a terminal.

    pack_test.py <setupkit program>
"""
import os
import subprocess
import sys
import tempfile
import struct
import time
import unittest
import zipfile
import zlib

SETUPKIT = None

# 2026-03-14 15:09:27 UTC; DOS times have two-second steps, so the archive says :26.
PACK_TIME = 1773500967


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode('utf-8'))


def read(path):
    with open(path, 'rb') as f:
        return f.read()


class PackCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.stage = os.path.join(self.tmp.name, 'stage')
        self.dist = os.path.join(self.tmp.name, 'dist')
        os.makedirs(self.stage)

    def tearDown(self):
        self.tmp.cleanup()

    def stage_files(self, files):
        for name, data in files.items():
            write(os.path.join(self.stage, name), data)

    def pack(self, *extra, env=None):
        run_env = dict(os.environ)
        run_env.pop('SOURCE_DATE_EPOCH', None)
        run_env.update(env or {})
        return subprocess.run([SETUPKIT, 'pack', *extra, self.stage, self.dist],
                              capture_output=True, env=run_env)


class MembersAndRecords(PackCase):
    INI = ('[GENERAL_INFO]\r\nProductName=Tool\r\n\r\n'
           '[APPLICATION_FOLDERS]\r\n%AppDir%\\old\r\n\r\n'
           '[APPLICATION_FILES]\r\nx,gone.exe,%AppDir%\\gone.exe,0,0\r\n\r\n\r\n'
           '[SHORTCUTS]\r\ns,%AppSCFolder%\\Tool,%AppDir%\\tool.exe,,,,1,%AppDir%\r\n')

    def test_archive_records_and_setup_folder(self):
        compressible = ('line of text\n' * 400).encode()
        noise = os.urandom(3000)
        self.stage_files({
            'pack.list': ('# the test package\n'
                          'Setup.ini in=setup\n'
                          'readme.txt in=both text label=doc\n'
                          'lib/*.dll section=shared shared rule=1 label=lib\n'
                          'lib/b.dll register to="%CommonFiles%\\My Lib\\"\n'
                          'sys.ocx section=system rule=5 unlogged\n'),
            'Setup.ini': self.INI,
            'tool.exe': compressible,
            'data/deep/noise.bin': noise,
            'empty.txt': b'',
            'readme.txt': 'Grüße\n',
            'lib/a.dll': b'A',
            'lib/b.dll': b'B',
            'sys.ocx': b'S',
        })
        result = self.pack('--time', str(PACK_TIME))
        self.assertEqual(result.returncode, 0, result.stderr)

        with zipfile.ZipFile(os.path.join(self.dist, 'setup.zip')) as archive:
            self.assertIsNone(archive.testzip())
            # Byte order of the staged paths; the pack list and the setup-only file stay out.
            self.assertEqual(archive.namelist(), [
                'data/deep/noise.bin', 'empty.txt', 'lib/a.dll', 'lib/b.dll', 'readme.txt',
                'sys.ocx', 'tool.exe'])
            for info in archive.infolist():
                self.assertEqual(info.date_time, (2026, 3, 14, 15, 9, 26), info.filename)
                self.assertEqual(info.extra, b'', info.filename)
                self.assertEqual(info.external_attr, 0, info.filename)
            self.assertEqual(archive.getinfo('tool.exe').compress_type, zipfile.ZIP_DEFLATED)
            self.assertLess(archive.getinfo('tool.exe').compress_size, len(compressible) // 10)
            self.assertEqual(archive.getinfo('data/deep/noise.bin').compress_type,
                             zipfile.ZIP_STORED)
            self.assertEqual(archive.read('data/deep/noise.bin'), noise)
            self.assertEqual(archive.read('empty.txt'), b'')
            self.assertEqual(archive.read('readme.txt'), b'Gr\xfc\xdfe\r\n')
        self.assertEqual(read(os.path.join(self.dist, 'readme.txt')), b'Gr\xfc\xdfe\r\n')

        ini = read(os.path.join(self.dist, 'Setup.ini')).decode('cp1252')
        self.assertEqual(ini, (
            '[GENERAL_INFO]\r\nProductName=Tool\r\n\r\n'
            '[APPLICATION_FOLDERS]\r\n%AppDir%\r\n%AppDir%\\data\r\n%AppDir%\\data\\deep\r\n\r\n'
            '[APPLICATION_FILES]\r\n'
            'file,data/deep/noise.bin,%AppDir%\\data\\deep\\noise.bin,0,0\r\n'
            'file,empty.txt,%AppDir%\\empty.txt,0,0\r\n'
            'doc,readme.txt,%AppDir%\\readme.txt,0,0\r\n'
            'file,tool.exe,%AppDir%\\tool.exe,0,0\r\n\r\n\r\n'
            '[SHORTCUTS]\r\ns,%AppSCFolder%\\Tool,%AppDir%\\tool.exe,,,,1,%AppDir%\r\n\r\n'
            '[SHARED_FILES]\r\n'
            'lib,lib/a.dll,%CommonFiles%\\lib\\a.dll,4,1\r\n'
            'lib,lib/b.dll,%CommonFiles%\\My Lib\\b.dll,6,1\r\n\r\n'
            '[SYSTEM_FILES]\r\n'
            'file,sys.ocx,%WinSysDir%\\sys.ocx,8,5\r\n'))

    def test_repacking_keeps_the_rest_and_empties_sections_without_members(self):
        self.stage_files({'pack.list': 'Setup.ini in=setup\n', 'Setup.ini': self.INI,
                          'lib.dll': b'x', 'pack-me.txt': b'y'})
        write(os.path.join(self.stage, 'pack.list'), 'Setup.ini in=setup\nlib.dll section=shared\n')
        self.assertEqual(self.pack('--time', str(PACK_TIME)).returncode, 0)
        # The second pack finds the first one's records in place and replaces them.
        os.remove(os.path.join(self.stage, 'lib.dll'))
        os.remove(os.path.join(self.stage, 'Setup.ini'))
        write(os.path.join(self.stage, 'pack.list'), '')
        result = self.pack('--time', str(PACK_TIME))
        self.assertEqual(result.returncode, 0, result.stderr)
        ini = read(os.path.join(self.dist, 'Setup.ini')).decode('cp1252')
        self.assertIn('[APPLICATION_FILES]\r\nfile,pack-me.txt,%AppDir%\\pack-me.txt,0,0\r\n\r\n\r\n'
                      '[SHORTCUTS]', ini)
        self.assertTrue(ini.endswith('[SHARED_FILES]\r\n'), ini)
        self.assertEqual(ini.count('[SHARED_FILES]'), 1)

    def test_a_setup_folder_without_setup_ini_gets_one_with_the_records(self):
        self.stage_files({'a.exe': b'a'})
        self.assertEqual(self.pack('--time', str(PACK_TIME)).returncode, 0)
        self.assertEqual(read(os.path.join(self.dist, 'Setup.ini')),
                         b'[APPLICATION_FOLDERS]\r\n%AppDir%\r\n\r\n'
                         b'[APPLICATION_FILES]\r\nfile,a.exe,%AppDir%\\a.exe,0,0\r\n')


class SameInputSameBytes(PackCase):
    def test_two_packs_with_other_file_times_give_the_same_archive(self):
        self.stage_files({'b.txt': 'b' * 500, 'a/c.bin': os.urandom(100), 'A.exe': b'MZ'})
        packs = []
        for n in range(2):
            for root, _, names in os.walk(self.stage):
                for name in names:
                    os.utime(os.path.join(root, name), (1000000000 + n * 7777, 1000000000 + n * 7777))
            result = self.pack(env={'SOURCE_DATE_EPOCH': str(PACK_TIME)})
            self.assertEqual(result.returncode, 0, result.stderr)
            packs.append(read(os.path.join(self.dist, 'setup.zip')))
        self.assertEqual(packs[0], packs[1])

    def test_without_a_time_the_newest_staged_file_gives_it(self):
        self.stage_files({'old.txt': 'o', 'new.txt': 'n'})
        os.utime(os.path.join(self.stage, 'old.txt'), (946684800, 946684800))
        newest = 1262304001  # 2010-01-01 00:00:01 UTC
        os.utime(os.path.join(self.stage, 'new.txt'), (newest, newest))
        self.assertEqual(self.pack().returncode, 0)
        with zipfile.ZipFile(os.path.join(self.dist, 'setup.zip')) as archive:
            self.assertEqual({i.date_time for i in archive.infolist()}, {(2010, 1, 1, 0, 0, 0)})

    def test_times_outside_the_dos_range_are_clamped(self):
        self.stage_files({'a.txt': 'a'})
        for seconds, expected in [(0, (1980, 1, 1, 0, 0, 0)),
                                  (4354819199, (2107, 12, 31, 23, 59, 58)),
                                  (951782400, (2000, 2, 29, 0, 0, 0))]:
            with self.subTest(seconds=seconds):
                self.assertEqual(self.pack('--time', str(seconds)).returncode, 0)
                with zipfile.ZipFile(os.path.join(self.dist, 'setup.zip')) as archive:
                    self.assertEqual(archive.infolist()[0].date_time, expected)


class TextConversion(PackCase):
    CASES = [
        ('accents and the euro sign', 'Ä é €\n', b'\xc4 \xe9 \x80\r\n'),
        ('byte-order mark dropped', '\ufeffkey=value\n', b'key=value\r\n'),
        ('CR LF kept, last line ended', 'a\r\nb', b'a\r\nb\r\n'),
        ('doubled CR before LF', 'a\r\r\nb\n', b'a\r\nb\r\n'),
        ('CR inside a line is text', 'a\rb\n', b'a\rb\r\n'),
        ('empty stays empty', '', b''),
    ]

    def test_marked_text_files(self):
        files = {'pack.list': '*.txt text\n'}
        for n, (_, text, _) in enumerate(self.CASES):
            files['%d.txt' % n] = text
        files['raw.bin'] = 'Ä\n'
        self.stage_files(files)
        result = self.pack('--time', str(PACK_TIME))
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(os.path.join(self.dist, 'setup.zip')) as archive:
            for n, (case, _, expected) in enumerate(self.CASES):
                with self.subTest(case):
                    self.assertEqual(archive.read('%d.txt' % n), expected)
            self.assertEqual(archive.read('raw.bin'), 'Ä\n'.encode('utf-8'))


class Links(PackCase):
    def test_links_inside_the_staging_folder_are_followed(self):
        self.stage_files({'real/a.txt': 'A'})
        os.symlink('real/a.txt', os.path.join(self.stage, 'alias.txt'))
        os.symlink('real', os.path.join(self.stage, 'mirror'))
        result = self.pack('--time', str(PACK_TIME))
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(os.path.join(self.dist, 'setup.zip')) as archive:
            self.assertEqual(sorted(archive.namelist()),
                             ['alias.txt', 'mirror/a.txt', 'real/a.txt'])
            self.assertEqual(archive.read('mirror/a.txt'), b'A')


class Patterns(PackCase):
    def test_many_stars_against_a_long_name_take_no_time(self):
        # A matcher that tries every split of the stars takes minutes here.
        self.stage_files({'a' * 40: 'x', 'pack.list': '*a*a*a*a*a*a*a*a*a*a*a*b text\n'})
        started = time.monotonic()
        result = self.pack('--time', str(PACK_TIME))
        self.assertLess(time.monotonic() - started, 5)
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn(b'matches no staged file', result.stderr)


class Refusals(PackCase):
    # (case, staged files, pack list, a part of the message)
    CASES = [
        ('comma in a name', {'a,b.txt': 'x'}, '', 'a,b.txt: the name holds a comma'),
        ('character Windows-1252 lacks in a name', {'\u540d.txt': 'x'}, '',
         'U+540D'),
        ('percent in a name', {'100%.txt': 'x'}, '', 'holds a %'),
        ('names that differ in case only', {'Read.me': 'x', 'read.ME': 'y'}, '',
         'only in letter case'),
        ('text with a character Windows-1252 lacks', {'a.txt': 'ok\narrow \u2192\n'}, '* text',
         'a.txt: line 2: the character U+2192'),
        ('text that is not UTF-8', {'a.txt': b'caf\xe9\n'}, '* text',
         'a.txt: line 1: the byte 0xE9 is not UTF-8'),
        ('unknown option', {'a.txt': 'x'}, 'a.txt texts', 'line 1: unknown option "texts"'),
        ('pattern that matches nothing', {'a.txt': 'x'}, '\n*.TXT text',
         'line 2: "*.TXT" matches no staged file'),
        ('comma in a destination', {'a.txt': 'x'}, 'a.txt to=%AppDir%\\a,b',
         'to= "%AppDir%\\a,b" holds a comma'),
        ('archive staged for the setup folder', {'setup.zip': 'x'}, 'setup.zip in=setup',
         'setup.zip: is the archive pack writes'),
        ('device name', {'CON': 'x'}, '', 'CON: "CON" is a device name'),
        ('device name with an extension', {'nul.txt': 'x'}, '', '"nul.txt" is a device name'),
        ('device name in the setup folder', {'aux.dat': 'x'}, 'aux.dat in=setup',
         '"aux.dat" is a device name'),
        ('numbered device name', {'docs/COM1.log': 'x'}, '', '"COM1.log" is a device name'),
        ('device name as a folder', {'LPT9/x.txt': 'x'}, '', '"LPT9" is a device name'),
        ('name ending in a dot', {'notes.': 'x'}, '', '"notes." ends in a dot'),
        ('folder ending in a blank', {'old /x.txt': 'x'}, '', '"old " ends in a blank'),
        ('flags below their range', {'a.txt': 'x'}, 'a.txt flags=-1',
         'flags= takes a number from 0 to 15'),
        ('rule past its range', {'a.txt': 'x'}, 'a.txt rule=999999',
         'rule= takes a number from -1 to 7'),
    ]

    def test_each_mistake_is_named_and_nothing_is_written(self):
        for case, files, pack_list, message in self.CASES:
            with self.subTest(case):
                self.setUp()
                self.stage_files(dict(files, **{'pack.list': pack_list, 'good.txt': 'g'}))
                result = self.pack('--time', str(PACK_TIME))
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(message, result.stderr.decode('utf-8'))
                self.assertFalse(os.path.exists(self.dist), os.listdir(self.tmp.name))
                self.tearDown()
        self.setUp()

    def test_links_pointing_outside_or_in_a_loop(self):
        def outside():
            return os.path.join(self.tmp.name, 'elsewhere')
        for case, make, message in [
                ('file link outside', lambda: os.symlink(os.path.join(outside(), 'secret.txt'),
                                                         os.path.join(self.stage, 'a.txt')),
                 'a.txt: is a link to %s/secret.txt'),
                ('folder link outside', lambda: os.symlink(outside(), os.path.join(self.stage, 'd')),
                 'd: is a link to %s'),
                ('folder link to a folder above it',
                 lambda: (os.makedirs(os.path.join(self.stage, 'sub')),
                          os.symlink(self.stage, os.path.join(self.stage, 'sub', 'up'))),
                 'sub/up: is a link to a folder that holds it')]:
            with self.subTest(case):
                self.setUp()
                self.stage_files({'good.txt': 'g'})
                write(os.path.join(outside(), 'secret.txt'), 'not for the package')
                make()
                result = self.pack('--time', str(PACK_TIME))
                self.assertEqual(result.returncode, 2, result.stderr)
                wanted = message % os.path.realpath(outside()) if '%s' in message else message
                self.assertIn(wanted, result.stderr.decode('utf-8'))
                self.assertFalse(os.path.exists(self.dist))
                self.tearDown()
        self.setUp()

    def test_setup_folder_inside_the_staging_folder(self):
        self.stage_files({'good.txt': 'g'})
        for inside in [self.stage, os.path.join(self.stage, 'out'),
                       os.path.join(self.stage, 'new', '..', 'out2')]:
            with self.subTest(inside):
                result = subprocess.run([SETUPKIT, 'pack', self.stage, inside],
                                        capture_output=True)
                self.assertEqual(result.returncode, 64, result.stderr)
                self.assertIn(b'lies inside the staging folder', result.stderr)
        self.assertEqual(os.listdir(self.stage), ['good.txt'])

    def test_usage_errors(self):
        for args in [[], ['only-one'], ['--time', 'soon', 'a', 'b']]:
            with self.subTest(args=args):
                result = subprocess.run([SETUPKIT, 'pack', *args], capture_output=True)
                self.assertEqual(result.returncode, 64)
                self.assertIn(b'usage: setupkit pack', result.stderr)


def read_single_file(path):
    """The title and the files a single file carries, read as the format says, independently of
    setupkit's reader: the payload starts where the program's image ends."""
    data = read(path)
    assert data[:2] == b'MZ'
    pe = struct.unpack_from('<I', data, 0x3c)[0]
    assert data[pe:pe + 4] == b'PE\0\0'
    sections, = struct.unpack_from('<H', data, pe + 6)
    optional_size, = struct.unpack_from('<H', data, pe + 20)
    end = struct.unpack_from('<I', data, pe + 24 + 60)[0]
    table = pe + 24 + optional_size
    for i in range(sections):
        raw_size, raw_start = struct.unpack_from('<II', data, table + 40 * i + 16)
        if raw_size:
            end = max(end, raw_start + raw_size)
    # A COFF string table (long section names) after the sections belongs to the image too.
    symbols, symbol_count = struct.unpack_from('<II', data, pe + 12)
    if symbols:
        strings = symbols + 18 * symbol_count
        end = max(end, strings + max(4, struct.unpack_from('<I', data, strings)[0]))
    assert data[end:end + 8] == b'SKPAYLD1', data[end:end + 8]
    body_size, crc = struct.unpack_from('<QI', data, end + 8)
    body = data[end + 20:end + 20 + body_size]
    assert len(body) == body_size and zlib.crc32(body) == crc
    at = 0

    def take(n):
        nonlocal at
        at += n
        return body[at - n:at]
    title = take(struct.unpack('<H', take(2))[0]).decode('cp1252')
    files = {}
    for _ in range(struct.unpack('<I', take(4))[0]):
        name = take(struct.unpack('<H', take(2))[0]).decode('cp1252')
        method, size, packed = struct.unpack('<BII', take(9))
        content = take(packed)
        if method == 8:
            content = zlib.decompress(content, -15)
        assert method in (0, 8) and len(content) == size, name
        files[name] = content
    assert at == body_size
    return title, files


class SingleFile(PackCase):
    FILES = {
        'pack.list': 'Setup.ini in=setup text\n*.dat in=setup text\nart/* in=setup\n'
                     'readme.txt in=both text\n',
        'Setup.ini': '[GENERAL_INFO]\nProductName=Zähler\n\n[APPLICATION_FILES]\n',
        'English.dat': '[WELCOME_DIALOG]\nDialog_Title=Welcome\n',
        'art/splash.bmp': b'BM' + bytes(range(256)) * 40,
        'readme.txt': 'read me\n',
        'tool.exe': b'MZ' + os.urandom(5000),
    }

    def test_carries_exactly_the_setup_folder_pack_wrote(self):
        self.stage_files(self.FILES)
        single = os.path.join(self.tmp.name, 'out', 'Zähler Setup.exe')
        result = self.pack('--time', str(PACK_TIME), '--single-file', single)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b'wrote the single file', result.stdout)
        self.assertTrue(os.access(single, os.X_OK))
        title, files = read_single_file(single)
        self.assertEqual(title, 'Zähler')
        folder = {}
        for top, _, names in os.walk(self.dist):
            for name in names:
                full = os.path.join(top, name)
                folder[os.path.relpath(full, self.dist).replace(os.sep, '/')] = read(full)
        self.assertEqual(sorted(files), sorted(folder))
        for name in folder:
            self.assertEqual(files[name], folder[name], name)

    def test_refusals(self):
        cases = [
            ('not a program name', ['--single-file', 'setup.zip'], 64,
             '--single-file needs a program name ending in .exe'),
            ('key without a certificate', ['--key', 'k.pem'], 64,
             '--key and --pass-file go with --sign'),
            ('an empty certificate name', ['--sign', ''], 64, '--sign needs a file name'),
        ]
        for case, extra, code, message in cases:
            with self.subTest(case):
                self.setUp()
                self.stage_files({'good.txt': 'g'})
                result = self.pack(*extra)
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertIn(message, result.stderr.decode('utf-8'))
                self.assertFalse(os.path.exists(self.dist))
                self.tearDown()
        self.setUp()


class ReportText(unittest.TestCase):
    """check and explain quote Windows-1252 texts; a UTF-8 terminal gets them as UTF-8."""

    def test_windows_1252_texts_on_a_utf8_terminal_and_elsewhere(self):
        with tempfile.TemporaryDirectory() as folder:
            write(os.path.join(folder, 'Setup.ini'),
                  b'[GENERAL_INFO]\r\nProductName=Z\xe4hler \x80\x81\r\n'
                  b'[SETUP_INFO]\r\nDefaultInstallationPath=%ProgramFile%\\Z\xe4hler\r\n')
            cases = [('C.UTF-8', 'Z\u00e4hler \u20ac\ufffd'.encode('utf-8')),
                     ('C', b'Z\xe4hler \x80\x81')]
            for locale, product in cases:
                with self.subTest(locale=locale):
                    env = dict(os.environ, LC_ALL=locale)
                    explain = subprocess.run([SETUPKIT, 'explain', folder], capture_output=True,
                                             env=env)
                    self.assertEqual(explain.returncode, 0, explain.stderr)
                    self.assertTrue(explain.stdout.startswith(product + b' '), explain.stdout)
                    check = subprocess.run([SETUPKIT, 'check', folder], capture_output=True,
                                           env=env)
                    self.assertEqual(check.returncode, 2)
                    self.assertIn(b'"\\Z' + product[1:product.index(b' ')] + b'"', check.stdout)


if __name__ == '__main__':
    SETUPKIT = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
