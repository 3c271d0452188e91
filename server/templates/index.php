<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Operation check, redirect of a short string, entry page.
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
    lt_append_visit($short, lt_visit_time()
        . "\t" . lt_log_field(lt_server('REQUEST_URI'))
        . "\t" . lt_log_field(lt_server('HTTP_REFERER'))
        . "\t" . lt_log_field(lt_server('HTTP_USER_AGENT'))
        . "\t" . lt_log_field(lt_server('REMOTE_ADDR'))
        . "\n");
    lt_redirect($target);
}

lt_session_resume();
if (lt_logged_in()) {
    lt_redirect('shorten.php');
}
lt_page("<p>Lintravo</p>\n<p><a href=\"login.php\">login</a></p>\n");
