# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: Lintravo Pro developers
"""SFTP server of the local test host.

One account with a password over one folder, which the account sees as "/" (chrooted, as
shared hosts serve SFTP), on a free port of 127.0.0.1 written to --port-file once it
listens. The host key is made at the first start and kept in --host-key. Names are UTF-8
on the wire and on disk.

Runs under /usr/bin/python3, which has asyncssh.
"""

import argparse
import asyncio
import os
import signal
import sys
import warnings

warnings.filterwarnings("ignore")  # asyncssh imports ciphers that cryptography deprecates

import asyncssh  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password-file", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--host-key", required=True)
    args = parser.parse_args()

    with open(args.password_file, encoding="utf-8") as f:
        password = f.read().strip()
    if not os.path.exists(args.host_key):
        key = asyncssh.generate_private_key("ssh-ed25519")
        key.write_private_key(args.host_key)
        key.write_public_key(args.host_key + ".pub")

    class Account(asyncssh.SSHServer):
        def begin_auth(self, username):
            return True

        def password_auth_supported(self):
            return True

        def validate_password(self, username, given):
            return username == args.user and given == password

    class Folder(asyncssh.SFTPServer):
        def __init__(self, chan):
            super().__init__(chan, chroot=args.root.encode())

        def listdir(self, path):
            # The chroot mapping folds "x/." into "x"; OpenSSH opens the path as given, and the
            # system then wants the right to enter x.
            if path.rstrip(b"/").endswith(b"/.") and not os.access(self.map_path(path), os.X_OK):
                raise asyncssh.SFTPError(asyncssh.FX_PERMISSION_DENIED, "Permission denied")
            # Entries that vanish while the folder is read are left out, as OpenSSH does (tests in
            # parallel make and remove sites beside each other).
            names = []
            for name in super().listdir(path):
                try:
                    stat = os.lstat(os.path.join(self.map_path(path), name))
                except OSError:
                    continue
                names.append(asyncssh.SFTPName(name, attrs=asyncssh.SFTPAttrs.from_local(stat)))
            return names

        def mkdir(self, path, attrs):
            # As OpenSSH's sftp-server: the mode goes to mkdir(2), under the umask and the
            # folder's default ACL, and is not forced afterwards.
            mode = attrs.permissions if attrs.permissions is not None else 0o777
            os.mkdir(self.map_path(path), mode & 0o7777)

    async def serve():
        server = await asyncssh.listen(
            "127.0.0.1", 0, server_factory=Account, server_host_keys=[args.host_key],
            sftp_factory=Folder, allow_scp=False)
        port = server.sockets[0].getsockname()[1]
        tmp = args.port_file + ".tmp"
        with open(tmp, "w", encoding="ascii") as f:
            f.write("%d\n" % port)
        os.replace(tmp, args.port_file)
        stop = asyncio.Event()
        loop = asyncio.get_running_loop()
        for signum in (signal.SIGTERM, signal.SIGINT):
            loop.add_signal_handler(signum, stop.set)
        await stop.wait()
        server.close()

    asyncio.run(serve())
    sys.exit(0)


if __name__ == "__main__":
    main()
