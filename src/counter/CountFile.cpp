#include "view/PocopocoView.h"

void CPocopocoView::CreateCountFile() {}
void CPocopocoView::UpdateCountFile() {}
