#include "dictionary/Dictionary.h"

#include "platform/PathKind.h"

bool Dictionary::Exists() const { return IsFile(m_dictPath); }
