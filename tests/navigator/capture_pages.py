# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: Lintravo Pro developers
"""Link pages of the services for the link capture tests: only the markers the capture
relies on, each page in the encoding its service sends. Keyed by (site, path)."""

A8_IMAGE = ('&lt;a href=&quot;http://px.a8.test/svt/ejp?a8mat=1&quot;&gt;'
            '&lt;img src=&quot;http://www.a8.test/0.gif&quot;&gt;&lt;/a&gt;')

PAGES = {
    ("infotop", "/afi/item/link"): (
        '<table><tr><td><span>http://www.infotop.test/click.php?aid=345&amp;iid=6</span></td></tr>'
        '<tr><td><textarea name="Input" rows="3">ダイエット教材 &amp; 特典</textarea></td></tr></table>', "EUC-JP"),
    ("infotop", "/afi/item/nolink"): ('<textarea name="Input">リンクなし</textarea>', "EUC-JP"),
    ("infocart", "/affiliater_admin/get_item_link.php"): (
        '<textarea rows="1" class="pbt2">情報 &amp; 教材</textarea>'
        '<textarea rows="2" class="pbt2"><a href="http://www.infocart.test/af.php?i=9">教材</a></textarea>',
        "EUC-JP"),
    ("amazon", "/associates/linkcode.html"): (
        '<textarea class="ac-ad-code-area" rows="3">&lt;a href=&quot;https://www.amazon.test/dp/B0002&quot;&gt;'
        '&lt;img src=&quot;x.jpg&quot;&gt;&lt;/a&gt;</textarea>'
        '<textarea class="ac-ad-code-area code" rows="3">&lt;a '
        'href=&quot;https://www.amazon.test/gp/product/B0001?tag=me-22&quot;&gt;本のタイトル&lt;/a&gt;</textarea>',
        "UTF-8"),
    ("a8", "/a8v2/asLinkcode.do"): (
        '<textarea name="code" rows="4">' + A8_IMAGE + '</textarea>'
        '<textarea name="code" rows="4">&lt;A HREF=&quot;http://px.a8.test/svt/ejp?a8mat=2&quot;&gt;'
        'お試しセット&lt;/a&gt;</textarea>', "EUC-JP"),
    ("yahoo", "/html/affiliate/link.html"): (
        '<TEXTAREA NAME="smp" rows="4"><a href="http://auctions.yahoo.test/item?a=1&amp;b=2">'
        '<img src="http://i.yahoo.test/y.gif" border="0">中古カメラ &amp; レンズ</a></TEXTAREA>', "EUC-JP"),
    ("moba8", "/linkcode.html"): (
        '<textarea id="code1" rows="4">&lt;a href=&quot;http://px.moba8.test/c?m=5&quot;&gt;'
        '着うた&lt;br /&gt;無料&lt;/a&gt;</textarea>', "EUC-JP"),
    ("accesstrade", "/at/linkcode.html"): (
        '<textarea class="linkcode" readonly>&lt;a href=&quot;https://h.accesstrade.test/sp/cc?rk=0100&amp;sub=2'
        '&quot;&gt;&lt;/a&gt;</textarea>'
        '<figure class="creative_box"><a href="#">英会話 &amp; 留学</a></figure>', "UTF-8"),
    ("melzo", "/pub/books.html"): (
        '<table><tr><td class="kanri"><img src="1.jpg"></td><td><b>『痩せる習慣』</b>'
        '<input type="text" size="40" value="http://www.melzo.test/r/1"></td></tr>'
        '<tr><td class="kanri"><img src="2.jpg"></td><td><b>副業入門</b>'
        '<input type="text" value="http://www.melzo.test/r/2" size="40"></td></tr></table>', "EUC-JP"),
    ("melzo", "/pub/nobooks.html"): ('<p>検索結果なし</p>', "EUC-JP"),
    ("fixture", "/plain.html"): ('<p>リンクのないページ</p>', "UTF-8"),
}
