#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Gdi.h"
#include "platform/LineStore.h"
#include "platform/Text.h"

constexpr int LB_ERR = -1;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

class CWnd;

// What changed in a control; the front end follows the models through these.
enum class ControlChange {
    text,       // CStatic / CEdit text, or a button caption
    check,      // radio button check state
    listReset,  // the whole list changed (reset, or a batch of changes under SetRedraw(false))
    listInsert, // one item inserted at `index`
    listDelete, // one item deleted at `index`
    selection,  // list selection moved
    geometry,   // position or size
    font,       // font description
    colors,     // text or background colour
    visibility,
    focus, // the control received the keyboard focus from the program
};

class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    virtual void OnControlChanged(CWnd &control, ControlChange change, int index) = 0;
};

class CForm;

// A control of a form, addressed by its id. Holds the state the program reads and writes;
// a front end renders it and reports the user's own actions back.
class CWnd {
public:
    CWnd(CForm &form, int id, std::string text = {});
    virtual ~CWnd() = default;
    CWnd(const CWnd &) = delete;
    CWnd &operator=(const CWnd &) = delete;

    int GetDlgCtrlID() const { return m_id; }
    CForm &GetForm() const { return m_form; }

    void SetWindowText(std::string_view text);
    const std::string &GetWindowText() const { return m_text; }

    // The encoding of the control's text (and of a list's lines): Shift-JIS unless the program
    // shows a UTF-8 dictionary's text in it. The front end converts by it.
    virtual void SetTextEncoding(TextEncoding encoding);
    TextEncoding GetTextEncoding() const { return m_encoding; }

    // Position and size in the form's client coordinates (pixels).
    void MoveWindow(int x, int y, int width, int height);
    const CRect &GetRect() const { return m_rect; }

    void SetFont(const LOGFONT &font);
    bool HasFont() const { return m_hasFont; }
    const LOGFONT &GetFont() const { return m_font; }

    // Colours the control is painted with (the program's choice, for the box and the list).
    void SetColors(COLORREF back, COLORREF text);
    bool HasColors() const { return m_hasColors; }
    COLORREF GetBackColor() const { return m_backColor; }
    COLORREF GetTextColor() const { return m_textColor; }

    void ShowWindow(bool visible);
    bool IsVisible() const { return m_visible; }

    void SetFocus();
    bool HasFocus() const;

protected:
    void Notify(ControlChange change, int index = -1);

private:
    CForm &m_form;
    int m_id;
    std::string m_text;
    TextEncoding m_encoding = TextEncoding::shiftJis;
    CRect m_rect;
    LOGFONT m_font;
    bool m_hasFont = false;
    COLORREF m_backColor = 0;
    COLORREF m_textColor = 0;
    bool m_hasColors = false;
    bool m_visible = true;
};

class CStatic : public CWnd {
public:
    using CWnd::CWnd;
};

class CEdit : public CWnd {
public:
    CEdit(CForm &form, int id, bool readOnly = false) : CWnd(form, id), m_readOnly(readOnly) {}
    bool IsReadOnly() const { return m_readOnly; }
    // Largest number of characters the user may type; 0 = no limit.
    void LimitText(int chars) { m_limit = chars; }
    int GetLimitText() const { return m_limit; }

private:
    bool m_readOnly;
    int m_limit = 0;
};

// A push button, check box or automatic radio button. Radio buttons with the same group
// number form one group in which exactly one button is checked.
class CButton : public CWnd {
public:
    enum class Kind { pushButton, checkBox, radio };
    CButton(CForm &form, int id, std::string text, Kind kind, int group = 0);
    Kind GetKind() const { return m_kind; }
    int GetGroup() const { return m_group; }
    int GetCheck() const { return m_check; }
    // Setting a radio button's check clears the other buttons of its group.
    void SetCheck(int check);

private:
    Kind m_kind;
    int m_group;
    int m_check = BST_UNCHECKED;
};

// An unsorted single-selection list box of lines, Shift-JIS or UTF-8 as its text encoding says.
class CListBox : public CWnd {
public:
    using CWnd::CWnd;
    // Every line is shown anew, as after a reset.
    void SetTextEncoding(TextEncoding encoding) override;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The text of item index, valid until the list next changes; empty when the index is
    // outside the list.
    std::string_view GetText(int index) const;
    int AddString(std::string_view text);
    // Inserts before index; index -1 or GetCount() appends. Returns the index, or LB_ERR.
    int InsertString(int index, std::string_view text);
    // Deletes item index; returns the new count or LB_ERR.
    int DeleteString(int index);
    // Replaces the text of item index: the same result and notifications as DeleteString then
    // InsertString at index, without moving the items after it. Returns index or LB_ERR.
    int ReplaceString(int index, std::string_view text);
    void ResetContent();
    int GetCurSel() const { return m_sel; }
    // Selects item index; -1 or an index outside the list clears the selection (returns LB_ERR).
    int SetCurSel(int index);
    // Off: changes are collected and announced as one listReset when it is turned back on.
    void SetRedraw(bool redraw);
    // Room for a load of this many lines and bytes.
    void Reserve(std::size_t lines, std::size_t bytes) { m_items.reserve(lines, bytes); }
    const LineStore &Lines() const { return m_items; }
    // Grows with every change of the lines, so that what is derived from them knows when to
    // look again.
    unsigned Generation() const { return m_generation; }
    // A copy of every line.
    std::vector<std::string> Items() const { return m_items.ToVector(); }

private:
    void NotifyList(ControlChange change, int index);

    LineStore m_items;
    unsigned m_generation = 0;
    int m_sel = LB_ERR;
    bool m_redraw = true;
    bool m_changedWhileOff = false;
};

// The controls of one form (the drill view or a dialog), by id, and the keyboard focus.
class CForm {
public:
    CForm() = default;
    CForm(const CForm &) = delete;
    CForm &operator=(const CForm &) = delete;

    template <class T, class... Args> T &Add(int id, Args &&...args) {
        auto control = std::make_unique<T>(*this, id, std::forward<Args>(args)...);
        T &ref = *control;
        m_order.push_back(id);
        m_controls[id] = std::move(control);
        return ref;
    }

    CWnd *GetDlgItem(int id) const;
    // Control ids in the order they were added (the template order).
    const std::vector<int> &ControlIds() const { return m_order; }

    void SetDlgItemText(int id, std::string_view text);
    std::string GetDlgItemText(int id) const;
    int IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, int check);

    int GetFocusId() const { return m_focusId; }
    void SetFocusId(int id);
    // The front end reports a focus change made by the user; observers are not told again.
    void FocusChangedByUser(int id) { m_focusId = id; }

    void SetObserver(ControlObserver *observer) { m_observer = observer; }
    ControlObserver *GetObserver() const { return m_observer; }

private:
    std::map<int, std::unique_ptr<CWnd>> m_controls;
    std::vector<int> m_order;
    int m_focusId = 0;
    ControlObserver *m_observer = nullptr;
    friend class CWnd;
};
