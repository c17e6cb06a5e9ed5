/*
 * Shows a DrillView's form as Qt widgets and keeps both sides in step. A user's action is first
 * written to the form's model, and for list and option actions Run then calls the view's handler.
 * Changes of the model come back through OnControlChanged, which copies them to the matching
 * widget. The shared flag m_applying is set during such copying, so that the signals and focus
 * moves it causes are not taken for the user's. CreateWidgets has to run before the widgets can be
 * used: it builds them, fills them from the form and only then registers this object as the form's
 * observer.
 */
#include "app/DrillViewWidget.h"

#include <algorithm>
#include <iterator>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProxyStyle>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>

#include "app/ListModel.h"
#include "app/QtText.h"
#include "platform/Text.h"
#include "view/DrillView.h"

namespace {
// Serves twice in CreateWidgets: to put these controls first in the creation order and to choose
// QGroupBox as their widget.
bool IsGroupBox(Control id) {
    return id == Control::kindGroup || id == Control::directionGroup || id == Control::markGroup ||
           id == Control::orderGroup;
}

// The form's controls that take the keyboard, in the order of its template, and those with a tab
// stop. A radio group has its tab stop on its first button; Tab reaches the group at its checked
// button. Groups without one are reached by a click only.
struct KeyStop {
    Control id;
    bool tabStop;
};
// The order gives the Tab chain; the flag decides whether Tab stops there. For radio buttons a
// flag on one button counts for its whole group, see UpdateTabStop.
constexpr KeyStop kKeyOrder[] = {
    {Control::drillBox, true},        {Control::dictionaryList, true}, {Control::allLines, true},
    {Control::markedOnly, false},     {Control::fileOrder, true},      {Control::randomOrder, false},
    {Control::kindBoth, false},       {Control::kindWords, false},     {Control::kindExamples, false},
    {Control::dictionaryField, true}, {Control::foreignFirst, false},  {Control::japaneseFirst, false},
};

// A control that is not in the table has no tab stop.
bool HasTabStop(Control id) {
    return std::any_of(std::begin(kKeyOrder), std::end(kKeyOrder),
                       [id](const KeyStop &k) { return k.id == id && k.tabStop; });
}

// A narrow gap after a radio button's circle keeps the labels within the places the layout gives.
// A proxy style costs far less at start than a style sheet on every button.
class RadioStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
        return metric == PM_RadioButtonLabelSpacing ? 2 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Copies a model change to a widget without taking it for the user's own action.
class Applying {
public:
    // Remembers the old value instead of assuming false, so guards can nest: when an inner one,
    // set in OnControlChanged, ends within an outer one, the flag goes back to true and the outer
    // copy stays protected.
    explicit Applying(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~Applying() { m_flag = m_old; }

private:
    bool &m_flag;
    bool m_old;
};
} // namespace

DrillViewWidget::DrillViewWidget(DrillView &view, QWidget *parent) : QWidget(parent), m_view(view) {
    setObjectName(QStringLiteral("drillView"));
    setFont(FormFont());
    setAutoFillBackground(true);
}

// The form holds a pointer to this widget as its observer. It is cleared here, so the view must
// still exist when the widget is destroyed.
DrillViewWidget::~DrillViewWidget() { m_view.Controls().SetObserver(nullptr); }

QFont DrillViewWidget::FormFont() {
    QFont font(InstalledFamily(ToQt(u8"ＭＳ ゴシック")));
    font.setPointSize(9);
    return font;
}

void DrillViewWidget::CreateWidgets() {
    Form &form = m_view.Controls();
    // Group boxes first, so that their radio buttons lie above them.
    std::vector<Control> order;
    for (ControlId id : form.ControlIds())
        order.push_back(id.As<Control>());
    // Among siblings the widget created later lies on top. The stable partition moves the group
    // boxes to the front and otherwise keeps the form's order.
    std::stable_partition(order.begin(), order.end(), IsGroupBox);
    for (Control id : order) {
        FormControl *control = form.Find(id);
        QWidget *widget = nullptr;
        if (auto *list = dynamic_cast<LineList *>(control)) {
            auto *listView = new QListView(this);
            // There is one m_listModel for the whole widget, so the code relies on the form having
            // a single list.
            m_listModel = new ListModel(*list, listView);
            m_listModel->SetHiddenPart([this](int row) { return m_view.HiddenAnswer(row); });
            listView->setModel(m_listModel);
            listView->setItemDelegate(new WidestLineDelegate(*m_listModel, listView));
            // Lets the view use one size for all rows, so the delegate's size has to fit any line.
            listView->setUniformItemSizes(true);
            listView->setSelectionMode(QAbstractItemView::SingleSelection);
            listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
            listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            connect(listView->selectionModel(), &QItemSelectionModel::currentChanged, this,
                    [this, list](const QModelIndex &current) {
                        // The selection also moves when SyncSelection copies the model's choice to
                        // the view; that must not run the handler again.
                        if (m_applying)
                            return;
                        {
                            // Covers just the call of Select, whose notice would otherwise come
                            // back as a user's action. The guard ends before Run, so the handler
                            // starts with the flag as it was, and model changes it makes set the
                            // flag again in OnControlChanged. No current row is passed on as -1.
                            Applying applying(m_applying);
                            list->Select(current.isValid() ? current.row() : -1);
                        }
                        Run(&DrillView::OnListSelectionChanged);
                    });
            connect(listView, &QListView::doubleClicked, this,
                    [this] { Run(&DrillView::OnListDoubleClick); });
            widget = listView;
        } else if (auto *edit = dynamic_cast<TextField *>(control)) {
            auto *line = new QLineEdit(this);
            line->setReadOnly(edit->IsReadOnly());
            if (!edit->IsReadOnly()) {
                // textEdited comes from the user's editing and not from setText, so text copied
                // from the model does not return here.
                connect(line, &QLineEdit::textEdited, this, [this, line, edit](const QString &text) {
                    // A UTF-8 dictionary's text takes any character.
                    const auto bytes = FromQt(text, edit->GetTextEncoding());
                    // Stays set until the slot ends, message included, so FocusChanged ignores
                    // focus moves while the message is up.
                    Applying applying(m_applying);
                    if (!bytes) {
                        // The model was not touched yet, so its text is the last valid one and
                        // undoes the refused edit.
                        line->setText(ToQt(edit->Text(), edit->GetTextEncoding()));
                        ShowMessage(m_view, Sjis(u8"Shift-JIS で表せない文字は入力できません"));
                        return;
                    }
                    edit->SetText(*bytes);
                });
            }
            widget = line;
        } else if (auto *button = dynamic_cast<Button *>(control)) {
            auto *radio = new QRadioButton(this);
            radio->setAutoExclusive(false); // the models keep the four groups
            // The filter takes the arrow keys before the button does, because with autoExclusive
            // off the groups are known to the models only.
            radio->installEventFilter(this);
            // One style object serves the radio buttons. setStyle does not take ownership, so it
            // gets this widget as its parent.
            if (!m_radioStyle) {
                m_radioStyle = new RadioStyle;
                m_radioStyle->setParent(this);
            }
            radio->setStyle(m_radioStyle);
            // clicked is not emitted by setChecked, so a check copied from the model does not come
            // back here. The model is set before the handler runs, which takes no argument and has
            // to find the new option there.
            connect(radio, &QRadioButton::clicked, this, [this, id] {
                m_view.Controls().SetChecked(id, true);
                Run(&DrillView::OnOptionClicked);
            });
            (void)button;
            widget = radio;
        } else if (IsGroupBox(id)) {
            widget = new QGroupBox(this);
        } else if (id == Control::scoreLabel) {
            // Lies over the drill box's lower right corner: clicks go through to the box.
            auto *label = new QLabel(this);
            label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
            label->setTextFormat(Qt::PlainText);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = label;
        } else {
            auto *label = new QLabel(this);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // Labels show paths and file lines: never read them as markup.
            label->setTextFormat(Qt::PlainText);
            widget = label;
        }
        // A string_view need not end in a zero byte, so its length is passed along.
        const std::string_view name = ControlName(id);
        widget->setObjectName(QLatin1String(name.data(), qsizetype(name.size())));
        // Must come before the Apply calls, which look the widget up in this map.
        m_widgets[id] = widget;
        ApplyText(*control);
        ApplyGeometry(*control);
        if (auto *button = dynamic_cast<Button *>(control))
            static_cast<QRadioButton *>(widget)->setChecked(button->IsChecked());
    }
    ApplyTabOrder();
    // Registered last, when the widgets exist and show the form's values. Until then changes of
    // the form are not passed on, which is why the loop copies text, place and check itself.
    form.SetObserver(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { FocusChanged(now); });
}

QWidget *DrillViewWidget::WidgetFor(Control control) const {
    auto it = m_widgets.find(control);
    return it == m_widgets.end() ? nullptr : it->second;
}

// The focus can be on an inner part of a control's widget, such as a list's viewport, so
// descendants count as the control too. Null and foreign widgets give no control.
std::optional<Control> DrillViewWidget::ControlFor(const QWidget *widget) const {
    for (const auto &[id, w] : m_widgets) {
        if (w == widget || (widget && w->isAncestorOf(widget)))
            return id;
    }
    return std::nullopt;
}

void DrillViewWidget::RefreshList() {
    if (QListView *list = List())
        list->viewport()->update();
}

QListView *DrillViewWidget::List() const {
    // The cast relies on CreateWidgets having made a QListView for this control; before that the
    // result is null.
    return static_cast<QListView *>(WidgetFor(Control::dictionaryList));
}
QLineEdit *DrillViewWidget::DrillBox() const {
    return static_cast<QLineEdit *>(WidgetFor(Control::drillBox));
}

void DrillViewWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // No child is moved here: the view gets the new size, and places reach the widgets as geometry
    // changes through OnControlChanged.
    m_view.OnSize(event->size().width(), event->size().height());
}

// Gives radio buttons arrow keys that move within the model's group. Returning true keeps the key
// from the button itself; other keys, and arrows with a modifier such as Shift, take their usual
// way.
bool DrillViewWidget::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || m_applying)
        return QWidget::eventFilter(watched, event);
    auto *radio = qobject_cast<QRadioButton *>(watched);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!radio || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (const auto id = ControlFor(radio))
            MoveInGroup(*id, -1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (const auto id = ControlFor(radio))
            MoveInGroup(*id, 1);
        return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

// Links the existing widgets into one chain in the order of kKeyOrder, skipping controls the form
// lacks. It runs after the widgets are created, since setTabOrder needs both ends of a link.
void DrillViewWidget::ApplyTabOrder() {
    QWidget *previous = nullptr;
    for (const KeyStop &stop : kKeyOrder) {
        QWidget *w = WidgetFor(stop.id);
        if (!w)
            continue;
        // Radio buttons are left out because their policy depends on which one is checked;
        // UpdateTabStop sets it group by group below.
        if (!qobject_cast<QRadioButton *>(w))
            w->setFocusPolicy(stop.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    // Collects each group number once, so that a group is updated a single time however many
    // buttons it has.
    std::vector<int> groups;
    for (ControlId id : m_view.Controls().ControlIds()) {
        auto *button = dynamic_cast<Button *>(m_view.Controls().Find(id));
        if (button && button->GetKind() == Button::Kind::radio &&
            std::find(groups.begin(), groups.end(), button->GetGroup()) == groups.end())
            groups.push_back(button->GetGroup());
    }
    for (int group : groups)
        UpdateTabStop(group);
}

// The members come in the form's order, which is the order the arrow keys follow. Buttons without
// a widget are left out, so callers may use WidgetFor on the result without a null test.
std::vector<Control> DrillViewWidget::RadioGroup(int group) const {
    std::vector<Control> ids;
    for (ControlId id : m_view.Controls().ControlIds()) {
        auto *button = dynamic_cast<Button *>(m_view.Controls().Find(id));
        if (button && button->GetKind() == Button::Kind::radio && button->GetGroup() == group &&
            WidgetFor(id.As<Control>()))
            ids.push_back(id.As<Control>());
    }
    return ids;
}

// Leaves at most one button of the group reachable by Tab. If allLines and markedOnly form a group
// and markedOnly is checked, the flag of allLines makes the group a stop, but markedOnly gets
// StrongFocus and allLines ClickFocus. It has to run again whenever a check changes.
void DrillViewWidget::UpdateTabStop(int group) {
    const std::vector<Control> ids = RadioGroup(group);
    if (ids.empty())
        return;
    const bool tabStop = std::any_of(ids.begin(), ids.end(), HasTabStop);
    auto checked =
        std::find_if(ids.begin(), ids.end(), [this](Control id) { return m_view.Controls().IsChecked(id); });
    // With nothing checked the group's first button takes the stop, so the group does not drop out
    // of the Tab chain.
    const Control stop = checked != ids.end() ? *checked : ids.front();
    for (Control id : ids)
        WidgetFor(id)->setFocusPolicy(tabStop && id == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void DrillViewWidget::MoveInGroup(Control id, int step) {
    auto *button = dynamic_cast<Button *>(m_view.Controls().Find(id));
    if (!button)
        return;
    const std::vector<Control> ids = RadioGroup(button->GetGroup());
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end())
        return;
    const int n = static_cast<int>(ids.size());
    // Adding n keeps the sum from going below zero, and the remainder wraps around: with 3
    // buttons, a step of -1 from index 0 gives (0 - 1 + 3) % 3 = 2, and a step of 1 from index 2
    // gives 0.
    const Control next = ids[static_cast<std::size_t>((static_cast<int>(at - ids.begin()) + step + n) % n)];
    // The Tab reasons mark this as a focus change by keyboard, so the style can show the focus
    // frame. m_applying is not set, so FocusChanged reports the move to the form as the user's.
    WidgetFor(next)->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    m_view.Controls().SetChecked(next, true);
    Run(&DrillView::OnOptionClicked);
}

// The common way from a user's action to the view. The list is repainted afterwards even without a
// notice from the form, because a handler may change which answers are hidden, and commandDone
// tells listeners that the action is over.
void DrillViewWidget::Run(void (DrillView::*handler)()) {
    DispatchCommand(m_view.GetDesktop(), [&] { (m_view.*handler)(); });
    RefreshList();
    emit commandDone();
}

void DrillViewWidget::FocusChanged(QWidget *now) {
    // Focus set by the model itself is not reported back to it. With no focused widget, as when
    // another program is in front, the form keeps the control it knew.
    if (m_applying || !now)
        return;
    if (const std::optional<Control> id = ControlFor(now))
        m_view.Controls().FocusChangedByUser(*id);
}

void DrillViewWidget::ApplyGeometry(FormControl &control) {
    QWidget *w = WidgetFor(control.Id().As<Control>());
    const Rect &r = control.Geometry();
    // A small window can make a rectangle's width or height negative; both are cut to 0.
    int width = std::max(0, r.Width());
    // A radio button's label is wider here than with the Windows font: let it show whole.
    if (qobject_cast<QRadioButton *>(w))
        width = std::max(width, w->sizeHint().width());
    // A selected line that was in sight before the list changed size stays in sight.
    auto *list = qobject_cast<QListView *>(w);
    // Noted before the resize, since the test is whether the row was in sight at the old size.
    // Without a selection the row is -1, which gives an invalid index and no scrolling, and a row
    // the user has scrolled away from is not pulled back.
    QModelIndex selected;
    if (list) {
        const QModelIndex sel = m_listModel->index(static_cast<LineList &>(control).Selected().value_or(-1));
        if (sel.isValid() && list->viewport()->rect().intersects(list->visualRect(sel)))
            selected = sel;
    }
    w->setGeometry(r.left, r.top, width, std::max(0, r.Height()));
    if (selected.isValid())
        list->scrollTo(selected);
}

void DrillViewWidget::ApplyText(FormControl &control) {
    QWidget *w = WidgetFor(control.Id().As<Control>());
    const QString text = ToQt(control.Text(), control.GetTextEncoding());
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        // While the user types, the model's notice brings back the same text; setting it again
        // would throw the cursor out of its place. A really new text is shown from its start.
        if (line->text() != text) {
            line->setText(text);
            line->setCursorPosition(0);
        }
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        label->setText(text);
    } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
        radio->setText(text);
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        group->setTitle(text);
    }
}

// Base and Text are the palette roles that line edits and lists draw their background and text
// with.
void DrillViewWidget::ApplyColors(FormControl &control) {
    QWidget *w = WidgetFor(control.Id().As<Control>());
    QPalette p = w->palette();
    p.setColor(QPalette::Base, ToQColor(control.GetBackColor()));
    p.setColor(QPalette::Text, ToQColor(control.GetTextColor()));
    w->setPalette(p);
    if (auto *list = qobject_cast<QListView *>(w))
        list->viewport()->update();
    // The score over the box takes the box's colours, softened.
    if (control.Id() == Control::drillBox) {
        if (QWidget *score = WidgetFor(Control::scoreLabel)) {
            QPalette sp = score->palette();
            const QColor text = ToQColor(control.GetTextColor());
            const QColor back = ToQColor(control.GetBackColor());
            // Two parts text colour to one part background, channel by channel: black text on
            // white gives (0 * 2 + 255) / 3 = 85, a dark grey.
            sp.setColor(QPalette::WindowText,
                        QColor((text.red() * 2 + back.red()) / 3, (text.green() * 2 + back.green()) / 3,
                               (text.blue() * 2 + back.blue()) / 3));
            score->setPalette(sp);
        }
    }
}

// Brings the view's selection to the model's. `scroll` is false after a row was inserted or
// changed, so that the list does not jump under the user.
void DrillViewWidget::SyncSelection(const LineList &list, bool scroll) {
    QListView *view = List();
    const std::optional<int> sel = list.Selected();
    if (!sel) {
        // Clears the current row as well as the selection, so a later click on the same row counts
        // as a change again.
        view->selectionModel()->clear();
        return;
    }
    const QModelIndex i = m_listModel->index(*sel);
    // Both tests are needed, as a row can be current without being selected. If both hold, the
    // selection is left alone.
    if (view->selectionModel()->currentIndex() != i || !view->selectionModel()->isSelected(i))
        view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    if (scroll)
        view->scrollTo(i);
}

void DrillViewWidget::ShowFromTop(const LineList &list) {
    QListView *view = List();
    // The order matters: first to the top, then to the selected row. scrollTo moves the view just
    // as far as that row needs, so a selection near the top leaves the first line in sight.
    view->scrollToTop();
    view->horizontalScrollBar()->setValue(0);
    SyncSelection(list, true);
}

// `index` is the row for listInsert and listChange and is not used for the other kinds. The casts
// rely on the form sending check changes for buttons and list changes for the list. A control
// without a widget is ignored.
void DrillViewWidget::OnControlChanged(FormControl &control, ControlChange change, int index) {
    QWidget *w = WidgetFor(control.Id().As<Control>());
    if (!w)
        return;
    Applying applying(m_applying);
    switch (change) {
    case ControlChange::text: ApplyText(control); break;
    case ControlChange::check:
        static_cast<QRadioButton *>(w)->setChecked(static_cast<Button &>(control).IsChecked());
        // The checked button holds the group's tab stop, so the stop moves along with the check.
        UpdateTabStop(static_cast<Button &>(control).GetGroup());
        break;
    case ControlChange::listReset:
        m_listModel->Reset();
        ShowFromTop(static_cast<LineList &>(control));
        break;
    case ControlChange::listInsert:
        // The list model learns of the row before the selection is synchronised, because
        // SyncSelection asks it for the index of a row that may be new.
        m_listModel->Inserted(index);
        SyncSelection(static_cast<LineList &>(control), false);
        break;
    case ControlChange::listChange:
        m_listModel->Changed(index);
        SyncSelection(static_cast<LineList &>(control), false);
        break;
    case ControlChange::selection: SyncSelection(static_cast<LineList &>(control), true); break;
    case ControlChange::geometry: ApplyGeometry(control); break;
    case ControlChange::font: w->setFont(ToQFont(control.GetFont())); break;
    case ControlChange::colors: ApplyColors(control); break;
    case ControlChange::visibility: w->setVisible(control.IsVisible()); break;
    // Runs under the guard above, so FocusChanged does not report this move to the form as the
    // user's.
    case ControlChange::focus: w->setFocus(Qt::OtherFocusReason); break;
    }
}
