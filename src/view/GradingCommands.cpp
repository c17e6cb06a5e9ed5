#include "view/PocopocoView.h"

#include "drill/DrillText.h"
#include "platform/DayNumber.h"
#include "platform/Text.h"
#include "view/Texts.h"

int CPocopocoView::GradableAnswer() const {
    if (m_editing || !m_selfGrading || m_gradable < 0 || m_gradable != m_practice.Position() ||
        !m_practice.IsAnswer(m_gradable))
        return -1;
    // Something else put into the box since (a mark's rebuild does not touch it) ends the answer.
    if (m_drillBox.GetWindowText() != drill::ShownText(m_practice.Item(m_gradable)))
        return -1;
    return m_gradable;
}

bool CPocopocoView::GradeShownAnswer(bool right) {
    const int answer = GradableAnswer();
    if (answer < 0)
        return false;
    m_gradable = -1;
    m_review.Record(m_dictionary.Path(), ToUtf8(m_practice.PairKey(answer), m_practice.Encoding()), right,
                    m_desktop);
    ++(right ? m_round.right : m_round.wrong);
    ShowScore();
    return true;
}

void CPocopocoView::ShowScore() {
    std::string text;
    if (m_selfGrading && m_round.Asked() > 0)
        text = Format(Sjis(u8"今回 %d問 ○%d ×%d").c_str(), m_round.Asked(), m_round.right, m_round.wrong);
    m_form.SetDlgItemText(IDC_SCORE_LABEL, text);
}

void CPocopocoView::EndRound() {
    if (m_round.Asked() > 0) {
        std::string text = Format(Sjis(u8"一巡しました %d問 ○%d ×%d").c_str(), m_round.Asked(), m_round.right,
                                  m_round.wrong);
        const std::size_t missed = m_review.MissedOn(m_dictionary.Path(), TodayDayNumber()).size();
        if (missed > 0)
            text += Format(Sjis(u8" ― まちがえた %zu問は Ctrl+M で練習できます").c_str(), missed);
        m_form.SetDlgItemText(IDC_SCORE_LABEL, text);
    }
    m_round = {};
    FlushGrades();
}

void CPocopocoView::ShowHelpText() {
    std::string text = m_selfGrading ? Sjis(u8"Enter, ↓: 通常の練習 (答えのとき ○)\n"
                                            u8"↑: 逆方向に表示   BS, 1: × で次へ\n")
                                     : Sjis(u8"Enter, ↓: 通常の練習\n"
                                            u8"↑: 逆方向に表示\n");
    text += Sjis(u8"Ctrl+F: 文字列の検索\n"
                 u8"F2: リストの指定行の内容修正\n"
                 u8"F3: 検索の次候補(下), Shift+F3: 次候補(上)\n"
                 u8"F5: リスト指定行の * のオンオフ\n"
                 u8"F6: リスト指定行の + のオンオフ\n"
                 u8"ダブルクリックするとその行から練習開始\n");
    m_helpLabel.SetWindowText(text);
}

void CPocopocoView::FlushGrades() { m_review.Flush(m_desktop); }

bool CPocopocoView::OnGradeWrong() {
    if (!GradeShownAnswer(false))
        return false;
    StepForward();
    FollowUpForwardStep();
    return true;
}

void CPocopocoView::OnGradeRight() {
    if (GradableAnswer() >= 0)
        OnEnter();
}

void CPocopocoView::OnPracticeMisses() {
    m_editing = false;
    if (!m_dictionary.Exists()) {
        AfxMessageBox(*this, texts::NoDictionaryYet());
        return;
    }
    const std::string &none = Sjis(u8"今日まちがえた問題はありません");
    if (m_review.MissedOn(m_dictionary.Path(), TodayDayNumber()).empty()) {
        AfxMessageBox(*this, none);
        return;
    }
    m_missesOnly = true;
    m_practice.RequestRestart();
    Rebuild();
    if (m_practice.Count() <= 0) {
        // Their lines were edited or removed since.
        m_missesOnly = false;
        m_practice.RequestRestart();
        AfxMessageBox(*this, none);
        return;
    }
    ShowItem(m_practice.Position());
    FollowInList();
    FocusPathBox();
    m_form.SetDlgItemText(IDC_SCORE_LABEL,
                          Format(Sjis(u8"今日まちがえた %d問を練習します").c_str(), m_practice.Count() / 2));
}

void CPocopocoView::OnToggleHideAnswers() {
    m_hideAnswers = !m_hideAnswers;
    m_settings.Write(settings::hideAnswers, std::string(1, m_hideAnswers ? '\0' : '\1'));
}

void CPocopocoView::OnToggleSelfGrading() {
    m_selfGrading = !m_selfGrading;
    m_round = {};
    ShowHelpText();
    ShowScore();
    m_settings.Write(settings::selfGrading, std::string(1, m_selfGrading ? '\0' : '\1'));
}

std::optional<drill::AnswerSpan> CPocopocoView::HiddenAnswer(int row) const {
    if (!m_hideAnswers || m_dictionary.Content() != ListContent::dictionary || row == m_uncoveredLine ||
        row < 0 || row >= m_dictList.GetCount())
        return std::nullopt;
    const bool japaneseFirst = ReadOptions().japaneseFirst;
    if (!m_spansMade || m_spansGeneration != m_dictList.Generation() ||
        m_spansJapaneseFirst != japaneseFirst) {
        m_answerSpans = drill::AnswerSpans(m_dictList.Lines(), m_dictionary.Encoding(), japaneseFirst);
        m_spansGeneration = m_dictList.Generation();
        m_spansJapaneseFirst = japaneseFirst;
        m_spansMade = true;
    }
    const drill::AnswerSpan span = m_answerSpans[static_cast<std::size_t>(row)];
    if (span.Empty())
        return std::nullopt;
    return span;
}
