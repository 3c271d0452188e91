<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Configuration and the checks every script shares. Prints nothing.

// The login password. The installer writes the server's password in place of this
// placeholder and marks it as set; an unset password never lets anyone log in.
$pbPasswordSet = false;
$pstrPassword = "0000";

$pstrDataFile = 'datalist.php';
$pbRewrite = true;
$pstrLogDir = './log'; // ".htaccess" keeps the web out of it under this name

// Failed logins from one client address before its logins pause, and the first pause in
// seconds; every further pause of that address lasts twice as long, up to an hour.
$pnLoginTries = 10;
$pnLoginPause = 300;

define('LT_DIR', __DIR__);
define('LT_LINE_PIECE', 8192); // fgets length: lines are read in pieces of at most 8191 bytes
define('LT_LOG_FIELD_MAX', 1024); // bytes of one visitor-given field that a log line keeps
define('LT_THROTTLE_FILE', 'login_throttle.php'); // ".htaccess" keeps the web out of it

// ---------------------------------------------------------------- requests

// A request value as a string, or null when it is missing or not a plain value.
function lt_get($name)
{
    return (isset($_GET[$name]) && is_string($_GET[$name])) ? $_GET[$name] : null;
}

function lt_post($name)
{
    return (isset($_POST[$name]) && is_string($_POST[$name])) ? $_POST[$name] : null;
}

function lt_server($name)
{
    return (isset($_SERVER[$name]) && is_string($_SERVER[$name])) ? $_SERVER[$name] : '';
}

function lt_escape($text)
{
    return htmlspecialchars($text, ENT_QUOTES, 'UTF-8');
}

// One field of a tab-separated line: escaped, and without the tab and line breaks that
// would split it.
function lt_field($text)
{
    return str_replace(array("\t", "\r", "\n"), ' ', lt_escape($text));
}

// A short string that becomes a folder name: lowercase letters and digits only; "$"
// alone would let a trailing line feed through.
function lt_is_short_string($text)
{
    return is_string($text) && preg_match('/^[a-z0-9]+$/D', $text) === 1;
}

// At most $max bytes of a UTF-8 text, never half of a character.
function lt_cut($text, $max)
{
    if (strlen($text) <= $max) {
        return $text;
    }
    $end = $max;
    while ($end > 0 && (ord($text[$end]) & 0xC0) === 0x80) {
        $end--;
    }
    return substr($text, 0, $end);
}

// A field of an access log line. Cut before escaping, which can make a byte six: whoever
// knows one short URL must not be able to fill the disk with long headers.
function lt_log_field($text)
{
    return lt_field(lt_cut($text, LT_LOG_FIELD_MAX));
}

function lt_now()
{
    return date('Y/m/d H:i:s');
}

// ---------------------------------------------------------------- answers

function lt_not_found()
{
    header('HTTP/1.0 404 Not Found');
    echo '<h1>Not Found</h1>';
    exit;
}

function lt_forbidden($withBody)
{
    header('HTTP/1.1 403 Forbidden');
    if ($withBody) {
        echo '<h1>Forbidden</h1>';
    }
    exit;
}

function lt_redirect($location)
{
    header('Location: ' . $location, true, 302);
    exit;
}

// An XHTML page around the given body markup.
function lt_page($body)
{
    header('Content-Type: text/html; charset=UTF-8');
    echo '<?xml version="1.0" encoding="UTF-8"?>' . "\n"
        . '<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN"'
        . ' "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">' . "\n"
        . '<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="ja" lang="ja">' . "\n"
        . "<head>\n"
        . '<meta http-equiv="Content-Type" content="text/html; charset=UTF-8" />' . "\n"
        . "<title></title>\n"
        . "</head>\n"
        . "<body>\n"
        . $body
        . "</body>\n"
        . "</html>\n";
    exit;
}

function lt_message($text)
{
    return '<span style="color: #ff0000;">' . lt_escape($text) . "</span><br />\n";
}

// A file as a download: the headers in the order the client and old browsers expect,
// then exactly the bytes the file had when it was opened.
function lt_download($path, $name)
{
    $fp = is_file($path) ? @fopen($path, 'rb') : false;
    if ($fp === false) {
        lt_not_found();
    }
    $stat = fstat($fp);
    $size = $stat['size'];
    header('Content-Type: "text/plain"');
    header('Content-Disposition: attachment; filename="' . $name . '"');
    header('Content-Transfer-Encoding: binary');
    header('Expires: 0');
    if (strpos(lt_server('HTTP_USER_AGENT'), 'MSIE') !== false) {
        header('Cache-Control: must-revalidate, post-check=0, pre-check=0');
        header('Pragma: public');
    } else {
        header('Pragma: no-cache');
    }
    header('Content-Length: ' . $size);
    // An append while we send must not run past the announced length.
    $left = $size;
    while ($left > 0) {
        $chunk = fread($fp, min(65536, $left));
        if ($chunk === false || $chunk === '') {
            break;
        }
        echo $chunk;
        $left -= strlen($chunk);
    }
    fclose($fp);
    exit;
}

// ---------------------------------------------------------------- requests of other sites

// Host and port of a URL or of the Host header, lowercase, without a default port; null
// when there is none. The scheme is left out: behind a TLS proxy a page of this folder
// may be https while the script sees http.
function lt_authority($hostAndPort)
{
    $hostAndPort = strtolower($hostAndPort);
    return preg_replace('/:(80|443)$/D', '', $hostAndPort);
}

function lt_url_authority($url)
{
    $parts = @parse_url($url);
    if (!is_array($parts) || !isset($parts['host']) || $parts['host'] === '') {
        return null;
    }
    return lt_authority($parts['host'] . (isset($parts['port']) ? ':' . $parts['port'] : ''));
}

// True when a browser says the request comes from a page of another site: by Fetch
// Metadata, or by an Origin or Referer naming another host. The program sends none of
// them but its own Referer, so it is never refused.
function lt_from_other_site()
{
    $site = strtolower(lt_server('HTTP_SEC_FETCH_SITE'));
    if ($site !== '' && $site !== 'same-origin' && $site !== 'none') {
        return true;
    }
    $own = lt_authority(lt_server('HTTP_HOST'));
    foreach (array('HTTP_ORIGIN', 'HTTP_REFERER') as $name) {
        $value = lt_server($name);
        if ($value !== '' && ($own === '' || lt_url_authority($value) !== $own)) {
            return true;
        }
    }
    return false;
}

// For every request that changes something: a login cookie that rides along on another
// site's form or link must not act.
function lt_refuse_other_sites()
{
    if (lt_from_other_site()) {
        lt_forbidden(true);
    }
}

// ---------------------------------------------------------------- login

function lt_login_marker()
{
    global $pstrPassword;
    // The session keeps this instead of the password; a new password gives a new marker.
    return hash_hmac('sha256', 'lintravo-login:' . LT_DIR, (string)$pstrPassword);
}

function lt_password_usable()
{
    global $pbPasswordSet, $pstrPassword;
    return $pbPasswordSet === true && is_string($pstrPassword) && $pstrPassword !== '';
}

function lt_session_begin($cacheLimiter)
{
    if (session_status() === PHP_SESSION_ACTIVE) {
        return;
    }
    ini_set('session.use_strict_mode', '1');
    ini_set('session.use_only_cookies', '1');
    $https = lt_server('HTTPS');
    session_set_cookie_params(array(
        'lifetime' => 0,
        'path' => ini_get('session.cookie_path'),
        'domain' => ini_get('session.cookie_domain'),
        'secure' => $https !== '' && strtolower($https) !== 'off',
        'httponly' => true,
        'samesite' => 'Lax',
    ));
    session_cache_limiter($cacheLimiter);
    session_start();
}

// Resumes a session the visitor already has; a visitor without one gets none.
function lt_session_resume($cacheLimiter = 'nocache')
{
    if (isset($_COOKIE[session_name()])) {
        lt_session_begin($cacheLimiter);
    }
}

function lt_logged_in()
{
    if (!lt_password_usable() || session_status() !== PHP_SESSION_ACTIVE) {
        return false;
    }
    return isset($_SESSION['password']) && is_string($_SESSION['password'])
        && hash_equals(lt_login_marker(), $_SESSION['password']);
}

// For the protected scripts: not logged in means a redirect to the login and nothing else.
function lt_require_login($cacheLimiter = 'nocache')
{
    lt_session_resume($cacheLimiter);
    if (!lt_logged_in()) {
        lt_redirect('login.php');
    }
}

// For the scripts that only read: PHP keeps the session file locked while a script runs, so
// requests of one session would queue behind each other; nothing here writes the session.
function lt_require_login_read_only($cacheLimiter = 'nocache')
{
    lt_require_login($cacheLimiter);
    session_write_close();
}

// ---------------------------------------------------------------- login throttle

// The client a failed login is counted for: its address, or for IPv6 its /64 network,
// which one host usually has to itself. Kept only as a hash.
function lt_client_key()
{
    $address = lt_server('REMOTE_ADDR');
    $packed = @inet_pton($address);
    if ($packed === false) {
        $packed = $address;
    } elseif (strlen($packed) === 16) {
        $packed = substr($packed, 0, 8);
    }
    return hash('sha256', 'lintravo-client:' . $packed);
}

// The records of failed logins, by client: failures since the last pause, time of the last
// failure, end of the current pause, pauses so far. Lines that do not read as a record
// (the first line, a torn write) are left out.
function lt_throttle_read($fp)
{
    $records = array();
    rewind($fp);
    while (($line = fgets($fp, LT_LINE_PIECE)) !== false) {
        $f = explode("\t", rtrim($line, "\r\n"));
        if (count($f) === 5 && preg_match('/^[0-9a-f]{64}$/D', $f[0])) {
            $records[$f[0]] = array((int)$f[1], (int)$f[2], (int)$f[3], (int)$f[4]);
        }
    }
    return $records;
}

// Writes the records back, the oldest forgotten. The file starts as a script that ends at
// once, so that even a host without ".htaccess" shows nothing of it.
function lt_throttle_write($fp, $records, $now)
{
    $text = "<?php exit; ?>\n";
    uasort($records, function ($a, $b) {
        return $b[1] - $a[1];
    });
    $kept = 0;
    foreach ($records as $key => $r) {
        if ($r[2] <= $now && $r[1] < $now - 86400) {
            continue; // a day without failure
        }
        if (++$kept > 10000) {
            break;
        }
        $text .= $key . "\t" . $r[0] . "\t" . $r[1] . "\t" . $r[2] . "\t" . $r[3] . "\n";
    }
    rewind($fp);
    return ftruncate($fp, 0) && @fwrite($fp, $text) === strlen($text) && fflush($fp);
}

// One login attempt of this client, under the lock of the throttle file: 'ok' for the right
// password, 'failed' for a wrong one, 'paused' while this client has failed too often (its
// password is not even compared then), 'unavailable' when no record can be kept.
// The right password is never slowed down and clears the client's failures.
function lt_login_attempt($right)
{
    global $pnLoginTries, $pnLoginPause;
    $fp = @fopen(LT_DIR . '/' . LT_THROTTLE_FILE, 'c+b');
    if ($fp === false) {
        return 'unavailable';
    }
    if (!flock($fp, LOCK_EX)) {
        fclose($fp);
        return 'unavailable';
    }
    $now = time();
    $key = lt_client_key();
    $records = lt_throttle_read($fp);
    $record = isset($records[$key]) ? $records[$key] : array(0, 0, 0, 0);
    if ($record[2] > $now) {
        $outcome = 'paused';
    } elseif ($right) {
        $outcome = 'ok';
        if (isset($records[$key])) {
            unset($records[$key]);
            lt_throttle_write($fp, $records, $now);
        }
    } else {
        $record[0]++;
        $record[1] = $now;
        if ($record[0] >= $pnLoginTries) {
            $record[2] = $now + min(3600, $pnLoginPause * (1 << min($record[3], 8)));
            $record[3]++;
            $record[0] = 0;
        }
        $records[$key] = $record;
        $outcome = lt_throttle_write($fp, $records, $now) ? 'failed' : 'unavailable';
    }
    flock($fp, LOCK_UN);
    fclose($fp);
    return $outcome;
}

// ---------------------------------------------------------------- data list

function lt_data_path()
{
    global $pstrDataFile;
    return LT_DIR . '/' . $pstrDataFile;
}

// Every line of a file, in pieces of at most 8191 bytes; none when it cannot be read.
function lt_read_lines($path)
{
    $lines = array();
    $fp = is_file($path) ? @fopen($path, 'rb') : false;
    if ($fp === false) {
        return $lines;
    }
    while (($line = fgets($fp, LT_LINE_PIECE)) !== false) {
        $lines[] = $line;
    }
    fclose($fp);
    return $lines;
}

// The tab-separated fields of a line, without its line end.
function lt_fields($line)
{
    return explode("\t", rtrim($line, "\r\n"));
}

// The first line whose trimmed short string is $short, as fields, or null.
// Reads no further than that line.
function lt_find_entry($short)
{
    $path = lt_data_path();
    $fp = is_file($path) ? @fopen($path, 'rb') : false;
    if ($fp === false) {
        return null;
    }
    $found = null;
    while ($found === null && ($line = fgets($fp, LT_LINE_PIECE)) !== false) {
        $fields = lt_fields($line);
        if (count($fields) >= 2 && trim($fields[1]) === $short) {
            $found = $fields;
        }
    }
    fclose($fp);
    return $found;
}

// Every short string of the data list, as keys.
function lt_short_strings()
{
    $used = array();
    foreach (lt_read_lines(lt_data_path()) as $line) {
        $fields = lt_fields($line);
        if (count($fields) >= 2) {
            $used[trim($fields[1])] = true;
        }
    }
    return $used;
}

// True when a short string names something of the script folder, now or later: the web
// server would serve that instead of redirecting (a host with content negotiation also
// serves "index" as "index.php").
function lt_names_a_file($short)
{
    static $made = array('log' => true, 'images' => true, 'datalist' => true, 'index' => true);
    if (isset($made[$short]) || file_exists(LT_DIR . '/' . $short)) {
        return true;
    }
    $like = glob(LT_DIR . '/' . $short . '.*', GLOB_NOSORT);
    return is_array($like) && count($like) > 0;
}

// 6 to 8 characters of a-z and 0-9, each length and character equally likely, from the
// system's cryptographic generator: nobody can tell the next one.
function lt_random_string()
{
    $chars = 'abcdefghijklmnopqrstuvwxyz0123456789';
    $length = random_int(6, 8);
    $text = '';
    for ($i = 0; $i < $length; $i++) {
        $text .= $chars[random_int(0, 35)];
    }
    return $text;
}

// A random short string for which $taken says no; every draw is asked afresh.
function lt_unused_short_string($taken)
{
    do {
        $short = lt_random_string();
    } while ($taken($short));
    return $short;
}

// Every change of the data list (append, replacement) holds this lock, also while it
// checks for duplicates first. A replacement renames a new list into place, so a lock on
// the list itself would be left on the old file; this file always exists and is never
// replaced by a script, and using it adds no file to the folder. Without $wait, a lock
// held elsewhere gives false at once.
function lt_lock_data($wait = true)
{
    // Opened for writing where the host allows it: over NFS an exclusive lock needs that.
    // Nothing is ever written to it.
    $fp = is_writable(__FILE__) ? @fopen(__FILE__, 'r+b') : false;
    if ($fp === false) {
        $fp = @fopen(__FILE__, 'rb');
    }
    if ($fp === false) {
        return false;
    }
    if (!flock($fp, $wait ? LOCK_EX : LOCK_EX | LOCK_NB)) {
        fclose($fp);
        return false;
    }
    return $fp;
}

function lt_unlock_data($lock)
{
    flock($lock, LOCK_UN);
    fclose($lock);
}

// The SHA-1 of the data list's bytes in hexadecimal, as a client computes it over the list it
// downloaded; no list counts as an empty one.
function lt_data_stamp()
{
    $path = lt_data_path();
    if (!is_file($path)) {
        return sha1('');
    }
    $hash = @sha1_file($path);
    return $hash === false ? '' : $hash;
}

// ---------------------------------------------------------------- index of the data list

// The redirect finds a short string in an index instead of reading the whole list. The
// index is a PHP file returning array(stamp, clock, map, record for visits): opcache keeps it
// compiled in shared memory; without opcache its entry lines, sorted and one per short
// string, are searched on disk. The map holds the target of the first line of every short string a visitor can
// ask for, as the scan finds it. FTP and hand edits replace the list without any script,
// so the index is used only while it carries the stamp of the list as it is now.

define('LT_INDEX_HEAD', '<?php // datalist index 2 ');
define('LT_INDEX_TAIL', "));\n");
// Seconds a list must have stayed unchanged before its index is used or built: file times
// have one-second steps, and opcache does not keep files younger than about this.
define('LT_INDEX_SETTLE', 2);

function lt_index_path()
{
    return LT_DIR . '/datalist_index.php';
}

// Size, modification time, change time and inode. The change time also moves when an FTP
// client sets an old modification time on a list of the same size.
function lt_list_stamp($stat)
{
    return $stat['size'] . ' ' . $stat['mtime'] . ' ' . $stat['ctime'] . ' ' . $stat['ino'];
}

function lt_list_settled($stat)
{
    return time() - $stat['ctime'] >= LT_INDEX_SETTLE;
}

// The target of the first line of $short in the data list, or null when there is none or no
// data list: from the index when it is the list's, else by reading the list.
function lt_find_target($short)
{
    clearstatcache();
    $stat = @stat(lt_data_path());
    if ($stat === false || ($stat['mode'] & 0170000) !== 0100000) {
        return null;
    }
    if (lt_list_settled($stat)) {
        $stamp = lt_list_stamp($stat);
        $map = lt_index_map($stamp, $short);
        if ($map === null) {
            $map = lt_index_rebuild($stamp);
        }
        if ($map !== null) {
            return isset($map[$short]) && is_string($map[$short]) ? $map[$short] : null;
        }
    }
    $entry = lt_find_entry($short);
    return $entry === null ? null : trim($entry[0]);
}

// The index's map when the index carries $stamp, or null. Without opcache only the entry of
// $short is read, as a map of one; an index found current on disk is then handed to opcache
// for the next visits.
function lt_index_map($stamp, $short)
{
    $path = lt_index_path();
    $opcache = lt_opcache_usable();
    if ($opcache && (ini_get('opcache.restrict_api') !== '' || opcache_is_script_cached($path))) {
        try {
            $index = @include $path;
        } catch (Throwable $damaged) {
            return null;
        }
        if (!is_array($index) || !isset($index[0], $index[1], $index[2], $index[3]) || $index[0] !== $stamp) {
            return null;
        }
        lt_index_clock($index[1]);
        return $index[2];
    }
    $found = lt_index_search($path, $stamp, $short);
    if ($found !== null && $opcache) {
        lt_compile_index($path);
    }
    return $found;
}

// Whether opcache, by its status, has room to keep a compiled index of $size bytes: about twice
// its size, strings included. One that cannot keep it would compile it anew on every visit,
// each time costing more than reading the list.
function lt_opcache_has_room($status, $size)
{
    return empty($status['cache_full']) && isset($status['memory_usage']['free_memory'])
        && $status['memory_usage']['free_memory'] >= 2 * $size;
}

// Hands the index to opcache. opcache makes, for every later use of a script, the request
// variables that existed when it compiled it; this request has made $_SERVER, and making it
// anew would cost each visit answered from the index more than the rest of its work, so the
// index is compiled while they are set aside.
function lt_compile_index($path)
{
    $size = @filesize($path);
    $status = function_exists('opcache_get_status') ? @opcache_get_status(false) : false;
    // Where opcache's state cannot be asked, it is compiled all the same.
    if ($size === false || (is_array($status) && !lt_opcache_has_room($status, $size))) {
        return;
    }
    $aside = array();
    foreach (array('_SERVER', '_ENV', '_REQUEST') as $name) {
        if (array_key_exists($name, $GLOBALS)) {
            $aside[$name] = $GLOBALS[$name];
            unset($GLOBALS[$name]);
        }
    }
    try {
        @opcache_compile_file($path);
    } catch (Throwable $damaged) {
        // read from disk until it is rebuilt
    }
    foreach ($aside as $name => $value) {
        $GLOBALS[$name] = $value;
    }
}

// Whether opcache runs, so that an index it holds compiled is included without reading it.
// Where the state of a script cannot be asked (a restricted API), including caches it.
function lt_opcache_usable()
{
    static $usable = null;
    if ($usable === null) {
        $usable = function_exists('opcache_is_script_cached') && (bool)ini_get('opcache.enable');
    }
    return $usable;
}

// The clock of the index the visit used: zone setting, offset, from, until; null when none.
function lt_index_clock($clock = null)
{
    static $held = null;
    if ($clock !== null) {
        $held = $clock;
    }
    return $held;
}

// The clock an index carries, as PHP source: the offset holds until the zone's next change
// (summer time), for a year at most.
function lt_clock_now()
{
    $now = time();
    $until = $now + 86400 * 365;
    $zone = new DateTimeZone(date_default_timezone_get());
    $changes = $zone->getTransitions($now, $until);
    if (!is_array($changes) || !isset($changes[0]['offset'])) {
        return "array('', 0, 0, 0)";
    }
    if (isset($changes[1]['ts'])) {
        $until = min($until, $changes[1]['ts']);
    }
    return 'array(' . lt_php_string((string)ini_get('date.timezone')) . ', '
        . (int)$changes[0]['offset'] . ', ' . $now . ', ' . (int)$until . ')';
}

// A text as a single-quoted PHP string.
function lt_php_string($text)
{
    return "'" . strtr($text, array('\\' => '\\\\', "'" => "\\'")) . "'";
}

// Finds the entry of $short in the sorted lines of the index file by halving the range,
// then reading the last small range whole.
function lt_index_search($path, $stamp, $short)
{
    $fp = @fopen($path, 'rb');
    if ($fp === false) {
        return null;
    }
    $stat = fstat($fp);
    $found = null;
    if (fgets($fp) === LT_INDEX_HEAD . $stamp . "\n" && fgets($fp) !== false && $stat !== false) {
        $low = ftell($fp);
        $high = $stat['size'] - strlen(LT_INDEX_TAIL);
        while ($high - $low > 4096) {
            $middle = ($low + $high) >> 1;
            fseek($fp, $middle);
            fgets($fp);
            $at = ftell($fp);
            $line = $at < $high ? fgets($fp) : false;
            if ($line === false) {
                break; // long lines: what is left is read whole
            }
            $order = strcmp(substr($line, 1, strpos($line, "'", 1) - 1), $short);
            if ($order === 0) {
                $low = $at;
                $high = $at + strlen($line);
            } elseif ($order < 0) {
                $low = $at + strlen($line);
            } else {
                $high = $at;
            }
        }
        fseek($fp, $low);
        $range = "\n" . ($high > $low ? fread($fp, $high - $low) : '');
        $key = "\n'" . $short . "'=>'";
        $start = strpos($range, $key);
        $found = array();
        if ($start !== false) {
            $start += strlen($key);
            $end = strpos($range, "',\n", $start);
            if ($end !== false) {
                $found[$short] = strtr(substr($range, $start, $end - $start), array('\\\\' => '\\', "\\'" => "'"));
            }
        }
    }
    fclose($fp);
    return $found;
}

// Builds the index of the list with $stamp under the data list's lock and answers its map,
// or null: when the lock is held (another request builds it, or a script changes the
// list, and meanwhile the list is read instead), when the index on disk already is of
// this list, or when the list changed.
function lt_index_rebuild($stamp)
{
    $lock = lt_lock_data(false);
    if ($lock === false) {
        return null;
    }
    $path = lt_index_path();
    $fp = @fopen($path, 'rb');
    $current = $fp !== false && fgets($fp) === LT_INDEX_HEAD . $stamp . "\n";
    if ($fp !== false) {
        fclose($fp);
    }
    $map = $current ? null : lt_index_write($path, $stamp);
    lt_unlock_data($lock);
    return $map;
}

function lt_index_write($path, $stamp)
{
    $fp = @fopen(lt_data_path(), 'rb');
    if ($fp === false) {
        return null;
    }
    $stat = fstat($fp);
    // A folder without write permission costs no reading.
    $tmp = $stat !== false && lt_list_stamp($stat) === $stamp && lt_list_settled($stat) ? lt_temp_file() : false;
    if ($tmp === false) {
        fclose($fp);
        return null;
    }
    $map = array();
    while (($line = fgets($fp, LT_LINE_PIECE)) !== false) {
        $fields = lt_fields($line);
        if (count($fields) < 2) {
            continue;
        }
        $short = trim($fields[1]);
        if (!isset($map[$short]) && lt_is_short_string($short)) {
            $target = trim($fields[0]);
            // A target that would break the header is never followed; false keeps later
            // lines of the string from taking its place.
            $map[$short] = preg_match('/[\x00-\x1f\x7f]/', $target) ? false : $target;
        }
    }
    $after = fstat($fp);
    fclose($fp);
    clearstatcache();
    $now = @stat(lt_data_path());
    if ($after === false || $now === false || lt_list_stamp($after) !== $stamp || lt_list_stamp($now) !== $stamp) {
        @unlink($tmp);
        return null;
    }
    ksort($map, SORT_STRING);
    // The record for visits answered before config.php loads (index.php) comes before the map,
    // whose lines end the file; a folder name with a line break would split its line.
    $visit = lt_data_path() . lt_log_dir();
    $visit = strpbrk($visit, "\r\n") === false ? lt_php_string(lt_data_path()) . ', ' . lt_php_string(lt_log_dir())
        . ', ' . LT_LOG_FIELD_MAX : '';
    $text = LT_INDEX_HEAD . $stamp . "\nreturn array('" . $stamp . "', " . lt_clock_now() . ', 3 => array(' . $visit
        . "), 2 => array(\n";
    foreach ($map as $short => $target) {
        if ($target !== false) {
            $text .= "'" . $short . "'=>" . lt_php_string($target) . ",\n";
        }
    }
    $text .= LT_INDEX_TAIL;
    // An old modification time lets opcache keep the new index at once.
    if (@file_put_contents($tmp, $text) !== strlen($text) || !@touch($tmp, time() - 3 * LT_INDEX_SETTLE)
        || !@rename($tmp, $path)) {
        @unlink($tmp);
        return $map;
    }
    if (function_exists('opcache_invalidate')) {
        @opcache_invalidate($path, true);
    }
    return $map;
}

// A new temporary file beside the data list (hidden from the web by ".htaccess"), with the
// permissions an ordinary new file gets.
function lt_temp_file()
{
    $tmp = @tempnam(LT_DIR, 'datalist.');
    if ($tmp === false || dirname($tmp) !== LT_DIR) {
        if (is_string($tmp)) {
            @unlink($tmp);
        }
        return false;
    }
    @chmod($tmp, 0666 & ~umask());
    return $tmp;
}

// Copies $from to $to through a temporary file, so that $to is always whole.
function lt_copy_into_place($from, $to)
{
    $tmp = lt_temp_file();
    if ($tmp === false) {
        return false;
    }
    if (!@copy($from, $tmp) || !@rename($tmp, $to)) {
        @unlink($tmp);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- access logs

function lt_log_dir()
{
    global $pstrLogDir;
    return LT_DIR . '/' . preg_replace('#^\./#', '', $pstrLogDir);
}

// The log file of a checked short string, with its folders made when $create is set.
function lt_log_path($short, $create)
{
    $dir = lt_log_dir() . '/' . $short;
    if ($create && !is_dir($dir) && !@mkdir($dir, 0777, true) && !is_dir($dir)) {
        return false;
    }
    return $dir . '/log.php';
}

// The visits in a log as the client counts them: the text without leading and trailing
// characters of code 32 or less, in lines ending at CR, LF or CR LF; 0 for no log.
function lt_count_log($short)
{
    $path = lt_log_path($short, false);
    $text = is_file($path) ? @file_get_contents($path) : false;
    if ($text === false) {
        return 0;
    }
    $text = trim($text, "\x00..\x20");
    return $text === '' ? 0 : preg_match_all('/\r\n|\r|\n/', $text) + 1;
}

// Appends one whole line under the log's lock.
function lt_append_line($path, $line)
{
    $fp = @fopen($path, 'ab');
    if ($fp === false) {
        return false;
    }
    $ok = flock($fp, LOCK_EX);
    if ($ok) {
        // A short write (a full disk) is taken back: the next line must not continue half
        // of this one.
        $stat = fstat($fp);
        $ok = @fwrite($fp, $line) === strlen($line) && fflush($fp);
        if (!$ok && $stat !== false) {
            ftruncate($fp, $stat['size']);
        }
        flock($fp, LOCK_UN);
    }
    fclose($fp);
    return $ok;
}

// The empty log of a short string about to be stored; an existing one stays as it is.
// What was made here, to be taken back should the entry not be stored; false when the log
// cannot be made, for then no visit of the entry could be counted.
function lt_create_log($short)
{
    $dir = lt_log_dir() . '/' . $short;
    $madeDir = !is_dir($dir);
    $path = lt_log_path($short, true);
    if ($path === false) {
        return false;
    }
    $madeFile = !file_exists($path);
    $fp = @fopen($path, 'ab');
    if ($fp === false) {
        if ($madeDir) {
            @rmdir($dir);
        }
        return false;
    }
    fclose($fp);
    return array('path' => $path, 'file' => $madeFile, 'dir' => $madeDir ? $dir : null);
}

function lt_remove_created_log($made)
{
    if ($made['file']) {
        @unlink($made['path']);
    }
    if ($made['dir'] !== null) {
        @rmdir($made['dir']);
    }
}
