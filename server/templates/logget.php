<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Download of one short string's access log.
require __DIR__ . '/config.php';

lt_require_login('');

$short = lt_get('string');
if (!lt_is_short_string($short)) {
    lt_not_found();
}
lt_download(lt_log_path($short, false), 'log.php');
