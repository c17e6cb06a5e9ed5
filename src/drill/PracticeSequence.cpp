#include "drill/PracticeSequence.h"

#include "platform/File.h"

PracticeSequence::PracticeSequence()
    : m_practiceLines(kMaxPracticeItems), m_practiceLineNo(kMaxPracticeItems, 0) {}

int PracticeSequence::FindItemOfLine(int line) const {
    for (int i = 0; i < m_practiceCount; ++i) {
        if (m_practiceLineNo[static_cast<std::size_t>(i)] == line)
            return i;
    }
    return -1;
}

void PracticeSequence::Advance() {
    ++m_practicePos;
    if (m_practicePos >= m_practiceCount)
        m_practicePos = 0;
}

void PracticeSequence::StepBack() {
    --m_practicePos;
    if (m_practicePos < 0)
        m_practicePos = m_practiceCount - 1;
}

void PracticeSequence::DeleteWorkingFiles() const {
    for (const char *name : {"Henkan.kat", "Juyo.kat", "object.kat", "First.kat", "tmp.kat"})
        DeleteFileA(JoinPath(m_workingFolder, name));
}
