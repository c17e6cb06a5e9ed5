#pragma once

#include <map>
#include <optional>
#include <vector>

#include <QWidget>

#include "platform/Controls.h"
#include "view/Commands.h"

class DrillView;
class ListModel;
class QListView;
class QLineEdit;

// The drill view on the screen: one widget per control of the form, following the control
// models, and the user's own clicks, keys and edits reported back to the view's handlers.
class DrillViewWidget : public QWidget, private ControlObserver {
    Q_OBJECT
public:
    DrillViewWidget(DrillView &view, QWidget *parent = nullptr);
    ~DrillViewWidget() override;

    // Builds the widgets from the form's controls (before the view's initialisation runs).
    void CreateWidgets();
    QWidget *WidgetFor(Control control) const;
    // The control id of a widget of this view, or 0.
    std::optional<Control> ControlFor(const QWidget *widget) const;
    QListView *List() const;
    QLineEdit *DrillBox() const;
    // Paints the list again: what the red sheet covers follows the drill.
    void RefreshList();

    // The form font of the view (9-point "ＭＳ ゴシック").
    static QFont FormFont();

signals:
    // A command of the view ended; the front end refreshes what depends on it.
    void commandDone();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnControlChanged(FormControl &control, ControlChange change, int index) override;
    void ApplyGeometry(FormControl &control);
    void ApplyText(FormControl &control);
    void ApplyColors(FormControl &control);
    // Makes the list widget's selection the model's.
    void SyncSelection(const LineList &list, bool scroll);
    // The list shows a new content from its first line (or its selected line, when it has one).
    void ShowFromTop(const LineList &list);
    // The keyboard order of the form's template: Tab through the tab stops, and the radio groups.
    void ApplyTabOrder();
    // The radio buttons of a group, in the template's order.
    std::vector<Control> RadioGroup(int group) const;
    // Only the checked button of a group with a tab stop is reached by Tab.
    void UpdateTabStop(int group);
    // An arrow key on a radio button: the next or previous button of its group is focused and
    // clicked, round the group's end. (Up and Down reach a button only where the keyboard table
    // of the main window does not take them first.)
    void MoveInGroup(Control id, int step);
    void Run(void (DrillView::*handler)());
    void FocusChanged(QWidget *now);

    DrillView &m_view;
    std::map<Control, QWidget *> m_widgets;
    ListModel *m_listModel = nullptr;
    bool m_applying = false;        // true while a model change is copied to a widget
    QStyle *m_radioStyle = nullptr; // the radio buttons' style, a child of this widget
};
