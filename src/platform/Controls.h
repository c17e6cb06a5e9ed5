#pragma once

#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Drawing.h"
#include "platform/LineStore.h"
#include "platform/Text.h"

class FormControl;

// Which control of a form. Each form names its controls with an enumeration of its own (the drill
// view's Control, a dialog's Part); any of them converts to this.
class ControlId {
public:
    constexpr ControlId() = default;
    template <class Name>
    requires std::is_enum_v<Name>
    constexpr ControlId(Name name) : m_value(static_cast<int>(name)) {}
    template <class Name>
    requires std::is_enum_v<Name>
    constexpr Name As() const { return static_cast<Name>(m_value); }
    constexpr bool IsNone() const { return m_value < 0; }
    constexpr auto operator<=>(const ControlId &) const = default;

private:
    int m_value = -1; // none
};

// What changed in a control; the front end follows the models through these.
enum class ControlChange {
    text,       // Label / TextField text, or a button caption
    check,      // radio button check state
    listReset,  // other lines shown, or many of them changed at once
    listInsert, // one line inserted at `index`
    listChange, // the text of line `index` changed in place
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
    virtual void OnControlChanged(FormControl &control, ControlChange change, int index) = 0;
};

class Form;

// A control of a form, addressed by its id. Holds the state the program reads and writes;
// a front end renders it and reports the user's own actions back.
class FormControl {
public:
    FormControl(Form &form, ControlId id, std::string text = {});
    virtual ~FormControl() = default;
    FormControl(const FormControl &) = delete;
    FormControl &operator=(const FormControl &) = delete;

    ControlId Id() const { return m_id; }
    Form &GetForm() const { return m_form; }

    void SetText(std::string_view text);
    const std::string &Text() const { return m_text; }

    // The encoding of the control's text (and of a list's lines): Shift-JIS unless the program
    // shows a UTF-8 dictionary's text in it. The front end converts by it.
    virtual void SetTextEncoding(TextEncoding encoding);
    TextEncoding GetTextEncoding() const { return m_encoding; }

    // Position and size in the form's client coordinates (pixels).
    void SetGeometry(int x, int y, int width, int height);
    const Rect &Geometry() const { return m_rect; }

    void SetFont(const FontSpec &font);
    bool HasFont() const { return m_hasFont; }
    const FontSpec &GetFont() const { return m_font; }

    // Colours the control is painted with (the program's choice, for the box and the list).
    void SetColors(Rgb back, Rgb text);
    bool HasColors() const { return m_hasColors; }
    Rgb GetBackColor() const { return m_backColor; }
    Rgb GetTextColor() const { return m_textColor; }

    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }

    void SetFocus();
    bool HasFocus() const;

protected:
    void Notify(ControlChange change, int index = -1);

private:
    Form &m_form;
    ControlId m_id;
    std::string m_text;
    TextEncoding m_encoding = TextEncoding::shiftJis;
    Rect m_rect;
    FontSpec m_font;
    bool m_hasFont = false;
    Rgb m_backColor = 0;
    Rgb m_textColor = 0;
    bool m_hasColors = false;
    bool m_visible = true;
};

class Label : public FormControl {
public:
    using FormControl::FormControl;
};

class TextField : public FormControl {
public:
    TextField(Form &form, ControlId id, bool readOnly = false)
        : FormControl(form, id), m_readOnly(readOnly) {}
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
class Button : public FormControl {
public:
    enum class Kind { pushButton, checkBox, radio };
    Button(Form &form, ControlId id, std::string text, Kind kind, int group = 0);
    Kind GetKind() const { return m_kind; }
    int GetGroup() const { return m_group; }
    bool IsChecked() const { return m_checked; }
    // Checking a radio button clears the other buttons of its group.
    void SetChecked(bool checked);

private:
    Kind m_kind;
    int m_group;
    bool m_checked = false;
};

// A single-selection list of lines, Shift-JIS or UTF-8 as its text encoding says. It shows lines
// that another part of the program owns and changes (the dictionary's, or the view's own for the
// practice file and the report) and keeps only which of them is selected: the owner tells it of
// every change of the lines it shows.
class LineList : public FormControl {
public:
    using FormControl::FormControl;
    // Shows `lines` in `encoding` from the top, nothing selected. They must stay alive while shown.
    void Show(const LineStore &lines, TextEncoding encoding);
    // Shows no line.
    void ShowNothing();
    bool Shows(const LineStore &lines) const { return m_lines == &lines; }
    // The owner changed the lines shown: announced to the front end, and the selection follows (a
    // line changed in place loses it, an inserted line moves it down).
    void Follow(const LinesUpdate &update);
    // Every line is shown anew, as after a reset.
    void SetTextEncoding(TextEncoding encoding) override;

    int GetCount() const { return static_cast<int>(m_lines->size()); }
    // The text of line index, valid until the lines next change; empty outside the list.
    std::string_view GetText(int index) const;
    const LineStore &Lines() const { return *m_lines; }
    // A copy of every line.
    std::vector<std::string> Items() const { return m_lines->ToVector(); }
    // The selected line; nullopt when none is.
    std::optional<int> Selected() const { return m_sel; }
    // Selects line index; an index outside the list (-1 included) clears the selection.
    void Select(int index);
    void ClearSelection() { Select(-1); }
    // Grows with every change of the lines shown, so that what is derived from them knows when to
    // look again.
    unsigned Generation() const { return m_generation; }

private:
    void NotifyList(ControlChange change, int index);

    static const LineStore kNoLines;
    const LineStore *m_lines = &kNoLines;
    unsigned m_generation = 0;
    std::optional<int> m_sel;
};

// The controls of one form (the drill view or a dialog), by id, and the keyboard focus.
class Form {
public:
    Form() = default;
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    template <class T, class... Args> T &Add(ControlId id, Args &&...args) {
        auto control = std::make_unique<T>(*this, id, std::forward<Args>(args)...);
        T &ref = *control;
        m_order.push_back(id);
        m_controls[id] = std::move(control);
        return ref;
    }

    FormControl *Find(ControlId id) const;
    // The controls' ids in the order they were added (the template order).
    const std::vector<ControlId> &ControlIds() const { return m_order; }

    void SetText(ControlId id, std::string_view text);
    std::string TextOf(ControlId id) const;
    bool IsChecked(ControlId id) const;
    void SetChecked(ControlId id, bool checked);

    ControlId GetFocusId() const { return m_focusId; }
    void SetFocusId(ControlId id);
    // The front end reports a focus change made by the user; observers are not told again.
    void FocusChangedByUser(ControlId id) { m_focusId = id; }

    void SetObserver(ControlObserver *observer) { m_observer = observer; }
    ControlObserver *GetObserver() const { return m_observer; }

private:
    std::map<ControlId, std::unique_ptr<FormControl>> m_controls;
    std::vector<ControlId> m_order;
    ControlId m_focusId;
    ControlObserver *m_observer = nullptr;
    friend class FormControl;
};
