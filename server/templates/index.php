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
    $target = lt_find_target($short);
    // A line break would end the header; such a line cannot be followed.
    if ($target === null || preg_match('/[\x00-\x1f\x7f]/', $target)) {
        lt_not_found();
    }
    $now = time();
    $time = lt_clock_time(lt_index_clock(), $now);
    lt_append_visit($short, $time === null ? lt_now() : $time, array(
        lt_log_field(lt_server('REQUEST_URI')),
        lt_log_field(lt_server('HTTP_REFERER')),
        lt_log_field(lt_server('HTTP_USER_AGENT')),
        lt_log_field(lt_stored_address(lt_server('REMOTE_ADDR'))),
    ));
    lt_redirect($target);
}

lt_session_resume();
if (lt_logged_in()) {
    lt_redirect('shorten.php');
}
lt_page("<p>Lintravo</p>\n<p><a href=\"login.php\">login</a></p>\n");

// ---------------------------------------------------------------- visits

// The fast way cannot load config.php, so it carries copies of three of its rules: the stamp
// (lt_visit_stamp), the escaping of a log field (lt_visit_field) and the time (lt_clock_time).
// A test holds each copy to the rule it copies.

// Logs and redirects a visit of $short from the index alone, and says whether it did. It does
// only while opcache holds the index compiled and the index is of the data list and of the
// settings as they are now (the checks of lt_find_target() in config.php), the string is in
// it, the zone's offset it carries holds, and every value of the log line is one that lt_log_field() keeps as it is
// but for the escaping, so the line is the one the full way writes.
function lt_visit_from_index($short)
{
    $path = __DIR__ . '/datalist_index.php'; // lt_index_path()
    // A host may have switched either function off.
    if (!function_exists('opcache_is_script_cached') || !function_exists('getenv')
        || ini_get('opcache.restrict_api') !== '' || !opcache_is_script_cached($path)) {
        return false;
    }
    $index = include $path;
    // The index's own record for visits: the data list, the log folder, the longest value kept.
    if (!is_array($index) || !isset($index[3][2], $index[2][$short]) || !is_string($index[2][$short])) {
        return false;
    }
    $visit = $index[3];
    clearstatcache();
    $stat = @stat($visit[0]);
    $own = @stat(__DIR__ . '/config.php'); // its settings are in the record
    $now = time();
    $time = lt_clock_time($index[1], $now);
    // A file younger than two seconds may change unseen.
    if ($stat === false || $own === false || ($stat['mode'] & 0170000) !== 0100000 || $time === null
        || $now - $stat['ctime'] < 2 || $now - $own['ctime'] < 2 || $index[0] !== lt_visit_stamp($stat, $own)) {
        return false;
    }
    // getenv() reads these where $_SERVER gets them from, without building all of $_SERVER.
    $fields = array();
    foreach (array('REQUEST_URI', 'HTTP_REFERER', 'HTTP_USER_AGENT', 'REMOTE_ADDR') as $name) {
        $value = getenv($name);
        if ($value === false && $name === 'REQUEST_URI') {
            return false; // a server that does not give them this way
        }
        $value = lt_visit_field(is_string($value) ? $value : '', $visit[2]);
        if ($value === null) {
            return false;
        }
        $fields[] = $value;
    }
    // A missing log folder is made on the full way.
    if (!lt_append_to_log($visit[1] . '/' . $short . '/log.php', $time, $fields)) {
        return false;
    }
    header('Location: ' . $index[2][$short], true, 302);
    return true;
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
