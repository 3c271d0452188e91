<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Download, replacement and backup of the data list.
require __DIR__ . '/config.php';

$mode = lt_get('mode');
// A download sends its own cache headers, and no others.
if ($mode === 'dl') {
    lt_require_login_read_only('');
    lt_download(lt_data_path(), 'datalist.php');
}
lt_require_login('nocache');

if ($mode === 'bk') {
    lt_require_token();
    if (!is_file(lt_data_path())) {
        echo '>ND<';
        exit;
    }
    echo lt_copy_into_place(lt_data_path(), LT_DIR . '/datalist_bak.php') ? '>OK<' : '>NG<';
    exit;
}

// Replacement: the uploaded file becomes the data list as it is, whatever name it came
// under. Under the data list's lock, so that no shortening is appended to a list that is
// being replaced, and no two uploads share "datalist.tmp".
lt_refuse_other_sites();
$lock = lt_lock_data();
if ($lock === false) {
    lt_forbidden(true);
}
// An upload that names the stamp of the list it read replaces only that list: an entry
// shortened since would be lost. The program then reads the list again and merges.
$stamp = lt_get('stamp');
if ($stamp !== null && !hash_equals(lt_data_stamp(), strtolower($stamp))) {
    lt_unlock_data($lock);
    echo '<p>stale</p>';
    exit;
}
$tmp = LT_DIR . '/datalist.tmp';
if (file_exists($tmp) && !@unlink($tmp)) {
    lt_unlock_data($lock);
    lt_forbidden(false);
}
$file = isset($_FILES['upload_file']) && is_array($_FILES['upload_file']) ? $_FILES['upload_file'] : null;
if ($file === null || !isset($file['error'], $file['tmp_name']) || !is_int($file['error'])
    || $file['error'] !== UPLOAD_ERR_OK || !is_string($file['tmp_name'])) {
    lt_unlock_data($lock);
    lt_forbidden(true);
}
if (!@move_uploaded_file($file['tmp_name'], $tmp) || !is_file($tmp)) {
    lt_unlock_data($lock);
    lt_forbidden(true);
}
@chmod($tmp, 0666 & ~umask());
// The rename puts the whole new list in place at once: a reader or a crash sees the old
// list or the new one, never a part.
if (!@rename($tmp, lt_data_path())) {
    @unlink($tmp);
    lt_unlock_data($lock);
    lt_forbidden(true);
}
lt_unlock_data($lock);
echo '<p>success</p>';
