<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Operation check, redirect of a short string, entry page.

// Visits are most of what this script serves. A visit the index of the data list can answer is
// logged and redirected before config.php loads, which would cost it more than all the rest; every
// other request, and any visit in doubt, takes the full way below, which also builds the index.
if (isset($_GET['surl']) && is_string($_GET['surl']) && !(isset($_GET['mode']) && $_GET['mode'] === 'check')
    && lt_visit_from_index(trim($_GET['surl']))) {
    exit;
}

require __DIR__ . '/config.php';

if (lt_get('mode') === 'check') {
    echo '<p>running</p>';
    exit;
}

if (isset($_GET['surl']) && $_GET['surl'] !== '') {
    $surl = lt_get('surl');
    $short = $surl === null ? '' : trim($surl);
    // The short string names a log folder: anything else touches no file.
    if (!lt_is_short_string($short)) {
        lt_not_found();
    }
    // The index when it is the list's, else the first visit after a change builds it, and any
    // visit it cannot answer meanwhile reads the list.
    $found = lt_index_find($short);
    if ($found === null && lt_index_rebuild(function () use ($short) {
        return lt_index_find($short) !== null;
    })) {
        $found = lt_index_find($short);
    }
    if (lt_shard_to_compile() !== null) {
        lt_compile_shard(lt_shard_to_compile());
    }
    $target = $found === null ? lt_scan_target($short) : $found[0];
    // A line break would end the header; such a line cannot be followed.
    if (!is_string($target) || preg_match('/[\x00-\x1f\x7f]/', $target)) {
        lt_not_found();
    }
    $time = $found === null ? null : lt_clock_time($found[1], time());
    $time = $time === null ? lt_now() : $time;
    $rule = lt_visit_rule($short, $target, $time, lt_server('HTTP_USER_AGENT'), lt_server('REQUEST_URI'));
    if ($rule !== null && $rule[0] === null) {
        lt_not_found();
    }
    if (!lt_visit_is_head()) {
        lt_append_visit($short, $time, array(
            lt_log_field(lt_server('REQUEST_URI')),
            lt_log_field(lt_server('HTTP_REFERER')),
            lt_log_field(lt_server('HTTP_USER_AGENT')),
            lt_log_field(lt_stored_address(lt_server('REMOTE_ADDR'))),
        ));
        if ($rule !== null) {
            lt_rules_log(lt_log_dir(), $short, $time, $rule[2]);
        }
    }
    lt_visit_redirect($rule === null ? $target : $rule[0], $rule === null ? 302 : $rule[1]);
    exit;
}

lt_session_resume();
if (lt_logged_in()) {
    lt_redirect('shorten.php');
}
lt_page("<p>Lintravo</p>\n<p><a href=\"login.php\">login</a></p>\n");

// ---------------------------------------------------------------- visits

// The fast way cannot load config.php, so it carries copies of three of its rules: the stamp
// (lt_visit_stamp), the escaping of a log field (lt_visit_field) and the time (lt_clock_time).
// A test holds each copy to the rule it copies. The index it reads is built by config.php,
// whose header comment describes its files.

// Logs and redirects a visit of $short from the index alone, and says whether it did: only when
// the index is of the data list and of the settings as they are now, the string is in it, the
// zone's offset it carries holds, and every value of the log line is one that lt_log_field()
// keeps as it is but for the escaping, so the line is the one the full way writes.
function lt_visit_from_index($short)
{
    if (!function_exists('getenv')) {
        return false; // a host may have switched it off
    }
    $found = lt_index_find($short);
    // A shard opcache does not keep yet is compiled on the full way.
    if ($found === null || !is_string($found[0]) || lt_shard_to_compile() !== null) {
        return false;
    }
    $time = lt_clock_time($found[1], time());
    if ($time === null) {
        return false;
    }
    $rule = lt_visit_rule($short, $found[0], $time, (string)getenv('HTTP_USER_AGENT'), (string)getenv('REQUEST_URI'));
    if ($rule !== null && $rule[0] === null) {
        return false; // the full way answers "not found"
    }
    // A HEAD request asks what a visit would get and is no visit.
    if (!lt_visit_is_head()) {
        // getenv() reads these where $_SERVER gets them from, without building all of $_SERVER.
        $fields = array();
        foreach (array('REQUEST_URI', 'HTTP_REFERER', 'HTTP_USER_AGENT', 'REMOTE_ADDR') as $name) {
            $value = getenv($name);
            if ($value === false && $name === 'REQUEST_URI') {
                return false; // a server that does not give them this way
            }
            $value = lt_visit_field(is_string($value) ? $value : '', (int)$found[1][7]);
            if ($value === null) {
                return false;
            }
            $fields[] = $value;
        }
        // A missing log folder is made on the full way.
        if (!lt_append_to_log($found[1][6] . '/' . $short . '/log.php', $time, $fields)) {
            return false;
        }
        if ($rule !== null) {
            lt_rules_log($found[1][6], $short, $time, $rule[2]);
        }
    }
    lt_visit_redirect($rule === null ? $found[0] : $rule[0], $rule === null ? 302 : $rule[1]);
    return true;
}

// getenv() reads it where $_SERVER gets it from: a mention of $_SERVER in this file would make
// every visit build all of it.
function lt_visit_is_head()
{
    return getenv('REQUEST_METHOD') === 'HEAD';
}

// The redirect of a visit. A browser that kept it would skip the next visit's log line.
function lt_visit_redirect($target, $status = 302)
{
    header('Location: ' . $target, true, $status);
    header('Cache-Control: private, no-store');
}

// What the rules of $short make of a visit at $time (as lt_now() gives it): array(target or
// null for not found, status, what answered), or null for the list's plain redirect. A site
// without rules pays one look for the rules file.
function lt_visit_rule($short, $target, $time, $agent, $requestUri)
{
    if (!is_file(__DIR__ . '/datalist_rules.php')) { // LT_RULES_FILE
        return null;
    }
    require_once __DIR__ . '/rules.php';
    $minute = substr(str_replace(array('/', ' ', ':'), '', $time), 0, 12);
    return lt_rules_answer($short, $target, $minute, $agent, $requestUri);
}

// What the index says of $short: array(target, fields of the head), the target false when the
// list has no line of it to follow; null when the index is not of the data list and of the
// settings as they are now, or cannot be read. The head's fields: the zone setting, offset,
// from and until of its clock (lt_clock_time), then the build's id, the list, the log folder,
// the longest log field.
function lt_index_find($short)
{
    if ($short === '' || strspn($short, 'abcdefghijklmnopqrstuvwxyz0123456789') !== strlen($short)) {
        return null;
    }
    $dir = __DIR__;
    $text = @file_get_contents($dir . '/datalist_index.php', false, null, 0, 65536); // lt_index_path()
    $lines = is_string($text) ? explode("\n", $text, 5) : array();
    $head = count($lines) === 5 ? explode("\t", $lines[2]) : array();
    if (count($head) !== 9 || strlen($lines[3]) !== 32 * (int)$head[8]) {
        return null;
    }
    // In the order of lt_clock_now(), for lt_clock_time().
    $fields = array($head[4], $head[5], $head[6], $head[7], $head[0], $head[1], $head[2], $head[3]);
    clearstatcache();
    $stat = @stat($head[1]);
    $own = @stat($dir . '/config.php'); // its settings are in the head
    if ($stat === false || $own === false || ($stat['mode'] & 0170000) !== 0100000
        || $lines[0] !== '<?php __halt_compiler(); // datalist index 4 ' . lt_visit_stamp($stat, $own)) {
        return null;
    }
    $target = lt_index_shard($dir, (int)$head[8], $lines[3], $short);
    if ($target === null) {
        $target = lt_index_search($dir . '/datalist_index_sorted.php', $head[0], $short, $lines[4]);
    }
    if ($target === false) {
        $target = lt_index_search_add($dir . '/datalist_index_add.php', $head[0], (int)$lines[1], $short);
    }
    return $target === null ? null : array($target, $fields);
}

// $short's target from the shard opcache keeps compiled, false when the shard has none, null
// when opcache keeps no shard of this index. A shard it does not keep yet is noted for the full
// way to hand it over (lt_shard_to_compile).
function lt_index_shard($dir, $count, $ids, $short)
{
    if ($count === 0 || !function_exists('opcache_is_script_cached') || ini_get('opcache.restrict_api') !== '') {
        return null;
    }
    $n = crc32($short) % $count;
    $path = $dir . '/datalist_index_' . $n . '.php';
    if (!opcache_is_script_cached($path)) {
        lt_shard_to_compile($path);
        return null;
    }
    try {
        $shard = @include $path;
    } catch (Throwable $damaged) {
        return null;
    }
    if (!is_array($shard) || !isset($shard[1]) || $shard[1] !== substr($ids, 32 * $n, 32)) {
        return null;
    }
    return isset($shard[0][$short]) ? $shard[0][$short] : false;
}

// The path of a shard a visit found not compiled, once noted; null for none.
function lt_shard_to_compile($path = null)
{
    static $held = null;
    if ($path !== null) {
        $held = $path;
    }
    return $held;
}

// $short's target from the sorted file of the index with $id, found by halving the range in
// reads of 8 KB; false when it is not there, null when the file is not of that index. $ranges
// names the first string of about every 256th of the file and where it starts, so that halving
// begins in the range that holds $short.
function lt_index_search($path, $id, $short, $ranges)
{
    $fp = @fopen($path, 'rb');
    if ($fp === false) {
        return null;
    }
    $first = fgets($fp, 256);
    $stat = fstat($fp);
    if ($first !== '<?php __halt_compiler(); // ' . $id . "\n" || $stat === false) {
        fclose($fp);
        return null;
    }
    $low = strlen($first);
    $high = $stat['size'];
    $starts = $ranges === '' ? array() : explode("\t", $ranges);
    $from = 0;
    $to = count($starts) >> 1;
    while ($from < $to) {
        $middle = ($from + $to) >> 1;
        if (strcmp($starts[2 * $middle], $short) <= 0) {
            $from = $middle + 1;
        } else {
            $to = $middle;
        }
    }
    $at = $from > 0 ? (int)$starts[2 * $from - 1] : $low;
    $end = $from < count($starts) >> 1 ? (int)$starts[2 * $from + 1] : $high;
    if ($at >= $low && $at <= $end && $end <= $high) {
        $low = $at;
        $high = $end;
    }
    while ($high - $low > 8192) {
        fseek($fp, ($low + $high) >> 1);
        fgets($fp); // the rest of the line the middle fell into
        $at = ftell($fp);
        $line = $at < $high ? fgets($fp) : false;
        if ($line === false) {
            break; // long lines: what is left is read whole
        }
        $order = strcmp(substr($line, 0, strpos($line, "\t")), $short);
        if ($order === 0) {
            fclose($fp);
            return substr($line, strlen($short) + 1, -1);
        }
        if ($order < 0) {
            $low = $at + strlen($line);
        } else {
            $high = $at;
        }
    }
    fseek($fp, $low);
    $range = "\n" . ($high > $low ? fread($fp, $high - $low) : '');
    fclose($fp);
    return lt_index_line($range, $short);
}

// $short's target among the entries shortened since the index with $id was built, of which the
// head covers $length bytes; false when it is not among them, null when they are not of that index.
function lt_index_search_add($path, $id, $length, $short)
{
    $text = @file_get_contents($path, false, null, 0, $length);
    $first = '<?php __halt_compiler(); // ' . $id . "\n";
    if (!is_string($text) || strlen($text) !== $length || strncmp($text, $first, strlen($first)) !== 0) {
        return null;
    }
    return lt_index_line(substr($text, strlen($first) - 1), $short);
}

// The target of $short's line in whole lines "short<TAB>target", each after a line feed; false
// when there is none.
function lt_index_line($range, $short)
{
    $key = "\n" . $short . "\t";
    $start = strpos($range, $key);
    if ($start === false) {
        return false;
    }
    $start += strlen($key);
    $end = strpos($range, "\n", $start);
    return $end === false ? false : substr($range, $start, $end - $start);
}

// The stamp of the data list and of config.php, as lt_index_stamp() in config.php makes it.
function lt_visit_stamp($list, $own)
{
    return $list['size'] . ' ' . $list['mtime'] . ' ' . $list['ctime'] . ' ' . $list['ino'] . ' '
        . $own['size'] . ' ' . $own['mtime'] . ' ' . $own['ctime'] . ' ' . $own['ino'];
}

// A field of the log line as lt_log_field() in config.php writes it, or null for one the full
// way must write: too long, or with a tab or line break that lt_field() would replace.
function lt_visit_field($value, $max)
{
    $value = htmlspecialchars($value, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
    return strlen($value) > $max || strpbrk($value, "\t\r\n") !== false ? null : $value;
}

// The time of a visit as lt_now() gives it, from the clock of an index: zone setting, offset,
// from, until; null when it may not hold. date() loads the rules of the server's time zone
// anew for every request, which costs a visit more than finding its target.
function lt_clock_time($clock, $now)
{
    if (is_array($clock) && isset($clock[3]) && $clock[0] === (string)ini_get('date.timezone')
        && $now >= $clock[2] && $now < $clock[3]) {
        return gmdate('Y/m/d H:i:s', $now + $clock[1]);
    }
    return null;
}

// Appends one visit's line to the log of a checked short string, making its folders when
// they are missing.
function lt_append_visit($short, $time, $fields)
{
    $path = lt_log_dir() . '/' . $short . '/log.php';
    if (!lt_append_to_log($path, $time, $fields) && lt_log_path($short, true) !== false) {
        lt_append_to_log($path, $time, $fields);
    }
}

// Appends a visit's line to a log, and says whether the log could be opened: the time, then
// the fields (the address asked for, the referrer, the browser and the visitor's address).
// A log of 64 MiB keeps only the time and the visitor's address of every further visit: it
// still counts each, but the visitors of one short URL cannot fill the disk.
// One write to a file opened for appending lands whole at the end of the file, never inside or
// between the bytes of another visit's line, so visits take no lock. A short write (a full
// disk) is taken back, so the next visit starts a line of its own: on a full disk no other
// visit's bytes can follow the piece meanwhile, so it is the file's end.
function lt_append_to_log($path, $time, $fields)
{
    $fp = @fopen($path, 'ab');
    if ($fp === false) {
        return false;
    }
    $stat = fstat($fp);
    if ($stat !== false && $stat['size'] >= 67108864) {
        $fields = array('', '', '', $fields[3]);
    }
    $line = $time . "\t" . implode("\t", $fields) . "\n";
    $written = @fwrite($fp, $line);
    if ($written !== strlen($line) && $written > 0) {
        $stat = fstat($fp);
        if ($stat !== false && $stat['size'] >= $written) {
            ftruncate($fp, $stat['size'] - $written);
        }
    }
    fclose($fp);
    return true;
}
