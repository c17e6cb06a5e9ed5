#include "view/DrillView.h"

#include "drill/DrillText.h"

void DrillView::OnSpeakForeignPart() {
    // Only an item of the sequence is spoken: not a line under F2 correction, and not a text
    // the box kept from a sequence built since.
    const int position = m_practice.Position();
    if (m_editing || position < 0 || position >= m_practice.Count() ||
        m_drillBox.Text() != drill::ShownText(m_practice.Item(position)))
        return;
    const int foreign = m_practice.ForeignItemOf(position);
    if (foreign >= 0)
        m_speaker.Speak(drill::ShownText(m_practice.Item(foreign)), m_practice.Encoding());
}

void DrillView::OnToggleSpeakAutomatically() { m_speaker.ToggleAutomatic(m_settings); }

void DrillView::OnSpeechSettings() { m_speaker.ChooseVoice(m_settings); }
