#include "view/PocopocoView.h"

void CPocopocoView::OnRelocateCountFile() {}
void CPocopocoView::OnCorrectCount() {}
