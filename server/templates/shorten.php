<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Shortening form and new entries of the data list.
require __DIR__ . '/config.php';

lt_require_login();

// Stores a new entry and answers its short string, or an error message.
// The duplicate check, the drawing and the append happen under one lock, so two
// shortenings at the same moment never store the same string.
function lt_shorten($url, $chosen, $memo, $category)
{
    $lock = lt_lock_data();
    if ($lock === false) {
        return array(null, 'write error');
    }
    $used = lt_short_strings();
    $taken = function ($short) use ($used) {
        return isset($used[$short]) || lt_names_a_file($short);
    };
    if ($chosen !== '') {
        if ($taken($chosen)) {
            lt_unlock_data($lock);
            return array(null, 'used string');
        }
        $short = $chosen;
    } else {
        $short = lt_unused_short_string($taken);
    }
    $line = $url . "\t" . $short . "\t" . lt_field($memo) . "\t" . lt_now()
        . "\t0\t" . lt_field($category) . "\n";
    // A longer line would be read as two, and the short string would lead elsewhere.
    if (strlen($line) >= LT_LINE_PIECE) {
        lt_unlock_data($lock);
        return array(null, 'bad url');
    }
    // The log first: an entry whose visits could not be counted is not stored.
    $log = lt_create_log($short);
    if ($log === false) {
        lt_unlock_data($lock);
        return array(null, 'write error');
    }
    clearstatcache();
    $before = @stat(lt_data_path());
    $ok = lt_append_line(lt_data_path(), $line);
    if (!$ok) {
        lt_remove_created_log($log);
    } elseif ($before !== false) {
        // The visits of the new link, and all others, stay on the index.
        lt_index_note($before, $short, $url);
    }
    lt_unlock_data($lock);
    if (!$ok) {
        return array(null, 'write error');
    }
    return array($short, null);
}

function lt_short_url($short)
{
    global $pbRewrite;
    $host = lt_server('HTTP_HOST');
    if ($host === '') {
        $host = lt_server('SERVER_NAME');
    }
    $tail = $pbRewrite ? $short : 'index.php?surl=' . $short;
    return 'http://' . $host . str_replace('shorten.php', $tail, lt_server('SCRIPT_NAME'));
}

$messages = '';
$result = '';
$orgurl = lt_post('orgurl');
if ($orgurl !== null && $orgurl !== '') {
    lt_refuse_other_sites();
    $tiny = lt_post('tinystring');
    $tiny = $tiny === null ? '' : $tiny;
    if (strlen(trim($orgurl)) >= LT_LINE_PIECE
        || !preg_match('/^(https?|ftp)(:\/\/[-_.!~*\'()a-zA-Z0-9;\/?:\@&=+\$,%#]+)$/', $orgurl)) {
        $messages .= lt_message('bad url');
    } elseif ($tiny !== '' && !lt_is_short_string($tiny)) {
        $messages .= lt_message('bad string');
    } else {
        $memo = lt_post('memo');
        $category = lt_post('cate');
        list($short, $error) = lt_shorten(trim($orgurl), $tiny,
            $memo === null ? '' : $memo, $category === null ? '' : $category);
        if ($short === null) {
            $messages .= lt_message($error);
        } else {
            $result = '<p>' . lt_escape(lt_short_url($short)) . "</p>\n";
        }
    }
}

lt_page($messages
    . "<p>shorten</p>\n"
    . "<form method=\"post\" action=\"shorten.php\">\n"
    // The program reads the login's token here for its requests that change something by GET.
    . "<input type=\"hidden\" name=\"token\" value=\"" . lt_escape(lt_session_token()) . "\" />\n"
    . "<label for=\"orgurl\">url:</label> <input type=\"text\" name=\"orgurl\" id=\"orgurl\" size=\"60\" /><br />\n"
    . "<label for=\"tinystring\">tinystring:</label> <input type=\"text\" name=\"tinystring\" id=\"tinystring\" size=\"20\" /><br />\n"
    . "<label for=\"cate\">category:</label> <input type=\"text\" name=\"cate\" id=\"cate\" size=\"20\" /><br />\n"
    . "<label for=\"memo\">memo:</label> <input type=\"text\" name=\"memo\" id=\"memo\" size=\"60\" /><br />\n"
    . "<input type=\"submit\" value=\"shorten\" />\n"
    . "</form>\n"
    . $result
    . "<p><a href=\"logout.php\">logout</a></p>\n");
