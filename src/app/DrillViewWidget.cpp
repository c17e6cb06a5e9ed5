#include "app/DrillViewWidget.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QResizeEvent>

#include "app/ListModel.h"
#include "app/QtText.h"
#include "platform/Text.h"
#include "view/PocopocoView.h"

namespace {
bool IsGroupBox(int id) {
    return id == IDC_KIND_GROUP || id == IDC_DIRECTION_GROUP || id == IDC_MARK_GROUP || id == IDC_ORDER_GROUP;
}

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
    QFont font(ToQt(u8"ＭＳ ゴシック"));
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
            listView->setModel(m_listModel);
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
                    const auto bytes = FromQt(text);
                    Applying applying(m_applying);
                    if (!bytes) {
                        line->setText(ToQt(edit->GetWindowText()));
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
            // A narrow gap after the circle keeps the labels within the places the layout gives.
            radio->setStyleSheet(QStringLiteral("QRadioButton { spacing: 2px; }"));
            connect(radio, &QRadioButton::clicked, this, [this, id] {
                m_view.Form().CheckDlgButton(id, BST_CHECKED);
                Run(&CPocopocoView::OnOptionClicked);
            });
            (void)button;
            widget = radio;
        } else if (IsGroupBox(id)) {
            widget = new QGroupBox(this);
        } else {
            auto *label = new QLabel(this);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
        }
        widget->setObjectName(QStringLiteral("control%1").arg(id));
        m_widgets[id] = widget;
        ApplyText(*control);
        ApplyGeometry(*control);
        if (auto *button = dynamic_cast<CButton *>(control))
            static_cast<QRadioButton *>(widget)->setChecked(button->GetCheck() == BST_CHECKED);
    }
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

QListView *DrillViewWidget::List() const { return static_cast<QListView *>(WidgetFor(IDC_DICT_LIST)); }
QLineEdit *DrillViewWidget::DrillBox() const { return static_cast<QLineEdit *>(WidgetFor(IDC_DRILL_BOX)); }

void DrillViewWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_view.OnSize(event->size().width(), event->size().height());
}

void DrillViewWidget::Run(void (CPocopocoView::*handler)()) {
    DispatchCommand(m_view.GetDesktop(), [&] { (m_view.*handler)(); });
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
    w->setGeometry(r.left, r.top, width, std::max(0, r.Height()));
}

void DrillViewWidget::ApplyText(CWnd &control) {
    QWidget *w = WidgetFor(control.GetDlgCtrlID());
    const QString text = ToQt(control.GetWindowText());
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

void DrillViewWidget::OnControlChanged(CWnd &control, ControlChange change, int index) {
    QWidget *w = WidgetFor(control.GetDlgCtrlID());
    if (!w)
        return;
    Applying applying(m_applying);
    switch (change) {
    case ControlChange::text: ApplyText(control); break;
    case ControlChange::check:
        static_cast<QRadioButton *>(w)->setChecked(static_cast<CButton &>(control).GetCheck() == BST_CHECKED);
        break;
    case ControlChange::listReset:
        m_listModel->Reset();
        SyncSelection(static_cast<CListBox &>(control), false);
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
