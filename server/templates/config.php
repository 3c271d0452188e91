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

define('LT_DIR', __DIR__);
define('LT_LINE_PIECE', 8192); // fgets length: lines are read in pieces of at most 8191 bytes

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

// Every change of the data list (append, replacement) holds this lock, also while it
// checks for duplicates first. A replacement renames a new list into place, so a lock on
// the list itself would be left on the old file; this file always exists and is never
// replaced by a script, and using it adds no file to the folder. Without $wait, a lock
// held elsewhere gives false at once.
function lt_lock_data($wait = true)
{
    $fp = @fopen(__FILE__, 'rb');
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

// ---------------------------------------------------------------- index of the data list

// The redirect finds a short string in an index instead of reading the whole list. The
// index is a PHP file returning array(stamp, map): opcache keeps it compiled in shared
// memory; without opcache its entry lines, sorted and one per short string, are searched
// on disk. The map holds the target of the first line of every short string a visitor can
// ask for, as the scan finds it. FTP and hand edits replace the list without any script,
// so the index is used only while it carries the stamp of the list as it is now.

define('LT_INDEX_HEAD', '<?php // datalist index ');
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
// $short is read, as a map of one.
function lt_index_map($stamp, $short)
{
    $path = lt_index_path();
    if (!lt_index_compiled($path)) {
        return lt_index_search($path, $stamp, $short);
    }
    $index = @include $path;
    return is_array($index) && isset($index[0], $index[1]) && $index[0] === $stamp ? $index[1] : null;
}

// Whether opcache holds the index compiled (compiling it now when it does not), so that
// including it reads nothing. A full cache or no opcache leaves the search on disk.
function lt_index_compiled($path)
{
    static $usable = null;
    if ($usable === null) {
        $usable = function_exists('opcache_is_script_cached') && (bool)ini_get('opcache.enable');
    }
    if (!$usable) {
        return false;
    }
    if (ini_get('opcache.restrict_api') !== '') {
        return true; // the state cannot be asked; including caches it
    }
    return opcache_is_script_cached($path) || (@opcache_compile_file($path) && opcache_is_script_cached($path));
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
    $text = LT_INDEX_HEAD . $stamp . "\nreturn array('" . $stamp . "', array(\n";
    foreach ($map as $short => $target) {
        if ($target !== false) {
            $text .= "'" . $short . "'=>'" . strtr($target, array('\\' => '\\\\', "'" => "\\'")) . "',\n";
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

// Appends one visit's line to the log of a checked short string, making its folders when
// they are missing. One write to a file opened for appending lands whole at the end of the
// file, never inside or between the bytes of another visit's line, so visits take no lock.
// A short write (a full disk) is closed with a line end, so the next visit starts a line of
// its own.
function lt_append_visit($short, $line)
{
    $path = lt_log_dir() . '/' . $short . '/log.php';
    $fp = @fopen($path, 'ab');
    if ($fp === false && lt_log_path($short, true) !== false) {
        $fp = @fopen($path, 'ab');
    }
    if ($fp === false) {
        return false;
    }
    $written = fwrite($fp, $line);
    $ok = $written === strlen($line);
    if (!$ok && $written > 0) {
        fwrite($fp, "\n");
    }
    fclose($fp);
    return $ok;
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
        $ok = fwrite($fp, $line) === strlen($line);
        fflush($fp);
        flock($fp, LOCK_UN);
    }
    fclose($fp);
    return $ok;
}
