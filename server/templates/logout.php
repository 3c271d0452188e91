<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Ends the login.
require __DIR__ . '/config.php';

lt_session_resume();
if (session_status() === PHP_SESSION_ACTIVE) {
    $_SESSION = array();
    $params = session_get_cookie_params();
    setcookie(session_name(), '', array(
        'expires' => time() - 42000,
        'path' => $params['path'],
        'domain' => $params['domain'],
        'secure' => $params['secure'],
        'httponly' => $params['httponly'],
        'samesite' => 'Lax',
    ));
    session_destroy();
}
lt_page("<p>logouted</p>\n<p><a href=\"login.php\">login</a></p>\n");
