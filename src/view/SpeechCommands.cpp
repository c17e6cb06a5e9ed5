#include "view/PocopocoView.h"

#include "drill/DrillText.h"

void CPocopocoView::OnSpeakForeignPart() {
    // Only an item of the sequence is spoken: not a line under F2 correction, and not a text
    // the box kept from a sequence built since.
    const int position = m_practice.Position();
    if (m_editing || position < 0 || position >= m_practice.Count() ||
        m_drillBox.GetWindowText() != drill::ShownText(m_practice.Item(position)))
        return;
    const int foreign = m_practice.ForeignItemOf(position);
    if (foreign >= 0)
        m_speaker.Speak(drill::ShownText(m_practice.Item(foreign)), m_practice.Encoding());
}

void CPocopocoView::OnToggleSpeakAutomatically() { m_speaker.ToggleAutomatic(m_settings); }

void CPocopocoView::OnSpeechSettings() { m_speaker.ChooseVoice(m_settings); }
