#include "counter/Calendar.h"
#include "counter/CountFile.h"
#include "counter/History.h"
#include "view/PocopocoView.h"

// The practice calendar: the count file as a picture. Like the report it first adds the
// pending steps to the file; it changes nothing else (list, what the list shows, settings).
void CPocopocoView::OnShowPracticeCalendar() {
    UpdateCountFile();
    const countfile::Content content = countfile::Read(m_countPath);
    const history::Summary summary = history::Summarize(content, DateToDayNumber(countfile::TodayDateNumber()));
    m_desktop.ShowPracticeCalendar(summary, m_listBrush, m_listTextColor);
}
