#pragma once

#include <optional>
#include <string>

#include "platform/Drawing.h"

class Dialog;
class FileError;

// How the learner closed a box or a dialog.
enum class Answer { ok, cancel, yes, no };

enum class MessageButtons { ok, yesNo };
enum class MessageIcon { none, exclamation, stop, information };

// An open-file dialog request. Texts are Shift-JIS.
struct FileDialogRequest {
    std::string defaultExtension; // appended when the user types a name without one
    std::string initialName;      // file name offered when the dialog opens
    std::string filter;           // "description | pattern"
    bool mustExist = false;       // the chosen file need not exist unless this is set
};

// The four colours of the desktop that the program sets for its run.
struct SystemColors {
    Rgb highlight = 0;
    Rgb highlightText = 0;
    Rgb window = 0;
    Rgb windowText = 0;
};

// Everything modal or system-wide that the program asks of its desktop. The Qt front end
// implements it with real windows; tests use a scripted one.
class Desktop {
public:
    virtual ~Desktop() = default;

    // A modal message box; returns Answer::ok, Answer::yes or Answer::no.
    virtual Answer MessageBox(const std::string &text, const std::string &caption, MessageButtons buttons,
                              MessageIcon icon) = 0;

    // The open-file dialog. On OK returns the chosen file's full path, and the process's current
    // directory has become that file's folder (as the Windows dialog does).
    virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest &request) = 0;

    // The colour dialog opening on `initial`; nullopt on Cancel.
    virtual std::optional<Rgb> ChooseColor(Rgb initial) = 0;
    // The font dialog opening on `font`; on OK the chosen font is left in `font`.
    virtual bool ChooseFont(FontSpec &font) = 0;
    // Whether a font can be made from this description.
    virtual bool CanCreateFont(const FontSpec &font) = 0;
    // The height of a line of text in this font (ascent and descent), in pixels.
    virtual int FontLineHeight(const FontSpec &font) = 0;

    // A dialog whose behaviour lives in the core: the desktop shows it and calls its
    // OnOpen and OnAccept. Returns Answer::ok or Answer::cancel.
    virtual Answer RunDialog(Dialog &dialog) = 0;

    // The desktop's colour set.
    virtual SystemColors GetSystemColors() = 0;
    virtual void SetSystemColors(const SystemColors &colors) = 0;

    // Size of a maximized top-level window, and the main window's outer rectangle on the screen.
    virtual Size GetMaximizedSize() = 0;
    virtual Rect GetMainWindowRect() = 0;
    // Origin of the drill view's client area on the screen.
    virtual Rect GetViewScreenRect() = 0;
    // Asks the main window to close, after the running command has returned.
    virtual void PostClose() = 0;
};

// The program's message box: caption "Pocopoco", exclamation icon.
Answer ShowMessage(Desktop &desktop, const std::string &text, MessageButtons buttons = MessageButtons::ok);

// The text of the file-error report for an exception (Shift-JIS).
std::string FileErrorText(const FileError &e);

// Runs one command; a FileError ends it and is reported as a stop-icon box naming the
// file and the cause. What the command did before the failure stays done.
template <class Handler> void DispatchCommand(Desktop &desktop, Handler &&handler);

void ReportFileError(Desktop &desktop, const FileError &e);

#include "platform/File.h"

template <class Handler> void DispatchCommand(Desktop &desktop, Handler &&handler) {
    try {
        handler();
    } catch (const FileError &e) {
        ReportFileError(desktop, e);
    }
}
