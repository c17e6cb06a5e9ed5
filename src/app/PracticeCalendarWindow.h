#pragma once

#include <QDialog>
#include <QWidget>

#include "counter/History.h"
#include "platform/Drawing.h"
#include "view/ViewDesktop.h"

class QLabel;
class QRadioButton;

// The heatmap of the last 53 weeks: one cell a day, weekday rows 日 to 土, month names on top.
// It shows the steps of each day, or the ○ of each day.
class CalendarHeatmap : public QWidget {
    Q_OBJECT
public:
    CalendarHeatmap(const PracticePictures &pictures, QColor back, QColor text, QColor accent,
                    QWidget *parent);

    void SetAnswersView(bool answers);
    // The summary of the view shown.
    const history::Summary &Summary() const;
    QSize sizeHint() const override;
    // The rectangle of the cell of a week column and weekday row.
    QRect CellRect(int week, int weekday) const;
    // The colour of a shade (0 none ... 4 busiest).
    QColor ShadeColor(int shade) const;
    // The text shown when the pointer rests on a cell: its date and counts; empty elsewhere.
    QString CellText(QPoint position) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    const PracticePictures &m_pictures;
    bool m_answers = false;
    QColor m_back, m_text, m_accent;
};

// The month totals of the last 12 months as bars, of the view shown.
class MonthBars : public QWidget {
    Q_OBJECT
public:
    MonthBars(const PracticePictures &pictures, QColor back, QColor text, QColor accent, QWidget *parent);
    void SetAnswersView(bool answers);
    QSize sizeHint() const override;
    // The bar of month i (0 oldest ... 11 current).
    QRect BarRect(int i) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const history::Summary &Shown() const;

    const PracticePictures &m_pictures;
    bool m_answers = false;
    QColor m_back, m_text, m_accent;
};

// The practice calendar window: heatmap, month bars, streaks and today's count, of the Enter
// presses or of the answers graded, with the current dictionary's pairs in each box.
class PracticeCalendarWindow : public QDialog {
    Q_OBJECT
public:
    PracticeCalendarWindow(PracticePictures pictures, Rgb back, Rgb text, QWidget *parent);
    // The summary of the view shown.
    const history::Summary &Summary() const;
    bool ShowsAnswers() const { return m_answers; }
    void ShowAnswers(bool answers);
    CalendarHeatmap *Heatmap() const { return m_heatmap; }
    MonthBars *Bars() const { return m_bars; }

private:
    PracticePictures m_pictures;
    bool m_answers = false;
    QRadioButton *m_stepsView;
    QRadioButton *m_answersView;
    QLabel *m_today;
    QLabel *m_streaks;
    QLabel *m_barsTitle;
    QLabel *m_boxes;
    CalendarHeatmap *m_heatmap;
    MonthBars *m_bars;
};
