<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Download of one short string's access log, the visit counts of many short strings, the new
// part of many logs, or the caller's address as this server sees it.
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

// Logs: "strings", short strings separated by commas, and "from", the byte offset of each from
// which the caller wants its log (what it holds already); "max", the most bytes of logs in this
// answer. After the marker line, for each string in the order asked, one line "string<TAB>size
// <TAB>from<TAB>length<TAB>check" and then exactly length bytes of the log from offset from; a
// missing log (or no short string) has size -1. A log shorter than the offset asked for was
// emptied since: it is sent from 0. check is the MD5 of the log's first min(from, 256) bytes, so
// that the caller sees a log that was replaced by one at least as long. Once max bytes are sent,
// the further logs send less or nothing and the caller asks again. The line ">end<" closes it.
if (lt_get('mode') === 'logs') {
    $asked = lt_get('strings');
    $offsets = lt_get('from');
    $max = lt_get('max');
    if ($asked === null) {
        lt_not_found();
    }
    $strings = $asked === '' ? array() : explode(',', $asked);
    $from = $offsets === null || $offsets === '' ? array() : explode(',', $offsets);
    $left = $max !== null && preg_match('/^[0-9]{1,10}$/D', $max) === 1 ? min((int)$max, 33554432) : 8388608;
    header('Content-Type: text/plain; charset=UTF-8');
    echo ">logs<\n";
    foreach ($strings as $i => $short) {
        $offset = isset($from[$i]) && preg_match('/^[0-9]{1,12}$/D', $from[$i]) === 1 ? (int)$from[$i] : 0;
        $left -= lt_send_log_part($short, $offset, $left);
    }
    echo ">end<\n";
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
// "rules": what answered each visit a rule of the short URL answered (rules.php).
if (lt_get('mode') === 'rules') {
    lt_download(lt_log_dir() . '/' . $short . '/rules.php', 'rules.php');
}
lt_download(lt_log_path($short, false), 'log.php');

// One log's part of a logs answer (see logget.php): its line, then at most $left bytes of it
// from $from on. Gives the bytes of the log sent.
function lt_send_log_part($short, $from, $left)
{
    $path = lt_is_short_string($short) ? lt_log_path($short, false) : false;
    $fp = $path !== false && is_file($path) ? @fopen($path, 'rb') : false;
    if ($fp === false) {
        echo lt_field($short) . "\t-1\t0\t0\t" . md5('') . "\n";
        return 0;
    }
    $stat = fstat($fp);
    $size = $stat['size'];
    if ($from > $size) {
        $from = 0;
    }
    $head = $from > 0 ? (string)fread($fp, min($from, 256)) : '';
    $length = max(0, min($size - $from, $left));
    echo $short . "\t" . $size . "\t" . $from . "\t" . $length . "\t" . md5($head) . "\n";
    fseek($fp, $from);
    // Exactly $length bytes: a short read is made up with line feeds, which the caller counts
    // as no visit, rather than leave it reading the next log's line as this one's bytes.
    $sent = 0;
    while ($sent < $length) {
        $chunk = fread($fp, min(65536, $length - $sent));
        if ($chunk === false || $chunk === '') {
            echo str_repeat("\n", $length - $sent);
            break;
        }
        echo $chunk;
        $sent += strlen($chunk);
    }
    fclose($fp);
    return $length;
}
