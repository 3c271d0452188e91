<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Download, replacement and backup of the data list.
require __DIR__ . '/config.php';
require __DIR__ . '/rules.php';

$mode = lt_get('mode');
// The rules of short URLs: their download and replacement.
if ($mode === 'rdl' || $mode === 'rules') {
    lt_rules_sync($mode === 'rdl');
}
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

// The upload limits of this host in bytes (0: none): a list above them goes in pieces.
if ($mode === 'limits') {
    session_write_close();
    echo '<p>limits ' . lt_ini_bytes('upload_max_filesize') . ' ' . lt_ini_bytes('post_max_size') . '</p>';
    exit;
}

// A list in pieces: each piece goes to the end of a file of that upload alone, which becomes
// the data list only when it is whole (mode "put" below). A cut upload leaves the list as it was.
if ($mode === 'piece') {
    lt_receive_piece();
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
    if ($mode === 'put' && ($pieces = lt_piece_path(lt_get('upload'))) !== null) {
        @unlink($pieces); // the client sends the list it merges anew
    }
    lt_unlock_data($lock);
    echo '<p>stale</p>';
    exit;
}
// The pieces of an upload, put in place when they are the whole list the client sent.
if ($mode === 'put') {
    lt_put_pieces($lock);
}
$tmp = LT_DIR . '/datalist.tmp';
if (file_exists($tmp) && !@unlink($tmp)) {
    lt_unlock_data($lock);
    lt_forbidden(false);
}
$file = lt_uploaded_file();
if ($file === null) {
    lt_unlock_data($lock);
    lt_forbidden(true);
}
if (!@move_uploaded_file($file, $tmp) || !is_file($tmp)) {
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
lt_rules_prune();
lt_unlock_data($lock);
echo '<p>success</p>';
