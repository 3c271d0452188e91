<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Login form and password check.
require __DIR__ . '/config.php';

lt_session_resume();
if (lt_logged_in()) {
    lt_redirect('shorten.php');
}

$message = '';
$posted = lt_post('password');
if (lt_server('REQUEST_METHOD') !== 'POST') {
    lt_throttle_prepare();
}
if (lt_server('REQUEST_METHOD') === 'POST' && $posted !== null) {
    lt_refuse_other_sites();
    // Compared as the escaped text on both sides, so any printable password matches itself.
    $given = lt_escape($posted);
    $attempt = $given === '' ? null : lt_login_attempt(function () use ($given, $pstrPassword) {
        return lt_password_usable() && hash_equals(lt_escape($pstrPassword), $given);
    });
    if ($attempt === 'paused') {
        $message = lt_message('too many failed logins, try again later');
    } elseif ($attempt === 'unavailable') {
        $message = lt_message('login record not writable');
    } elseif ($attempt !== null) {
        if ($attempt === 'ok') {
            // A session brought along gets a new id; a new one has a fresh id already.
            if (session_status() === PHP_SESSION_ACTIVE) {
                session_regenerate_id(true);
            } else {
                lt_session_begin('nocache');
            }
            $_SESSION = array('password' => lt_login_marker(), 'token' => bin2hex(random_bytes(16)));
            lt_redirect('shorten.php');
        }
        $message = lt_message('password mismatch');
    }
}

lt_page($message
    . "<p>login</p>\n"
    . "<form method=\"post\" action=\"login.php\">\n"
    . "password:\n"
    . "<input type=\"password\" name=\"password\" size=\"15\" />\n"
    . "<input type=\"submit\" value=\"login\" />\n"
    . "</form>\n");
