<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Loads config.php ($argv[1]) and the functions of index.php ($argv[2]) without running either
// script's request, and prints for each case what the fast way's copy answers and what the
// rule in config.php answers: "case<TAB>fast<TAB>config", one case a line, bytes as hex.

require $argv[1];

// The functions of index.php, each from "function" at a line's start to the first "}" that
// stands alone on a line: its own code would answer a request.
preg_match_all('/^function .*?^\}$/ms', file_get_contents($argv[2]), $functions);
eval(implode("\n", $functions[0]));

function show($case, $fast, $config)
{
    echo $case, "\t", $fast === null ? 'null' : bin2hex($fast), "\t", $config === null ? 'null' : bin2hex($config), "\n";
}

// The stamp of a list, and of config.php beside it.
$list = tempnam(sys_get_temp_dir(), 'list');
file_put_contents($list, "http://a.test/\tabc\n");
show('stamp', lt_visit_stamp(stat($list), stat($argv[1])), lt_index_stamp(stat($list)));
unlink($list);

// Fields the fast way writes itself; where it leaves one to the full way it answers null.
$fields = array(
    'plain' => '/abc',
    'markup' => '<a href="x">\'&amp;</a>',
    'japanese' => "\xe6\x97\xa5\xe6\x9c\xac",
    'not_utf8' => "a\xff\xfeb",
    'empty' => '',
    'at_the_limit' => str_repeat('x', LT_LOG_FIELD_MAX),
    'past_the_limit' => str_repeat('x', LT_LOG_FIELD_MAX + 1),
    'escaped_past_the_limit' => str_repeat('&', intdiv(LT_LOG_FIELD_MAX, 5) + 1),
    'tab' => "a\tb",
    'line_break' => "a\r\nb",
);
foreach ($fields as $case => $value) {
    show('field_' . $case, lt_visit_field($value, LT_LOG_FIELD_MAX), lt_log_field($value));
}

// The time of a visit in zones with and without summer time, now and at the last second the
// index's clock holds.
foreach (array('UTC', 'Asia/Tokyo', 'Europe/Berlin', 'America/New_York') as $zone) {
    ini_set('date.timezone', $zone);
    date_default_timezone_set($zone);
    $clock = explode("\t", lt_clock_now());
    do {
        $now = time();
        $fast = lt_clock_time($clock, $now);
        $config = lt_now();
    } while (time() !== $now);
    $name = str_replace('/', '_', $zone);
    show('time_' . $name, $fast, $config);
    $last = $clock[3] - 1;
    show('last_' . $name, lt_clock_time($clock, $last), date('Y/m/d H:i:s', $last));
}
