// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/csv_batch_page.h"

#include "core/files/local_file.h"
#include "core/main_window/selected_server.h"
#include "core/main_window/tabs/shorten_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/shared/messages.h"
#include "core/widgets/cb_edit_ex.h"
#include "core/widgets/status_note.h"
#include "platform/prompts.h"
#include "platform/text_trim.h"
#include "server/client/script_client.h"
#include "shortening/rules/csv_batch.h"
#include "shortening/rules/messages.h"
#include "shortening/rules/shorten_rules.h"
#include "shortening/shorten_request.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>

#include <string>
#include <vector>

using namespace shortening;

namespace {

// Runs the CSV batch from the button click to the saved file. bCSVClick() clears the old results,
// locks the button and resets the shared client, then runBatch() takes the steps in turn, and a
// refusal, a failure or a cancelled dialog ends the run. shortenFile() reads the input, sends the
// rows one after another and returns the whole output in memory. Nothing is written to disk until
// the user has chosen a target.
prompts::FileDialog csvDialog(const QString& fileName = {})
{
    prompts::FileDialog dialog;
    dialog.fileName = fileName;
    dialog.filter = msg::csvFilter.toString();
    dialog.defaultSuffix = msg::csvSuffix.toString();
    dialog.kind = prompts::FileKind::ShortenCsv;
    return dialog;
}

// Callers test error, not bytes: an empty file that was read without trouble has both members
// empty.
struct ReadFile
{
    std::string bytes;
    QString error; // the system's words; empty when read
};

ReadFile readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { {}, file.errorString() };
    const QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own and may return only part of the data; checking
    // here keeps a partial read from passing as the whole file.
    if (file.error() != QFileDevice::NoError)
        return { {}, file.errorString() };
    return { bytes.toStdString(), {} };
}

} // namespace

CsvBatchPage::CsvBatchPage(TfrmMain& window, ScriptClient& client)
    : QObject(&window)
    , m_window(window)
    , IdHTTP1(client)
{
    connect(m_window.bCSV(), &QPushButton::clicked, this, &CsvBatchPage::bCSVClick);
}

CsvBatchPage::~CsvBatchPage() = default;

void CsvBatchPage::bCSVClick()
{
    QPushButton* bCSV = m_window.bCSV();
    // The tags are made of the short URL and the memo: they go with them.
    const ShortenTab& tab = m_window.shortenTab();
    tab.eTinyURL()->clear();
    tab.eBiko()->clear();
    tab.memTag1()->clear();
    tab.memTag2()->clear();
    bCSV->setEnabled(false);
    // Draws at once instead of waiting for the event loop, so the button looks disabled before the
    // run starts.
    bCSV->repaint();
    const auto enableAgain = qScopeGuard([bCSV] { bCSV->setEnabled(true); });
    // Must come before scriptReady() in runBatch(): a later reset would replace the conversation
    // that the posts then use.
    IdHTTP1.reset_client();
    runBatch();
}

void CsvBatchPage::runBatch()
{
    prompts::Prompts& prompts = m_window.prompts();
    const shared::ServerSelection selection = shared::selectedServer(m_window);
    if (const std::optional<QString> refusal = selection.refusal()) {
        prompts.message(*refusal);
        return;
    }
    // The dereference relies on refusal() having returned nothing above.
    const ServerEntry& server = *selection.entry;
    const QString scriptUrl = text::plainTrimmed(server.scriptUrl);
    if (!scriptReady(IdHTTP1, server, prompts))
        return;
    prompts::Question tenLines { msg::csvTenLines.toString() };
    tenLines.buttons = prompts::QuestionButtons::OkCancel;
    if (!prompts.ask(tenLines))
        return;
    const std::optional<QString> input = prompts.openFile(csvDialog());
    if (!input)
        return;
    // The server's list is about to change: the data page lets its copy go, asking first when it
    // holds changes not uploaded (No keeps it and sends nothing).
    if (!m_window.dropDataCopy())
        return;

    // The requests go out here, before a target is chosen, so cancelling the save dialog does not
    // take them back.
    const std::optional<std::string> output = shortenFile(*input, scriptUrl);
    if (!output)
        return;

    // A new name is accepted; an existing file is replaced only after the question.
    const std::optional<QString> target = prompts.saveFile(csvDialog(*input));
    if (!target)
        return;
    const files::SaveResult saved = files::detail::writeWhole(*target, *output);
    if (!saved.ok())
        prompts.message(saved.error);
    else
        widgets::showStatusNote(m_window, shared::msg::saved(QDir::toNativeSeparators(*target)));
}

std::optional<std::string> CsvBatchPage::shortenFile(const QString& path, const QString& scriptUrl)
{
    const ReadFile file = readWhole(path);
    if (!file.error.isEmpty()) {
        m_window.prompts().message(msg::csvReadFailed(QDir::toNativeSeparators(path), file.error));
        return std::nullopt;
    }
    const CsvText csv = readCsvText(file.bytes);

    // All rows are parsed before the first request, because the progress message needs the total
    // from the start.
    std::vector<CsvRow> rows;
    int toSend = 0;
    for (const std::string& line : csv.lines) {
        rows.push_back(csvRow(line));
        // The index of the row just added, the same one the sending loop passes, so that the total
        // and the rows sent agree.
        if (csvRowIsSent(rows.size() - 1, rows.back()))
            ++toSend;
    }

    std::vector<std::string> lines;
    int sent = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CsvRow& row = rows[i];
        // Rows that are not sent skip this block and reach the output as csvRow() parsed them.
        if (csvRowIsSent(i, row)) {
            showProgress(++sent, toSend);
            // Cleared before the attempt, so a row that fails ends without a short URL instead of
            // keeping one from the input file.
            row.shortUrl.clear();
            // A row without a body still counts in the progress but causes no request. Neither
            // this nor a failed answer stops the batch.
            if (const std::optional<std::string> body = csvShortenBody(row, csv.encoding)) {
                const net::HttpResult answer = sendShortenPost(IdHTTP1, shortenPostOf(scriptUrl, *body));
                const ShortenAnswer read = answer.ok() ? readShortenAnswer(answer.body) : ShortenAnswer {};
                if (read.kind == AnswerKind::ShortUrl)
                    row.shortUrl = read.shortUrl.toStdString();
            }
        }
        // Added for sent and unsent rows alike, which keeps the output in the order of the input,
        // one line per row.
        lines.push_back(csvOutputLine(row));
    }
    m_window.statusBar()->clearMessage();
    return csvOutputText(lines, csv.encoding);
}

void CsvBatchPage::showProgress(int row, int rows)
{
    m_window.statusBar()->showMessage(msg::csvProgress(row, rows));
}
