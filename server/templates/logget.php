<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Download of one short string's access log, or the visit counts of many short strings.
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

$short = lt_get('string');
if (!lt_is_short_string($short)) {
    lt_not_found();
}
// "rules": what answered each visit a rule of the short URL answered (rules.php).
if (lt_get('mode') === 'rules') {
    lt_download(lt_log_dir() . '/' . $short . '/rules.php', 'rules.php');
}
lt_download(lt_log_path($short, false), 'log.php');
