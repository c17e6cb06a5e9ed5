#include "view/Frame.h"

#include "platform/Desktop.h"
#include "platform/PathKind.h"
#include "platform/Text.h"
#include "view/PocopocoView.h"

namespace frame {

std::string Title(const LocalTime &date) {
    std::string title;
    for (int i = 0; i < 11; ++i)
        title += Sjis(u8"\u3000");
    title += Sjis(u8"Ｐｏｃｏｐｏｃｏ");
    title += std::string(17, ' ');
    title += Format(Sjis(u8"%4d年%2d月%2d日").c_str(), date.year, date.month, date.day);
    return title;
}

std::optional<settings::Placement> ProbePlacement() { return settings::ProbePlacement("Pocopoco.dat"); }

bool OnClose(CPocopocoView &view, const CRect &windowRect, CSize maximized) {
    // A save the learner asked for that failed keeps the window open: closing now would lose
    // the changes that are only in the list.
    try {
        view.OfferDictionarySave();
    } catch (const CFileException &e) {
        ReportFileError(view.GetDesktop(), e);
        return false;
    }
    DispatchCommand(view.GetDesktop(), [&] {
        if (IsFile("Pocopoco.dat"))
            settings::WriteField("Pocopoco.dat", settings::placement,
                                 settings::Placement::FromWindow(windowRect, maximized).Encode());
    });
    return true;
}

} // namespace frame
