#pragma once

#include <map>

#include <QWidget>

#include "platform/Controls.h"

class CPocopocoView;
class ListModel;
class QListView;
class QLineEdit;

// The drill view on the screen: one widget per control of the form, following the control
// models, and the user's own clicks, keys and edits reported back to the view's handlers.
class DrillViewWidget : public QWidget, private ControlObserver {
    Q_OBJECT
public:
    DrillViewWidget(CPocopocoView &view, QWidget *parent = nullptr);
    ~DrillViewWidget() override;

    // Builds the widgets from the form's controls (before the view's initialisation runs).
    void CreateWidgets();
    QWidget *WidgetFor(int controlId) const;
    // The control id of a widget of this view, or 0.
    int ControlFor(const QWidget *widget) const;
    QListView *List() const;
    QLineEdit *DrillBox() const;

    // The form font of the view (9-point "ＭＳ ゴシック").
    static QFont FormFont();

signals:
    // A command of the view ended; the front end refreshes what depends on it.
    void commandDone();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void OnControlChanged(CWnd &control, ControlChange change, int index) override;
    void ApplyGeometry(CWnd &control);
    void ApplyText(CWnd &control);
    void ApplyColors(CWnd &control);
    // Makes the list widget's selection the model's.
    void SyncSelection(const CListBox &list, bool scroll);
    void Run(void (CPocopocoView::*handler)());
    void FocusChanged(QWidget *now);

    CPocopocoView &m_view;
    std::map<int, QWidget *> m_widgets;
    ListModel *m_listModel = nullptr;
    bool m_applying = false; // true while a model change is copied to a widget
};
