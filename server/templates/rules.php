<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Rules of short URLs: a time window with a fallback, targets by device, a weighted rotation,
// the redirect's status and the visitor's query passed on. Loaded by index.php only when the
// rules file exists, and by sync.php; prints nothing, so a request of it alone gets a blank page.
//
// The rules file "datalist_rules.php" (kept from the web by the data list's rule in ".htaccess")
// begins with LT_RULES_HEAD; then one line per short string, sorted by byte order, so that a
// visit finds its line by halving as in the index's sorted file:
//   short TAB type TAB pass TAB from TAB until TAB fallback TAB ios TAB android TAB other
//         [TAB weight TAB target]...
// type is 301, 302 or 307; pass is 1 to pass the visitor's query on, else 0; from and until are
// "YYYYMMDDHHMM" in the server's time zone or empty, from the first minute that is valid to the
// first that no longer is; fallback is where visits before or after go (empty: not found); ios,
// android and other are the devices' targets (empty: none); then none or 2 to 5 weighted targets.
// A line that breaks any of this is no rule: its short URL redirects as if it had none.

define('LT_RULES_FILE', 'datalist_rules.php');
define('LT_RULES_HEAD', "<?php __halt_compiler(); // datalist rules 1\n");
define('LT_RULES_LOG', 'rules.php'); // beside log.php in the short string's log folder

// The device classes by the visitor's browser, the first entry found in it deciding. A phone
// of another maker that names both of the others is neither. The program's own copy of this
// table is held equal to it by a test.
function lt_rules_devices()
{
    return array(
        array('Windows Phone', 'other'),
        array('Android', 'android'),
        array('iPhone', 'ios'),
        array('iPad', 'ios'),
        array('iPod', 'ios'),
    );
}

function lt_rules_device($agent)
{
    foreach (lt_rules_devices() as $entry) {
        if (strpos($agent, $entry[0]) !== false) {
            return $entry[1];
        }
    }
    return 'other';
}

// A target the redirect can send: no control character that would end the header, not empty.
function lt_rules_url_ok($url)
{
    return $url !== '' && preg_match('/[\x00-\x20\x7f]/', $url) !== 1;
}

// The fields of a rule line after its short string, checked, or null when it is damaged:
// array(type, pass, from, until, fallback, devices by class, array of array(weight, target)).
function lt_rules_parse($rest)
{
    $f = explode("\t", rtrim($rest, "\r"));
    if (count($f) < 8 || (count($f) - 8) % 2 !== 0) {
        return null;
    }
    $count = (count($f) - 8) / 2;
    if ($count === 1 || $count > 5 || !in_array($f[0], array('301', '302', '307'), true)
        || ($f[1] !== '0' && $f[1] !== '1')) {
        return null;
    }
    foreach (array($f[2], $f[3]) as $minute) {
        if ($minute !== '' && preg_match('/^[0-9]{12}$/D', $minute) !== 1) {
            return null;
        }
    }
    if ($f[2] !== '' && $f[3] !== '' && strcmp($f[2], $f[3]) >= 0) {
        return null;
    }
    foreach (array(4, 5, 6, 7) as $i) {
        if ($f[$i] !== '' && !lt_rules_url_ok($f[$i])) {
            return null;
        }
    }
    $targets = array();
    for ($i = 0; $i < $count; $i++) {
        $weight = $f[8 + 2 * $i];
        $url = $f[9 + 2 * $i];
        if (preg_match('/^[1-9][0-9]{0,5}$/D', $weight) !== 1 || !lt_rules_url_ok($url)) {
            return null;
        }
        $targets[] = array((int)$weight, $url);
    }
    return array((int)$f[0], $f[1] === '1', $f[2], $f[3], $f[4],
        array('ios' => $f[5], 'android' => $f[6], 'other' => $f[7]), $targets);
}

// The rule of $short, or null for none (no file, no line, a damaged one).
function lt_rules_find($short)
{
    $found = lt_index_search(__DIR__ . '/' . LT_RULES_FILE, 'datalist rules 1', $short, '');
    return is_string($found) ? lt_rules_parse($found) : null;
}

// The index of the target a draw picks, each as often as its weight says.
function lt_rules_pick($targets)
{
    $total = 0;
    foreach ($targets as $t) {
        $total += $t[0];
    }
    $draw = mt_rand(1, $total);
    foreach ($targets as $i => $t) {
        $draw -= $t[0];
        if ($draw <= 0) {
            return $i;
        }
    }
    return count($targets) - 1;
}

// The visitor's query from the address asked for, with what the rewrite added taken out: a
// visit of "index.php?surl=..." names the string in it. Bytes a header may not carry raw are
// encoded.
function lt_rules_visitor_query($requestUri)
{
    $at = strpos($requestUri, '?');
    if ($at === false) {
        return array();
    }
    $path = substr($requestUri, 0, $at);
    $direct = substr($path, -10) === '/index.php' || substr($path, -1) === '/';
    $pieces = array();
    foreach (explode('&', substr($requestUri, $at + 1)) as $piece) {
        if ($piece === '' || ($direct && lt_rules_piece_name($piece) === 'surl')) {
            continue;
        }
        $pieces[] = preg_replace_callback('/[^A-Za-z0-9\-._~!$\'()*+,;=:@\/?%]/', function ($m) {
            return rawurlencode($m[0]);
        }, $piece);
    }
    return $pieces;
}

function lt_rules_piece_name($piece)
{
    $at = strpos($piece, '=');
    return rawurldecode($at === false ? $piece : substr($piece, 0, $at));
}

// $url with the visitor's query pieces after its own, before its fragment. A name the target
// already carries keeps the target's value: a visitor cannot change what the link says.
function lt_rules_merge_query($url, $pieces)
{
    $hash = strpos($url, '#');
    $fragment = $hash === false ? '' : substr($url, $hash);
    $base = $hash === false ? $url : substr($url, 0, $hash);
    $q = strpos($base, '?');
    $own = $q === false ? array() : explode('&', substr($base, $q + 1));
    $names = array();
    foreach ($own as $piece) {
        if ($piece !== '') {
            $names[lt_rules_piece_name($piece)] = true;
        }
    }
    $added = array();
    foreach ($pieces as $piece) {
        if (!isset($names[lt_rules_piece_name($piece)])) {
            $added[] = $piece;
        }
    }
    if ($added === array()) {
        return $url;
    }
    $glue = $q === false ? '?' : (substr($base, -1) === '?' || substr($base, -1) === '&' ? '' : '&');
    return $base . $glue . implode('&', $added) . $fragment;
}

// What the rule of $short makes of a visit to $target at $minute ("YYYYMMDDHHMM", server time):
// array(target or null for not found, status, what answered), or null when it has no rule. What
// answered is "fallback", a device class, "v1".."v5" for a rotation's target, or "" for the list's.
function lt_rules_answer($short, $target, $minute, $agent, $requestUri)
{
    $rule = lt_rules_find($short);
    if ($rule === null) {
        return null;
    }
    list($status, $pass, $from, $until, $fallback, $devices, $targets) = $rule;
    if (($from !== '' && strcmp($minute, $from) < 0) || ($until !== '' && strcmp($minute, $until) >= 0)) {
        $chosen = $fallback === '' ? null : $fallback;
        $answered = 'fallback';
    } else {
        $class = lt_rules_device($agent);
        if ($devices[$class] !== '') {
            $chosen = $devices[$class];
            $answered = $class;
        } elseif ($targets !== array()) {
            $i = lt_rules_pick($targets);
            $chosen = $targets[$i][1];
            $answered = 'v' . ($i + 1);
        } else {
            $chosen = $target;
            $answered = '';
        }
    }
    if ($chosen !== null && $pass) {
        $chosen = lt_rules_merge_query($chosen, lt_rules_visitor_query($requestUri));
    }
    return array($chosen, $status, $answered);
}

// Notes what answered a visit in the short string's own rules log, one "time TAB answer" line
// per visit a rule answered; the access log keeps its fields. A missing folder is skipped: the
// visit's own log line made it, or the visit was not logged.
function lt_rules_log($logDir, $short, $time, $answered)
{
    $fp = @fopen($logDir . '/' . $short . '/' . LT_RULES_LOG, 'ab');
    if ($fp === false) {
        return;
    }
    $stat = fstat($fp);
    if ($stat === false || $stat['size'] < 16777216) {
        @fwrite($fp, $time . "\t" . ($answered === '' ? '-' : $answered) . "\n");
    }
    fclose($fp);
}

// ---------------------------------------------------------------- writing

// The rules text $text as it is stored: its lines checked, those of strings not in $strings
// (the list's, as keys) dropped, one line per string (the last one given), sorted. Null when the
// text does not begin with LT_RULES_HEAD.
function lt_rules_clean($text, $strings)
{
    if (strncmp($text, LT_RULES_HEAD, strlen(LT_RULES_HEAD)) !== 0) {
        return null;
    }
    $lines = array();
    foreach (explode("\n", substr($text, strlen(LT_RULES_HEAD))) as $line) {
        $line = rtrim($line, "\r");
        $tab = strpos($line, "\t");
        if ($tab === false) {
            continue;
        }
        $short = substr($line, 0, $tab);
        if (lt_is_short_string($short) && isset($strings[$short]) && lt_rules_parse(substr($line, $tab + 1)) !== null) {
            $lines[$short] = $line;
        }
    }
    ksort($lines, SORT_STRING);
    return LT_RULES_HEAD . implode('', array_map(function ($line) {
        return $line . "\n";
    }, $lines));
}

// Writes the rules text in place at once (temp + rename), under the data list's lock the caller
// holds. True when it is in place.
function lt_rules_put($text)
{
    $tmp = lt_temp_file();
    if ($tmp === false) {
        return false;
    }
    if (@file_put_contents($tmp, $text) !== strlen($text) || !@rename($tmp, LT_DIR . '/' . LT_RULES_FILE)) {
        @unlink($tmp);
        return false;
    }
    return true;
}

// After the list was replaced: the rules of strings it no longer holds go, so that a string
// shortened anew later does not take them over.
function lt_rules_prune()
{
    $path = LT_DIR . '/' . LT_RULES_FILE;
    $text = is_file($path) ? @file_get_contents($path) : false;
    if (!is_string($text)) {
        return;
    }
    $clean = lt_rules_clean($text, lt_short_strings());
    if ($clean !== null && $clean !== $text) {
        lt_rules_put($clean);
    }
}

// The stamp of the rules file as an upload names it: sha1 of its bytes, of nothing when it is missing.
function lt_rules_stamp()
{
    $path = LT_DIR . '/' . LT_RULES_FILE;
    if (!is_file($path)) {
        return sha1('');
    }
    $hash = @sha1_file($path);
    return $hash === false ? '' : $hash;
}

// sync.php's modes of the rules: "rdl" sends the rules file, "rules" replaces it by the uploaded
// one under the data list's lock, checked and cut to the list's strings. An upload that names
// the stamp of the rules it read (lt_rules_stamp) replaces only those: "<p>stale</p>" otherwise.
function lt_rules_sync($download)
{
    $path = LT_DIR . '/' . LT_RULES_FILE;
    if ($download) {
        lt_require_login_read_only('');
        if (!is_file($path)) {
            header('Content-Type: "text/plain"');
            exit; // no rules yet: nothing, whose stamp lt_rules_stamp() gives a missing file
        }
        lt_download($path, LT_RULES_FILE);
    }
    lt_require_login('nocache');
    lt_refuse_other_sites();
    $lock = lt_lock_data();
    if ($lock === false) {
        lt_forbidden(true);
    }
    $stamp = lt_get('stamp');
    if ($stamp !== null && !hash_equals(lt_rules_stamp(), strtolower($stamp))) {
        lt_unlock_data($lock);
        echo '<p>stale</p>';
        exit;
    }
    $file = lt_uploaded_file();
    $text = $file === null ? false : @file_get_contents($file);
    $clean = is_string($text) ? lt_rules_clean($text, lt_short_strings()) : null;
    if ($clean === null || !lt_rules_put($clean)) {
        lt_unlock_data($lock);
        lt_forbidden(true);
    }
    lt_unlock_data($lock);
    echo '<p>success</p>';
    exit;
}
