#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: Lintravo Pro developers
"""Local stand-ins for the affiliate services' sites, for the navigator tests.

    fixture_sites.py STATE_DIR

Serves HTTP and HTTPS on free ports of 127.0.0.1 and answers by the Host header, so one
server stands for every host under ".test". A test CA signs the server certificate; the
folder STATE_DIR/home/.pki/nssdb trusts it (HOME=STATE_DIR/home for the browser engine).
Prints "HTTP_PORT=<n> HTTPS_PORT=<n>" once ready. Every form posted is appended as one JSON
line to STATE_DIR/posts.jsonl. Ends when its standard input closes.

The pages carry only the fields, buttons and markers the program relies on.
"""
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import capture_pages  # noqa: E402

STATE = sys.argv[1]
# An address, as the Amazon sign-in's e-mail input asks for one.
ID = "user@fixture"
PASSWORD = "fixture-pass"
DOMAINS = ["infotop", "infocart", "amazon", "a8", "yahoo", "moba8", "accesstrade", "melzo",
           "fixture", "elsewhere",
           # look-alikes of a service's host under another domain: www.infotop.test.evil.test
           "infotop.test.evil"]
lock = threading.Lock()


def make_certificates():
    ca_key, ca = os.path.join(STATE, "ca.key"), os.path.join(STATE, "ca.pem")
    key, csr, cert = (os.path.join(STATE, n) for n in ("server.key", "server.csr", "server.pem"))
    ext = os.path.join(STATE, "server.ext")
    run = lambda *a: subprocess.run(a, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca,
        "-days", "2", "-subj", "/CN=Lintravo navigator test CA",
        "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=fixture")
    with open(ext, "w") as f:
        names = ",".join("DNS:*.%s.test" % d for d in DOMAINS)
        f.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n" % names)
    run("openssl", "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial",
        "-out", cert, "-days", "2", "-extfile", ext)
    nssdb = os.path.join(STATE, "home", ".pki", "nssdb")
    os.makedirs(nssdb, exist_ok=True)
    run("certutil", "-N", "-d", "sql:" + nssdb, "--empty-password")
    run("certutil", "-A", "-d", "sql:" + nssdb, "-n", "lintravo-test-ca", "-t", "C,,", "-i", ca)
    return cert, key


def html(body, charset="UTF-8", title="fixture"):
    text = ('<html><head><meta http-equiv="Content-Type" content="text/html; charset=%s">'
            '<title>%s</title></head><body>\n%s\n</body></html>\n' % (charset, title, body))
    return text.encode("euc_jp" if charset == "EUC-JP" else "utf-8")


class Answer:
    def __init__(self, body=b"", status=200, location=None, cookie=None, charset="UTF-8",
                 content_type="text/html"):
        self.body, self.status, self.location, self.cookie = body, status, location, cookie
        self.content_type = "%s; charset=%s" % (content_type, charset)


def login_ok(form, id_key, pw_key):
    return form.get(id_key, "").strip() == ID and form.get(pw_key, "").strip() == PASSWORD


def set_cookie(name, domain=None):
    return "%s=1; Path=/%s" % (name, "; Domain=" + domain if domain else "")


def clear_cookie(name, domain=None):
    return "%s=; Path=/; Max-Age=0%s" % (name, "; Domain=" + domain if domain else "")


# Infotop
INFOTOP_LOGGED = '<a href="/afi/loginform/logout">ログアウト</a>'
INFOTOP_FORM = ('<form method="post" action="/afi/loginform/login">'
                '<input type="text" name="pds[id_txt]"><input type="password" name="pds[pw_txt]">'
                '<input type="submit" value="%s"></form>')


def infotop(h, host, path, form, cookies):
    logged = "infotop" in cookies
    button = "送信" if host.startswith("changed.") else "ログイン"
    if host.startswith("moved.") and path == "/afi/auth/login":
        return Answer(status=302, location="https://www.elsewhere.test/afi/auth/login")
    if host.startswith("lookalike.") and path == "/afi/auth/login":
        # To a host whose address begins with the service's own.
        return Answer(status=302, location="https://%s.evil.test/afi/auth/login" % host)
    if path in ("/afi/auth/login", "/afi/order/"):
        return Answer(html(INFOTOP_LOGGED + "注文" if logged else INFOTOP_FORM % button))
    if path == "/afi/loginform/login" and form is not None:
        if login_ok(form, "pds[id_txt]", "pds[pw_txt]"):
            return Answer(status=302, location="/afi/top", cookie=set_cookie("infotop"))
        return Answer(html(INFOTOP_FORM % button))
    if path == "/afi/top":
        return Answer(html(INFOTOP_LOGGED))
    if path == "/afi/item/list":
        return Answer(html(INFOTOP_LOGGED + "商品一覧"))
    if path == "/afi/loginform/logout":
        return Answer(html("ログアウトしました"), cookie=clear_cookie("infotop"))
    return None


# Infocart, in EUC-JP
INFOCART_LOGGED = '<a href="/affiliater_admin/logout.php">ログアウト</a>'
INFOCART_FORM = ('<form id="form_login" method="post" action="/affiliater_admin/login.php">'
                 '<input type="text" name="login_id"><input type="password" name="login_pass">'
                 '<a href="javascript:void(0);">ヘルプ</a>'
                 '<a href="javascript:void(0);" onclick="document.getElementById(\'form_login\').submit();">'
                 'ログイン</a></form>')


def infocart(h, host, path, form, cookies):
    logged = "infocart" in cookies
    euc = lambda body: Answer(html(body, "EUC-JP"), charset="EUC-JP")
    if path == "/affiliater_admin/":
        return euc(INFOCART_LOGGED + "管理画面" if logged else INFOCART_FORM)
    if path == "/affiliater_admin/login.php" and form is not None:
        if login_ok(form, "login_id", "login_pass"):
            return Answer(status=302, location="/affiliater_admin/", cookie=set_cookie("infocart"))
        return euc(INFOCART_FORM)
    if path == "/affiliater_admin/get_item_links.php":
        return euc(INFOCART_LOGGED + "商品リンク")
    if path == "/affiliater_admin/logout.php":
        a = euc("ログアウトしました")
        a.cookie = clear_cookie("infocart")
        return a
    return None


# Amazon: the associates and the shop host share the cookie of the domain.
AMAZON_FORM = ('<form method="post" action="/ap/signin">'
               '<input type="email" name="email"><input type="password" name="password">'
               '<input type="submit" name="create" value="アカウント作成">'
               '<input type="submit" value="ログイン"></form>')


def amazon(h, host, path, form, cookies):
    logged = "amazon" in cookies
    if host.startswith("affiliate."):
        if path == "/logout":
            return Answer(html("サインアウトしました"), cookie=clear_cookie("amazon", "amazon.test"))
        if path in ("/", "/home"):
            return Answer(html('<a href="/logout">ログアウト</a>ホーム' if logged else "サインインしてください"))
    if host.startswith("www.") and path == "/ap/signin":
        if form is None:
            return Answer(html(AMAZON_FORM))
        if login_ok(form, "email", "password"):
            return Answer(status=302, location="https://affiliate.amazon.test/",
                          cookie=set_cookie("amazon", "amazon.test"))
        return Answer(html(AMAZON_FORM))
    return None


# A8.net and Moba8
def logout_first_site(name, button):
    form_page = ('<form method="post" action="/a8v2/asLoginAction.do">'
                 '<input type="text" name="login"><input type="password" name="passwd">%s</form>' % button)

    def site(h, host, path, form, cookies):
        if path == "/a8v2/asLogoutAction.do":
            return Answer(html("ログアウトしました"), cookie=clear_cookie(name))
        if path == "/":
            return Answer(html(form_page))
        if path == "/a8v2/asLoginAction.do" and form is not None:
            if login_ok(form, "login", "passwd"):
                # The logged-in page answers the post itself.
                return Answer(html('<a href="/a8v2/asLogoutAction.do">ログアウト</a>'),
                              cookie=set_cookie(name))
            return Answer(html(form_page))
        return None
    return site


# Yahoo! Auctions
YAHOO_FORM = ('<form method="post" action="">'
              '<input type="text" name="login"><input type="password" name="passwd">'
              '<input type="submit" id=".save" value="ログイン"></form>')


def yahoo(h, host, path, form, cookies, query):
    logged = "yahoo" in cookies
    if host.startswith("www.") and path == "/":
        return Answer(html('<a href="r/pl2">ログアウト</a>' if logged else '<a href="r/l">ログイン</a>'))
    if host.startswith("mail.") and path == "/":
        return Answer(html("メール"))
    if host.startswith("login.") and path == "/config/login":
        done = query.get(".done", [""])[0]
        if query.get("logout") == ["1"]:
            return Answer(status=302, location=done, cookie=clear_cookie("yahoo", "yahoo.test"))
        if form is None:
            return Answer(html(YAHOO_FORM))
        if login_ok(form, "login", "passwd"):
            return Answer(status=302, location=urllib.parse.unquote(done),
                          cookie=set_cookie("yahoo", "yahoo.test"))
        return Answer(html(YAHOO_FORM))
    if host.startswith("auctions.") and path == "/html/affiliate/index.html":
        return Answer(html("アフィリエイト"))
    return None


# AccessTrade, with the pages of its popup windows
def accesstrade(h, host, path, form, cookies):
    at_form = ('<form method="post" action="/login.do">'
               '<input type="text" name="userId"><input type="password" name="userPass">'
               '<input type="submit" value="ログイン"></form>')
    if host.startswith("member.") and path == "/at/p/logout.do":
        return Answer(html("ログアウトしました"), cookie=clear_cookie("accesstrade", "accesstrade.test"))
    if host.startswith("www."):
        if path == "/":
            return Answer(html(at_form))
        if path == "/login.do" and form is not None:
            if login_ok(form, "userId", "userPass"):
                return Answer(html('<a href="https://member.accesstrade.test/at/p/logout.do">ログアウト</a>'),
                              cookie=set_cookie("accesstrade", "accesstrade.test"))
            return Answer(html(at_form))
        if path == "/popup.html":
            return Answer(html('<a id="category" href="/at/categoryInfo.do?c=1" target="_blank">カテゴリ</a>'
                               '<a id="other" href="/at/other.html" target="_blank">別窓</a>'))
        if path == "/at/categoryInfo.do":
            return Answer(html('<a id="away" href="/at/program.html">プログラム</a>'))
        if path in ("/at/program.html", "/at/other.html"):
            return Answer(html(path))
    return None


# Melzo
MELZO_FORM = ('<form method="post" action="/pub/login.php">'
              '<input type="text" name="p_aPubLogin[publisher_id]">'
              '<input type="password" name="p_aPubLogin[password]">'
              '<input type="button" class="help" value="ヘルプ">'
              '<input type="button" value="ログイン" onclick="this.form.submit()"></form>')


def melzo(h, host, path, form, cookies):
    logged = "melzo" in cookies
    if path == "/pub/":
        return Answer(html('<a href="search.php">検索</a>' if logged else MELZO_FORM))
    if path == "/pub/login.php" and form is not None:
        if login_ok(form, "p_aPubLogin[publisher_id]", "p_aPubLogin[password]"):
            return Answer(status=302, location="/pub/", cookie=set_cookie("melzo"))
        return Answer(html(MELZO_FORM))
    return None


# Pages of the primitives' tests
def fixture(h, host, path, form, cookies, query):
    if path == "/inputs.html":
        # Each button in a form of its own, whose address tells which one was clicked.
        buttons = [('submit', 'name="go" value="one"'), ('submit', 'value="two"'),
                   ('submit', 'name="" value="three"'), ('submit', 'id="sixth" name="six" value="six"')]
        forms = "".join('<form action="/echo/%d.html"><input type="%s" %s></form>' % (i + 1, kind, attrs)
                        for i, (kind, attrs) in enumerate(buttons))
        return Answer(html(
            '<form action="/echo/0.html">'
            '<input type="text" name="twin"><input type="text" name="twin"><input type="text" name="other"></form>'
            + forms +
            '<input type="button" class="plain" value="four" onclick="location.href=\'/echo/four.html\'">'
            '<input type="button" value="five" onclick="location.href=\'/echo/five.html\'">'))
    if path.startswith("/echo"):
        return Answer(html("echo"))
    if path == "/euc.html":
        return Answer(html('<TEXTAREA NAME="smp">&quot;日本語&quot;</TEXTAREA>', "EUC-JP"), charset="EUC-JP")
    if path == "/frames.html":
        return Answer(html('<frameset cols="50%,50%"><frame src="/slow?ms=300"><frame src="/echo.html">'
                           '</frameset>').replace(b"<body>", b"").replace(b"</body>", b""))
    if path == "/slow":
        time.sleep(int(query.get("ms", ["1000"])[0]) / 1000)
        return Answer(html("slow"))
    if path == "/opener.html":
        return Answer(html('<a id="open" href="/opened.html" target="_blank">開く</a>'))
    if path == "/opened.html":
        return Answer(html("opened"))
    if path == "/plain.txt":
        return Answer(b"plain text", content_type="text/plain")
    return None


SITES = {
    "infotop": infotop, "infocart": infocart, "amazon": amazon,
    "a8": logout_first_site("a8", '<input type="image" name="lgin_as_btn" src="/login.gif" alt="ログイン">'),
    "moba8": logout_first_site("moba8", '<input type="submit" value="ログイン">'),
    "accesstrade": accesstrade, "melzo": melzo,
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self, form):
        host = (self.headers.get("Host") or "").split(":")[0]
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        cookies = {c.split("=")[0].strip() for c in (self.headers.get("Cookie") or "").split(";")
                   if "=" in c and c.split("=", 1)[1].strip()}
        labels = host.split(".")
        site = labels[-2] if len(labels) >= 2 else ""
        with lock, open(os.path.join(STATE, "requests.log"), "a") as log:
            log.write("%s %s %s%s\n" % (self.command, "https" if self.server.secure else "http", host, self.path))
            if form is not None:
                with open(os.path.join(STATE, "posts.jsonl"), "a") as posts:
                    posts.write(json.dumps({"host": host, "path": url.path, "form": form}) + "\n")
        if host.startswith("plain."):
            # A service's host whose TLS side sends the browser to plain HTTP, as anyone on the
            # way can; over HTTP it answers as the service's "www." host does.
            host = "www." + host[len("plain."):]
        if labels[0] == "plain" and self.server.secure:
            result = Answer(status=302, location="http://%s%s" % (".".join(labels), self.path))
        elif (site, url.path) in capture_pages.PAGES:
            body, charset = capture_pages.PAGES[(site, url.path)]
            result = Answer(html(body, charset), charset=charset)
        elif site in ("elsewhere", "evil"):
            # Another host with the look of a service's login page.
            result = Answer(html(INFOTOP_FORM % "ログイン"))
        elif site in ("yahoo", "fixture"):
            result = (yahoo if site == "yahoo" else fixture)(self, host, url.path, form, cookies, query)
        elif site in SITES:
            result = SITES[site](self, host, url.path, form, cookies)
        else:
            result = None
        if result is None:
            result = Answer(html("not found"), status=404)
        self.send_response(result.status)
        if result.location:
            self.send_header("Location", result.location)
        if result.cookie:
            self.send_header("Set-Cookie", result.cookie)
        self.send_header("Content-Type", result.content_type)
        self.send_header("Content-Length", str(len(result.body)))
        self.send_header("Cache-Control", "private")
        self.end_headers()
        self.wfile.write(result.body)

    def do_GET(self):
        self.answer(None)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace")
        form = {k: v[0] for k, v in urllib.parse.parse_qs(body, keep_blank_values=True).items()}
        self.answer(form)

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    context = None  # TLS for the HTTPS sites

    def get_request(self):
        sock, address = self.socket.accept()
        if self.context is None:
            return sock, address
        # The handshake is made in the connection's own thread, at its first read: made here, in
        # the one thread that accepts, one slow client would hold up every other connection
        # until the engine gave up on them.
        sock.settimeout(60)
        return self.context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False), address


def serve(secure, cert=None, key=None):
    server = Server(("127.0.0.1", 0), Handler)
    server.secure = secure
    if secure:
        server.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        server.context.load_cert_chain(cert, key)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    cert, key = make_certificates()
    http_port, https_port = serve(False), serve(True, cert, key)
    print("HTTP_PORT=%d HTTPS_PORT=%d" % (http_port, https_port), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
