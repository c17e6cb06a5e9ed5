/*
 * Draws a person's practice history as a heatmap of days and a row of month bars, inside a modal
 * window with a few summary lines. The window owns the PracticePictures, and both widgets read
 * that one copy by reference. A pair of radio buttons chooses between steps and answers;
 * ShowAnswers passes the choice to both widgets and rewrites the labels from the summary now
 * shown. Nothing is counted here beyond the scale of the bars: the totals, shades and streaks
 * arrive ready made.
 */
#include "app/PracticeCalendarWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/Dialogs.h"
#include "app/QtText.h"
#include "counter/Calendar.h"

namespace {
// Pixels. A cell and its gap make a pitch of 15, which the size hint, the painting and the hit
// test share through these constants.
constexpr int kCell = 13;
constexpr int kGap = 2;
constexpr int kLeft = 24; // room for the weekday names
constexpr int kTop = 18;  // room for the month names

// Linear blend of each colour channel: t = 0 gives a, t = 1 gives b. Alpha is not carried over, so
// the result is opaque.
QColor Mix(const QColor &a, const QColor &b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Dates are packed as decimal yyyymmdd: 20240315 / 100 % 100 gives month 3, and 20240315 % 100
// gives day 15.
int MonthOf(int dayNumber) { return DayNumberToDate(dayNumber) / 100 % 100; }
int DayOf(int dayNumber) { return DayNumberToDate(dayNumber) % 100; }
} // namespace

// Keeps a reference to the pictures, not a copy, so they must outlive the painting of this widget.
CalendarHeatmap::CalendarHeatmap(const PracticePictures &pictures, QColor back, QColor text, QColor accent,
                                 QWidget *parent)
    : QWidget(parent), m_pictures(pictures), m_back(back), m_text(text), m_accent(accent) {
    setObjectName(QStringLiteral("heatmap"));
    setMouseTracking(true);
}

void CalendarHeatmap::SetAnswersView(bool answers) {
    m_answers = answers;
    update();
}

const history::Summary &CalendarHeatmap::Summary() const {
    return m_answers ? m_pictures.answerSummary : m_pictures.stepSummary;
}

QSize CalendarHeatmap::sizeHint() const {
    return {kLeft + history::kWeeks * (kCell + kGap) + 4, kTop + 7 * (kCell + kGap) + 4};
}

// Painting and CellText both use this rectangle, so a tooltip matches the cell drawn. Week 2,
// weekday 3 starts at x = 24 + 2 * 15 = 54 and y = 18 + 3 * 15 = 63.
QRect CalendarHeatmap::CellRect(int week, int weekday) const {
    return {kLeft + week * (kCell + kGap), kTop + weekday * (kCell + kGap), kCell, kCell};
}

QColor CalendarHeatmap::ShadeColor(int shade) const {
    // A day without practice still gets a faint tint of the text colour, to stand out from the
    // background. Shades 1 to 4 then take 25, 50, 75 and 100 percent of the accent.
    if (shade <= 0)
        return Mix(m_back, m_text, 0.10);
    return Mix(m_back, m_accent, 0.25 + 0.75 * (shade - 1) / 3.0);
}

QString CalendarHeatmap::CellText(QPoint position) const {
    for (int week = 0; week < history::kWeeks; ++week) {
        for (int weekday = 0; weekday < 7; ++weekday) {
            const history::DayCell &c = Summary().Cell(week, weekday);
            // A negative shade marks a cell that is not drawn, so it has no tooltip either. A
            // point in a gap or in the margins matches no cell and ends in the empty string.
            if (c.shade < 0 || !CellRect(week, weekday).contains(position))
                continue;
            // The cell carries one count, that of the summary shown. The answers view needs three,
            // so it looks them up by day number.
            if (!m_answers)
                return ToQt(FormatDate(DayNumberToDate(c.dayNumber), 10)) + ToQt(u8"  %1 回").arg(c.count);
            return ToQt(u8"%1月%2日 ○%3 ×%4 (Enter %5回)")
                .arg(MonthOf(c.dayNumber))
                .arg(DayOf(c.dayNumber))
                .arg(m_pictures.right.On(c.dayNumber))
                .arg(m_pictures.wrong.On(c.dayNumber))
                .arg(m_pictures.steps.On(c.dayNumber));
        }
    }
    return {};
}

void CalendarHeatmap::paintEvent(QPaintEvent *) {
    const history::Summary &summary = Summary();
    QPainter p(this);
    p.fillRect(rect(), m_back);
    p.setPen(m_text);
    const char8_t *weekdays[] = {u8"日", u8"月", u8"火", u8"水", u8"木", u8"金", u8"土"};
    for (int weekday = 0; weekday < 7; ++weekday) {
        const QRect r = CellRect(0, weekday);
        p.drawText(QRect(0, r.top(), kLeft - 4, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                   ToQt(weekdays[weekday]));
    }
    for (int week = 0; week < history::kWeeks; ++week) {
        // A month's name stands over the week in which its first day falls.
        for (int weekday = 0; weekday < 7; ++weekday) {
            const history::DayCell &c = summary.Cell(week, weekday);
            // The shade is tested first, as cells that are not drawn get no month name. The last
            // column is left out because at the hinted width of 823 it starts at 24 + 52 * 15 =
            // 804, with little room for a label.
            if (c.shade >= 0 && DayOf(c.dayNumber) == 1 && week < history::kWeeks - 1) {
                const QRect r = CellRect(week, 0);
                p.drawText(QRect(r.left(), 0, 3 * (kCell + kGap), kTop - 2), Qt::AlignLeft | Qt::AlignBottom,
                           ToQt(u8"%1月").arg(MonthOf(c.dayNumber)));
            }
        }
        for (int weekday = 0; weekday < 7; ++weekday) {
            const history::DayCell &c = summary.Cell(week, weekday);
            if (c.shade < 0)
                continue;
            p.fillRect(CellRect(week, weekday), ShadeColor(c.shade));
        }
    }
}

bool CalendarHeatmap::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = CellText(help->pos());
        // Between cells an old tooltip is taken down, or it would go on naming a day the pointer
        // has left.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

MonthBars::MonthBars(const PracticePictures &pictures, QColor back, QColor text, QColor accent,
                     QWidget *parent)
    : QWidget(parent), m_pictures(pictures), m_back(back), m_text(text), m_accent(accent) {
    setObjectName(QStringLiteral("monthBars"));
}

void MonthBars::SetAnswersView(bool answers) {
    m_answers = answers;
    update();
}

const history::Summary &MonthBars::Shown() const {
    return m_answers ? m_pictures.answerSummary : m_pictures.stepSummary;
}

QSize MonthBars::sizeHint() const { return {history::kMonths * 56 + 8, 150}; }

// Scales the bars to the busiest month of the view shown, so switching views changes the scale
// too. With 680 by 150 pixels a slot is 56 wide and a full bar 110 high; a month of 30 against a
// maximum of 60 gets 110 * 30 / 60 = 55.
QRect MonthBars::BarRect(int i) const {
    unsigned long long most = 0;
    for (const auto &m : Shown().months)
        most = std::max(most, m.total);
    const int slot = std::max(1, (width() - 8) / history::kMonths);
    const int full = height() - 40; // room for the total above and the month below
    // Multiplying before dividing keeps the integer fraction from dropping to 0; without any
    // practice the height is 0 and nothing is divided by zero.
    const int h =
        most == 0 ? 0 : static_cast<int>(full * Shown().months[static_cast<std::size_t>(i)].total / most);
    return {4 + i * slot + slot / 6, height() - 20 - h, slot * 2 / 3, h};
}

void MonthBars::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), m_back);
    for (int i = 0; i < history::kMonths; ++i) {
        const auto &m = Shown().months[static_cast<std::size_t>(i)];
        const QRect bar = BarRect(i);
        p.fillRect(bar, m_accent);
        p.setPen(m_text);
        // Wider than the bar by 12 pixels on either side, so that a long total stays centred over
        // a narrow bar. An empty month still shows its 0, just above the base line.
        const QRect column(bar.left() - 12, 0, bar.width() + 24, height());
        p.drawText(QRect(column.left(), bar.top() - 18, column.width(), 16),
                   Qt::AlignHCenter | Qt::AlignBottom, QString::number(m.total));
        p.drawText(QRect(column.left(), height() - 18, column.width(), 16),
                   Qt::AlignHCenter | Qt::AlignVCenter, ToQt(u8"%1月").arg(m.month));
    }
}

PracticeCalendarWindow::PracticeCalendarWindow(PracticePictures pictures, Rgb back, Rgb text, QWidget *parent)
    : QDialog(parent), m_pictures(std::move(pictures)) {
    setObjectName(QStringLiteral("practiceCalendar"));
    setWindowTitle(ToQt(u8"練習カレンダー"));
    const QColor backColor = ToQColor(back), textColor = ToQColor(text);
    // Taken from the application's palette, so the accent follows the highlight colour that
    // QtDesktop::SetSystemColors sets.
    const QColor accent = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, backColor);
    pal.setColor(QPalette::WindowText, textColor);
    pal.setColor(QPalette::ButtonText, textColor);
    // Child widgets inherit this palette, which gives the labels and buttons the passed text
    // colour.
    setPalette(pal);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    auto *switches = new QHBoxLayout;
    m_stepsView = new QRadioButton(ToQt(u8"Enter の回数"), this);
    m_stepsView->setObjectName(QStringLiteral("stepsView"));
    m_answersView = new QRadioButton(ToQt(u8"答えた数（○×）"), this);
    m_answersView->setObjectName(QStringLiteral("answersView"));
    auto *group = new QButtonGroup(this);
    group->addButton(m_stepsView);
    group->addButton(m_answersView);
    switches->addWidget(m_stepsView);
    switches->addWidget(m_answersView);
    switches->addStretch();
    layout->addLayout(switches);

    m_today = PlainLabel(QString(), this);
    m_today->setObjectName(QStringLiteral("todayCount"));
    m_streaks = PlainLabel(QString(), this);
    m_streaks->setObjectName(QStringLiteral("streaks"));
    QFont big = m_today->font();
    big.setPointSize(big.pointSize() + 3);
    m_today->setFont(big);
    layout->addWidget(m_today);
    layout->addWidget(m_streaks);
    layout->addWidget(PlainLabel(ToQt(u8"この 53 週間"), this));
    // Must be given the member, not the constructor's parameter, which has been moved from and
    // ends with the constructor.
    m_heatmap = new CalendarHeatmap(m_pictures, backColor, textColor, accent, this);
    // The cells have fixed positions and do not shrink, so a smaller widget would cut off the
    // latest weeks.
    m_heatmap->setMinimumSize(m_heatmap->sizeHint());
    layout->addWidget(m_heatmap);
    m_barsTitle = PlainLabel(QString(), this);
    layout->addWidget(m_barsTitle);
    m_bars = new MonthBars(m_pictures, backColor, textColor, accent, this);
    m_bars->setMinimumSize(m_bars->sizeHint());
    layout->addWidget(m_bars);
    // Filled once, since the boxes do not depend on the view; ShowAnswers just shows or hides the
    // line.
    const auto &b = m_pictures.boxes;
    m_boxes = PlainLabel(ToQt(u8"覚えた度合い: 1:%1 2:%2 3:%3 4:%4 5:%5 6:%6")
                             .arg(b[0])
                             .arg(b[1])
                             .arg(b[2])
                             .arg(b[3])
                             .arg(b[4])
                             .arg(b[5]),
                         this);
    m_boxes->setObjectName(QStringLiteral("boxes"));
    layout->addWidget(m_boxes);
    auto *close = new QPushButton(ToQt(u8"閉じる"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);

    // One connection serves both buttons: choosing the other one unchecks this one, which reports
    // toggled(false).
    connect(m_answersView, &QRadioButton::toggled, this, &PracticeCalendarWindow::ShowAnswers);
    // Needed even after the connection: when starting with steps, the answers button stays
    // unchecked and emits nothing, so the labels would remain empty.
    ShowAnswers(m_pictures.showAnswers);
}

const history::Summary &PracticeCalendarWindow::Summary() const { return m_heatmap->Summary(); }

// May be entered again from its own setChecked, through the toggled signal. The inner call finds
// the button already checked, which emits nothing, so the recursion ends there and the outer call
// repeats the same settings.
void PracticeCalendarWindow::ShowAnswers(bool answers) {
    // Read through ShowsAnswers after the window closes, when QtDesktop::ShowPracticeCalendar
    // returns the view last chosen.
    m_answers = answers;
    (answers ? m_answersView : m_stepsView)->setChecked(true);
    m_heatmap->SetAnswersView(answers);
    m_bars->SetAnswersView(answers);
    // Comes from the heatmap, so it must be fetched after SetAnswersView; earlier it would be the
    // summary of the previous view.
    const history::Summary &s = Summary();
    if (answers) {
        // Right and wrong answers are separate series, so today's figures are looked up by the
        // summary's day number instead of taken from todayCount.
        m_today->setText(ToQt(u8"今日の答え: ○%1 ×%2")
                             .arg(m_pictures.right.On(s.todayDayNumber))
                             .arg(m_pictures.wrong.On(s.todayDayNumber)));
        m_streaks->setText(
            ToQt(u8"連続して答えた日数: %1 日　　最長: %2 日").arg(s.currentStreak).arg(s.longestStreak));
        m_barsTitle->setText(ToQt(u8"月ごとの ○ の数（この 12 か月）"));
    } else {
        m_today->setText(ToQt(u8"今日の回数: %1").arg(s.todayCount));
        m_streaks->setText(
            ToQt(u8"連続して練習した日数: %1 日　　最長: %2 日").arg(s.currentStreak).arg(s.longestStreak));
        m_barsTitle->setText(ToQt(u8"月ごとの回数（この 12 か月）"));
    }
    // The boxes belong to the current dictionary's answers.
    m_boxes->setVisible(answers && m_pictures.hasDictionary);
}
