# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: Lintravo Pro developers
"""The local test host behaves like a shared host.

ASCII uploads arrive with LF line ends, binary ones unchanged; a folder made by FTP is
served over HTTP and PHP may write in it, as may PHP in a folder a test made directly.
Runs under /usr/bin/python3 with $LINTRAVO_SANDBOX set by CTest.
"""

import ftplib
import io
import os
import shutil
import sys
import unittest
import urllib.request


def load_env():
    folder = os.environ.get("LINTRAVO_SANDBOX", "")
    values = {}
    with open(os.path.join(folder, "sandbox.env"), encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("=")
            if key:
                values[key] = value
    return values


ENV = load_env()
NAME = "sandbox-selftest-%d" % os.getpid()


def http_get(path):
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    with opener.open(ENV["BASE_URL"] + path, timeout=10) as answer:
        return answer.status, answer.read()


class SandboxHost(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ftp = ftplib.FTP()
        cls.ftp.connect("127.0.0.1", int(ENV["FTP_PORT"]), timeout=10)
        cls.ftp.login(ENV["FTP_USER"], ENV["FTP_PASSWORD"])
        cls.ftp.set_pasv(True)
        cls.ftp.mkd("/public_html/" + NAME)
        cls.ftp.cwd("/public_html/" + NAME)

    @classmethod
    def tearDownClass(cls):
        cls.ftp.quit()
        shutil.rmtree(os.path.join(ENV["WEB_ROOT"], NAME), ignore_errors=True)

    def put(self, name, data, ascii_mode):
        # Sent byte for byte: ftplib's storlines would rewrite the line ends itself.
        self.ftp.voidcmd("TYPE A" if ascii_mode else "TYPE I")
        conn = self.ftp.transfercmd("STOR " + name)
        conn.sendall(data)
        conn.close()
        self.ftp.voidresp()
        with open(os.path.join(ENV["WEB_ROOT"], NAME, name), "rb") as f:
            return f.read()

    def test_ascii_upload_gets_lf_line_ends(self):
        cases = [
            (b"one\r\ntwo\r\n", b"one\ntwo\n"),
            (b"no end\r\nlast", b"no end\nlast"),
            (b"lone\rcr\r", b"lone\rcr\r"),
            (b"\r\n\r\n", b"\n\n"),
            (b"", b""),
        ]
        for sent, stored in cases:
            with self.subTest(sent=sent):
                self.assertEqual(self.put("a.txt", sent, True), stored)

    def test_ascii_upload_translates_across_read_boundaries(self):
        # Many CR LF pairs so that some fall across two reads of the server.
        line = b"x" * 8191 + b"\r\n"
        self.assertEqual(self.put("big.txt", line * 40, True), (b"x" * 8191 + b"\n") * 40)

    def test_binary_upload_and_download_are_unchanged(self):
        data = bytes(range(256)) * 64 + b"\r\n\r"
        self.assertEqual(self.put("b.bin", data, False), data)
        self.ftp.voidcmd("TYPE I")
        got = io.BytesIO()
        self.ftp.retrbinary("RETR b.bin", got.write)
        self.assertEqual(got.getvalue(), data)

    def test_php_runs_in_an_ftp_folder_and_writes_there(self):
        self.put("w.php", b"<?php file_put_contents(__DIR__ . '/made.txt', 'ok'); echo 'ran';\r\n", True)
        self.assertEqual(http_get(NAME + "/w.php"), (200, b"ran"))
        with open(os.path.join(ENV["WEB_ROOT"], NAME, "made.txt"), "rb") as f:
            self.assertEqual(f.read(), b"ok")

    def test_php_writes_in_a_folder_a_test_made_directly(self):
        folder = os.path.join(ENV["WEB_ROOT"], NAME + "-direct")
        os.makedirs(os.path.join(folder, "deeper"))
        try:
            with open(os.path.join(folder, "deeper", "w.php"), "w", encoding="ascii") as f:
                f.write("<?php echo file_put_contents(__DIR__ . '/made.txt', 'ok') === 2 ? 'wrote' : 'refused';")
            self.assertEqual(http_get(NAME + "-direct/deeper/w.php"), (200, b"wrote"))
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
