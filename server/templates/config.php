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
function lt_find_entry($short)
{
    foreach (lt_read_lines(lt_data_path()) as $line) {
        $fields = lt_fields($line);
        if (count($fields) >= 2 && trim($fields[1]) === $short) {
            return $fields;
        }
    }
    return null;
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
// replaced by a script, and using it adds no file to the folder.
function lt_lock_data()
{
    $fp = @fopen(__FILE__, 'rb');
    if ($fp === false) {
        return false;
    }
    if (!flock($fp, LOCK_EX)) {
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
        $ok = fwrite($fp, $line) === strlen($line);
        fflush($fp);
        flock($fp, LOCK_UN);
    }
    fclose($fp);
    return $ok;
}
