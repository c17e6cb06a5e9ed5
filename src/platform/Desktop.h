#pragma once

#include <optional>
#include <string>

#include "platform/Gdi.h"

class CDialog;
class CFileException;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

enum class MbButtons { ok, yesNo };
enum class MbIcon { none, exclamation, stop, information };

// An open-file dialog request. Texts are Shift-JIS.
struct FileDialogRequest {
    std::string defaultExtension; // appended when the user types a name without one
    std::string initialName;      // file name offered when the dialog opens
    std::string filter;           // "description | pattern"
    bool mustExist = false;       // the chosen file need not exist unless this is set
};

// The four colours of the desktop that the program sets for its run.
struct SystemColors {
    COLORREF highlight = 0;
    COLORREF highlightText = 0;
    COLORREF window = 0;
    COLORREF windowText = 0;
};

// Everything modal or system-wide that the program asks of its desktop. The Qt front end
// implements it with real windows; tests use a scripted one.
class Desktop {
public:
    virtual ~Desktop() = default;

    // A modal message box; returns IDOK, IDYES or IDNO.
    virtual int MessageBox(const std::string &text, const std::string &caption, MbButtons buttons,
                           MbIcon icon) = 0;

    // The open-file dialog. On OK returns the chosen file's full path, and the process's current
    // directory has become that file's folder (as the Windows dialog does).
    virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest &request) = 0;

    // The colour dialog opening on `initial`; nullopt on Cancel.
    virtual std::optional<COLORREF> ChooseColor(COLORREF initial) = 0;
    // The font dialog opening on `font`; on OK the chosen font is left in `font`.
    virtual bool ChooseFont(LOGFONT &font) = 0;
    // Whether a font can be made from this description.
    virtual bool CanCreateFont(const LOGFONT &font) = 0;
    // The height of a line of text in this font (ascent and descent), in pixels.
    virtual int FontLineHeight(const LOGFONT &font) = 0;

    // A dialog whose behaviour lives in the core: the desktop shows it and calls its
    // OnInitDialog and OnOK. Returns IDOK or IDCANCEL.
    virtual int DoModal(CDialog &dialog) = 0;

    // The desktop's colour set.
    virtual SystemColors GetSystemColors() = 0;
    virtual void SetSystemColors(const SystemColors &colors) = 0;

    // Size of a maximized top-level window, and the main window's outer rectangle on the screen.
    virtual CSize GetMaximizedSize() = 0;
    virtual CRect GetMainWindowRect() = 0;
    // Origin of the drill view's client area on the screen.
    virtual CRect GetViewScreenRect() = 0;
    // Asks the main window to close, after the running command has returned.
    virtual void PostClose() = 0;
};

// The program's message box: caption "Pocopoco", exclamation icon.
int AfxMessageBox(Desktop &desktop, const std::string &text, MbButtons buttons = MbButtons::ok);

// The text of the file-error report for an exception (Shift-JIS).
std::string FileErrorText(const CFileException &e);

// Runs one command; a CFileException ends it and is reported as a stop-icon box naming the
// file and the cause. What the command did before the failure stays done.
template <class Handler> void DispatchCommand(Desktop &desktop, Handler &&handler);

void ReportFileError(Desktop &desktop, const CFileException &e);

#include "platform/File.h"

template <class Handler> void DispatchCommand(Desktop &desktop, Handler &&handler) {
    try {
        handler();
    } catch (const CFileException &e) {
        ReportFileError(desktop, e);
    }
}
