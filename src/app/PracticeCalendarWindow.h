#pragma once

#include <QDialog>
#include <QWidget>

#include "counter/History.h"
#include "platform/Gdi.h"

// The heatmap of the last 53 weeks: one cell a day, weekday rows 日 to 土, month names on top.
class CalendarHeatmap : public QWidget {
    Q_OBJECT
public:
    CalendarHeatmap(const history::Summary &summary, QColor back, QColor text, QColor accent,
                    QWidget *parent);

    QSize sizeHint() const override;
    // The rectangle of the cell of a week column and weekday row.
    QRect CellRect(int week, int weekday) const;
    // The colour of a shade (0 none ... 4 busiest).
    QColor ShadeColor(int shade) const;
    // The text shown when the pointer rests on a cell: its date and count; empty elsewhere.
    QString CellText(QPoint position) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    const history::Summary &m_summary;
    QColor m_back, m_text, m_accent;
};

// The month totals of the last 12 months as bars.
class MonthBars : public QWidget {
    Q_OBJECT
public:
    MonthBars(const history::Summary &summary, QColor back, QColor text, QColor accent, QWidget *parent);
    QSize sizeHint() const override;
    // The bar of month i (0 oldest ... 11 current).
    QRect BarRect(int i) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const history::Summary &m_summary;
    QColor m_back, m_text, m_accent;
};

// The practice calendar window: heatmap, month bars, streaks and today's count.
class PracticeCalendarWindow : public QDialog {
    Q_OBJECT
public:
    PracticeCalendarWindow(history::Summary summary, COLORREF back, COLORREF text, QWidget *parent);
    const history::Summary &Summary() const { return m_summary; }
    CalendarHeatmap *Heatmap() const { return m_heatmap; }
    MonthBars *Bars() const { return m_bars; }

private:
    history::Summary m_summary;
    CalendarHeatmap *m_heatmap;
    MonthBars *m_bars;
};
