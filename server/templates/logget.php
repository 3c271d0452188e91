<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Download of one short string's access log, the visit counts of many short strings, or the
// caller's address as this server sees it.
require __DIR__ . '/config.php';

lt_require_login_read_only('');

// Counts: "strings", short strings separated by commas; one line "string<TAB>count" each, in
// the order asked, after the marker line. A string that is no short string counts 0.
if (lt_get('mode') === 'count') {
    $asked = lt_get('strings');
    if ($asked === null) {
        lt_not_found();
    }
    header('Content-Type: text/plain; charset=UTF-8');
    $answer = ">counts<\n";
    foreach ($asked === '' ? array() : explode(',', $asked) as $short) {
        $count = lt_is_short_string($short) ? lt_count_log($short) : 0;
        $answer .= lt_field($short) . "\t" . $count . "\n";
    }
    echo $answer;
    exit;
}

// The caller's address, so that the program can tell its user's own visits apart; after the
// marker line, as the web server gives it (IPv4 or IPv6).
if (lt_get('mode') === 'address') {
    header('Content-Type: text/plain; charset=UTF-8');
    echo ">address<\n" . lt_field(lt_server('REMOTE_ADDR')) . "\n";
    exit;
}

$short = lt_get('string');
if (!lt_is_short_string($short)) {
    lt_not_found();
}
lt_download(lt_log_path($short, false), 'log.php');
