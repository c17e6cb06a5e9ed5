#include "view/PocopocoView.h"

void CPocopocoView::MarkLines(int, int, LineKind, int) {}
void CPocopocoView::OnMarkWords() {}
void CPocopocoView::OnUnmarkWords() {}
void CPocopocoView::OnMarkExamples() {}
void CPocopocoView::OnUnmarkExamples() {}
void CPocopocoView::OnMarkRange() {}
void CPocopocoView::OnUnmarkRange() {}
void CPocopocoView::OnMarkAll() {}
void CPocopocoView::OnUnmarkAll() {}
void CPocopocoView::OnToggleAsterisk() {}
void CPocopocoView::OnToggleStartMark() {}
