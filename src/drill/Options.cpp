#include "view/PocopocoView.h"

void CPocopocoView::OnOptionClicked() {}
void CPocopocoView::OnListDblClk() {}
void CPocopocoView::OnShowPracticeFile() {}
void CPocopocoView::OnListSelChange() {}
