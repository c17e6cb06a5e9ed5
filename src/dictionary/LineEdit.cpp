#include "view/PocopocoView.h"

void CPocopocoView::OnEditLine() {}
void CPocopocoView::CommitLineEdit() {}
