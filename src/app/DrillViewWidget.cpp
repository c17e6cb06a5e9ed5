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
#include "view/PocopocoView.h"

namespace {
bool IsGroupBox(int id) {
    return id == IDC_KIND_GROUP || id == IDC_DIRECTION_GROUP || id == IDC_MARK_GROUP || id == IDC_ORDER_GROUP;
}

// The form's controls that take the keyboard, in the order of its template, and those with a tab
// stop. A radio group has its tab stop on its first button; Tab reaches the group at its checked
// button. Groups without one are reached by a click only.
struct KeyStop {
    int id;
    bool tabStop;
};
constexpr KeyStop kKeyOrder[] = {
    {IDC_DRILL_BOX, true},    {IDC_DICT_LIST, true},      {IDC_ALL_LINES, true},
    {IDC_MARKED_ONLY, false}, {IDC_FILE_ORDER, true},     {IDC_RANDOM_ORDER, false},
    {IDC_KIND_BOTH, false},   {IDC_KIND_WORDS, false},    {IDC_KIND_EXAMPLES, false},
    {IDC_DICT_FIELD, true},   {IDC_FOREIGN_FIRST, false}, {IDC_JAPANESE_FIRST, false},
};

bool HasTabStop(int id) {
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
    explicit Applying(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~Applying() { m_flag = m_old; }

private:
    bool &m_flag;
    bool m_old;
};
} // namespace

DrillViewWidget::DrillViewWidget(CPocopocoView &view, QWidget *parent) : QWidget(parent), m_view(view) {
    setObjectName(QStringLiteral("drillView"));
    setFont(FormFont());
    setAutoFillBackground(true);
}

DrillViewWidget::~DrillViewWidget() { m_view.Form().SetObserver(nullptr); }

QFont DrillViewWidget::FormFont() {
    QFont font(InstalledFamily(ToQt(u8"ＭＳ ゴシック")));
    font.setPointSize(9);
    return font;
}

void DrillViewWidget::CreateWidgets() {
    CForm &form = m_view.Form();
    // Group boxes first, so that their radio buttons lie above them.
    std::vector<int> order = form.ControlIds();
    std::stable_partition(order.begin(), order.end(), IsGroupBox);
    for (int id : order) {
        CWnd *control = form.GetDlgItem(id);
        QWidget *widget = nullptr;
        if (auto *list = dynamic_cast<CListBox *>(control)) {
            auto *listView = new QListView(this);
            m_listModel = new ListModel(*list, listView);
            m_listModel->SetHiddenPart([this](int row) { return m_view.HiddenAnswer(row); });
            listView->setModel(m_listModel);
            listView->setItemDelegate(new WidestLineDelegate(*m_listModel, listView));
            listView->setUniformItemSizes(true);
            listView->setSelectionMode(QAbstractItemView::SingleSelection);
            listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
            listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            connect(listView->selectionModel(), &QItemSelectionModel::currentChanged, this,
                    [this, list](const QModelIndex &current) {
                        if (m_applying)
                            return;
                        {
                            Applying applying(m_applying);
                            list->SetCurSel(current.isValid() ? current.row() : LB_ERR);
                        }
                        Run(&CPocopocoView::OnListSelChange);
                    });
            connect(listView, &QListView::doubleClicked, this, [this] { Run(&CPocopocoView::OnListDblClk); });
            widget = listView;
        } else if (auto *edit = dynamic_cast<CEdit *>(control)) {
            auto *line = new QLineEdit(this);
            line->setReadOnly(edit->IsReadOnly());
            if (!edit->IsReadOnly()) {
                connect(line, &QLineEdit::textEdited, this, [this, line, edit](const QString &text) {
                    // A UTF-8 dictionary's text takes any character.
                    const auto bytes = FromQt(text, edit->GetTextEncoding());
                    Applying applying(m_applying);
                    if (!bytes) {
                        line->setText(ToQt(edit->GetWindowText(), edit->GetTextEncoding()));
                        AfxMessageBox(m_view, Sjis(u8"Shift-JIS で表せない文字は入力できません"));
                        return;
                    }
                    edit->SetWindowText(*bytes);
                });
            }
            widget = line;
        } else if (auto *button = dynamic_cast<CButton *>(control)) {
            auto *radio = new QRadioButton(this);
            radio->setAutoExclusive(false); // the models keep the four groups
            radio->installEventFilter(this);
            if (!m_radioStyle) {
                m_radioStyle = new RadioStyle;
                m_radioStyle->setParent(this);
            }
            radio->setStyle(m_radioStyle);
            connect(radio, &QRadioButton::clicked, this, [this, id] {
                m_view.Form().CheckDlgButton(id, BST_CHECKED);
                Run(&CPocopocoView::OnOptionClicked);
            });
            (void)button;
            widget = radio;
        } else if (IsGroupBox(id)) {
            widget = new QGroupBox(this);
        } else if (id == IDC_SCORE_LABEL) {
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
        widget->setObjectName(QStringLiteral("control%1").arg(id));
        m_widgets[id] = widget;
        ApplyText(*control);
        ApplyGeometry(*control);
        if (auto *button = dynamic_cast<CButton *>(control))
            static_cast<QRadioButton *>(widget)->setChecked(button->GetCheck() == BST_CHECKED);
    }
    ApplyTabOrder();
    form.SetObserver(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { FocusChanged(now); });
}

QWidget *DrillViewWidget::WidgetFor(int controlId) const {
    auto it = m_widgets.find(controlId);
    return it == m_widgets.end() ? nullptr : it->second;
}

int DrillViewWidget::ControlFor(const QWidget *widget) const {
    for (const auto &[id, w] : m_widgets) {
        if (w == widget || (widget && w->isAncestorOf(widget)))
            return id;
    }
    return 0;
}

void DrillViewWidget::RefreshList() {
    if (QListView *list = List())
        list->viewport()->update();
}

QListView *DrillViewWidget::List() const { return static_cast<QListView *>(WidgetFor(IDC_DICT_LIST)); }
QLineEdit *DrillViewWidget::DrillBox() const { return static_cast<QLineEdit *>(WidgetFor(IDC_DRILL_BOX)); }

void DrillViewWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_view.OnSize(event->size().width(), event->size().height());
}

bool DrillViewWidget::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || m_applying)
        return QWidget::eventFilter(watched, event);
    auto *radio = qobject_cast<QRadioButton *>(watched);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!radio || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: MoveInGroup(ControlFor(radio), -1); return true;
    case Qt::Key_Right:
    case Qt::Key_Down: MoveInGroup(ControlFor(radio), 1); return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

void DrillViewWidget::ApplyTabOrder() {
    QWidget *previous = nullptr;
    for (const KeyStop &stop : kKeyOrder) {
        QWidget *w = WidgetFor(stop.id);
        if (!w)
            continue;
        if (!qobject_cast<QRadioButton *>(w))
            w->setFocusPolicy(stop.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    std::vector<int> groups;
    for (int id : m_view.Form().ControlIds()) {
        auto *button = dynamic_cast<CButton *>(m_view.Form().GetDlgItem(id));
        if (button && button->GetKind() == CButton::Kind::radio &&
            std::find(groups.begin(), groups.end(), button->GetGroup()) == groups.end())
            groups.push_back(button->GetGroup());
    }
    for (int group : groups)
        UpdateTabStop(group);
}

std::vector<int> DrillViewWidget::RadioGroup(int group) const {
    std::vector<int> ids;
    for (int id : m_view.Form().ControlIds()) {
        auto *button = dynamic_cast<CButton *>(m_view.Form().GetDlgItem(id));
        if (button && button->GetKind() == CButton::Kind::radio && button->GetGroup() == group &&
            WidgetFor(id))
            ids.push_back(id);
    }
    return ids;
}

void DrillViewWidget::UpdateTabStop(int group) {
    const std::vector<int> ids = RadioGroup(group);
    if (ids.empty())
        return;
    const bool tabStop = std::any_of(ids.begin(), ids.end(), HasTabStop);
    auto checked = std::find_if(ids.begin(), ids.end(), [this](int id) {
        return m_view.Form().IsDlgButtonChecked(id) == BST_CHECKED;
    });
    const int stop = checked != ids.end() ? *checked : ids.front();
    for (int id : ids)
        WidgetFor(id)->setFocusPolicy(tabStop && id == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void DrillViewWidget::MoveInGroup(int id, int step) {
    auto *button = dynamic_cast<CButton *>(m_view.Form().GetDlgItem(id));
    if (!button)
        return;
    const std::vector<int> ids = RadioGroup(button->GetGroup());
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end())
        return;
    const int n = static_cast<int>(ids.size());
    const int next = ids[static_cast<std::size_t>((static_cast<int>(at - ids.begin()) + step + n) % n)];
    WidgetFor(next)->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    m_view.Form().CheckDlgButton(next, BST_CHECKED);
    Run(&CPocopocoView::OnOptionClicked);
}

void DrillViewWidget::Run(void (CPocopocoView::*handler)()) {
    DispatchCommand(m_view.GetDesktop(), [&] { (m_view.*handler)(); });
    RefreshList();
    emit commandDone();
}

void DrillViewWidget::FocusChanged(QWidget *now) {
    if (m_applying || !now)
        return;
    if (const int id = ControlFor(now))
        m_view.Form().FocusChangedByUser(id);
}

void DrillViewWidget::ApplyGeometry(CWnd &control) {
    QWidget *w = WidgetFor(control.GetDlgCtrlID());
    const CRect &r = control.GetRect();
    int width = std::max(0, r.Width());
    // A radio button's label is wider here than with the Windows font: let it show whole.
    if (qobject_cast<QRadioButton *>(w))
        width = std::max(width, w->sizeHint().width());
    // A selected line that was in sight before the list changed size stays in sight.
    auto *list = qobject_cast<QListView *>(w);
    QModelIndex selected;
    if (list) {
        const QModelIndex sel = m_listModel->index(static_cast<CListBox &>(control).GetCurSel());
        if (sel.isValid() && list->viewport()->rect().intersects(list->visualRect(sel)))
            selected = sel;
    }
    w->setGeometry(r.left, r.top, width, std::max(0, r.Height()));
    if (selected.isValid())
        list->scrollTo(selected);
}

void DrillViewWidget::ApplyText(CWnd &control) {
    QWidget *w = WidgetFor(control.GetDlgCtrlID());
    const QString text = ToQt(control.GetWindowText(), control.GetTextEncoding());
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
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

void DrillViewWidget::ApplyColors(CWnd &control) {
    QWidget *w = WidgetFor(control.GetDlgCtrlID());
    QPalette p = w->palette();
    p.setColor(QPalette::Base, ToQColor(control.GetBackColor()));
    p.setColor(QPalette::Text, ToQColor(control.GetTextColor()));
    w->setPalette(p);
    if (auto *list = qobject_cast<QListView *>(w))
        list->viewport()->update();
    // The score over the box takes the box's colours, softened.
    if (control.GetDlgCtrlID() == IDC_DRILL_BOX) {
        if (QWidget *score = WidgetFor(IDC_SCORE_LABEL)) {
            QPalette sp = score->palette();
            const QColor text = ToQColor(control.GetTextColor());
            const QColor back = ToQColor(control.GetBackColor());
            sp.setColor(QPalette::WindowText,
                        QColor((text.red() * 2 + back.red()) / 3, (text.green() * 2 + back.green()) / 3,
                               (text.blue() * 2 + back.blue()) / 3));
            score->setPalette(sp);
        }
    }
}

void DrillViewWidget::SyncSelection(const CListBox &list, bool scroll) {
    QListView *view = List();
    const int sel = list.GetCurSel();
    if (sel < 0) {
        view->selectionModel()->clear();
        return;
    }
    const QModelIndex i = m_listModel->index(sel);
    if (view->selectionModel()->currentIndex() != i || !view->selectionModel()->isSelected(i))
        view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    if (scroll)
        view->scrollTo(i);
}

void DrillViewWidget::ShowFromTop(const CListBox &list) {
    QListView *view = List();
    view->scrollToTop();
    view->horizontalScrollBar()->setValue(0);
    SyncSelection(list, true);
}

void DrillViewWidget::OnControlChanged(CWnd &control, ControlChange change, int index) {
    QWidget *w = WidgetFor(control.GetDlgCtrlID());
    if (!w)
        return;
    Applying applying(m_applying);
    switch (change) {
    case ControlChange::text: ApplyText(control); break;
    case ControlChange::check:
        static_cast<QRadioButton *>(w)->setChecked(static_cast<CButton &>(control).GetCheck() == BST_CHECKED);
        UpdateTabStop(static_cast<CButton &>(control).GetGroup());
        break;
    case ControlChange::listReset:
        m_listModel->Reset();
        ShowFromTop(static_cast<CListBox &>(control));
        break;
    case ControlChange::listInsert:
        m_listModel->Inserted(index);
        SyncSelection(static_cast<CListBox &>(control), false);
        break;
    case ControlChange::listDelete:
        m_listModel->Deleted(index);
        SyncSelection(static_cast<CListBox &>(control), false);
        break;
    case ControlChange::selection: SyncSelection(static_cast<CListBox &>(control), true); break;
    case ControlChange::geometry: ApplyGeometry(control); break;
    case ControlChange::font: w->setFont(ToQFont(control.GetFont())); break;
    case ControlChange::colors: ApplyColors(control); break;
    case ControlChange::visibility: w->setVisible(control.IsVisible()); break;
    case ControlChange::focus: w->setFocus(Qt::OtherFocusReason); break;
    }
}
