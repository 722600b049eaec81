#!/usr/bin/env python3
"""pack --sign with a throw-away certificate made here: every program of the package verifies
(setup.exe, the programs inside setup.zip, the single file), the passphrase shows nowhere, and
the signed single file still unpacks and installs under Wine.

    signing_test.py <kit folder>

Needs the Wine session of the test command (WINEPREFIX, DISPLAY) and a machine to itself.
"""
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

KIT = None
PASSPHRASE = 'correct horse battery staple'


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, **kwargs)


def verify(path, certificate):
    return run('osslsigncode', 'verify', '-CAfile', certificate, '-in', path)


def wine(*args):
    # Wine's output through a pipe waits for its background services: let it go nowhere.
    return subprocess.run(['wine', *args], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=300).returncode


def program_files():
    drive = os.path.join(os.environ['WINEPREFIX'], 'drive_c')
    for name in ('Program Files (x86)', 'Program Files'):
        if os.path.isdir(os.path.join(drive, name)):
            return os.path.join(drive, name)
    raise AssertionError('no Program Files in the prefix')


class Signing(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.work = self.tmp.name
        self.passfile = os.path.join(self.work, 'passphrase.txt')
        with open(self.passfile, 'w') as f:
            f.write(PASSPHRASE + '\n')
        self.cert = os.path.join(self.work, 'cert.pem')
        self.key = os.path.join(self.work, 'key.pem')
        made = run('openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-days', '2',
                   '-subj', '/CN=Throw-away Test Signer', '-addext',
                   'extendedKeyUsage=codeSigning', '-keyout', self.key, '-out', self.cert,
                   '-passout', 'file:' + self.passfile)
        self.assertEqual(made.returncode, 0, made.stderr)

    def tearDown(self):
        self.tmp.cleanup()

    def pack(self, *signing):
        folder = os.path.join(self.work, 'folder')
        single = os.path.join(self.work, 'Hello Signed.exe')
        result = run(os.path.join(KIT, 'setupkit'), 'pack', *signing, '--single-file', single,
                     os.path.join(KIT, 'sample', 'staging'), folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn(PASSPHRASE.encode(), result.stdout + result.stderr)
        return folder, single

    def test_every_program_verifies_and_the_single_file_still_installs(self):
        folder, single = self.pack('--sign', self.cert, '--key', self.key,
                                   '--pass-file', self.passfile)
        programs = {'setup.exe': os.path.join(folder, 'setup.exe'), 'single file': single}
        with zipfile.ZipFile(os.path.join(folder, 'setup.zip')) as archive:
            for member in ('uninstall.exe', 'Hello.exe'):
                programs[member] = archive.extract(member, os.path.join(self.work, 'members'))
        for name, path in programs.items():
            with self.subTest(name):
                result = verify(path, self.cert)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        # The check can fail: the kit's own single file is unsigned.
        self.assertNotEqual(verify(os.path.join(KIT, 'sample', 'HelloSampleSetup.exe'),
                                   self.cert).returncode, 0)

        app = os.path.join(program_files(), 'Hello Sample')
        self.assertFalse(os.path.exists(app), 'installed already')
        try:
            self.assertEqual(wine(single, '/S'), 0)
            with open(os.path.join(app, 'Hello.exe'), 'rb') as installed, \
                    open(programs['Hello.exe'], 'rb') as signed:
                self.assertEqual(installed.read(), signed.read())
        finally:
            if os.path.exists(os.path.join(app, 'uninstall.exe')):
                self.assertEqual(wine(os.path.join(app, 'uninstall.exe'), '/S'), 0)
        self.assertFalse(os.path.exists(app))

    def test_a_pkcs12_file_signs_too(self):
        p12 = os.path.join(self.work, 'signer.p12')
        # openssl reads two lines from one file named twice: the new passphrase has its own.
        again = os.path.join(self.work, 'passphrase-again.txt')
        with open(again, 'w') as f:
            f.write(PASSPHRASE + '\n')
        made = run('openssl', 'pkcs12', '-export', '-in', self.cert, '-inkey', self.key,
                   '-passin', 'file:' + self.passfile, '-passout', 'file:' + again,
                   '-out', p12)
        self.assertEqual(made.returncode, 0, made.stderr)
        folder, single = self.pack('--sign', p12, '--pass-file', self.passfile)
        for path in (os.path.join(folder, 'setup.exe'), single):
            self.assertEqual(verify(path, self.cert).returncode, 0, path)

    def test_a_wrong_passphrase_writes_nothing(self):
        wrong = os.path.join(self.work, 'wrong.txt')
        with open(wrong, 'w') as f:
            f.write('not it\n')
        folder = os.path.join(self.work, 'folder')
        result = run(os.path.join(KIT, 'setupkit'), 'pack', '--sign', self.cert, '--key',
                     self.key, '--pass-file', wrong, os.path.join(KIT, 'sample', 'staging'),
                     folder)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b'osslsigncode could not sign it', result.stderr)
        self.assertFalse(os.path.exists(folder))


if __name__ == '__main__':
    KIT = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
