<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Access reset: empties one short string's access log and keeps the file, so the short
// string counts as created with no access yet.
require __DIR__ . '/config.php';

lt_require_login();
lt_require_token();

$short = lt_get('string');
$path = lt_is_short_string($short) ? lt_log_path($short, false) : false;
if ($path === false || !is_file($path)) {
    echo '>ND<';
    exit;
}
$fp = @fopen($path, 'c');
$ok = $fp !== false && flock($fp, LOCK_EX);
if ($ok) {
    $ok = ftruncate($fp, 0);
    flock($fp, LOCK_UN);
}
if ($fp !== false) {
    fclose($fp);
}
if ($ok) {
    @unlink(dirname($path) . '/rules.php'); // what answered the visits that are gone
}
echo $ok ? '>OK<' : '>NG<';
