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
// Failed logins of all clients together in an hour before every login pauses for the rest
// of that hour: the ceiling for guessers spread over many addresses.
$pnLoginSiteTries = 1000;

define('LT_DIR', __DIR__);
define('LT_LINE_PIECE', 8192); // fgets length: lines are read in pieces of at most 8191 bytes
define('LT_LOG_FIELD_MAX', 1024); // bytes of one visitor-given field in a log line, escaped
define('LT_THROTTLE_FILE', 'login_throttle.php'); // ".htaccess" keeps the web out of it
define('LT_THROTTLE_HEAD', "<?php exit; ?>\n");
define('LT_THROTTLE_ROOM', 16384); // bytes the throttle file holds from its first use on
define('LT_THROTTLE_RECORDS', 10000); // most records of clients kept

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
// would split it. Bytes that are no UTF-8 become U+FFFD: without that the whole field would
// be empty, and a visitor could hide referrer and browser from the log.
function lt_field($text)
{
    return str_replace(array("\t", "\r", "\n"), ' ', htmlspecialchars($text, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8'));
}

// A short string that becomes a folder name: lowercase letters and digits only; "$"
// alone would let a trailing line feed through.
function lt_is_short_string($text)
{
    return is_string($text) && preg_match('/^[a-z0-9]+$/D', $text) === 1;
}

// At most $max bytes of an escaped UTF-8 text, never half of a character or of a character
// reference.
function lt_cut($text, $max)
{
    if (strlen($text) <= $max) {
        return $text;
    }
    $end = $max;
    while ($end > 0 && (ord($text[$end]) & 0xC0) === 0x80) {
        $end--;
    }
    $head = substr($text, 0, $end);
    $reference = strrpos($head, '&');
    if ($reference !== false && strpos($head, ';', $reference) === false) {
        $head = substr($head, 0, $reference);
    }
    return $head;
}

// A field of an access log line, cut after escaping, which can make a byte six: whoever knows
// one short URL must not be able to fill the disk with long headers.
function lt_log_field($text)
{
    return lt_cut(lt_field($text), LT_LOG_FIELD_MAX);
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
    $hostAndPort = preg_replace('/:(80|443)$/D', '', $hostAndPort);
    // A host name in Unicode (older versions of the program send one in the Referer) is
    // compared in the ASCII form its Host header has.
    return preg_match('/[\x80-\xff]/', $hostAndPort) ? lt_ascii_host($hostAndPort) : $hostAndPort;
}

// A UTF-8 host name in its ASCII form, "xn--" and Punycode for each label that needs it;
// null when it is no UTF-8.
function lt_ascii_host($host)
{
    if (function_exists('idn_to_ascii')) {
        $ascii = @idn_to_ascii($host, IDNA_DEFAULT, INTL_IDNA_VARIANT_UTS46);
        return is_string($ascii) ? $ascii : null;
    }
    $labels = explode('.', $host);
    foreach ($labels as $n => $label) {
        $labels[$n] = lt_punycode_label($label);
        if ($labels[$n] === null) {
            return null;
        }
    }
    return implode('.', $labels);
}

// One label of a host name as Punycode (RFC 3492) with its "xn--" prefix, or as it is when
// it is ASCII; null when it is no UTF-8.
function lt_punycode_label($label)
{
    $chars = preg_split('//u', $label, -1, PREG_SPLIT_NO_EMPTY);
    if ($chars === false) {
        return null;
    }
    $points = array();
    $basic = '';
    foreach ($chars as $char) {
        $length = strlen($char);
        $point = $length === 1 ? ord($char) : ord($char[0]) & (0xff >> ($length + 1));
        for ($i = 1; $i < $length; $i++) {
            $point = ($point << 6) | (ord($char[$i]) & 0x3f);
        }
        $points[] = $point;
        if ($point < 0x80) {
            $basic .= $char;
        }
    }
    $total = count($points);
    $handled = strlen($basic);
    if ($handled === $total) {
        return $label;
    }
    $out = $basic . ($handled > 0 ? '-' : '');
    $digit = function ($d) {
        return chr($d < 26 ? 97 + $d : 22 + $d);
    };
    $code = 128;
    $delta = 0;
    $bias = 72;
    $first = true;
    while ($handled < $total) {
        $next = PHP_INT_MAX;
        foreach ($points as $point) {
            if ($point >= $code && $point < $next) {
                $next = $point;
            }
        }
        $delta += ($next - $code) * ($handled + 1);
        $code = $next;
        foreach ($points as $point) {
            if ($point < $code) {
                $delta++;
            } elseif ($point === $code) {
                $q = $delta;
                for ($k = 36;; $k += 36) {
                    $t = $k <= $bias ? 1 : ($k >= $bias + 26 ? 26 : $k - $bias);
                    if ($q < $t) {
                        break;
                    }
                    $out .= $digit($t + ($q - $t) % (36 - $t));
                    $q = intdiv($q - $t, 36 - $t);
                }
                $out .= $digit($q);
                // The bias adapts to the deltas seen so far.
                $delta = $first ? intdiv($delta, 700) : $delta >> 1;
                $delta += intdiv($delta, $handled + 1);
                for ($bias = 0; $delta > 455; $bias += 36) {
                    $delta = intdiv($delta, 35);
                }
                $bias += intdiv(36 * $delta, $delta + 38);
                $first = false;
                $delta = 0;
                $handled++;
            }
        }
        $delta++;
        $code++;
    }
    return 'xn--' . $out;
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
        if ($value !== '' && ($own === '' || $own === null || lt_url_authority($value) !== $own)) {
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

// Resumes a session the visitor already has; a visitor without one gets none, and neither does
// one who brings a made-up session cookie: strict mode would give it a new session, a file for
// every request.
function lt_session_resume($cacheLimiter = 'nocache')
{
    $id = isset($_COOKIE[session_name()]) ? $_COOKIE[session_name()] : null;
    if (is_string($id) && lt_session_may_exist($id)) {
        lt_session_begin($cacheLimiter);
    }
}

// False when the session id cannot name a session: not of the characters ids are made of, or,
// where sessions are files, no file of that id. Other handlers are asked by session_start().
function lt_session_may_exist($id)
{
    if (preg_match('/^[a-zA-Z0-9,-]{1,256}$/D', $id) !== 1) {
        return false;
    }
    // Where the files cannot be looked at (open_basedir), session_start() decides.
    if (ini_get('session.save_handler') !== 'files' || ini_get('open_basedir') !== '') {
        return true;
    }
    // "N;MODE;/path" or "N;/path" keeps files in N levels of folders named by the id's characters.
    $parts = explode(';', (string)session_save_path());
    $dir = end($parts);
    if ($dir === '') {
        $dir = sys_get_temp_dir();
    }
    $levels = count($parts) > 1 ? (int)$parts[0] : 0;
    if ($levels > strlen($id)) {
        return true;
    }
    for ($n = 0; $n < $levels; $n++) {
        $dir .= '/' . $id[$n];
    }
    return @is_file($dir . '/sess_' . $id);
}

function lt_logged_in()
{
    if (!lt_password_usable() || session_status() !== PHP_SESSION_ACTIVE) {
        return false;
    }
    return isset($_SESSION['password']) && is_string($_SESSION['password'])
        && hash_equals(lt_login_marker(), $_SESSION['password']);
}

// The token of this login, made at login: a request that changes something by GET names it,
// which no page of another site can know. Empty for a session without one.
function lt_session_token()
{
    return isset($_SESSION['token']) && is_string($_SESSION['token']) ? $_SESSION['token'] : '';
}

// For the GET requests that change something: a browser may leave out every header that
// tells another site's link from the program's request, so the login's token must come along.
function lt_require_token()
{
    lt_refuse_other_sites();
    $token = lt_get('token');
    if ($token === null || lt_session_token() === '' || !hash_equals(lt_session_token(), $token)) {
        lt_forbidden(true);
    }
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
// which one host usually has to itself. An IPv4 client that reaches the server through IPv6
// (an IPv4-mapped address, or NAT64's 64:ff9b::/96) counts by its IPv4 address: in one /64
// they would all share one count. Kept only as a hash.
function lt_client_key()
{
    $address = lt_server('REMOTE_ADDR');
    $packed = @inet_pton($address);
    if ($packed === false) {
        $packed = $address;
    } elseif (strlen($packed) === 16) {
        $prefix = substr($packed, 0, 12);
        $ipv4 = $prefix === "\0\0\0\0\0\0\0\0\0\0\xff\xff" || $prefix === "\0\x64\xff\x9b\0\0\0\0\0\0\0\0";
        $packed = $ipv4 ? substr($packed, 12) : substr($packed, 0, 8);
    }
    return hash('sha256', 'lintravo-client:' . $packed);
}

// The key of the site's own record: failures of every client in the current hour, the
// hour's start, the end of the site's pause.
function lt_site_key()
{
    return hash('sha256', 'lintravo-site');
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
        if (count($f) === 5 && strlen($f[0]) === 64 && strspn($f[0], '0123456789abcdef') === 64) {
            $records[$f[0]] = array((int)$f[1], (int)$f[2], (int)$f[3], (int)$f[4]);
        }
    }
    return $records;
}

// The records as the file's text: a script that ends at once, so that even a host without
// ".htaccess" shows nothing of it, then the records. A record is forgotten after a day without
// failure; beyond the most records kept, clients that are not paused go first, the longest
// without failure first, so that failures from ever new addresses never end a pause.
function lt_throttle_text($records, $now)
{
    $text = LT_THROTTLE_HEAD;
    foreach ($records as $key => $r) {
        if ($r[2] <= $now && $r[1] < $now - 86400) {
            unset($records[$key]); // a day without failure
        }
    }
    $excess = count($records) - LT_THROTTLE_RECORDS;
    if ($excess > 0) {
        // Only the oldest few go, which needs no sorting of the records themselves.
        $unpaused = array();
        $paused = array();
        foreach ($records as $key => $r) {
            if ($r[2] > $now) {
                $paused[$key] = $r[1];
            } else {
                $unpaused[$key] = $r[1];
            }
        }
        unset($unpaused[lt_site_key()], $paused[lt_site_key()]);
        asort($unpaused);
        asort($paused);
        foreach (array($unpaused, $paused) as $group) {
            foreach ($group as $key => $time) {
                if ($excess-- <= 0) {
                    break 2;
                }
                unset($records[$key]);
            }
        }
    }
    foreach ($records as $key => $r) {
        $text .= $key . "\t" . $r[0] . "\t" . $r[1] . "\t" . $r[2] . "\t" . $r[3] . "\n";
    }
    return $text;
}

// Writes the records over the file in place. The file never shrinks and has room for a few
// hundred records from its first use, so a full disk cannot keep a failure from being
// recorded; where more room is needed, it is taken at the end first, and when that fails
// the file is left as it was. Blanks fill the rest: they read as no record.
function lt_throttle_write($fp, $records, $now)
{
    $text = lt_throttle_text($records, $now);
    $stat = fstat($fp);
    if ($stat === false) {
        return false;
    }
    $size = max($stat['size'], strlen($text), LT_THROTTLE_ROOM);
    if ($size > $stat['size']) {
        $more = $size - $stat['size'];
        if (fseek($fp, 0, SEEK_END) !== 0 || @fwrite($fp, str_repeat(' ', $more - 1) . "\n") !== $more
            || !fflush($fp)) {
            ftruncate($fp, $stat['size']);
            return false;
        }
    }
    if (strlen($text) < $size) {
        $text .= str_repeat(' ', $size - strlen($text) - 1) . "\n";
    }
    rewind($fp);
    return @fwrite($fp, $text) === $size && fflush($fp);
}

// The throttle file opened and locked, with its room taken on first use; false when it
// cannot be opened or given its room.
function lt_throttle_open()
{
    $fp = @fopen(LT_DIR . '/' . LT_THROTTLE_FILE, 'c+b');
    if ($fp === false) {
        return false;
    }
    if (!flock($fp, LOCK_EX)) {
        fclose($fp);
        return false;
    }
    $stat = fstat($fp);
    if ($stat === false
        || ($stat['size'] < LT_THROTTLE_ROOM && !lt_throttle_write($fp, lt_throttle_read($fp), time()))) {
        lt_unlock($fp);
        return false;
    }
    return $fp;
}

// Takes the throttle file's room before anyone logs in (the login form is shown first).
function lt_throttle_prepare()
{
    $fp = lt_throttle_open();
    if ($fp !== false) {
        lt_unlock($fp);
    }
}

// One login attempt of this client, under the lock of the throttle file: 'ok' for the right
// password, 'failed' for a wrong one, 'paused' while this client has failed too often (its
// password is not even compared then), 'unavailable' when no record can be kept: then no
// password is compared, for a failure that cannot be recorded would never pause a guesser.
// The attempt is recorded as a failure before $isRight is asked; the right password takes
// it back, is never slowed down and clears the client's failures.
function lt_login_attempt($isRight)
{
    global $pnLoginTries, $pnLoginPause, $pnLoginSiteTries;
    $fp = lt_throttle_open();
    if ($fp === false) {
        return 'unavailable';
    }
    $now = time();
    $key = lt_client_key();
    $siteKey = lt_site_key();
    $records = lt_throttle_read($fp);
    $record = isset($records[$key]) ? $records[$key] : array(0, 0, 0, 0);
    $site = isset($records[$siteKey]) ? $records[$siteKey] : array(0, $now, 0, 0);
    if ($record[2] > $now || $site[2] > $now) {
        lt_unlock($fp);
        return 'paused';
    }
    $before = $records;
    $record[0]++;
    $record[1] = $now;
    if ($record[0] >= $pnLoginTries) {
        $record[2] = $now + min(3600, $pnLoginPause * (1 << min($record[3], 8)));
        $record[3]++;
        $record[0] = 0;
    }
    $records[$key] = $record;
    // Guessers spread over many addresses meet the site's ceiling: every login pauses until
    // the hour of the failures is over.
    if ($site[1] <= $now - 3600) {
        $site = array(0, $now, 0, 0);
    }
    $site[0]++;
    if ($site[0] >= $pnLoginSiteTries) {
        $site[2] = $site[1] + 3600;
    }
    $records[$siteKey] = $site;
    if (!lt_throttle_write($fp, $records, $now)) {
        $outcome = 'unavailable';
    } elseif ($isRight()) {
        // The right password is no failure of the client nor of the site.
        unset($before[$key]);
        lt_throttle_write($fp, $before, $now);
        $outcome = 'ok';
    } else {
        $outcome = 'failed';
    }
    lt_unlock($fp);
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
    lt_unlock($lock);
}

// Ends a lock taken with flock() and closes its file.
function lt_unlock($fp)
{
    flock($fp, LOCK_UN);
    fclose($fp);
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

// ---------------------------------------------------------------- upload in pieces

// Answers one piece of an upload: it goes to the end of a file of that upload alone, which
// becomes the data list only when it is whole (lt_put_pieces). A cut upload leaves the list as
// it was.
function lt_receive_piece()
{
    session_write_close();
    lt_refuse_other_sites();
    $path = lt_piece_path(lt_get('upload'));
    $offset = lt_get('offset');
    $file = lt_uploaded_file();
    if ($path === null || $offset === null || preg_match('/^[0-9]{1,15}$/D', $offset) !== 1 || $file === null) {
        lt_forbidden(true);
    }
    if ($offset === '0') {
        lt_remove_old_pieces();
    }
    if (!lt_append_piece($path, (int)$offset, $file)) {
        lt_forbidden(true);
    }
    echo '<p>success</p>';
    exit;
}

// Puts the pieces of an upload in place as the data list when they are the whole list the
// client sent, by size and SHA-1; otherwise they are dropped. Under the list's $lock, which
// this ends.
function lt_put_pieces($lock)
{
    $path = lt_piece_path(lt_get('upload'));
    $size = lt_get('size');
    $hash = lt_get('sha1');
    $whole = $path !== null && is_string($size) && preg_match('/^[0-9]{1,15}$/D', $size) === 1
        && is_string($hash) && preg_match('/^[0-9a-fA-F]{40}$/D', $hash) === 1 && is_file($path)
        && @filesize($path) === (int)$size && hash_equals(strtolower($hash), (string)@sha1_file($path));
    if ($whole) {
        @chmod($path, 0666 & ~umask());
    }
    $placed = $whole && @rename($path, lt_data_path());
    if ($placed && function_exists('lt_rules_prune')) {
        lt_rules_prune(); // rules.php, loaded by sync.php
    }
    if (!$placed && $path !== null) {
        @unlink($path);
    }
    lt_unlock_data($lock);
    if (!$placed) {
        lt_forbidden(true);
    }
    echo '<p>success</p>';
    exit;
}

// A size setting of php.ini in bytes ("2M" and the like); 0 where it sets no limit.
function lt_ini_bytes($name)
{
    $value = trim((string)ini_get($name));
    $units = array('k' => 1024, 'm' => 1048576, 'g' => 1073741824);
    $unit = strtolower(substr($value, -1));
    $bytes = (int)$value * (isset($units[$unit]) ? $units[$unit] : 1);
    return $bytes > 0 ? $bytes : 0;
}

// The temporary name of one upload in pieces, hidden from the web like the list; null for an
// upload id the client cannot have made.
function lt_piece_path($upload)
{
    if (!is_string($upload) || preg_match('/^[0-9a-f]{32}$/D', $upload) !== 1) {
        return null;
    }
    return LT_DIR . '/datalist.upload.' . $upload;
}

// The temporary file of the part "upload_file" that PHP received whole, or null.
function lt_uploaded_file()
{
    $file = isset($_FILES['upload_file']) && is_array($_FILES['upload_file']) ? $_FILES['upload_file'] : null;
    if ($file === null || !isset($file['error'], $file['tmp_name']) || !is_int($file['error'])
        || $file['error'] !== UPLOAD_ERR_OK || !is_string($file['tmp_name']) || !is_uploaded_file($file['tmp_name'])) {
        return null;
    }
    return $file['tmp_name'];
}

// Appends the received piece $from to the upload's file, which must hold exactly $offset bytes:
// a piece sent twice or one missing never makes a list that looks whole. The first piece starts
// the file anew.
function lt_append_piece($path, $offset, $from)
{
    $in = @fopen($from, 'rb');
    $fp = $in === false ? false : @fopen($path, $offset === 0 ? 'wb' : 'r+b');
    if ($fp === false) {
        if ($in !== false) {
            fclose($in);
        }
        return false;
    }
    $ok = flock($fp, LOCK_EX);
    $stat = $ok ? fstat($fp) : false;
    $ok = $stat !== false && $stat['size'] === $offset && fseek($fp, $offset) === 0;
    if ($ok) {
        $copied = stream_copy_to_stream($in, $fp);
        $ok = $copied !== false && $copied === @filesize($from) && fflush($fp);
        if (!$ok) {
            ftruncate($fp, $offset); // a short write is taken back, the next try starts there
        }
    }
    flock($fp, LOCK_UN);
    fclose($fp);
    fclose($in);
    return $ok;
}

// Pieces of uploads that were cut off and never put in place, a day after their last piece.
function lt_remove_old_pieces()
{
    $old = glob(LT_DIR . '/datalist.upload.*', GLOB_NOSORT);
    foreach (is_array($old) ? $old : array() as $path) {
        $time = @filemtime($path);
        if ($time !== false && $time < time() - 86400) {
            @unlink($path);
        }
    }
}

// ---------------------------------------------------------------- index of the data list

// A visit must not read the whole data list. The index beside the list (hidden like it) maps
// every short string a visitor can ask for to the target of its first line, as the scan finds
// it. It is read by index.php alone, before this file loads (lt_index_find); this file builds it
// and keeps it current through the scripts' own changes. Its files:
//
// - datalist_index.php, the head: the stamp of the list and of this file it belongs to, the
//   length of the additions it covers, then what a visit needs without this file (the list,
//   the log folder, the longest log field, the zone's offset) and the ids of the shards.
// - datalist_index_sorted.php: one line "short<TAB>target" an entry, sorted by the short
//   string's bytes, searched by halving in a few reads of 8 KB.
// - datalist_index_<n>.php: where opcache has room for the whole index, the same entries split
//   by a hash of the short string into shards it keeps compiled. A build rewrites only the
//   shards whose entries changed, so each change leaves little of opcache's memory wasted.
// - datalist_index_add.php: the entries shortened since the build, each appended under the
//   list's lock together with the list's line; the head then carries the list's new stamp, and
//   the visits after a shortening stay on the index.
//
// FTP and hand edits replace the list without any script, so an index counts only while it
// carries the stamp of the list as it is now. The first visit that finds it stale builds it
// anew (lt_index_rebuild) under the list's lock taken without waiting, from a list that has
// stayed unchanged for two seconds; the other visits meanwhile read the list (lt_find_entry).
// The build streams the list into buckets on disk by the short strings' first characters, each
// sorted in memory of a fixed budget whatever the list's size, and puts every file in place
// through a temporary file, the head last. A build that fails leaves the old, stale index or
// none, and the visits read the list.

define('LT_INDEX_HEAD', '<?php __halt_compiler(); // datalist index 4 ');
define('LT_INDEX_PART_HEAD', '<?php __halt_compiler(); // ');
// Seconds a list must have stayed unchanged before its index is built: file times have
// one-second steps, and opcache does not keep files younger than about this.
define('LT_INDEX_SETTLE', 2);
// Bytes of the list's entries sorted in memory at a time, at most; their map takes some twice
// that, and a build stays well inside a memory limit of 32 MB.
define('LT_INDEX_BUCKET_BYTES', 8388608);
// Bytes of the list read at a time while the index is built.
define('LT_INDEX_READ_BYTES', 1048576);
// Bytes of index text handed to opcache at most, and entries a shard holds about.
define('LT_INDEX_COMPILE_MAX', 67108864);
define('LT_INDEX_SHARD_ENTRIES', 1024);
// Bytes of additions the head may cover; beyond, the next visit builds the index anew.
define('LT_INDEX_ADD_MAX', 262144);
// The bytes a target that would break the header holds; it is never followed.
define('LT_CONTROL', "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"
    . "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x7f");

function lt_index_path()
{
    return LT_DIR . '/datalist_index.php';
}

// One of the index's files beside the head: 'sorted', 'add' or a shard's number.
function lt_index_part($name)
{
    return LT_DIR . '/datalist_index_' . $name . '.php';
}

// Bytes of memory this request may still take, or null where the limit sets none.
function lt_memory_room()
{
    $limit = trim((string)ini_get('memory_limit'));
    if ($limit === '' || (int)$limit <= 0) {
        return null;
    }
    $units = array('k' => 1024, 'm' => 1048576, 'g' => 1073741824);
    $unit = strtolower(substr($limit, -1));
    return (int)$limit * (isset($units[$unit]) ? $units[$unit] : 1) - memory_get_usage();
}

// Size, modification time, change time and inode. The change time also moves when an FTP
// client sets an old modification time on a list of the same size.
function lt_list_stamp($stat)
{
    return $stat['size'] . ' ' . $stat['mtime'] . ' ' . $stat['ctime'] . ' ' . $stat['ino'];
}

// The stamp an index carries: that of the list and that of this file, whose settings (the names
// of the list and of the log folder) the index holds for visits; null when this file cannot
// be asked.
function lt_index_stamp($listStat)
{
    $own = @stat(__FILE__);
    return $own === false ? null : lt_list_stamp($listStat) . ' ' . lt_list_stamp($own);
}

// Whether the list and the settings have both stayed unchanged long enough. opcache may run
// the former settings until it looks at this file again, and an index built meanwhile would
// carry them under the stamp of the new ones; it looks again at the latest after its
// revalidation time.
function lt_index_settled($listStat)
{
    $own = @stat(__FILE__);
    $now = time();
    $wait = LT_INDEX_SETTLE;
    if (lt_opcache_usable() && ini_get('opcache.validate_timestamps')) {
        $wait += max(0, (int)ini_get('opcache.revalidate_freq'));
    }
    return $own !== false && $now - $listStat['ctime'] >= LT_INDEX_SETTLE && $now - $own['ctime'] >= $wait;
}

// The target of the first line of $short in the data list read line by line, or null when
// there is none or no data list.
function lt_scan_target($short)
{
    $entry = lt_find_entry($short);
    return $entry === null ? null : trim($entry[0]);
}

// The head's lines: stamp, length of the additions, the record for visits, the ids of the shards
// (32 characters each), the ranges of the sorted file; null for none.
function lt_index_head()
{
    $text = @file_get_contents(lt_index_path(), false, null, 0, 65536);
    $lines = is_string($text) ? explode("\n", $text, 5) : array();
    return count($lines) === 5 && strncmp($lines[0], LT_INDEX_HEAD, strlen(LT_INDEX_HEAD)) === 0
        ? $lines : null;
}

// Builds the index of the data list when it is not of the list as it is now or cannot be read
// ($usable says whether it can), under the list's lock taken without waiting, and says whether an
// index of the list is there now. A list younger than two seconds, a lock held elsewhere (another
// visit builds, or a script changes the list) or a failed build say no: the visit then reads the
// list. A visit that gets the lock just after another built the index builds nothing.
function lt_index_rebuild($usable)
{
    clearstatcache();
    $stat = @stat(lt_data_path());
    // Names with a tab or a line break would split the head's fields.
    if ($stat === false || ($stat['mode'] & 0170000) !== 0100000 || !lt_index_settled($stat)
        || strpbrk(lt_data_path() . lt_log_dir() . ini_get('date.timezone'), "\t\r\n") !== false) {
        return false;
    }
    $lock = lt_lock_data(false);
    if ($lock === false) {
        return false;
    }
    $stamp = lt_index_stamp($stat);
    $head = lt_index_head();
    $built = $stamp !== null
        && (($head !== null && $head[0] === LT_INDEX_HEAD . $stamp && $usable()) || lt_index_build($stamp, $head));
    lt_unlock_data($lock);
    return $built;
}

// Builds every file of the index of the list with $stamp; $old is the head before, or null.
function lt_index_build($stamp, $old)
{
    // A large list may take longer than a request may run by default; a build that was stopped
    // all the same left its temporary files, which go a day later.
    @set_time_limit(300);
    $stale = glob(LT_DIR . '/datalist.??????', GLOB_NOSORT);
    foreach (is_array($stale) ? $stale : array() as $path) {
        $time = @filemtime($path);
        if ($time !== false && $time < time() - 86400) {
            @unlink($path);
        }
    }
    $fp = @fopen(lt_data_path(), 'rb');
    $stat = $fp === false ? false : fstat($fp);
    $room = lt_memory_room();
    $budget = $room === null ? LT_INDEX_BUCKET_BYTES : min(LT_INDEX_BUCKET_BYTES, max(262144, intdiv($room, 5)));
    $out = $stat !== false && lt_index_stamp($stat) === $stamp ? lt_index_bucket_open() : false;
    if ($out === false) {
        if ($fp !== false) {
            fclose($fp);
        }
        return false;
    }
    $id = bin2hex(random_bytes(8));
    lt_index_write($out, LT_INDEX_PART_HEAD . $id . "\n");
    $buckets = lt_index_bucket_list($fp, $stat['size'], $budget, $entries);
    $after = fstat($fp);
    fclose($fp);
    clearstatcache();
    $now = @stat(lt_data_path());
    $ok = $buckets !== false && $after !== false && $now !== false && lt_index_stamp($after) === $stamp
        && lt_index_stamp($now) === $stamp;
    $writer = array('out' => $out, 'shards' => $ok ? lt_index_shards_open($entries, $stat['size']) : array(),
        'written' => strlen(LT_INDEX_PART_HEAD . $id . "\n"), 'ranges' => array(),
        'step' => max(65536, intdiv($stat['size'], 256)), 'next' => 0);
    $ok = $ok && lt_index_sort_buckets($buckets, 0, $budget, $writer);
    $ok = lt_index_bucket_close(array($writer['out'])) !== false && $ok;
    lt_index_remove_buckets($buckets);
    $ids = lt_index_shards_close($writer['shards'], $ok, $old);
    $add = $ids === null ? false : lt_temp_file();
    $addHead = LT_INDEX_PART_HEAD . $id . "\n";
    $ok = $add !== false && @file_put_contents($add, $addHead) === strlen($addHead)
        && lt_index_rename($out['path'], lt_index_part('sorted')) && lt_index_rename($add, lt_index_part('add'))
        && lt_index_put_head(array(LT_INDEX_HEAD . $stamp, (string)strlen($addHead),
            implode("\t", array($id, lt_data_path(), lt_log_dir(), lt_visit_field_max(), lt_clock_now(), count($ids))),
            implode('', $ids), implode("\t", $writer['ranges'])));
    if (!$ok) {
        @unlink($out['path']);
        if ($add !== false) {
            @unlink($add);
        }
    }
    return $ok;
}

// Streams the list from $fp into buckets by the first character of the short strings, or into
// one when it fits the budget whole: array(key => temporary file), keys in the order of the
// sorted index; false when the disk refuses. $entries gets the number of entries written.
// The list is read in large reads; a read that holds a line longer than one piece of the
// scan (LT_LINE_PIECE) is taken apart in the scan's pieces.
function lt_index_bucket_list($fp, $size, $budget, &$entries)
{
    $entries = 0;
    $buckets = array('files' => array(), 'single' => $size <= $budget, 'ok' => true);
    $rest = '';
    while ($buckets['ok'] && ($read = fread($fp, LT_INDEX_READ_BYTES)) !== false && $read !== '') {
        $text = $rest . $read;
        $cut = strrpos($text, "\n");
        if ($cut === false) {
            // A piece of one long line: its whole pieces are the scan's already.
            $cut = strlen($text) - strlen($text) % (LT_LINE_PIECE - 1) - 1;
        }
        $rest = (string)substr($text, $cut + 1);
        $entries += lt_index_bucket_text($buckets, substr($text, 0, $cut + 1));
    }
    if ($rest !== '') {
        $entries += lt_index_bucket_text($buckets, $rest);
    }
    $paths = lt_index_bucket_close($buckets['files']);
    if (!$buckets['ok'] && $paths !== false) {
        lt_index_remove_buckets($paths);
        return false;
    }
    return $paths;
}

// Writes the entries of whole lines of the list to their buckets and answers how many. Lines of
// at most one piece are matched all at once; otherwise, and where the pattern gives up, line by
// line in the scan's pieces.
function lt_index_bucket_text(&$buckets, $text)
{
    $long = max(array_map('strlen', explode("\n", $text))) >= LT_LINE_PIECE - 1;
    // The first field and the second as trim() leaves them, the second a short string alone.
    $found = $long ? false : preg_match_all('/^[ \r\0\x0B]*+((?:[^\t\n]*[^\t\n \r\0\x0B])?)[ \r\0\x0B]*+\t'
        . '[ \r\0\x0B]*+([a-z0-9]++)[ \r\0\x0B]*+(?:\t[^\n]*+)?$/m', $text, $fields);
    if ($found === false) {
        $count = 0;
        $lines = explode("\n", $text);
        $last = count($lines) - 1;
        foreach ($lines as $n => $line) {
            $line .= $n < $last ? "\n" : '';
            for ($at = 0; $at < strlen($line); $at += LT_LINE_PIECE - 1) {
                $count += lt_index_bucket_piece($buckets, substr($line, $at, LT_LINE_PIECE - 1));
            }
        }
        return $count;
    }
    // A target that would break the header is never followed; it still keeps later lines of its
    // string from taking its place.
    foreach (preg_grep('/[\x00-\x1f\x7f]/', $fields[1]) as $n => $target) {
        $fields[1][$n] = "\x7f";
    }
    $texts = array();
    $single = $buckets['single'];
    foreach ($fields[2] as $n => $short) {
        $key = $single ? '' : $short[0];
        if (!isset($texts[$key])) {
            $texts[$key] = '';
        }
        $texts[$key] .= $short . "\t" . $fields[1][$n] . "\n";
    }
    foreach ($texts as $key => $lines) {
        lt_index_bucket_entry($buckets, (string)$key, $lines);
    }
    return $found;
}

// Writes the entry of one piece of a line as the scan reads it, and answers 1, or 0 for a piece
// without one.
function lt_index_bucket_piece(&$buckets, $line)
{
    // The fields of lt_fields(), of which only the first two count: trim() takes the line end of
    // a line of two as well.
    $tab = strpos($line, "\t");
    if ($tab === false) {
        return 0;
    }
    $end = strpos($line, "\t", $tab + 1);
    $short = trim($end === false ? substr($line, $tab + 1) : substr($line, $tab + 1, $end - $tab - 1));
    if (preg_match('/^[a-z0-9]+$/D', $short) !== 1) {
        return 0;
    }
    $target = trim(substr($line, 0, $tab));
    $target = preg_match('/[\x00-\x1f\x7f]/', $target) ? "\x7f" : $target;
    lt_index_bucket_entry($buckets, $buckets['single'] ? '' : $short[0], $short . "\t" . $target . "\n");
    return 1;
}

// Writes entry lines to the bucket of $key.
function lt_index_bucket_entry(&$buckets, $key, $lines)
{
    if (!isset($buckets['files'][$key])) {
        $file = lt_index_bucket_open();
        if ($file === false) {
            $buckets['ok'] = false;
            return;
        }
        $buckets['files'][$key] = $file;
    }
    lt_index_write($buckets['files'][$key], $lines);
}

// A new temporary file for writing through a buffer (lt_index_write), or false.
function lt_index_bucket_open()
{
    $path = lt_temp_file();
    $fp = $path === false ? false : @fopen($path, 'wb');
    if ($fp === false) {
        if ($path !== false) {
            @unlink($path);
        }
        return false;
    }
    return array('fp' => $fp, 'path' => $path, 'buffer' => '', 'ok' => true);
}

// Writes to a file of lt_index_bucket_open(): one write of the disk for many lines.
function lt_index_write(&$file, $text)
{
    $file['buffer'] .= $text;
    if (strlen($file['buffer']) >= 65536) {
        $file['ok'] = $file['ok'] && @fwrite($file['fp'], $file['buffer']) === strlen($file['buffer']);
        $file['buffer'] = '';
    }
}

// Closes files of lt_index_bucket_open() and answers their paths sorted by key; false, with the
// files removed, when one was not written whole.
function lt_index_bucket_close($files)
{
    $paths = array();
    $ok = true;
    foreach ($files as $key => $file) {
        $ok = $file['ok'] && @fwrite($file['fp'], $file['buffer']) === strlen($file['buffer'])
            && fclose($file['fp']) && $ok;
        $paths[(string)$key] = $file['path'];
    }
    ksort($paths, SORT_STRING);
    if (!$ok) {
        lt_index_remove_buckets($paths);
        return false;
    }
    return $paths;
}

function lt_index_remove_buckets($paths)
{
    foreach (is_array($paths) ? $paths : array() as $path) {
        @unlink($path);
    }
}

// Writes the entries of the buckets, whose strings share their first $depth characters, in
// order. A bucket beyond the budget is split by its strings' next character; the strings that
// end there are all one and the same, and its first entry is the one that counts.
function lt_index_sort_buckets($buckets, $depth, $budget, &$writer)
{
    foreach ($buckets as $key => $path) {
        $fp = @fopen($path, 'rb');
        if ($fp === false) {
            return false;
        }
        if ($key === '' && $depth > 0) {
            $line = fgets($fp);
            fclose($fp);
            if ($line !== false && substr($line, -2) !== "\x7f\n") {
                lt_index_emit($writer, array(substr($line, 0, -1)));
            }
            continue;
        }
        if ((int)@filesize($path) > $budget) {
            $parts = lt_index_split($fp, $depth + 1);
            fclose($fp);
            $ok = $parts !== false && lt_index_sort_buckets($parts, $depth + 1, $budget, $writer);
            lt_index_remove_buckets($parts);
            if (!$ok) {
                return false;
            }
            continue;
        }
        $text = (string)stream_get_contents($fp);
        fclose($fp);
        preg_match_all('/^[^\t\n]*+/m', $text, $keys);
        $lines = explode("\n", $text);
        unset($text);
        array_pop($lines); // after the last line end
        array_pop($keys[0]);
        if (count(array_flip($keys[0])) === count($lines)) {
            // Each string once, as mostly: the lines sort as their strings, a tab before any
            // character of them.
            $lines = preg_grep('/\t\x7f$/', $lines, PREG_GREP_INVERT);
            sort($lines, SORT_STRING);
        } else {
            $lines = lt_index_first_lines($lines);
        }
        lt_index_emit($writer, $lines);
        unset($lines);
    }
    return true;
}

// The first line of every string among $lines, sorted, without those that are never followed.
function lt_index_first_lines($lines)
{
    $map = array();
    $never = array();
    foreach ($lines as $line) {
        $short = strstr($line, "\t", true);
        if (!isset($map[$short])) {
            $map[$short] = $line;
            if (substr($line, -1) === "\x7f") {
                $never[] = $short;
            }
        }
    }
    foreach ($never as $short) {
        unset($map[$short]);
    }
    ksort($map, SORT_STRING);
    return $map;
}

// The lines of a bucket split into buckets by the character at $at of their strings.
function lt_index_split($fp, $at)
{
    $files = array();
    while (($line = fgets($fp)) !== false) {
        $tab = strpos($line, "\t");
        $key = $tab > $at ? $line[$at] : '';
        if (!isset($files[$key]) && ($files[$key] = lt_index_bucket_open()) === false) {
            unset($files[$key]);
            lt_index_remove_buckets(lt_index_bucket_close($files));
            return false;
        }
        lt_index_write($files[$key], $line);
    }
    return lt_index_bucket_close($files);
}

// Writes sorted entry lines, without their line ends, to the sorted file and each to its shard,
// and notes the first string of every range of about a 256th of the file and where it starts.
function lt_index_emit(&$writer, $lines)
{
    if (count($lines) === 0) {
        return;
    }
    $text = implode("\n", $lines) . "\n";
    $at = max(0, $writer['next'] - $writer['written']);
    while ($at < strlen($text)) {
        $start = $at === 0 ? 0 : strpos($text, "\n", $at - 1) + 1;
        if ($start >= strlen($text)) {
            break;
        }
        $writer['ranges'][] = substr($text, $start, strpos($text, "\t", $start) - $start) . "\t" . ($writer['written'] + $start);
        $writer['next'] = $writer['written'] + $start + $writer['step'];
        $at = $start + $writer['step'];
    }
    lt_index_write($writer['out'], $text);
    $writer['written'] += strlen($text);
    $count = count($writer['shards']);
    foreach ($count > 0 ? $lines : array() as $line) {
        $short = strstr($line, "\t", true);
        $entry = "'" . $short . "'=>" . lt_php_string(substr($line, strlen($short) + 1)) . ",\n";
        $shard = &$writer['shards'][crc32($short) % $count];
        hash_update($shard['hash'], $entry);
        lt_index_write($shard, $entry);
        unset($shard);
    }
}

// The shards' temporary files opened, where opcache has room for an index of a list of
// $size bytes with $entries entries; none where it has not.
function lt_index_shards_open($entries, $size)
{
    $status = lt_opcache_usable() && ini_get('opcache.restrict_api') === '' && function_exists('opcache_get_status')
        ? @opcache_get_status(false) : false;
    if (!is_array($status) || $size > LT_INDEX_COMPILE_MAX || !lt_opcache_has_room($status, $size)) {
        return array();
    }
    $count = 1;
    while ($count < 256 && $count * LT_INDEX_SHARD_ENTRIES < $entries) {
        $count *= 2;
    }
    $shards = array();
    for ($n = 0; $n < $count; $n++) {
        $file = lt_index_bucket_open();
        if ($file === false) {
            lt_index_shards_close($shards, false, null);
            return array();
        }
        $file['hash'] = hash_init('md5');
        hash_update($file['hash'], $count . "\n");
        lt_index_write($file, "<?php return array(array(\n");
        $shards[$n] = $file;
    }
    return $shards;
}

// Ends the shards and puts those whose entries changed in place, and answers the ids of all;
// null when $ok is false or a shard could not be written. A shard that has the id of the one
// in place stays as it is: opcache keeps it compiled. Shards of a larger count before go.
function lt_index_shards_close($shards, $ok, $old)
{
    $oldIds = $old === null || $old[3] === '' ? array() : str_split($old[3], 32);
    $ids = array();
    foreach ($shards as $n => $shard) {
        $id = hash_final($shard['hash']);
        lt_index_write($shard, "), '" . $id . "');\n");
        $ok = lt_index_bucket_close(array($shard)) !== false && $ok;
        $ids[$n] = $id;
    }
    foreach ($shards as $n => $shard) {
        $same = $ok && isset($oldIds[$n]) && $oldIds[$n] === $ids[$n] && count($oldIds) === count($ids);
        if (!$ok || $same || !lt_index_rename($shard['path'], lt_index_part($n))) {
            @unlink($shard['path']);
            $ok = $ok && $same;
        }
    }
    if (!$ok) {
        return null;
    }
    for ($n = count($ids); $n < count($oldIds); $n++) {
        @unlink(lt_index_part($n));
    }
    return $ids;
}

// Puts a finished temporary file in place. An old modification time lets opcache keep a new
// file at once; opcache drops what it kept of the file before.
function lt_index_rename($tmp, $path)
{
    if (!@touch($tmp, time() - 3 * LT_INDEX_SETTLE) || !@rename($tmp, $path)) {
        @unlink($tmp);
        return false;
    }
    if (function_exists('opcache_invalidate') && ini_get('opcache.restrict_api') === '') {
        @opcache_invalidate($path, true);
    }
    return true;
}

// Puts the head's lines in place; a failure leaves the head before, whose stamp then no longer
// is the list's.
function lt_index_put_head($lines)
{
    $tmp = lt_temp_file();
    $text = implode("\n", $lines);
    if ($tmp === false || @file_put_contents($tmp, $text) !== strlen($text) || !@rename($tmp, lt_index_path())) {
        if ($tmp !== false) {
            @unlink($tmp);
        }
        return false;
    }
    return true;
}

// Whether opcache, by its status, has room to keep the shards of an index of $size bytes: some
// twice its size free, and no more wasted than one index or a twentieth of its memory (where
// opcache by default starts afresh once full), which the shards this build replaces add to. One
// that cannot keep them would compile them anew on every visit, and one whose waste grew without
// bound would never get its memory back until the web server restarts.
function lt_opcache_has_room($status, $size)
{
    $memory = isset($status['memory_usage']) ? $status['memory_usage'] : array();
    $wasted = isset($memory['wasted_memory']) ? $memory['wasted_memory'] : 0;
    $used = isset($memory['used_memory']) ? $memory['used_memory'] : 0;
    return empty($status['cache_full']) && isset($memory['free_memory'])
        && $memory['free_memory'] >= 2 * $size && $wasted <= max($size, ($used + $memory['free_memory'] + $wasted) / 20);
}

// Whether opcache runs, so that shards it keeps are included without reading them.
function lt_opcache_usable()
{
    static $usable = null;
    if ($usable === null) {
        $usable = function_exists('opcache_is_script_cached') && (bool)ini_get('opcache.enable');
    }
    return $usable;
}

// Hands a shard a visit found not compiled to opcache where it has room. opcache makes, for every
// later use of a script, the request variables that existed when it compiled it; this request has
// made $_SERVER, and making it anew would cost each visit answered from the shard more than the
// rest of its work, so the shard is compiled while they are set aside.
function lt_compile_shard($path)
{
    $size = @filesize($path);
    $status = function_exists('opcache_get_status') ? @opcache_get_status(false) : false;
    if ($size === false || !is_array($status) || !empty($status['cache_full'])
        || !isset($status['memory_usage']['free_memory']) || $status['memory_usage']['free_memory'] < 4 * $size) {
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
        // read from disk until it is built anew
    }
    foreach ($aside as $name => $value) {
        $GLOBALS[$name] = $value;
    }
}

// The clock an index carries, as the head's fields: zone setting, offset, from, until. The
// offset holds until the zone's next change (summer time), for a year at most.
function lt_clock_now()
{
    $now = time();
    $until = $now + 86400 * 365;
    $zone = new DateTimeZone(date_default_timezone_get());
    $changes = $zone->getTransitions($now, $until);
    if (!is_array($changes) || !isset($changes[0]['offset'])) {
        return "\t0\t0\t0";
    }
    if (isset($changes[1]['ts'])) {
        $until = min($until, $changes[1]['ts']);
    }
    return (string)ini_get('date.timezone') . "\t" . (int)$changes[0]['offset'] . "\t" . $now . "\t" . (int)$until;
}

// A text as a double-quoted PHP string of printable ASCII alone: every other byte as an octal
// escape. A host may read its scripts in another encoding (zend.multibyte), where a byte
// above 127 may take the quote or backslash after it into a character of its own.
function lt_php_string($text)
{
    return '"' . addcslashes($text, "\0..\37\"\$\\\177..\377") . '"';
}

// Records a shortening in the index under the list's lock held since before its line was
// appended: when the index was of the list as $before found it, its addition and the list's new
// stamp go in. Otherwise, or when that fails, the head goes, and the next visit builds anew.
// The list must have ended with a line end, or the line joined the one before.
function lt_index_note($before, $short, $target)
{
    $head = lt_index_head();
    $stamp = lt_index_stamp($before);
    if ($head === null || $stamp === null || $head[0] !== LT_INDEX_HEAD . $stamp) {
        return;
    }
    clearstatcache();
    $after = @stat(lt_data_path());
    $entry = $short . "\t" . $target . "\n";
    $length = (int)$head[1];
    $ok = lt_index_line_ended($before['size']) && $after !== false && strcspn($target, LT_CONTROL) === strlen($target)
        && $length + strlen($entry) <= LT_INDEX_ADD_MAX && lt_index_append_add($length, $entry);
    if ($ok) {
        $head[0] = LT_INDEX_HEAD . lt_index_stamp($after);
        $head[1] = (string)($length + strlen($entry));
        $ok = lt_index_put_head($head);
    }
    if (!$ok) {
        @unlink(lt_index_path());
    }
}

// Whether the list's first $size bytes are empty or end with a line end.
function lt_index_line_ended($size)
{
    if ($size === 0) {
        return true;
    }
    $last = @file_get_contents(lt_data_path(), false, null, $size - 1, 1);
    return $last === "\n";
}

// Appends an entry to the additions, which must hold exactly the $length bytes the head covers.
function lt_index_append_add($length, $entry)
{
    $fp = @fopen(lt_index_part('add'), 'r+b');
    if ($fp === false) {
        return false;
    }
    $stat = fstat($fp);
    $ok = $stat !== false && $stat['size'] === $length && fseek($fp, $length) === 0
        && @fwrite($fp, $entry) === strlen($entry) && fflush($fp);
    if (!$ok && $stat !== false && $stat['size'] === $length) {
        ftruncate($fp, $length);
    }
    fclose($fp);
    return $ok;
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
// characters of code 32 or less, in lines ending at CR, LF or CR LF; 0 for no log. Read in
// pieces, so that a log of any size fits the memory limit.
function lt_count_log($short)
{
    $path = lt_log_path($short, false);
    $fp = is_file($path) ? @fopen($path, 'rb') : false;
    if ($fp === false) {
        return 0;
    }
    $blanks = "\x00..\x20";
    $started = false; // a character above code 32 was read
    $count = 0; // line ends before the last such character
    $pending = 0; // line ends after it, counted should another follow
    $cr = false; // the last piece ended in CR, whose LF may start the next
    while (($piece = fread($fp, 65536)) !== false && $piece !== '') {
        if (!$started) {
            $piece = ltrim($piece, $blanks);
            if ($piece === '') {
                continue;
            }
            $started = true;
        }
        $body = rtrim($piece, $blanks);
        if ($body !== '') {
            $count += $pending + lt_count_breaks($body, $cr);
            $cr = false;
            $piece = substr($piece, strlen($body));
            $pending = 0;
        }
        $pending += lt_count_breaks($piece, $cr);
        $cr = $piece !== '' && substr($piece, -1) === "\r";
    }
    fclose($fp);
    return $started ? $count + 1 : 0;
}

// The line ends CR, LF and CR LF in a text; $cr says that the text before ended in CR, so
// that an LF first is the second half of a CR LF counted already.
function lt_count_breaks($text, $cr)
{
    $breaks = substr_count($text, "\n") + substr_count($text, "\r") - substr_count($text, "\r\n");
    return $cr && $text !== '' && $text[0] === "\n" ? $breaks - 1 : $breaks;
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

// ---------------------------------------------------------------- address privacy

// Whether a visit's address is stored cut to its network (IPv4 /24, IPv6 /48), so that the log
// holds no visitor's whole address. The installer writes the server's setting here; scripts
// installed before the setting keep storing the whole address.
$pbShortAddress = false;

// The field limit the head gives the fast way. With shortened addresses it is 0: no field fits, so
// the fast way, which writes addresses as they come, leaves every visit to the full way.
function lt_visit_field_max()
{
    return lt_short_addresses() ? 0 : LT_LOG_FIELD_MAX;
}

function lt_short_addresses()
{
    global $pbShortAddress;
    return $pbShortAddress === true;
}

// The visitor's address as the log stores it.
function lt_stored_address($address)
{
    return lt_short_addresses() ? lt_short_address($address) : $address;
}

// An IPv4 address with its last byte 0, an IPv6 address with all but its first 48 bits 0, in
// the short form; anything else as it is.
function lt_short_address($address)
{
    if (filter_var($address, FILTER_VALIDATE_IP, FILTER_FLAG_IPV4) !== false) {
        return preg_replace('/\.[0-9]+$/D', '.0', $address);
    }
    if (filter_var($address, FILTER_VALIDATE_IP, FILTER_FLAG_IPV6) !== false) {
        $bytes = inet_pton($address);
        return inet_ntop(substr($bytes, 0, 6) . str_repeat("\0", 10));
    }
    return $address;
}
