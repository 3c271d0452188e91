// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/tfrm_kaiseki.h"

#include "ui_tfrm_kaiseki.h"

#include "analysis/rules/hourly_graph.h"
#include "platform/clock.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace {

// Draws the access graph of one day out of a log held in memory. The constructor builds 24 columns
// of count, bar and caption once; after that Dsp_Graph only changes their texts and geometry.
// dsp_form, showLog and a click in the calendar all end in Dsp_Graph, which reads m_logText, so
// the text has to be stored before it is called.
constexpr int kCellWidth = 30;
// The 26 pixels of the bar and the 2 pixel frame line on either side make up the 30 of a cell.
constexpr int kBarWidth = 26;

// The colours are stored as the platform's BGR values: 0x00BBGGRR.
QColor fromBgr(unsigned value)
{
    // Red is in the lowest byte: 9753996 is 0x94D58C and becomes red 140, green 213, blue 148.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

const QColor kMemoBackground = fromBgr(15132390);
const QColor kBarColour = fromBgr(9753996);

QString twoDigits(int hour)
{
    return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
}

void colourText(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

static_assert(analysis::kHours == 24, "one count and one bar label per hour");

TfrmKaiseki::TfrmKaiseki(const Clock& clock, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmKaiseki>())
    , m_clock(clock)
{
    ui->setupUi(this);
    // A caption without the buttons of the title bar: "閉じる" is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The 24 cells of 30 pixels take 720 of this width.
    setFixedSize(721, 571);
    // Centred in the available area, which leaves out task bars. Without a primary screen the
    // position is left to the window system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry())
                 .topLeft());

    // The program speaks Japanese, whatever the system locale is.
    ui->MonthCalendar1->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    colourText(ui->lblTC, Qt::blue);
    QPalette memo = ui->memLog->palette();
    memo.setColor(QPalette::Base, kMemoBackground);
    ui->memLog->setPalette(memo);
    // Has to come before dsp_form, whose Dsp_Graph writes through the label pointers stored here.
    buildHourCells();

    connect(ui->MonthCalendar1, &QCalendarWidget::clicked, this, &TfrmKaiseki::MonthCalendar1Click);
    connect(ui->SpeedButton1, &QPushButton::clicked, this, &TfrmKaiseki::bCloseClick);
    dsp_form();
}

TfrmKaiseki::~TfrmKaiseki() = default;

void TfrmKaiseki::buildHourCells()
{
    for (int hour = 0; hour < analysis::kHours; ++hour) {
        const int left = hour * kCellWidth;

        // The panels own the widgets made in this loop through the QObject parents; the two arrays
        // only point at them.
        auto* count = new QLabel(ui->Panel2);
        m_countLabels[static_cast<std::size_t>(hour)] = count;
        count->setObjectName(QStringLiteral("lblTC") + twoDigits(hour));
        count->setGeometry(left, 0, kCellWidth, ui->Panel2->height());
        count->setAlignment(Qt::AlignCenter);
        colourText(count, Qt::blue);

        auto* frame = new QFrame(ui->Panel3);
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setLineWidth(2);
        frame->setGeometry(left, 0, kCellWidth, ui->Panel3->height());
        // The bar stands on the bottom edge of this area, which cuts off a taller one.
        auto* area = new QWidget(frame);
        // Placed inside the frame line. As a child of this widget the bar is clipped to its 300
        // pixels.
        area->setGeometry(2, 2, kBarWidth, analysis::kBarAreaHeight);
        auto* bar = new QLabel(area);
        m_barLabels[static_cast<std::size_t>(hour)] = bar;
        bar->setObjectName(QStringLiteral("lblT") + twoDigits(hour));
        // A label paints no background by default, so without this the Window colour set below
        // would not show and the bar would be invisible.
        bar->setAutoFillBackground(true);
        QPalette barPalette = bar->palette();
        barPalette.setColor(QPalette::Window, kBarColour);
        bar->setPalette(barPalette);

        auto* caption = new QLabel(QString::number(hour), ui->Panel4);
        caption->setGeometry(left, 0, kCellWidth, ui->Panel4->height());
        caption->setAlignment(Qt::AlignCenter);
    }
}

QDate TfrmKaiseki::today() const
{
    return m_clock.today();
}

// Returns the window to its empty state: today selected, no URLs, no log, and a graph of zeros.
void TfrmKaiseki::dsp_form()
{
    ui->MonthCalendar1->setSelectedDate(today());
    ui->lblURL1->clear();
    ui->lblURL2->clear();
    m_logText.clear();
    Dsp_Graph(today());
}

void TfrmKaiseki::showLog(const QString& shortUrl, const QString& targetUrl, const QString& logText)
{
    ui->lblURL1->setText(shortUrl);
    ui->lblURL2->setText(targetUrl);
    m_logText = logText;
    Dsp_Graph(today());
}

void TfrmKaiseki::Dsp_Graph(const QDate& day)
{
    const analysis::DayGraph graph = analysis::dayGraph(m_logText, day);
    // The total counts the lines of the day, so a line whose time matches no hour is in it but in
    // none of the 24 counts.
    ui->lblTC->setText(QString::number(graph.total()));
    for (int hour = 0; hour < analysis::kHours; ++hour) {
        const auto at = static_cast<std::size_t>(hour);
        m_countLabels[at]->setText(QString::number(graph.counts[at]));
        QLabel* bar = m_barLabels[at];
        // Above 100000 visits an hour the height exceeds 300. The limit keeps the value well
        // inside an int before the cast.
        const int height = static_cast<int>(std::min<qint64>(graph.barHeights[at], 1 << 20));
        // The y axis runs downwards, so the top edge is moved to keep the foot at 300: 3 visits at
        // scale 10 are 90 pixels high and start at y 210.
        bar->setGeometry(0, analysis::kBarAreaHeight - height, kBarWidth, height);
        // A few visits on a large scale can round to nothing: 1 at scale 1000 is 0.3 pixels, so
        // its bar is hidden while its count still shows 1.
        bar->setVisible(height > 0);
    }
    ui->memLog->setPlainText(graph.dayLines.join(QLatin1Char('\n')));
}

void TfrmKaiseki::MonthCalendar1Click(const QDate& date)
{
    Dsp_Graph(date);
}

void TfrmKaiseki::bCloseClick()
{
    close();
}
