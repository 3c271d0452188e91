# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: Lintravo Pro developers
"""FTP server of the local test host.

One virtual user over one folder, on a free port of 127.0.0.1 that is written to
--port-file once the server listens. With --tls-cert and --tls-key it is an FTPS server
(explicit TLS) that refuses a login or a data transfer in clear, as hosts that have turned
plain FTP off do. ASCII-mode uploads are stored with LF line ends
(CR LF becomes LF) as the FTP servers of shared hosts do; binary uploads and every
download are stored or sent unchanged. File names are Shift-JIS on the wire, UTF-8 on disk.

Runs under /usr/bin/python3, which has pyftpdlib.
"""

import argparse
import os
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import MultiprocessFTPServer


class AsciiStoring:
    """Data channel that turns CR LF into LF while it receives in ASCII mode.

    A CR that ends one chunk is held back until the next chunk (or the end of the
    transfer) shows whether an LF follows, so a pair split across two reads is still
    translated and a lone CR at the very end of the file is kept.
    """

    def enable_receiving(self, type, cmd):
        super().enable_receiving(type, cmd)
        self._pending_cr = False
        self._data_wrapper = self._crlf_to_lf if type == "a" else None

    def _crlf_to_lf(self, chunk):
        if self._pending_cr:
            chunk = b"\r" + chunk
            self._pending_cr = False
        if chunk.endswith(b"\r"):
            self._pending_cr = True
            chunk = chunk[:-1]
        return chunk.replace(b"\r\n", b"\n")

    def handle_close(self):
        # asyncore closes the channel from inside the read that sees the end of the
        # data, so a held-back CR is written here, before the file is closed.
        if getattr(self, "_pending_cr", False):
            self._pending_cr = False
            if self.receive and self.file_obj is not None and not self.file_obj.closed:
                self.file_obj.write(b"\r")
        super().handle_close()


class AsciiStoringDTPHandler(AsciiStoring, DTPHandler):
    pass


class AsciiStoringTLSDTPHandler(AsciiStoring, TLS_DTPHandler):
    def readable(self):
        # libcurl starts TLS on a data connection before it sends the command of the transfer,
        # as the RFC allows and real servers accept. pyftpdlib takes a data connection that is
        # readable before a transfer for a hang-up and closes it; during the handshake it is not.
        if getattr(self, "_ssl_accepting", False):
            return True
        return super().readable()


class ShiftJis:
    """Commands in Shift-JIS, names on disk in UTF-8, as on Japanese shared hosts whose FTP
    server converts between the two: a folder "画像" made by the web space's file manager is
    the folder that a Shift-JIS FTP client reaches."""

    def decode(self, bytes):
        return bytes.decode("cp932", self.unicode_errors)


class ShiftJisFTPHandler(ShiftJis, FTPHandler):
    pass


class ShiftJisTLSFTPHandler(ShiftJis, TLS_FTPHandler):
    pass


class RefuseRenameOver:
    """A host that refuses to rename a file over an existing one, as some do."""

    def ftp_RNTO(self, path):
        if os.path.exists(path):
            self.respond("553 Requested action not taken: the target exists.")
            self._rnfr = None
            return
        return super().ftp_RNTO(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password-file", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log-file", required=True)
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--refuse-rename-over", action="store_true",
                        help="answer RNTO onto an existing file with 553")
    args = parser.parse_args()

    with open(args.password_file, encoding="utf-8") as f:
        password = f.read().strip()

    authorizer = DummyAuthorizer()
    # Full rights inside the root, as a hosting account has over its own space.
    authorizer.add_user(args.user, password, args.root, perm="elradfmwMT")

    if args.tls_cert:
        handler = ShiftJisTLSFTPHandler
        handler.certfile = args.tls_cert
        handler.keyfile = args.tls_key
        handler.tls_control_required = True
        handler.tls_data_required = True
        handler.dtp_handler = AsciiStoringTLSDTPHandler
    else:
        handler = ShiftJisFTPHandler
        handler.dtp_handler = AsciiStoringDTPHandler
    if args.refuse_rename_over:
        handler = type("RefusingRenameOver" + handler.__name__, (RefuseRenameOver, handler), {})
    handler.authorizer = authorizer
    handler.passive_ports = None  # any free port
    handler.masquerade_address = None
    handler.permit_foreign_addresses = False
    handler.use_sendfile = False
    handler.banner = "Lintravo test host"

    import logging

    logging.basicConfig(filename=args.log_file, level=logging.INFO)

    # A process and a poll loop of its own for each client. With one loop for the whole parallel
    # suite, a socket that one client's handler closes can get its number back, within the same
    # poll round, as another client's new passive listener, which then takes the closed socket's
    # pending hang-up as its own and closes unseen: that client's STOR waits for a data
    # connection that is never accepted. Threads would not do: CWD changes the process's folder.
    server = MultiprocessFTPServer(("127.0.0.1", 0), handler)
    server.max_cons = 64
    port = server.socket.getsockname()[1]
    tmp = args.port_file + ".tmp"
    with open(tmp, "w", encoding="ascii") as f:
        f.write("%d\n" % port)
    os.replace(tmp, args.port_file)

    parent = os.getpid()

    def stop(signum, frame):
        # A client's process ends alone; only the parent ends them all.
        if os.getpid() == parent:
            server.close_all()
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
